// The farm budget, demand-supply and farm table readers on arbitrary bytes:
// errors the readers define are fine, crashes and hangs are not.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "common/Errors.h"
#include "common/TextUtil.h"
#include "farm/reading/FarmReaders.h"
#include "farm/reading/FarmTableColumns.h"

using namespace quillon;

namespace {

template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const EConvertError&) {
    } catch (const EFarmFileError&) {
    } catch (const EInOutError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::InputFile(data, size, "FB_DETAILS.OUT");
    Guarded([&] { DetectFarmFileKind(path, FarmFileKind::Budget); });
    Guarded([&] { DetectFarmFileKind(path, FarmFileKind::DemandSupply); });
    // The column picker and the date reader on the input's words.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    for (std::string_view w : SplitWords(text)) {
        words.emplace_back(w);
        double days = 0;
        IsoDateToDays(w, days);
    }
    PickFarmTableColumns(words);
    TFarmBudgetFile budget;
    Guarded([&] { ReadFarmBudgetFile(path, budget); });
    std::vector<int> all;
    for (std::size_t i = 0; i < budget.Farms.size(); ++i) all.push_back(int(i));
    for (int k = 0; k < kFarmColumnKinds; ++k)
        for (std::size_t c = 0; c < budget.Names[k].size(); ++c)
            FarmAggregatePoints(budget, all, FarmColumnKind(k), int(c));
    TFarmDemandSupplyFile supply;
    Guarded([&] { ReadFarmDemandSupplyFile(path, supply); });
    TFarmBudgetFile table;
    Guarded([&] { ReadFarmTable(path, table); });
    return 0;
}
