/*
 * Tests for turning calibration output file names into kinds and classification rows, for the
 * open-dialog filter built from the classification table, and for listing a run's sibling files
 * grouped in table order. Extensions are matched in any letter case, numbered MCMC chain files and
 * _presvd copies resolve to their base kind or row, and some look-alike names resolve to none. The
 * sibling tests write one-line files into a ScratchFolder, so only the names decide what is
 * listed.
 */
#include <gtest/gtest.h>

#include "CalibrationTestUtil.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/SiblingFiles.h"

using namespace quillon;
using quillon::test::ScratchFolder;

TEST(CalibrationFileKinds, KindsFromExtensionsInAnyCaseWithPatternsLast)
{
    // The cases cover mixed-case extensions, a dot in the folder name that must not be read as the
    // extension, numbered MCMC files, _presvd copies that keep their base kind, and names that are
    // not calibration outputs, including ._svd-id and ._init._dm.
    const std::pair<const char*, int> cases[] = {
        {"run1._os", fkOs},
        {"A._OS", fkOs},
        {"dir.v2/run1._ww", fkWw},
        {"run._OPR", fkOpr},
        {"run._PPA_ABSCHG", fkPpaAbschg},
        {"run._intconf", fkIntconf},
        {"run._xyztwr", fkXyztwr},
        {"run._mcmc_pred12", fkMcmcPred},
        {"run._mcmc_par1", fkMcmcPar},
        {"run._mcmc_grr", fkMcmcGrr},
        {"run._svd", fkSvd},
        {"run._sc_svd", fkScSvd},
        {"run._sc_svd_presvd", fkScSvd},
        {"run._svd_presvd", fkSvd},
        {"run._svd-id", fkNone},
        {"run._init._dm", fkNone},
        {"run._gm", fkNone},
        {"run", fkNone},
        {"run.txt", fkNone},
    };
    // Each pair is copied by the structured binding, and streaming the name labels any failing
    // case.
    for (auto [name, kind] : cases) EXPECT_EQ(CalibrationFileKind(name), kind) << name;
    // For a pattern kind only the stem is returned, without a chain number.
    EXPECT_EQ(KindExtension(fkMcmcPar), "._mcmc_par");
    // fkWs shares the jvsp_os settings page, and fkSs has no page, shown by an empty string.
    EXPECT_EQ(ControlPageOfKind(fkWs), "jvsp_os");
    EXPECT_EQ(ControlPageOfKind(fkSs), "");
    EXPECT_EQ(ControlPageOfKind(fkSvd), "jvsp_svd");
}

TEST(CalibrationFileKinds, TableRowsGroupsAndCaptions)
{
    // The indexes below are fixed positions in this ordered table, so reordering its rows changes
    // these expectations.
    const auto& rows = FileClassifications();
    EXPECT_EQ(rows.front().Extension, "._xyztwr");
    EXPECT_EQ(rows[35].Group, "Uncertainty-Par");
    EXPECT_EQ(rows[36].Group, "Uncertainty-Pred");
    // Rows 35 and 36 share one extension, which the X._INTCONF lookup shows is ._intconf, filed
    // under two groups.
    EXPECT_EQ(rows[35].Extension, rows[36].Extension);
    // Every row's group must be one that FileGroupIndex knows.
    for (const auto& row : rows) EXPECT_GE(FileGroupIndex(row.Group), 0) << row.Extension;
    // A chain file matches its row only when the chain number ends in 1, so par21 gives row 40.
    EXPECT_EQ(ClassificationRowOf("x._mcmc_par21"), 40);
    EXPECT_EQ(ClassificationRowOf("x._mcmc_par2"), -1);  // chain number must end in 1
    EXPECT_EQ(ClassificationRowOf("x._mcmc_pred1"), 39);
    // The lookup ignores case and, for the shared extension, returns the first of its two rows.
    EXPECT_EQ(ClassificationRowOf("X._INTCONF"), 35);
    // A _presvd copy resolves to the plain SVD row.
    EXPECT_EQ(ClassificationRowOf("x._svd_presvd"), 13);
}

