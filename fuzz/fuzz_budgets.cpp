// The line reader, every listing-budget reader and the budget-file readers on arbitrary bytes: errors
// the readers define are fine, crashes, hangs and runaway allocations are not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/BudgetCsvReader.h"
#include "budgets/reading/LineReader.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "budgets/reading/SectabCsvReader.h"
#include "budgets/reading/SectabReader.h"
#include "budgets/reading/SourceSniff.h"
#include "common/Errors.h"
#include "platform/core/Discretization.h"

using namespace quillon;
using fuzz::Guarded;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same bytes are written twice: once as the listing and once as the discretization file
    // offered to the Sectab reader.
    const std::string path = fuzz::InputFile(data, size, "input.lst");
    const std::string dis = fuzz::InputFile(data, size, "input.dis");

    // The line reader by itself: every line, and a search from every tenth.
    Guarded([&] {
        TLineReader lines;
        lines.OpenFile(path);
        for (int i = 0; i < lines.LineCount(); ++i) lines.GetLine(i);
        // A search for "BUDGET" starts from every tenth line, including starts near the end of the
        // file.
        for (int i = 0; i < lines.LineCount(); i += 10) lines.FindLine("BUDGET", i);
    });
    // Each reader gets a fresh budget file with its own line reader over the input, so no reader
    // sees state left by another. An error in one reader does not stop the ones after it.
    auto each = [&](auto read) {
        Guarded([&] {
            TBudgetFile file;
            file.LineReader.OpenFile(path);
            read(file);
        });
    };
    // The Sectab listing is read twice: once with the callback offering no discretization file,
    // and once offering the copy written above.
    each([](TBudgetFile& f) { ReadSectabListing(f, [&] { return std::optional<std::string>(); }); });
    each([&](TBudgetFile& f) { ReadSectabListing(f, [&] { return std::optional<std::string>(dis); }); });
    each([](TBudgetFile& f) { ReadPelixListing(f); });
    each([](TBudgetFile& f) { ReadVeldaOldListing(f); });
    each([](TBudgetFile& f) { ReadVeldaListing(f); });
    each([](TBudgetFile& f) { ReadMt3dListing(f); });
    each([](TBudgetFile& f) { ReadKorvaBalance(f); });
    each([](TBudgetFile& f) { ReadBriskaListing(f); });
    each([](TBudgetFile& f) { ReadSectabCsv(f); });
    // The callback answers every question with the same text, "DAYS".
    each([](TBudgetFile& f) { ReadAquilexBudgetCsv(f, [] { return std::string("DAYS"); }); });
    Guarded([&] { IsAquilexBudgetCsvFile(path); });
    Guarded([&] { SniffOtherBudgetSource(path, 1); });
    // These two readers are handed the path and open the file themselves, not through an opened
    // line reader.
    Guarded([&] {
        TBudgetFile file;
        ReadAquilexListing(file, path, kAquilexMarker, [] { return std::string("DAYS"); });
    });
    Guarded([&] {
        TBudgetFile file;
        ReadMarevaListing(file, path, [] { return std::string("DAYS"); });
    });
    return 0;
}
