// Feeds arbitrary bytes to the binary array and budget-record readers and
// to precision detection. Every outcome must be a record or one of the
// program's errors; anything else (a crash, std::bad_alloc, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "arrays/ArrayStream.h"
#include "arrays/BudgetPrecision.h"
#include "arrays/BudgetRecords.h"
#include "arrays/HeadArrays.h"

using namespace quillon;

using fuzz::Guarded;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Guarded([&] {
        TArrayStream s("fuzz.bhd", bytes);
        bool dbl = ArrayFileIsDoublePrecision(s);
        TArrayRecordHeader h;
        TAquilexDoubleArray a;
        while (!s.AtEnd()) dbl ? ReadDoublePrecisionArray(s, h, a) : ReadSinglePrecisionArray(s, h, a);
    });
    Guarded([&] {
        TArrayStream s("fuzz.ucn", bytes);
        TConcentrationHeader h;
        TAquilexDoubleArray a;
        for (bool values = true; !s.AtEnd(); values = !values) ReadConcentrationArray(s, values, h, a);
    });
    for (bool values : {false, true}) {
        Guarded([&] {
            TArrayStream s("fuzz.cbc", bytes);
            bool dbl = BudgetFileIsDoublePrecision(s);
            TBudgetRecord r;
            while ((dbl ? ReadDoublePrecisionBudget(s, values, r, r.ColCount, r.RowCount,
                                                    r.LayerCount < 0 ? -r.LayerCount : r.LayerCount)
                        : ReadSinglePrecisionBudget(s, values, r)) == 0) {
            }
        });
        for (bool dbl : {false, true})
            Guarded([&] {
                TArrayStream s("fuzz.cbc", bytes);
                TBudgetRecord r;
                while ((dbl ? ReadDoublePrecisionBudget(s, values, r, 3, 4, 2)
                            : ReadSinglePrecisionBudget(s, values, r)) == 0) {
                }
            });
    }
    return 0;
}