TEST(CalibrationFileKinds, OpenFilterOffersEveryExtensionOnceThenEveryRow)
{
    // The filter opens with one combined entry listing each distinct extension once in table
    // order, then adds a description and mask pair per row.
    const std::string filter = CalibrationOpenFilter();
    EXPECT_TRUE(filter.starts_with("All supported file types|*._xyztwr;*._os;*._ww;"));
    EXPECT_NE(filter.find(";*._linp;*._intconf;*._intpred;"), std::string::npos);  // "._intconf" once in the list
    EXPECT_NE(filter.find("|Spatial-temporal residual distribution (*._xyztwr)|*._xyztwr|"), std::string::npos);
    // The last row's mask has a wildcard for the chain digits followed by the required 1.
    EXPECT_TRUE(filter.ends_with("|MCMC parameter and prediction samples (*._mcmc_par*1)|*._mcmc_par*1"));
    // 1 + 41 description/mask pairs.
    EXPECT_EQ(std::count(filter.begin(), filter.end(), '|'), 1 + 2 * 41);
}

TEST(CalibrationSiblingFiles, GroupsInTableOrderWithChainAndCopies)
{
    ScratchFolder dir;
    // Only files sharing the root a are listed: b._rd and a.txt are left out, and a._sc falls in
    // the sensitivity group.
    for (const char* name : {"a._os", "a._ww", "a._sc", "a._mcmc_par2", "a._mcmc_par1", "b._rd", "a.txt"})
        dir.Write(name, "x\n");
    // The path of any one file of the run is given; the groups come back in table order, each with
    // its files.
    const auto groups = FindSiblingFiles(dir.Path("a._os"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].Group, "Model Fit");
    ASSERT_EQ(groups[0].Files.size(), 2u);
    EXPECT_EQ(groups[0].Files[0].Name, "a._os");
    EXPECT_EQ(groups[0].Files[1].Name, "a._ww");
    // A caption is the extension without its leading dot, a colon, then the row's description.
    EXPECT_EQ(groups[0].Files[1].Caption, "_ww: Weighted simulated equivalents and observations");
    EXPECT_EQ(groups[1].Group, "O-Par Sens Analysis");
    EXPECT_EQ(groups[2].Group, "Bayesian Unc Analysis by MCMC");
    ASSERT_EQ(groups[2].Files.size(), 1u);
    // Of the two chain files only the one numbered 1 is listed, and its full path is kept beside
    // the name.
    EXPECT_EQ(groups[2].Files[0].Name, "a._mcmc_par1");
    EXPECT_EQ(groups[2].Files[0].Path, dir.Path("a._mcmc_par1"));
}

TEST(CalibrationSiblingFiles, UpperCaseExtensionsSharedRowsAndSuffixedCopies)
{
    ScratchFolder dir;
    // run._init._dm and run._dm are written but appear in no group.
    for (const char* name : {"Run._OPR", "run._PPA_ABSCHG", "run._intconf", "run._svd", "run._svd_presvd",
                             "run._svd-id", "run._sc_svd_presvd", "run._init._dm", "run._dm"})
        dir.Write(name, "x\n");
    const auto groups = FindSiblingFiles(dir.Path("run._svd"));
    std::vector<std::string> listed;
    for (const auto& g : groups)
        for (const auto& f : g.Files) listed.push_back(g.Group + ":" + f.Name);
    // Within the sensitivity group the expected order is that of sorted names, and run._svd-id is
    // listed even though its kind is fkNone; ._intconf appears once under each of its two groups.
    const std::vector<std::string> expected = {"O-Par Sens Analysis:run._sc_svd_presvd",
                                               "O-Par Sens Analysis:run._svd",
                                               "O-Par Sens Analysis:run._svd-id",
                                               "O-Par Sens Analysis:run._svd_presvd",
                                               "Parameter Importance to Predictions:run._PPA_ABSCHG",
                                               "Observation Importance to Predictions:Run._OPR",
                                               "Uncertainty-Par:run._intconf",
                                               "Uncertainty-Pred:run._intconf"};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(groups[0].Files[0].Caption,
              "_sc_svd_presvd: Composite scaled sensitivities - Singular value decomposition");
    // The root and extension are matched against disk names regardless of case, and the name is
    // returned as it exists on disk; with no such file the result is an empty string.
    EXPECT_EQ(FindSibling(dir.Path("run"), "._opr"), dir.Path("Run._OPR"));
    EXPECT_EQ(FindSibling(dir.Path("run"), "._gm"), "");
}
