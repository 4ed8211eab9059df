// The "Water Budgets" window on reads that fail, find nothing, or follow one
// another: the window stays usable and says what happened.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolTip>
#include <cmath>
#include <cstring>

#include "FixturePaths.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "budgets/BudgetCharting.h"
#include "budgets/BudgetWindow.h"
#include "chart/ChartModel.h"
#include "chart/ChartView.h"
#include "ui/Guarded.h"
#include "ui/ProgressFeedback.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

using namespace quillon;

namespace {

const QString kFixtures = QString::fromStdString(quillon::test::FixturePath("budgets/"));

// A good file of every data source.
const char* const kGoodFiles[10] = {
    "sectab6.sxl", "aquilex.lst", "aquilex6_packages.lst", "pelix.out",  "velda_old.lst",
    "velda.lst",   "mt3d.mls",    "O.bal.korva",           "mareva.lst", "briska.lst"};

// Each test starts from freshly created windows, with `w` pointing at the budgets window and every
// dialog answered from `prompts`. Files that a test writes or copies go to `dir`, which is removed
// with the fixture.
class BudgetWindowReadTest : public ::testing::Test {
protected:
    // The scripted prompts are installed before `CreateWindows`. `w` is read from the global
    // `frmSectabReader` only once the windows exist.
    void SetUp() override
    {
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmSectabReader;
    }
    // The windows are destroyed before the prompts are uninstalled. The global prompt pointer is
    // reset last because `prompts` is a member that dies right after `TearDown`, and the global
    // must not be left pointing at it.
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // Copies a fixture to the scratch folder (flow-model reads write beside it).
    QString Copy(const QString& fixture)
    {
        // `QFile::copy` does not overwrite an existing file, so any earlier copy is removed first.
        // A fixture copied twice in one test therefore starts fresh each time.
        const QString to = dir.filePath(fixture);
        QFile::remove(to);
        QFile::copy(kFixtures + fixture, to);
        return to;
    }
    // The path is queued before the click because the Read button takes it from the file question
    // it asks.
    void Open(int source, const QString& path)
    {
        w->rgDataSource->SetItemIndex(source);
        prompts.queueFile(path);
        w->btnReadClick();
    }
    // Answers, files and questions queue here in the order the window will ask for them. An answer
    // that no question takes stays queued for a later one.
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TfrmSectabReader* w = nullptr;
};

// Opens from deeper in the stack, over bytes that were overwritten: a
// progress object left behind by an earlier read is garbage by then.
__attribute__((noinline)) void OpenFromDeeper(TfrmSectabReader* w, ScriptedPrompts& prompts, const QString& path)
{
    // `volatile` keeps the 64 KiB fill from being optimised away, so the stack below this frame
    // holds non-zero bytes when the read runs.
    volatile char scribble[64 * 1024];
    std::memset(const_cast<char*>(scribble), 0xA5, sizeof scribble);
    prompts.queueFile(path);
    guarded(w, [w] { w->btnReadClick(); });
    // Touching the array after the call keeps it alive across the read. `noinline` keeps this
    // frame separate from the caller's.
    scribble[0] = scribble[1];
}

}  // namespace

