/*
 * Holds the fixed tables of calibration data-exchange files and answers lookups against them.
 * kRows gives each row an extension, a tree caption, a group and a filter description.
 * kKindExtensions and kPages are indexed by kind number minus one, so both must keep the enum's
 * order. CalibrationFileKind finds a kind from a file's extension, and ClassificationRowOf picks
 * the caption row. Both lower-case the extension and treat a trailing "_presvd" as its base
 * extension, but they try that cut at different moments. CalibrationOpenFilter builds the
 * open-dialog filter string from the same rows.
 */
#include "calibration/reading/FileKinds.h"

#include <algorithm>

#include "common/TextUtil.h"

namespace quillon {

namespace {

// Filter descriptions of the "._spsp", "._sppr" and "._spsr" rows: the same text as those rows'
// tree captions, without the leading extension and colon.
constexpr std::string_view kSpsp =
    "Prediction change per a parameter change equal to 1% of the parameter standard deviation";
constexpr std::string_view kSppr = "Prediction change as % of reference value per 1% parameter value change";
constexpr std::string_view kSpsr =
    "Prediction change as % of reference value per a parameter change equal to 1% of the parameter standard "
    "deviation";

// Row order decides captions. ClassificationRowOf returns the first matching row, so of the two
// "._intconf" rows it finds the "Uncertainty-Par" one (index 35); the "Uncertainty-Pred" row is
// reached only through FileClassifications(). The two rows must stay adjacent, since
// CalibrationOpenFilter drops a repeated extension only when it directly follows its twin. The
// last two rows are patterns whose "*" stands for a chain number.
constexpr std::array<TFileClassification, FileClassificationCount> kRows = {{
    {"._xyztwr", "_xyztwr: Spatial-temporal residual distribution", "Model Fit",
     "Spatial-temporal residual distribution"},
    {"._os", "_os: Unweighted simulated equivalents and observations", "Model Fit",
     "Unweighted sim. equivalents and obs."},
    {"._ww", "_ww: Weighted simulated equivalents and observations", "Model Fit", "Weighted sim. equivalents and obs."},
    {"._ws", "_ws: Weighted simulated equivalents and residuals", "Model Fit", "Weighted sim. equivalents and resid."},
    {"._nm", "_nm: Weighted residuals and probability plotting position", "Model Fit",
     "Weighted res. and prob. plotting pos."},
    {"._rd", "_rd: Uncorrelated deviates and probability plotting position", "Model Fit",
     "Uncorrelated deviates and prob. plot pos."},
    {"._rg", "_rg: Correlated deviates and probability plotting position", "Model Fit",
     "Correlated deviates and prob. plot pos."},
    {"._ss", "_ss: Sum of squared weighted residuals per iteration", "Model Fit",
     "Sum of squared weighted residuals per iter."},
    {"._rdadv", "_rdadv: CALIBRO Residual analysis", "Model Fit", "Residual analysis"},
    {"._sd", "_sd: Dimensionless scaled sensitivities", "O-Par Sens Analysis", "Dimensionless scaled sensitivities"},
    {"._sc", "_sc: Composite scaled sensitivities", "O-Par Sens Analysis", "Composite scaled sensitivities"},
    {"._scgrp", "_scgrp: CSS stacked by obs type", "O-Par Sens Analysis", "CSS stacked by obs type"},
    {"._sc_svd", "_sc_svd: Composite scaled sensitivities - Singular value decomposition", "O-Par Sens Analysis",
     "Composite scaled sensitivities - Singular value decomposition"},
    {"._svd", "_svd: Singular value decomposition", "O-Par Sens Analysis", "Singular value decomposition"},
    {"._pcc", "_pcc: Large parameter correlations", "O-Par Sens Analysis", "Large parameter correlations"},
    {"._so", "_so: Leverage", "O-Par Sens Analysis", "Leverage"},
    {"._s1", "_s1: One-percent scaled sensitivities", "O-Par Sens Analysis", "One-percent scaled sensitivities"},
    {"._rb", "_rb: DFBetas statistics", "O-Par Sens Analysis", "DFBetas statistics"},
    {"._rc", "_rc: Cook's D", "O-Par Sens Analysis", "Cook's D"},
    {"._b", "_b: Parameter values", "Parameter Values", "Parameter values"},
    {"._pa", "_pa: Values for each iteration", "Parameter Values", "Values per iter"},
    {"._pc", "_pc: Final values, conf intervals, etc", "Parameter Values", "Final values, conf intervals, etc"},
    {"._ppr", "_ppr: Percent change in prediction std. dev.", "Parameter Importance to Predictions",
     "Parameter-pct change in pred std dev"},
    {"._ppr_abschg", "_ppr_abschg: absolute change in prediction std. dev.", "Parameter Importance to Predictions",
     "Parameter-abs change in pred std dev"},
    {"._ppa", "_ppa: Percent change in parameter std. dev.", "Parameter Importance to Predictions",
     "Parameter-pct change in param std dev"},
    {"._ppa_abschg", "_ppa_abschg: Absolute change in parameter std. dev.", "Parameter Importance to Predictions",
     "Parameter-Abs change in param std dev"},
    {"._opr", "_opr: Percent change in prediction std. dev.", "Observation Importance to Predictions",
     "Observation-Pct change in pred std dev"},
    {"._opr_abschg", "_opr_abschg: Absolute change in prediction std. dev.", "Observation Importance to Predictions",
     "Observation-Abs change in pred std dev"},
    {"._opa", "_opa: Percent change in parameter std. dev.", "Observation Importance to Predictions",
     "Observation-Pct change in param std dev"},
    {"._opa_abschg", "_opa_abschg: Absolute change in parameter std. dev.", "Observation Importance to Predictions",
     "Observation-Abs change in param std dev"},
    {"._sppp", "_sppp: Prediction change per 1% parameter value change", "Par-Pred Sens Analysis",
     "Prediction change per 1% parameter value change"},
    {"._spsp", "_spsp: Prediction change per a parameter change equal to 1% of the parameter standard deviation",
     "Par-Pred Sens Analysis", kSpsp},
    {"._sppr", "_sppr: Prediction change as % of reference value per 1% parameter value change",
     "Par-Pred Sens Analysis", kSppr},
    {"._spsr",
     "_spsr: Prediction change as % of reference value per a parameter change equal to 1% of the parameter "
     "standard deviation",
     "Par-Pred Sens Analysis", kSpsr},
    {"._linp", "_linp: Linear confidence intervals", "Uncertainty-Pred", "Linear confidence intervals"},
    {"._intconf", "_intconf: Nonlinear confidence intervals", "Uncertainty-Par", "Nonlinear confidence intervals"},
    {"._intconf", "_intconf: Nonlinear confidence intervals", "Uncertainty-Pred", "Nonlinear confidence intervals"},
    {"._intpred", "_intpred: Nonlinear prediction intervals", "Uncertainty-Pred", "Nonlinear prediction intervals"},
    {"._mcmc_grr", "_mcmc_grr: Gelman-Rubin R statistic", "Bayesian Unc Analysis by MCMC",
     "MCMC convergence statistic of Gelman-Rubin R"},
    {"._mcmc_pred*1", "_mcmc_pred: prediction samples", "Bayesian Unc Analysis by MCMC", "MCMC prediction samples"},
    {"._mcmc_par*1", "_mcmc: parameter samples", "Bayesian Unc Analysis by MCMC",
     "MCMC parameter and prediction samples"},
}};

// Written exactly as the rows' Group fields, because FileGroupIndex compares exactly; a row whose
// Group were spelt differently would get -1 for its group.
constexpr std::array<std::string_view, FileGroupCount> kGroups = {"Model Fit",
                                                                  "O-Par Sens Analysis",
                                                                  "Parameter Values",
                                                                  "Parameter Importance to Predictions",
                                                                  "Observation Importance to Predictions",
                                                                  "Par-Pred Sens Analysis",
                                                                  "Uncertainty-Par",
                                                                  "Uncertainty-Pred",
                                                                  "Bayesian Unc Analysis by MCMC"};

// Kind order: exact extensions 1..37, the two chain prefixes, then "._svd".
constexpr std::array<std::string_view, CalibrationKindCount> kKindExtensions = {
    "._os",         "._ww",     "._ws",     "._sc",         "._sd",       "._s1",         "._nm",         "._rd",
    "._rg",         "._rb",     "._rc",     "._b",          "._pa",       "._pc",         "._ss",         "._rdadv",
    "._so",         "._ppr",    "._opr",    "._ppr_abschg", "._ppa",      "._ppa_abschg", "._opr_abschg", "._opa",
    "._opa_abschg", "._sppp",   "._spsp",   "._sppr",       "._spsr",     "._pcc",        "._linp",       "._intconf",
    "._intpred",    "._xyztwr", "._sc_svd", "._scgrp",      "._mcmc_grr", "._mcmc_pred",  "._mcmc_par",   "._svd"};

// Indexed by kind minus one, in the order of kKindExtensions. Kinds 15 ("._ss") and 16 ("._rdadv")
// have no page, so ControlPageOfKind gives them an empty view, just as it does for an unknown
// kind.
constexpr std::array<std::string_view, CalibrationKindCount> kPages = {"jvsp_os",
                                                                       "jvsp_os",
                                                                       "jvsp_os",
                                                                       "jvspScSo",
                                                                       "jvspDataOrder",
                                                                       "jvspDataOrder",
                                                                       "jvsp_nm",
                                                                       "jvsp_rdrg",
                                                                       "jvsp_rdrg",
                                                                       "jvspDataOrder",
                                                                       "jvspRc",
                                                                       "jvsp_b_pa",
                                                                       "jvsp_b_pa",
                                                                       "jvsp_pc",
                                                                       "",
                                                                       "",
                                                                       "jvspScSo",
                                                                       "jvspChartType",
                                                                       "jvspChartType",
                                                                       "jvspChartType",
                                                                       "jvspChartType",
                                                                       "jvspPpaAbschg",
                                                                       "jvspChartType",
                                                                       "jvspChartType",
                                                                       "jvspPpaAbschg",
                                                                       "jvspDataOrder",
                                                                       "jvspDataOrder",
                                                                       "jvspDataOrder",
                                                                       "jvspDataOrder",
                                                                       "jvspPcc",
                                                                       "jvsp_linp",
                                                                       "jvsp_intconf",
                                                                       "jvsp_intconf",
                                                                       "jvsp_xyztwr",
                                                                       "jvspScSo",
                                                                       "jvspScSo",
                                                                       "jvsp_mcmc_grr",
                                                                       "jvsp_mcmc_pred",
                                                                       "jvsp_mcmc_par",
                                                                       "jvsp_svd"};

// Both CalibrationFileKind and ClassificationRowOf cut this suffix only when something comes
// before it, so an extension that is exactly "_presvd" stays as it is and matches nothing.
constexpr std::string_view kPresvd = "_presvd";

// True only for a non-empty run of ASCII digits. The empty case matters to MatchesPatternRow:
// "._mcmc_par1" leaves the number "1", but "._mcmc_par" alone leaves nothing and so fails.
bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Both accessors return references to namespace-scope constant tables, which live for the whole
// program.
const std::array<TFileClassification, FileClassificationCount>& FileClassifications()
{
    return kRows;
}
const std::array<std::string_view, FileGroupCount>& FileGroups()
{
    return kGroups;
}

// Linear search over the nine names; the first equal one wins, and any difference in spelling or
// case gives -1.
int FileGroupIndex(std::string_view group)
{
    for (int i = 0; i < FileGroupCount; ++i)
        if (kGroups[size_t(i)] == group) return i;
    return -1;
}

// Lower-cases the extension and cuts one "_presvd" suffix. It then compares exactly with every
// kind's extension except the two chain kinds, and last tests the chain prefixes. Example: an
// extension "._SVD_PRESVD" becomes "._svd", which matches index 39 and gives fkSvd (40).
int CalibrationFileKind(std::string_view fileName)
{
    std::string ext = LowerCase(ExtractFileExt(fileName));
    if (ext.size() > kPresvd.size() && ext.ends_with(kPresvd)) ext.resize(ext.size() - kPresvd.size());
    if (ext.empty()) return fkNone;
    for (int i = 0; i < CalibrationKindCount; ++i) {
        // Chain kinds are left to the prefix tests below, which accept "._mcmc_pred" or
        // "._mcmc_par" followed by any text, such as a chain number. For example, "._mcmc_par3"
        // gives fkMcmcPar (39).
        if (i + 1 == fkMcmcPred || i + 1 == fkMcmcPar) continue;
        if (ext == kKindExtensions[size_t(i)]) return i + 1;
    }
    if (ext.starts_with("._mcmc_pred")) return fkMcmcPred;
    if (ext.starts_with("._mcmc_par")) return fkMcmcPar;
    return fkNone;
}

// Kinds outside 1..40, fkNone included, give an empty view. Otherwise the entry at kind minus one
// is returned, so fkMcmcPar gives "._mcmc_par" without a chain number.
std::string_view KindExtension(int kind)
{
    return kind >= 1 && kind <= CalibrationKindCount ? kKindExtensions[size_t(kind - 1)] : std::string_view();
}

std::string_view ControlPageOfKind(int kind)
{
    return kind >= 1 && kind <= CalibrationKindCount ? kPages[size_t(kind - 1)] : std::string_view();
}

bool IsPatternRow(const TFileClassification& row)
{
    return row.Extension.find('*') != std::string_view::npos;
}

// With no "*" in the extension, find gives npos and the whole extension is returned.
std::string_view PatternPrefix(const TFileClassification& row)
{
    return row.Extension.substr(0, row.Extension.find('*'));
}

// Splits the pattern at its "*" into a prefix and a tail. The file's extension must then be the
// prefix followed by digits only, ending with the tail. For "._mcmc_par*1": "._mcmc_par21" leaves
// "21", all digits ending in "1", and fits; "._mcmc_par2" leaves "2" and does not. The comparisons
// are exact, so the caller lower-cases first.
bool MatchesPatternRow(const TFileClassification& row, std::string_view lowerExtension)
{
    // Only pattern rows go on, so each find('*') below locates a real star.
    if (!IsPatternRow(row)) return false;
    const std::string_view prefix = PatternPrefix(row);
    const std::string_view tail = row.Extension.substr(row.Extension.find('*') + 1);
    if (!lowerExtension.starts_with(prefix)) return false;
    const std::string_view number = lowerExtension.substr(prefix.size());
    return AllDigits(number) && number.ends_with(tail);
}

// Makes up to two passes over the rows. The first uses the full lower-cased extension; the second
// runs only if the extension ends in "_presvd" after something else, with that suffix cut once.
// Within a pass the first matching row wins. Example: "._ss_presvd" matches no row, is cut to
// "._ss" and gives row 7. A chain file such as "._mcmc_par2" has a kind in CalibrationFileKind but
// fits no row here, so it gives -1.
int ClassificationRowOf(std::string_view fileName)
{
    std::string ext = LowerCase(ExtractFileExt(fileName));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < FileClassificationCount; ++i) {
            const TFileClassification& row = kRows[size_t(i)];
            if (IsPatternRow(row) ? MatchesPatternRow(row, ext) : ext == row.Extension) return i;
        }
        // A copy kept before the decomposition takes its base kind's caption.
        if (ext.size() <= kPresvd.size() || !ext.ends_with(kPresvd)) break;
        ext.resize(ext.size() - kPresvd.size());
    }
    return -1;
}

// Builds two parts joined by "|". The first is one entry listing every extension as "*ext",
// separated by ";". The second is one description-and-mask pair per row. Pattern rows keep their
// star, so a mask reads "*._mcmc_pred*1", and the second part lists "._intconf" twice, once for
// each group row.
std::string CalibrationOpenFilter()
{
    std::string filter = "All supported file types|";
    std::string_view previous;
    bool first = true;
    for (const TFileClassification& row : kRows) {
        // Skips a row whose extension equals the row just before it, which keeps the adjacent
        // "._intconf" pair to one mask. A repeat elsewhere in the table would be listed twice.
        if (row.Extension == previous) continue;
        previous = row.Extension;
        if (!first) filter += ';';
        first = false;
        filter += '*';
        filter += row.Extension;
    }
    for (const TFileClassification& row : kRows) {
        filter += '|';
        filter += row.FilterDescription;
        filter += " (*";
        filter += row.Extension;
        filter += ")|*";
        filter += row.Extension;
    }
    return filter;
}

}  // namespace quillon
