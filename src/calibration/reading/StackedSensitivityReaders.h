#pragma once
// Readers of the composite scaled sensitivities split into parts: by
// observation group ("._scgrp") and by singular-value vector ("._sc_svd",
// with a second block when the regression used prior information).
//
// Each fills the caller's data as it goes and raises EInOutError 106 (naming
// file and line) at the first line it cannot read.

#include <string>
#include <vector>

namespace quillon {

struct TGroupParam {
    std::string Name;
    double Value = 0;
};

// "._scgrp": one observation group with its parameter entries, in file order.
struct TScGroup {
    std::string Name;
    int Observations = 0;
    std::vector<TGroupParam> Params;
};
void ReadScgrpFile(const std::string& fileName, std::vector<TScGroup>& groups);

// "._sc_svd": one parameter: two reals (the first is its composite scaled
// sensitivity) and one real per vector.
struct TCssSvdRecord {
    std::string Name;
    double Css = 0;
    double Second = 0;
    std::vector<double> Vectors;
};
// One block of records with the title line above its header.
struct TCssSvdBlock {
    std::string Title;
    int VectorCount = 0;
    std::vector<TCssSvdRecord> Records;
};
// The first block, and a second one after a "WITHOUT PRIOR:" line.
void ReadScSvdFile(const std::string& fileName, std::vector<TCssSvdBlock>& blocks);

}  // namespace quillon