// `kGoodFiles` is indexed by data source. Each failing source is followed by good reads of sources
// 1, 2 and 8 and of itself, which makes 40 pairs in all.
TEST_F(BudgetWindowReadTest, AFailedReadLeavesNothingBehindForTheNextRead)
{
    for (int failing = 0; failing < 10; ++failing) {
        for (int next : {1, 2, 8, failing}) {
            SCOPED_TRACE(QStringLiteral("failing source %1, then source %2").arg(failing).arg(next).toStdString());
            // Fails: the file does not exist.
            w->rgDataSource->SetItemIndex(failing);
            // The queued time unit is only taken if the source asks for one. Otherwise it stays
            // queued and the next read's question takes it.
            prompts.queueAnswer("DAYS");
            OpenFromDeeper(w, prompts, dir.filePath("missing.lst"));
            // After a failure the line reader must keep no search feedback. One left behind would
            // point into the frame that the next `OpenFromDeeper` overwrites.
            EXPECT_EQ(w->File().LineReader.SearchFeedback(), nullptr);
            EXPECT_TRUE(w->Budgets().empty());

            // Messages are cleared so that `errorShown` reports only the good read that follows.
            prompts.clearShown();
            w->rgDataSource->SetItemIndex(next);
            prompts.queueAnswer("DAYS");
            OpenFromDeeper(w, prompts, Copy(kGoodFiles[next]));
            EXPECT_FALSE(prompts.errorShown());
            EXPECT_FALSE(w->Budgets().empty());
            EXPECT_EQ(w->File().LineReader.SearchFeedback(), nullptr);
        }
    }
}

// Unlike a missing file, a conversion error must show an error message. Three good reads then
// follow each failing fixture.
TEST_F(BudgetWindowReadTest, AConversionErrorLeavesNothingBehindForTheNextRead)
{
    // Reads that stop on text that does not convert, each followed by a good read.
    const std::pair<int, const char*> failing[] = {{dsBriska, "briska_baddate.lst"}, {dsMareva, "mareva_badterm.lst"}};
    for (auto [source, fixture] : failing) {
        SCOPED_TRACE(fixture);
        prompts.clearShown();
        prompts.queueAnswer("DAYS");
        w->rgDataSource->SetItemIndex(source);
        OpenFromDeeper(w, prompts, Copy(fixture));
        EXPECT_TRUE(prompts.errorShown());
        EXPECT_EQ(w->File().LineReader.SearchFeedback(), nullptr);
        for (int next : {dsAquilex, dsAquilex6, dsMareva}) {
            prompts.clearShown();
            w->rgDataSource->SetItemIndex(next);
            prompts.queueAnswer("DAYS");
            OpenFromDeeper(w, prompts, Copy(kGoodFiles[next]));
            EXPECT_FALSE(prompts.errorShown());
            EXPECT_FALSE(w->Budgets().empty());
        }
    }
}

// The warning must open with the chosen kind and the native form of the path. When the content
// looks like another kind, the test also expects that kind to be named and a switch offered.
TEST_F(BudgetWindowReadTest, NothingFoundIsAWarningThatNamesTheFileAndTheKindItLooksLike)
{
    // These 4096 bytes are matched by no reader. They are the one case with no suggested kind.
    QFile binary(dir.filePath("heads.bin"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4096; ++i) binary.putChar(char(i * 37));
    binary.close();
    struct Case {
        int source;
        QString path;
        const char* kind;
        const char* looksLike;  // nullptr: nothing recognised
    } cases[] = {
        {dsAquilex, Copy("mt3d.mls"), "AQUILEX", "MT3D"},
        {dsMt3d, Copy("aquilex.lst"), "MT3D", "AQUILEX"},
        {dsAquilex, Copy("zbud6.csv"), "AQUILEX", "SECTAB"},
        {dsKorva, Copy("briska.lst"), "KORVA", "BRISKA"},
        {dsAquilex, Copy("flow6.bud.csv"), "AQUILEX", "AQUILEX 6"},
        {dsSectab, Copy("gwt6.bud.csv"), "SECTAB", "AQUILEX 6"},
        {dsSectab, binary.fileName(), "SECTAB", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prompts.clearShown();
        // The question count is taken before the read so that the no-suggestion case can check
        // that no offer was added.
        const int asked = prompts.questions().size();
        // Only the AQUILEX source asks for a time unit first, so only it gets a "DAYS" answer.
        if (c.source == dsAquilex) prompts.queueAnswer("DAYS");  // the time unit
        // "No" declines the offered switch. In the binary case no offer is made and the answer
        // stays queued.
        prompts.queueAnswer("No");
        Open(c.source, c.path);
        EXPECT_TRUE(w->Budgets().empty());
        ASSERT_FALSE(prompts.shown().empty());
        const auto& shown = prompts.shown().back();
        EXPECT_EQ(shown.kind, MessageKind::Warning);
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("No budgets of the kind \"%1\" were found in \"%2\".")
                                              .arg(c.kind, QDir::toNativeSeparators(c.path))))
            << shown.text.toStdString();
        if (c.looksLike) {
            EXPECT_TRUE(shown.text.contains(QStringLiteral("\"%1\"").arg(c.looksLike))) << shown.text.toStdString();
            EXPECT_EQ(prompts.questions().last(), QStringLiteral("Read it as \"%1\" instead?").arg(c.looksLike));
        } else {
            // With nothing recognised, the only new question is the time unit, and only for
            // AQUILEX. For the binary file read as SECTAB the count stays at `asked`.
            EXPECT_EQ(prompts.questions().size(), asked + (c.source == dsAquilex ? 1 : 0));
        }
    }
}

