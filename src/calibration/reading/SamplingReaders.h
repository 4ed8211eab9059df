#pragma once
// Readers of the sampling and singular-value files: the Gelman-Rubin R per
// iteration ("._mcmc_grr"), the chain files of parameter samples
// ("._mcmc_par1", "._mcmc_par2", ...) and of prediction samples
// ("._mcmc_pred1", ...), and the singular values and vectors ("._svd").
//
// As the other data-exchange readers, each fills the caller's data as it
// goes and raises EInOutError 106, naming the file and the line, at the first
// line it cannot read; what was read before stays for drawing. Chain files
// can be hundreds of megabytes: their readers report progress and stop with
// ECancelled when the feedback asks them to.

#include <string>
#include <vector>

namespace quillon {

struct Feedback;

// Titles the first line of each kind must contain.
inline constexpr const char* McmcGrrTitle = "MONITORED PARAMETER INTER-CHAINS GELMAN RUBIN R STATISTIC";
inline constexpr const char* McmcParTitle = "MONITORED PARAMETER SAMPLE VALUES";
inline constexpr const char* McmcPredTitle = "PREDICTION VALUES CALCULATED FROM PARAMETER SAMPLES";

// The chain files of a run for an extension ("._mcmc_par" or "._mcmc_pred"):
// the files of the run's folder named root name + extension + a whole number
// (the extension's letters in any case), in the order of their chain numbers.
std::vector<std::string> FindChainFiles(const std::string& root, const std::string& extension);

// "._mcmc_grr": one R series per parameter over the iterations.
struct TMcmcGrrData {
    std::vector<std::string> Names;
    std::vector<double> Iterations;
    std::vector<std::vector<double>> R;  // R[parameter][row]
};
void ReadMcmcGrrFile(const std::string& fileName, TMcmcGrrData& data);

// One parameter chain: the iteration and one sample per parameter per row.
struct TMcmcParChain {
    std::string FileName;
    std::vector<std::string> Names;
    std::vector<double> Iterations;
    std::vector<std::vector<double>> Samples;  // Samples[parameter][row]
    std::vector<int> RowLines;                 // 0-based line of each row (the header lines are 0 and 1)
    int LineCount = 0;                         // lines of the file, blank lines at the end left out
};
void ReadMcmcParChain(const std::string& fileName, TMcmcParChain& chain, const Feedback* feedback = nullptr);

// One prediction chain: one value per prediction per row.
struct TMcmcPredChain {
    std::string FileName;
    std::vector<std::string> Names;
    std::vector<std::vector<double>> Values;  // Values[prediction][row]
};
void ReadMcmcPredChain(const std::string& fileName, TMcmcPredChain& chain, const Feedback* feedback = nullptr);

// The first `count` rows of a chain that "Percent of Points to Use" keeps:
// the rows from line max(2, L - round(P * (L - 2))) to the end.
int FirstKeptLine(int lineCount, double fraction);

// "._svd": the singular values and vectors of one case. A file written with
// prior information holds a second case after its title: a line
// "WITHOUT PRIOR:" or, as the regression program writes it, the quoted
// "WITHOUT PRIOR IN THE [wt^0.5][X]{b} MATRIX" (after a blank line).
struct TSvdBlock {
    std::vector<double> Ratios;             // ratio to the largest singular value, per vector
    std::vector<std::string> VectorLabels;  // "VECTOR 1", ...
    struct Row {
        std::string Name;
        std::vector<double> Values;  // one per vector
    };
    std::vector<Row> Rows;  // one per parameter
};
struct TSvdData {
    std::vector<TSvdBlock> Blocks;  // the whole case first, then "WITHOUT PRIOR"
};
// With `vectors` false only the singular values are read (the vector lines
// are not checked).
void ReadSvdFile(const std::string& fileName, TSvdData& data, bool vectors);

}  // namespace quillon
