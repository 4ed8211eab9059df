// Every listing-budget reader, and the discretization reader, on arbitrary
// bytes: errors the readers define are fine, crashes and hangs are not.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/ModelBudgetReaders.h"
#include "budgets/reading/SectabCsvReader.h"
#include "budgets/reading/SectabReader.h"
#include "budgets/reading/SourceSniff.h"
#include "common/Errors.h"
#include "platform/core/Discretization.h"

using namespace quillon;

namespace {

template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const EConvertError&) {
    } catch (const EAssertionFailed&) {
    } catch (const EInOutError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("quillon_fuzz_budgets_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    std::string path = dir + "/input.lst";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string dis = dir + "/input.dis";
    std::filesystem::copy_file(path, dis, std::filesystem::copy_options::overwrite_existing);

    auto each = [&](auto read) {
        Guarded([&] {
            TBudgetFile file;
            file.LineReader.OpenFile(path);
            read(file);
        });
    };
    each([](TBudgetFile& f) { ReadSectabListing(f, [&] { return std::optional<std::string>(); }); });
    each([&](TBudgetFile& f) { ReadSectabListing(f, [&] { return std::optional<std::string>(dis); }); });
    each([](TBudgetFile& f) { ReadPelixListing(f); });
    each([](TBudgetFile& f) { ReadVeldaOldListing(f); });
    each([](TBudgetFile& f) { ReadVeldaListing(f); });
    each([](TBudgetFile& f) { ReadMt3dListing(f); });
    each([](TBudgetFile& f) { ReadKorvaBalance(f); });
    each([](TBudgetFile& f) { ReadBriskaListing(f); });
    each([](TBudgetFile& f) { ReadSectabCsv(f); });
    Guarded([&] { SniffOtherBudgetSource(path, 1); });
    Guarded([&] {
        TBudgetFile file;
        ReadAquilexListing(file, path, kAquilexMarker, [] { return std::string("DAYS"); });
    });
    Guarded([&] {
        TBudgetFile file;
        ReadMarevaListing(file, path, [] { return std::string("DAYS"); });
    });
    TStressPeriodReader tabulon;
    int count = 0;
    tabulon.ReadStressPeriods(dis, count);
    return 0;
}
