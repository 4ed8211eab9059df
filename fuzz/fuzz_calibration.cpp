// Every calibration data-exchange reader on arbitrary bytes: the errors the
// readers define are fine, crashes and hangs are not.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/ModelFitReaders.h"
#include "calibration/reading/ParameterReaders.h"
#include "calibration/reading/SamplingReaders.h"
#include "calibration/reading/PredictionReaders.h"
#include "calibration/reading/SensitivityReaders.h"
#include "calibration/reading/SensitivityTableReaders.h"
#include "calibration/reading/SiblingFiles.h"
#include "calibration/reading/SiblingInfo.h"
#include "calibration/reading/StackedSensitivityReaders.h"
#include "common/Errors.h"

using namespace quillon;

namespace {

// This guard lets through only the four error types the calibration readers raise, including
// EMissingColumn. Any other exception leaves the fuzz target and is reported as a fault.
template <class F>
void Guarded(F&& f)
{
    try {
        f();
    } catch (const EConvertError&) {
    } catch (const EInOutError&) {
    } catch (const EListError&) {
    } catch (const EMissingColumn&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The folder is created once per process, and the process id in its name keeps parallel
    // fuzzing processes from writing over each other's files.
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("quillon_fuzz_calibration_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    // root is the shared stem, and each sibling file is named by appending an extension to it.
    const std::string root = dir + "/run";
    // The input is written under six extensions, so readers that look for sibling files by stem
    // find the same bytes. An empty input leaves empty files, because the write is skipped.
    for (const char* ext : {"._os", "._ss", "._dm", "._gm", "._mcmc_par1", "._mcmc_pred1"}) {
        if (std::FILE* f = std::fopen((root + ext).c_str(), "wb")) {
            if (size > 0) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    // Readers not given a sibling of their own read the "._os" copy.
    const std::string path = root + "._os";
    // Variants 0 to 2 are tried, but the SS reader gets variant % 2, so it reads as 0, 1, then 0
    // again.
    for (int variant = 0; variant <= 2; ++variant) {
        Guarded([&] {
            std::vector<TFitPoint> p;
            ReadScatterFile(path, variant, p);
        });
        Guarded([&] {
            std::vector<TFitPoint> p;
            ReadNormalProbabilityFile(path, variant, p);
        });
        Guarded([&] {
            TSsData d;
            ReadSsFile(path, variant % 2, d);
        });
        Guarded([&] { ReadStandardErrorFromFile(path, variant); });
    }
    Guarded([&] {
        TDeviateData d;
        ReadDeviateFile(path, d);
    });
    Guarded([&] {
        std::vector<TRdadvRecord> r;
        ReadRdadvFile(path, r);
    });
    Guarded([&] {
        std::vector<TXyztwrRecord> r;
        ReadXyztwrFile(path, r);
    });
    for (int variant = 0; variant <= 1; ++variant) {
        Guarded([&] {
            TScData d;
            ReadScFile(path, variant, d);
        });
        Guarded([&] {
            std::vector<TRcRecord> r;
            ReadRcFile(path, variant, r);
        });
    }
    Guarded([&] {
        std::vector<TSoRecord> r;
        ReadSoFile(path, r);
    });
    Guarded([&] {
        std::vector<TPccRecord> r;
        bool none;
        ReadPccFile(path, r, none);
    });
    Guarded([&] {
        TMcmcGrrData d;
        ReadMcmcGrrFile(path, d);
    });
    // The chain readers read the numbered chain files directly, not the "._os" copy.
    Guarded([&] {
        TMcmcParChain c;
        ReadMcmcParChain(root + "._mcmc_par1", c);
    });
    Guarded([&] {
        TMcmcPredChain c;
        ReadMcmcPredChain(root + "._mcmc_pred1", c);
    });
    for (bool vectors : {false, true}) {
        Guarded([&] {
            TSvdData d;
            ReadSvdFile(path, d, vectors);
        });
    }
    // Chain files are searched for by the stem plus "._mcmc_par", which matches the "._mcmc_par1"
    // copy.
    Guarded([&] { FindChainFiles(root, "._mcmc_par"); });
    Guarded([&] {
        TImportanceData d;
        ReadImportanceFile(path, d);
    });
    // Every section index from 0 to LinpSectionCount - 1 is read.
    for (int section = 0; section < LinpSectionCount; ++section)
        Guarded([&] {
            std::vector<TLinpRow> r;
            ReadLinpSection(path, section, r);
        });
    // firstLine takes only the values 1 and 4, because the next step, 7, ends the loop.
    for (int firstLine = 1; firstLine <= 4; firstLine += 3)
        Guarded([&] {
            TNonLinearData d;
            ReadNonLinearIntervals(path, d, firstLine);
        });
    Guarded([&] { ReadParameterGroups(path); });
    Guarded([&] { ReadPredictionNames(path); });
    Guarded([&] { ReadParameterNames(path); });
    Guarded([&] { ReadDmCounts(root + "._dm"); });
    // The three table kinds times two variants give six reads of the same file.
    for (int kind : {int(fkSd), int(fkRb), int(fkSppp)})
        for (int variant = 0; variant <= 1; ++variant)
            Guarded([&] {
                TSdData d;
                ReadSdFile(path, kind, variant, d);
            });
    Guarded([&] { ReadScParameterOrder(path); });
    Guarded([&] {
        std::vector<TScGroup> g;
        ReadScgrpFile(path, g);
    });
    Guarded([&] {
        std::vector<TCssSvdBlock> b;
        ReadScSvdFile(path, b);
    });
    Guarded([&] {
        std::vector<TBValue> v;
        ReadBFile(path, v);
    });
    Guarded([&] {
        std::vector<TPaParameter> v;
        ReadPaFile(path, v);
    });
    for (int variant = 0; variant <= 1; ++variant)
        Guarded([&] {
            std::vector<TPcRecord> v;
            ReadPcFile(path, variant, v);
        });
    // Kinds run from 1 to CalibrationKindCount inclusive, not from 0.
    for (int kind = 1; kind <= CalibrationKindCount; ++kind) Guarded([&] { DetectFileFormatVariant(kind, path); });
    Guarded([&] { ReadPlotSymbolGroups(root + "._gm"); });
    Guarded([&] { ReadGroupsByKey(root + "._gm", true); });
    Guarded([&] { FindStandardError(root); });
    // Sibling files are looked for from the "._os" path, so the other five copies are there to be
    // found.
    Guarded([&] { FindSiblingFiles(path); });
    return 0;
}
