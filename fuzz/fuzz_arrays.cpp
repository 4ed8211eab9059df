// Feeds arbitrary bytes to the binary and formatted array readers. Every
// outcome must be a record or one of the program's errors; anything else
// (a crash, std::bad_alloc, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "arrays/ArrayStream.h"
#include "arrays/BudgetPrecision.h"
#include "arrays/BudgetRecords.h"
#include "arrays/FormattedArrays.h"
#include "arrays/HeadArrays.h"
#include "common/Errors.h"

using namespace quillon;

namespace {

template <class F>
void Guard(F&& f)
{
    try {
        f();
    } catch (const EInOutError&) {
    } catch (const ERangeError&) {
    } catch (const EAssertionFailed&) {
    } catch (const EPrecisionReadError&) {
    } catch (const EConvertError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Guard([&] {
        TArrayStream s("fuzz.bhd", bytes);
        bool dbl = ArrayFileIsDoublePrecision(s);
        TArrayRecordHeader h;
        TAquilexDoubleArray a;
        while (!s.AtEnd()) dbl ? ReadDoublePrecisionArray(s, h, a) : ReadSinglePrecisionArray(s, h, a);
    });
    Guard([&] {
        TArrayStream s("fuzz.ucn", bytes);
        TConcentrationHeader h;
        TAquilexDoubleArray a;
        for (bool values = true; !s.AtEnd(); values = !values) ReadConcentrationArray(s, values, h, a);
    });
    for (bool values : {false, true}) {
        Guard([&] {
            TArrayStream s("fuzz.cbc", bytes);
            bool dbl = BudgetFileIsDoublePrecision(s);
            TBudgetRecord r;
            while ((dbl ? ReadDoublePrecisionBudget(s, values, r, r.ColCount, r.RowCount,
                                                    r.LayerCount < 0 ? -r.LayerCount : r.LayerCount)
                        : ReadSinglePrecisionBudget(s, values, r)) == 0) {
            }
        });
        for (bool dbl : {false, true})
            Guard([&] {
                TArrayStream s("fuzz.cbc", bytes);
                TBudgetRecord r;
                while ((dbl ? ReadDoublePrecisionBudget(s, values, r, 3, 4, 2)
                            : ReadSinglePrecisionBudget(s, values, r)) == 0) {
                }
            });
    }
    Guard([&] {
        TFormattedArrayReader reader("fuzz.fhd", bytes);
        TFormattedArrayHeader h;
        TAquilexDoubleArray a;
        while (reader.ReadRecord(h, a) == TFormattedRecord::Read) {
        }
    });
    return 0;
}
