/*
 * Tests the calibration chart window on prediction-analysis files (._ppr, ._opa, ._ppa_abschg,
 * ._linp, ._intconf, ._intpred) by driving its page controls the way a user would and checking the
 * chart model it builds. The fixture creates the program's windows around a ScriptedPrompts
 * object. Opening a file queues its path as the answer to the next file prompt and then clicks the
 * window's open button. Other prompts, warnings and beeps are recorded for the checks. The last
 * test opens the same files in batch mode, sets controls by name, and checks the tab-separated
 * chart data that is written.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include "CalibrationTestUtil.h"
#include "TestWindows.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "calibration/CalibrationPages.h"
#include "calibration/CalibrationWindow.h"
#include "calibration/FileTreeCombo.h"
#include "calibration/reading/FileKinds.h"
#include "chart/RangeSeries.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using quillon::testing::ProgramWindows;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

namespace {

class PredictionWindowTest : public ::testing::Test {
protected:
    // Prompts are installed before CreateWindows and removed only after DestroyWindows, so the
    // windows never run without the scripted prompts. w and p point into the window set that
    // CreateWindows makes; the fixture does not own them.
    void SetUp() override
    {
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmModChart;
        p = w->jvplChartControls;
    }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // The path must be queued before the click, because the click takes the file name from the
    // prompts.
    void Open(const std::string& path)
    {
        prompts.queueFile(QString::fromStdString(path));
        w->sbOpenFileClick();
    }
    // Returns the first series whose title matches exactly, or nullptr. Tests compare the returned
    // pointer before and after an action to tell whether the series was rebuilt or only changed.
    ChartSeries* Series(const QString& title) const
    {
        for (int i = 0; i < w->chartAquilex.seriesCount(); ++i)
            if (w->chartAquilex.series(i).title == title) return &w->chartAquilex.series(i);
        return nullptr;
    }
    // Picks the first series that is a TRangeSeries through dynamic_cast, or nullptr if none is;
    // interval charts are checked through it.
    const TRangeSeries* Range() const
    {
        for (int i = 0; i < w->chartAquilex.seriesCount(); ++i)
            if (auto* r = dynamic_cast<const TRangeSeries*>(&w->chartAquilex.series(i))) return r;
        return nullptr;
    }
    // Copies the list's captions in display order so a whole list can be compared in one
    // expectation.
    QStringList Items(const TCheckListBox* list) const
    {
        QStringList items;
        for (int i = 0; i < list->Count(); ++i) items << list->Items(i);
        return items;
    }
    // A run of prediction files copied under one root.
    void CopyRun(const ScratchFolder& dir, const std::string& root, std::initializer_list<const char*> extensions)
    {
        // Each extension gets its own "pred1" fixture copied under the same root; for example,
        // {"._ppr", ".#OPR-PPR"} with root "r" gives r._ppr and r.#OPR-PPR, so files of one run
        // share a root.
        for (const char* ext : extensions) dir.Copy(std::string("pred1") + ext, root + ext);
    }
    ScriptedPrompts prompts;
    TfrmModChart* w = nullptr;
    TCalibrationPages* p = nullptr;
};

}  // namespace

// Averaged bars are sorted by importance, while separate series force the original order and
// disable the order choice. Leaving that mode gives the choice back with the user's index.
TEST_F(PredictionWindowTest, SeparateSeriesForceOriginalOrderAndTheGroupTreeIsFilled)
{
    ScratchFolder dir;
    CopyRun(dir, "r", {"._ppr", ".#OPR-PPR"});
    Open(dir.Path("r._ppr"));
    EXPECT_EQ(w->Kind(), fkPpr);
    EXPECT_EQ(p->CurrentPageName(), "jvspChartType");
    EXPECT_EQ(p->rgChartType->Items(),
              (QStringList{"Plot average value for each parameter", "Plot a separate series for each prediction"}));
    ASSERT_EQ(w->chartAquilex.seriesCount(), 1);
    EXPECT_EQ(w->chartAquilex.series(0).label(1), "RCH_ZONE1_LO");  // largest first
    EXPECT_FALSE(w->ExplanationWanted());
    // The group tree is filled on open: two top-level groups, the first with three children.
    ASSERT_EQ(p->tvImportanceGroups->topLevelItemCount(), 2);
    EXPECT_EQ(p->tvImportanceGroups->topLevelItem(0)->text(0), "CONDUCTIVITY");
    EXPECT_EQ(p->tvImportanceGroups->topLevelItem(0)->childCount(), 3);

    p->rgChartType->SetItemIndex(1);  // as a click
    // While separate series are plotted, the order control shows index 0 and cannot be used.
    EXPECT_EQ(p->rgImportanceOrder->ItemIndex(), 0);
    EXPECT_FALSE(p->rgImportanceOrder->isEnabled());
    ASSERT_EQ(w->chartAquilex.seriesCount(), 3);
    EXPECT_EQ(w->chartAquilex.series(0).label(1), "K_LOWER");  // original order
    EXPECT_TRUE(w->ExplanationWanted());
    p->rgChartType->SetItemIndex(0);
    EXPECT_TRUE(p->rgImportanceOrder->isEnabled());
    EXPECT_EQ(p->rgImportanceOrder->ItemIndex(), 0);  // the user's order stays until changed
    p->rgImportanceOrder->SetItemIndex(1);
    EXPECT_EQ(w->chartAquilex.series(0).label(1), "RCH_ZONE1_LO");

    // "Last N items": the spin box waits for the typing delay; Refresh draws now.
    p->rgImportanceItems->SetItemIndex(2);
    EXPECT_TRUE(p->seImportanceN->isEnabled());
    p->seImportanceN->setValue(2);
    // Changing the spin box only starts the redraw timer. RedrawFromControls runs the pending
    // redraw at once, so the test does not wait for the delay.
    EXPECT_TRUE(w->tmrRedraw->isActive());
    w->RedrawFromControls();
    // "Last N items" with N = 2 leaves two bars in the averaged series.
    EXPECT_EQ(w->chartAquilex.series(0).count(), 2);

    // A logarithmic left axis the user chose survives Refresh; bars become absolute values.
    p->rgChartType->SetItemIndex(1);
    p->rgImportanceItems->SetItemIndex(0);
    // The axis is set on the chart model directly, as a user change would be, before Refresh
    // rebuilds the series.
    w->chartAquilex.leftAxis().logarithmic = true;
    w->sbRefreshClick();
    EXPECT_TRUE(w->chartAquilex.leftAxis().logarithmic);
    ASSERT_TRUE(Series("Flow_p2"));
    EXPECT_EQ(Series("Flow_p2")->yValue(1), 1.0);  // -1 in the file
    p->rgChartType->SetItemIndex(0);

    // Another kind brings its own captions; the choice made stays.
    dir.Copy("pred1._ppr", "r._opa");
    // Opening another kind replaces the captions of the second chart-type choice, but keeps index
    // 0 that was chosen before.
    Open(dir.Path("r._opa"));
    EXPECT_EQ(p->rgChartType->Items().at(1), "Plot a separate series for each parameter");
    EXPECT_EQ(p->rgChartType->ItemIndex(), 0);
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "OPA STATISTIC");
}

// The abschg parameter list toggles series visibility in place, and Refresh keeps each title's
// checked state.
TEST_F(PredictionWindowTest, ParameterListShowsAndHidesSeriesWithoutReading)
{
    ScratchFolder dir;
    CopyRun(dir, "r", {"._ppa_abschg"});
    Open(dir.Path("r._ppa_abschg"));
    EXPECT_EQ(p->CurrentPageName(), "jvspPpaAbschg");
    EXPECT_EQ(Items(p->clbAbschgParameters), (QStringList{"K_upper", "K_lower", "Vk_1"}));
    // The second parameter starts checked and its series starts active.
    EXPECT_TRUE(p->clbAbschgParameters->Checked(1));
    ChartSeries* lower = Series("K_lower");
    ASSERT_TRUE(lower);
    // Largest first: rows by their largest absolute value (VK_1 -2, K_UPPER -1.5, K_LOWER -0.8).
    EXPECT_EQ(lower->yValues(), (std::vector<double>{0.4, 0.25, -0.8}));

    p->clbAbschgParameters->item(1)->setCheckState(Qt::Unchecked);  // a click
    // The same pointer shows that unchecking only hid the series and did not rebuild the chart.
    EXPECT_EQ(Series("K_lower"), lower);                            // not drawn again
    EXPECT_FALSE(lower->active);
    // After Refresh the series is rebuilt, but K_lower stays hidden and unchecked while Vk_1 stays
    // shown.
    w->sbRefreshClick();
    ASSERT_TRUE(Series("K_lower"));
    EXPECT_FALSE(Series("K_lower")->active);
    EXPECT_TRUE(Series("Vk_1")->active);
    EXPECT_FALSE(p->clbAbschgParameters->Checked(1));

    // A file with other columns: gone titles leave the list.
    dir.Write("r._ppa_abschg", " \"PARAMETER NAME\" \"K_UPPER\"\n K_UPPER 1.0\n");
    w->sbRefreshClick();
    EXPECT_EQ(Items(p->clbAbschgParameters), QStringList{"K_upper"});
}

// The symbol captions join each plot symbol with its group name, and the range series and
// reference line are drawn from the linear intervals.
TEST_F(PredictionWindowTest, LinearIntervalsListPlotSymbolsWithGroupNames)
{
    ScratchFolder dir;
    CopyRun(dir, "r", {"._linp", "._gmp"});
    Open(dir.Path("r._linp"));
    EXPECT_EQ(p->CurrentPageName(), "jvsp_linp");
    EXPECT_EQ(Items(p->clbLinpPlotSymbols), (QStringList{"1 heads", "2 flows", "3 concentrations"}));
    ASSERT_TRUE(Range());
    // Three intervals come with the reference series LineAt1.
    EXPECT_EQ(Range()->count(), 3);
    EXPECT_TRUE(Series("LineAt1"));

    // Simultaneous prediction intervals: section 4 only, a new symbol joins the list.
    p->rgLinpIntervalType->SetItemIndex(1);
    p->rgLinpIntervals->SetItemIndex(1);
    // Switching to simultaneous prediction intervals raises no prompt, and the new section brings
    // symbol 4 with its label well_p4.
    EXPECT_TRUE(prompts.shown().empty());
    ASSERT_TRUE(Range());
    EXPECT_EQ(Range()->count(), 3);
    EXPECT_EQ(Range()->label(2), "well_p4");
    // A symbol new to the list gets its group name too.
    EXPECT_EQ(Items(p->clbLinpPlotSymbols), (QStringList{"1 heads", "2 flows", "3 concentrations", "4 wells"}));

    // Unchecking "2 flows" redraws at once and drops that symbol's interval, leaving 2 of 3.
    p->clbLinpPlotSymbols->item(1)->setCheckState(Qt::Unchecked);  // a click redraws
    EXPECT_EQ(Range()->count(), 2);
    const TRangeSeries* before = Range();
    // The standard-deviation box flips ShowRange on the same range series without rebuilding it,
    // so the pointer stays equal.
    p->cbLinpStdDev->click();  // shown at once, not drawn again
    EXPECT_EQ(Range(), before);
    EXPECT_FALSE(Range()->ShowRange);
    // The scale box removes LineAt1, keeps ShowRange off, and keeps the first mean at 10 under the
    // "95% INTERVALS" axis title.
    p->cbLinpScale->click();
    EXPECT_FALSE(Series("LineAt1"));
    EXPECT_FALSE(Range()->ShowRange);
    EXPECT_EQ(Range()->MeanValues()[0], 10.0);
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "95% INTERVALS");
}

// Covers the nonlinear interval file: its warnings, the additional-files box (typed, focus-out and
// Browse), what-to-plot, and the fallback when the ._p file is missing.
TEST_F(PredictionWindowTest, NonlinearWarningsAdditionalFilesAndWhatToPlot)
{
    ScratchFolder dir;
    CopyRun(dir, "r", {"._intconf", "._p", "._paopt"});
    // Copy returns the full path of the copy, which is then typed into the additional-files box.
    const std::string extra = dir.Copy("pred2._intconf", "extra._intconf");
    Open(dir.Path("r._intconf"));
    EXPECT_EQ(p->CurrentPageName(), "jvsp_intconf");
    // Red and orange records open the warnings.
    EXPECT_FALSE(p->tabIntconf->tabBar()->isHidden());
    EXPECT_EQ(p->tabIntconf->currentIndex(), 1);
    EXPECT_FALSE(p->lblOrangeWarning->isHidden());
    EXPECT_FALSE(p->lblRedWarning->isHidden());
    EXPECT_TRUE(w->ExplanationWanted());
    ASSERT_TRUE(Range());
    EXPECT_EQ(Range()->count(), 4);
    // Before any additional file is read, the fourth record's low limit is 0.5.
    EXPECT_EQ(Range()->LowConfidenceIntervalValues()[3], 0.5);

    // Additional files complete the records; missing ones are named once, after drawing.
    p->memoAdditionalFiles->setPlainText(QString::fromStdString(extra) + "\n\n" +
                                         QString::fromStdString(dir.Path("gone._intconf")) + "\n");
    w->RedrawFromControls();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompts.shown()[0].text,
              "The following files do not exist: \r\n" + QString::fromStdString(dir.Path("gone._intconf")) + "\r\n");
    EXPECT_EQ(prompts.beeps(), 1);
    // The existing extra file changed the fourth record's low limit from 0.5 to 0.2.
    EXPECT_EQ(Range()->LowConfidenceIntervalValues()[3], 0.2);
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "NONLINEAR SIMULTANEOUS\nCONFIDENCE INTERVALS");
    p->memoAdditionalFiles->clear();

    // Leaving the box after typing draws again; leaving it untouched does not.
    prompts.clearShown();
    p->memoAdditionalFiles->setPlainText(QStringLiteral("typed._intconf"));
    // The modified flag is set by hand because setPlainText does not mark the document as typed.
    p->memoAdditionalFiles->document()->setModified(true);
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(p->memoAdditionalFiles, &leave);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].text.contains("typed._intconf"));
    // A second focus-out with no new edit draws nothing and shows no new warning, so the count
    // stays at 1.
    QCoreApplication::sendEvent(p->memoAdditionalFiles, &leave);
    EXPECT_EQ(prompts.shown().size(), 1u);
    p->memoAdditionalFiles->clear();

    // "Browse" puts the chosen files into the box and draws again.
    prompts.clearShown();
    // Browse takes its file from the prompt queue. The file exists, so no warning is shown.
    prompts.queueFile(QString::fromStdString(extra));
    p->btnBrowseIntconf->click();
    EXPECT_EQ(p->memoAdditionalFiles->toPlainText(), QString::fromStdString(extra));
    EXPECT_EQ(Range()->LowConfidenceIntervalValues()[3], 0.2);
    EXPECT_TRUE(prompts.shown().empty());
    p->memoAdditionalFiles->clear();

    // The second what-to-plot choice keeps two of the four records and titles the bottom axis
    // "PREDICTION".
    p->rgIntconfWhatToPlot->SetItemIndex(1);
    EXPECT_EQ(Range()->count(), 2);
    EXPECT_EQ(w->chartAquilex.bottomAxis().title, "PREDICTION");

    // Without "._p" the choice of predictions is closed and "Both" is taken.
    QFile::remove(QString::fromStdString(dir.Path("r._p")));
    w->sbRefreshClick();
    EXPECT_EQ(p->rgIntconfWhatToPlot->ItemIndex(), 2);
    EXPECT_EQ(Range()->count(), 4);

    // A consistent, converged file: no warnings, no tab headers.
    dir.Write("r._intconf",
              "h\nh\nh\n \"head_p1\" 1 \"YES\" 10.0 12.5 6 1 2.0 \"INDIVIDUAL\"\n"
              " \"head_p1\" -1 \"YES\" 10.0 8.0 6 1 -1.0 \"INDIVIDUAL\"\n");
    w->sbRefreshClick();
    EXPECT_TRUE(p->tabIntconf->tabBar()->isHidden());
    EXPECT_EQ(p->tabIntconf->currentIndex(), 0);
    EXPECT_TRUE(p->lblRedWarning->isHidden());
    EXPECT_DOUBLE_EQ(w->chartAquilex.rightAxis().maximum, 2.2);

    // "._intpred" has no choice of what to plot.
    dir.Copy("pred1._intconf", "r._intpred");
    Open(dir.Path("r._intpred"));
    EXPECT_EQ(w->Kind(), fkIntpred);
    EXPECT_FALSE(p->rgIntconfWhatToPlot->isEnabled());
    EXPECT_EQ(w->chartAquilex.leftAxis().title, "NONLINEAR INDIVIDUAL\nPREDICTION INTERVALS");
}

// Each bad fixture gives one error naming the file and the line, and the rows read before the
// error are still drawn.
TEST_F(PredictionWindowTest, BadInputIsReportedAndWhatWasReadIsDrawn)
{
    Open(CalibrationFixture("bad2._ppr"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompts.shown()[0].text.contains("\"bad2._ppr\", line 3")) << prompts.shown()[0].text.toStdString();
    ASSERT_EQ(w->chartAquilex.seriesCount(), 1);
    EXPECT_EQ(w->chartAquilex.series(0).count(), 1);

    prompts.clearShown();
    Open(CalibrationFixture("bad1._intconf"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].text.contains("\"bad1._intconf\", line 5"));
    ASSERT_TRUE(Range());
    EXPECT_EQ(Range()->count(), 1);

    // The next read starts clean.
    prompts.clearShown();
    Open(CalibrationFixture("pred1._linp"));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(Range()->count(), 3);
}

// Batch mode sets controls by index (rgChartType=1), by caption (rgImportanceItems) or by value
// (seImportanceN), and writes each series as a title line, a header, tab-separated rows and a
// blank line.
TEST(PredictionBatch, ControlsByNameAndChartData)
{
    const ProgramWindows program;
    ScratchFolder out;
    QString errors;
    // Batch errors go into this string, which is printed when a check fails.
    QTextStream err(&errors);
    const QString data = QString::fromStdString(out.Path("ppr.txt"));
    int code = RunBatch(ParseBatchArguments({"--window", "calibration", "--open",
                                             QString::fromStdString(CalibrationFixture("pred1._ppr")), "--set",
                                             "rgChartType=1", "--set", "rgImportanceItems=First N items", "--set",
                                             "seImportanceN=2", "--chart-data", data}),
                        err);
    EXPECT_EQ(code, 0) << errors.toStdString();
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The first two parameters in original order; without a logarithmic axis, K_LOWER keeps its
    // -1.
    EXPECT_TRUE(text.contains("Flow_p2\r\nX\tY\tLabel\r\n0\t20\tK_UPPER\r\n1\t-1\tK_LOWER\r\n\r\n"))
        << text.toStdString();

    const QString linp = QString::fromStdString(out.Path("linp.txt"));
    // err is reused, so errors from both runs build up in one string.
    code =
        RunBatch(ParseBatchArguments(
                     {"--window", "calibration", "--open", QString::fromStdString(CalibrationFixture("pred1._linp")),
                      "--set", "cbLinpScale=false", "--set", "clbLinpPlotSymbols=1 heads:false", "--chart-data", linp}),
                 err);
    EXPECT_EQ(code, 0) << errors.toStdString();
    QFile linpFile(linp);
    ASSERT_TRUE(linpFile.open(QIODevice::ReadOnly));
    const QString linpText = QString::fromUtf8(linpFile.readAll());
    // Each row holds X, Y and the label, then four interval columns. head_p1 is missing because "1
    // heads" was unchecked.
    EXPECT_TRUE(linpText.contains("0\t-20\tflow_p2\t-26\t-14\t-23\t-17\r\n")) << linpText.toStdString();
    EXPECT_FALSE(linpText.contains("head_p1"));
}