// Answering "Yes" switches the data source radio group to MT3D and reads the same file again, so
// the zone combo is filled with MT3D budgets.
TEST_F(BudgetWindowReadTest, YesReadsTheFileAsTheKindItLooksLike)
{
    prompts.queueAnswer("DAYS");  // the flow-model reader asks for the time unit first
    prompts.queueAnswer("Yes");
    Open(dsAquilex, Copy("mt3d.mls"));
    EXPECT_EQ(w->rgDataSource->ItemIndex(), dsMt3d);
    ASSERT_FALSE(w->Budgets().empty());
    EXPECT_EQ(w->comboZone->itemText(0), "MT3D Cumulative; Component 1");
}

TEST_F(BudgetWindowReadTest, BudgetCsvFilesOpenUnderAquilex6)
{
    // The model's budget file, with its listing beside it: the listing states
    // the unit (an answer would be taken for a question, and it is not days).
    Copy("flow6.lst");
    // The copied listing states days, so no time unit is asked. "HOURS" is not taken here and
    // stays queued for the second read below.
    prompts.queueAnswer("HOURS");
    Open(dsAquilex6, Copy("flow6.bud.csv"));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(w->File().TimeUnit, "DAYS");
    ASSERT_EQ(w->comboZone->count(), 1);
    EXPECT_EQ(w->comboZone->itemText(0), "RATES");
    ASSERT_GT(w->chartSECTAB.seriesCount(), 0);
    const ChartSeries& first = w->chartSECTAB.series(0);
    EXPECT_EQ(first.title, "In: STO-SS");
    // The x values are the time column of the CSV rows: 1 and 3.5.
    EXPECT_DOUBLE_EQ(first.xValue(0), 1.0);
    EXPECT_DOUBLE_EQ(first.xValue(1), 3.5);
    EXPECT_EQ(w->chartSECTAB.bottomAxis().title, "STORED TIME (days)");
    EXPECT_EQ(w->clbIn->Items(4), "RCH (RCH-2)");

    // Bars: each row is offered by its time.
    w->rgPlotType->SetItemIndex(0);
    w->rgPlotTypeClick();
    ASSERT_EQ(w->comboTimeStep->count(), 2);
    EXPECT_EQ(w->comboTimeStep->itemText(0), "Time: 1");
    EXPECT_EQ(w->comboTimeStep->itemText(1), "Time: 3.5");
    w->comboTimeStep->setCurrentIndex(1);
    // The chart is rebuilt explicitly after the combo's index is set.
    w->RebuildChart();
    const ChartSeries& bars = w->chartSECTAB.series(0);
    ASSERT_GT(bars.count(), 4);
    EXPECT_EQ(bars.label(4), "In: RCH (RCH-2)");
    EXPECT_DOUBLE_EQ(bars.yValue(4), 0.02);
    EXPECT_EQ(w->chartSECTAB.titleLines.first(), "RATES; Time: 3.5");

    // A transport model's file without a listing beside it: the unit is
    // asked, and the answer left from above is taken.
    w->rgPlotType->SetItemIndex(1);
    // No `gwt6.lst` was copied beside this file, so the time unit is asked. The "HOURS" left over
    // from the first read answers it.
    Open(dsAquilex6, Copy("gwt6.bud.csv"));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(w->File().TimeUnit, "HOURS");
    EXPECT_EQ(w->chartSECTAB.bottomAxis().title, "STORED TIME (hours)");
}

