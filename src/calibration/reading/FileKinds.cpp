#include "calibration/reading/FileKinds.h"

#include <array>

#include "common/TextUtil.h"

namespace quillon {

int CalibrationFileKind(std::string_view fileName)
{
    // Exact extensions in kind order; the two chain-numbered prefixes last.
    static constexpr std::array<std::string_view, 37> kExact = {
        "._os",     "._ww",    "._ws",          "._sc",    "._sd",          "._s1",          "._nm",
        "._rd",     "._rg",    "._rb",          "._rc",    "._b",           "._pa",          "._pc",
        "._ss",     "._rdadv", "._so",          "._ppr",   "._opr",         "._ppr_abschg",  "._ppa",
        "._ppa_abschg", "._opr_abschg", "._opa", "._opa_abschg", "._sppp",   "._spsp",        "._sppr",
        "._spsr",   "._pcc",   "._linp",        "._intconf", "._intpred",   "._xyztwr",      "._sc_svd",
        "._scgrp",  "._mcmc_grr"};
    const std::string ext = LowerCase(ExtractFileExt(fileName));
    if (ext.empty()) return 0;
    for (size_t i = 0; i < kExact.size(); ++i)
        if (ext == kExact[i]) return static_cast<int>(i) + 1;
    if (ext.starts_with("._mcmc_pred")) return 38;
    if (ext.starts_with("._mcmc_par")) return 39;
    if (ext == "._svd") return 40;
    return 0;
}

}  // namespace quillon
