// The lake listing, lake solute budget, gage and observation CSV readers and
// the look at a file's kind on arbitrary bytes:
// errors the readers define are fine, crashes and hangs are not.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "budgets/reading/LineReader.h"
#include "common/Errors.h"
#include "lakes/reading/LakeExport.h"
#include "lakes/reading/LakeListing.h"
#include "lakes/reading/LakeSniff.h"

using namespace quillon;

namespace {

// Catches only the error types these readers define; any other exception escapes to the fuzzer and
// counts as a finding.
template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const EConvertError&) {
    } catch (const ELakeFileError&) {
    } catch (const EInOutError&) {
    } catch (const EAssertionFailed&) {
    } catch (const EQx6ReadError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::InputFile(data, size, "input.txt");
    // The outer guard covers the file opening; the inner guards let each export still run on
    // whatever the failed read left in the listing or times.
    Guarded([&] {
        TLineReader lines;
        lines.OpenFile(path);
        TLakeListing listing;
        Guarded([&] { ReadAquilexLakes(lines, listing); });
        // Every group index from 0 to 21 is exported, even when the listing is empty or only
        // partly read.
        for (int g = 0; g < 22; ++g) LakeExportText(listing, g);
        std::vector<TPelixLakeTime> times;
        Guarded([&] { ReadPelixLakes(lines, times); });
        for (int g = 0; g < 10; ++g) PelixExportText(times, g);
    });
    Guarded([&] {
        TGageFile gage;
        Guarded([&] { ReadGageFile(path, gage); });
        GageExportText(gage);
        // Asks for a value at every depth, at every time, for each graph type the gage file
        // offers.
        for (const TGageGraph& g : GageGraphTypes(gage))
            for (const TGageLakeTime& t : gage.Times)
                for (double d : GageDepths(gage)) GageValueAtDepth(gage, t, g.column, d);
    });
    Guarded([&] {
        TGageFile csv;
        Guarded([&] { ReadObservationCsv(path, csv); });
        GageExportText(csv);
        for (const TGageGraph& g : GageGraphTypes(csv)) (void)g;
    });
    // Each of the four source numbers gets a look at the same file.
    for (int source = 0; source < 4; ++source) SniffOtherLakeSource(path, source);
    return 0;
}