TEST_F(BudgetWindowReadTest, ADamagedBudgetCsvRowIsAnErrorAfterTheRowsBeforeIt)
{
    const QString path = dir.filePath("model.bud.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "time,GWF_IN,GWF_OUT,TOTAL_IN,TOTAL_OUT,PERCENT_DIFFERENCE\n"
        "1.0,2.0,2.0,2.0,2.0,0.0\n"
        "2.0,2.0,two,2.0,2.0,0.0\n");
    file.close();
    prompts.queueAnswer("DAYS");
    w->rgDataSource->SetItemIndex(dsAquilex6);
    OpenFromDeeper(w, prompts, path);
    ASSERT_TRUE(prompts.errorShown());
    const QString text = prompts.shown().back().text;
    EXPECT_TRUE(text.contains(QStringLiteral("line 3, column 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("model.bud.csv"))) << text.toStdString();
    ASSERT_EQ(w->Budgets().size(), 1u);
    EXPECT_EQ(w->comboZone->itemText(0), "model.bud.csv");
}

TEST_F(BudgetWindowReadTest, SeriesOfOneChartNeverShareAColour)
{
    // The check compares RGB values only, within the series currently charted, and reports the
    // title of the first series that repeats a colour.
    auto expectDistinct = [this](const char* when) {
        SCOPED_TRACE(when);
        QSet<QRgb> colours;
        for (int i = 0; i < w->chartSECTAB.seriesCount(); ++i) {
            const ChartSeries& s = w->chartSECTAB.series(i);
            EXPECT_FALSE(colours.contains(s.color.rgb())) << s.title.toStdString();
            colours.insert(s.color.rgb());
        }
    };
    // Several files in one run, each zone of each.
    const std::pair<int, const char*> files[] = {{dsAquilex, "aquilex.lst"},
                                                 {dsAquilex6, "aquilex6_packages.lst"},
                                                 {dsMareva, "mareva.lst"},
                                                 {dsAquilex, "aquilex.lst"},
                                                 {dsMt3d, "mt3d_immobile.mls"}};
    for (auto [source, file] : files) {
        prompts.queueAnswer("DAYS");
        Open(source, Copy(file));
        for (int z = 0; z < w->comboZone->count(); ++z) {
            w->comboZone->setCurrentIndex(z);
            w->comboZoneChange();
            expectDistinct(file);
        }
    }
    // A colour the user gives one series stays with it, even when another had it.
    prompts.queueAnswer("DAYS");
    Open(dsAquilex, Copy("aquilex.lst"));
    // The title is kept rather than the index, because the rebuild may reorder series. After
    // series 2 is given series 0's colour and the choice is stored, the stored colour must stay
    // with that title. Whichever series had that colour before must then get another one.
    const QColor taken = w->chartSECTAB.series(0).color;
    const QString title = w->chartSECTAB.series(2).title;
    w->chartSECTAB.series(2).color = taken;
    w->StoreSeriesProperties();
    w->RebuildChart();
    expectDistinct("after the user's choice");
    for (int i = 0; i < w->chartSECTAB.seriesCount(); ++i)
        if (w->chartSECTAB.series(i).title == title) {
            EXPECT_EQ(w->chartSECTAB.series(i).color, taken);
        }
}

// Three budgets with forty in-items each give at least forty series. Each needs its own colour,
// and the cycle still starts at black, then blue.
TEST_F(BudgetWindowReadTest, ManySeriesStillGetDistinctColours)
{
    TBudgetList budgets;
    BudgetChartRequest request;
    request.zone = "Z";
    for (int t = 0; t < 3; ++t) {
        auto b = std::make_unique<TBudget>();
        b->Title = "Z";
        // The item values differ per budget: item i of budget t is i + t.
        for (int i = 0; i < 40; ++i) b->AddIn("T" + std::to_string(i), std::to_string(i + t));
        budgets.push_back(std::move(b));
    }
    for (int i = 0; i < 40; ++i) request.inItems << QStringLiteral("T%1").arg(i);
    // With no stored series properties, every colour comes from the cycle.
    std::vector<TLineStoredProperties> stored;
    ChartModel chart;
    ASSERT_TRUE(BuildBudgetChart(chart, budgets, request, stored));
    QSet<QRgb> colours;
    for (int i = 0; i < chart.seriesCount(); ++i) colours.insert(chart.series(i).color.rgb());
    EXPECT_EQ(colours.size(), chart.seriesCount());
    EXPECT_EQ(chart.series(0).color, QColor(Qt::black));
    EXPECT_EQ(chart.series(1).color, QColor(Qt::blue));
}

TEST_F(BudgetWindowReadTest, HiddenOutSideIsUntickedAndClickedPointsShowATip)
{
    // No time unit is queued, because this listing states its own unit.
    Open(dsAquilex, Copy("aquilex.lst"));
    // A click on a point shows its label as a tip: the second time step of
    // "In: CONSTANT HEAD" (2469.1356 at 25.5 days).
    w->show();
    // The window's layout settles (wrapped captions take their lines) before
    // the chart is drawn at its final size.
    QApplication::processEvents();
    w->chartView->refresh();
    QApplication::processEvents();
    const ChartSeries* head = nullptr;
    for (int i = 0; i < w->chartSECTAB.seriesCount(); ++i)
        if (w->chartSECTAB.series(i).title == "In: CONSTANT HEAD") head = &w->chartSECTAB.series(i);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->yValue(1), 2469.1356);
    // The pixel is found by mapping the point's x (days) and y through the axes, then rounding to
    // whole pixels.
    const QPoint at(int(std::lround(w->chartSECTAB.bottomAxis().calcPosValue(25.5))),
                    int(std::lround(w->chartSECTAB.leftAxis().calcPosValue(2469.1356))));
    QWidget* surface = w->chartView->surface();
    // The press carries the left button as held, and the release carries no held buttons.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(at), surface->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &click);
    }
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Stress Period: 2; Time Step: 3");
    // The tip is hidden so that it does not stay visible after this test.
    QToolTip::hideText();

    // The Out side, hidden by a data source that has none, comes back unticked.
    ASSERT_GT(w->clbOut->Count(), 0);
    // Switching to old VELDA and back must leave the Out side unticked. Only In series may then be
    // charted.
    w->rgDataSource->SetItemIndex(dsVeldaOld);  // hides the Out side
    w->rgDataSource->SetItemIndex(dsAquilex);   // shows it again
    EXPECT_FALSE(w->cbOut->isChecked());
    for (int i = 0; i < w->clbOut->Count(); ++i) EXPECT_FALSE(w->clbOut->Checked(i));
    for (int i = 0; i < w->chartSECTAB.seriesCount(); ++i)
        EXPECT_FALSE(w->chartSECTAB.series(i).title.startsWith("Out: "))
            << w->chartSECTAB.series(i).title.toStdString();
}

// A batch run returns 1 when the chosen kind finds no budgets, and 0 for the right kind. Its
// warnings go to the text stream `err` writes into.
TEST_F(BudgetWindowReadTest, BatchRunThatFindsNothingFails)
{
    const QString listing = Copy("aquilex.lst");
    QString text;
    QTextStream err(&text);
    EXPECT_EQ(
        RunBatch(ParseBatchArguments({"--window", "budgets", "--set", "rgDataSource=MT3D", "--open", listing}), err),
        1);
    EXPECT_TRUE(text.contains("Warning: No budgets of the kind \"MT3D\" were found in")) << text.toStdString();
    text.clear();
    EXPECT_EQ(
        RunBatch(ParseBatchArguments({"--window", "budgets", "--set", "rgDataSource=AQUILEX", "--open", listing}), err),
        0)
        << text.toStdString();
    // The fixture's scripted prompts are installed again after the batch runs.
    SetAppPrompts(&prompts);
}

TEST_F(BudgetWindowReadTest, AFileWithoutBudgetsOpenedByDropOrRecentFilesIsSaidToBe)
{
    // Dropped, from Recent Files or by Open Any: no silent nothing.
    w->rgDataSource->SetItemIndex(dsMt3d);
    prompts.clearShown();
    // A dropped file that holds no budgets of the chosen kind returns false and shows exactly one
    // warning.
    EXPECT_FALSE(w->OpenDroppedFile(Copy("aquilex.lst")));
    EXPECT_TRUE(w->Budgets().empty());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown().back().kind, MessageKind::Warning);
    EXPECT_TRUE(prompts.shown().back().text.startsWith("No budgets of the kind \"MT3D\" were found in \""))
        << prompts.shown().back().text.toStdString();
    // A file with budgets says nothing.
    prompts.clearShown();
    w->rgDataSource->SetItemIndex(dsAquilex);
    prompts.queueAnswer("DAYS");
    EXPECT_TRUE(w->OpenDroppedFile(Copy("aquilex.lst")));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BudgetWindowReadTest, CancelGivesThePreviousFileBackAndSaysSo)
{
    // Cancel pressed while the time-unit question is shown: the read runs to
    // its end behind the question, but is not taken.
    struct CancellingPrompts : ScriptedPrompts {
        int execDialog(QDialog& dialog) override
        {
            if (ProgressFeedback* reading = ProgressFeedback::Current()) reading->cancel();
            return ScriptedPrompts::execDialog(dialog);
        }
    } cancelling;
    const QString shown = Copy("aquilex.lst");
    Open(dsAquilex, shown);
    ASSERT_FALSE(w->Budgets().empty());
    // The last zone is selected so the check can show that the shown zone, and not just the file,
    // survives the cancel.
    w->comboZone->setCurrentIndex(w->comboZone->count() - 1);
    w->comboZoneChange();
    const QString zone = w->comboZone->currentText();
    const int series = w->chartSECTAB.seriesCount();
    const std::size_t budgets = w->Budgets().size();
    ASSERT_GT(series, 0);

    // The cancelling prompts are used only for this one read. The fixture's prompts are put back
    // before the checks.
    SetAppPrompts(&cancelling);
    cancelling.queueFile(Copy("aquilex_nounit.lst"));
    cancelling.queueAnswer("DAYS");
    // `guarded` returns false for the cancelled read.
    const bool done = guarded(w, [this] { w->btnReadClick(); });
    SetAppPrompts(&prompts);
    EXPECT_FALSE(done);
    EXPECT_EQ(cancelling.questions().size(), 0);
    EXPECT_TRUE(cancelling.shown().empty());  // no "nothing found" warning
    // The title, budgets, zone and chart all stay those of the first file. Only the status bar
    // names the cancelled one.
    EXPECT_EQ(w->windowTitle(), "Quillon: " + shown);
    EXPECT_EQ(w->Budgets().size(), budgets);
    EXPECT_EQ(w->comboZone->currentText(), zone);
    EXPECT_EQ(w->chartSECTAB.seriesCount(), series);
    EXPECT_EQ(w->statusBar()->currentMessage(),
              "Reading \"aquilex_nounit.lst\" was cancelled; \"aquilex.lst\" is shown as before.");
}
