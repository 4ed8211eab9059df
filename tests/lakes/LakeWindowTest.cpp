/*
 * Drives the lake plot window through its data-source and graph-type combo boxes and its open,
 * save and print buttons. ScriptedPrompts supplies file names and answers and records every
 * message shown. Each helper sets a control and then calls the window's handler by hand. Open
 * queues a fixture path before Open1Click consumes it, and SaveText queues a temp path and reads
 * back what the save wrote. Tests then inspect the chart model's series, axis titles, legend and
 * title lines. They also check the enabled state of save and print and the listing or gage the
 * window keeps.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "FixturePaths.h"
#include "app/Windows.h"
#include "chart/ChartCommands.h"
#include "chart/ChartModel.h"
#include "lakes/LakeWindow.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"

using namespace quillon;

namespace {

QString Fixture(const QString& name)
{
    return QString::fromStdString(quillon::test::FixturePath("lakes/")) + name;
}

class LakeWindowTest : public ::testing::Test {
protected:
    // Prompts are installed before the windows exist and removed only after they are destroyed.
    // Anything the window asks during a test therefore goes to the script.
    void SetUp() override
    {
        SetAppPrompts(&prompts);
        CreateWindows();
        // Points to the global lake plot window made by CreateWindows, and it is invalid after
        // TearDown.
        w = frmLakePlot;
    }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // Selecting the source first sets the graph list and open filter that the following open works
    // under.
    void Open(int source, const QString& file)
    {
        w->comboDataSource->setCurrentIndex(source);
        w->comboDataSourceChange();
        prompts.queueFile(Fixture(file));
        w->Open1Click();
    }
    void Graph(int index)
    {
        w->comboGraphType->setCurrentIndex(index);
        w->comboGraphTypeChange();
    }
    const ChartModel& chart() const { return w->chrtLake; }
    QStringList Titles() const
    {
        QStringList t;
        for (int i = 0; i < chart().seriesCount(); ++i) t << chart().series(i).title;
        return t;
    }
    // Returns empty when no file was written, which the save tests use to tell "nothing saved"
    // from saved text.
    QString SaveText()
    {
        const QString path = dir.filePath("saved.txt");
        prompts.queueFile(path);
        w->sbSaveDataClick();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TfrmLakePlot* w = nullptr;
};

}  // namespace

// The default source, AQUILEX, offers 22 graph types, and PELIX offers 10. The gage source offers
// none until a file's header is read. Save and print stay disabled until something is drawn.
TEST_F(LakeWindowTest, CreationAndDataSources)
{
    EXPECT_EQ(w->comboDataSource->currentText(), "AQUILEX");
    EXPECT_EQ(w->comboGraphType->count(), 22);
    EXPECT_EQ(w->comboGraphType->currentText(), "Stage vs. Volume");
    EXPECT_TRUE(chart().titleLines.isEmpty());
    EXPECT_FALSE(w->sbSaveData->isEnabled());
    EXPECT_FALSE(w->Commands()->sbPrint->isEnabled());
    EXPECT_EQ(w->OpenFilter(), "Aquilex Listing files (*.lst)|*.lst;*.out|All Files|*.*");

    w->comboDataSource->setCurrentIndex(1);
    w->comboDataSourceChange();
    EXPECT_EQ(w->comboGraphType->count(), 10);
    EXPECT_EQ(w->comboGraphType->itemText(5), "Net Solute  Withdrawal");
    EXPECT_EQ(w->OpenFilter(), "TRANSIX or PELIX Listing files (*.out)|*.out|All Files|*.*");
    w->comboDataSource->setCurrentIndex(2);
    w->comboDataSourceChange();
    EXPECT_EQ(w->comboGraphType->count(), 0);  // filled from the gage file's header
    EXPECT_TRUE(w->OpenFilter().contains("*.gs*"));
    EXPECT_TRUE(w->OpenFilter().contains("*.uzf*"));
}

// Series take black then blue, with markers, and the legend shows because there are two lakes. X
// is volume and Y is stage, so point 2 of lake 1 is (1.2e5, 102).
TEST_F(LakeWindowTest, StageVolumeLakeSeriesColoursAndTitles)
{
    Open(0, "lakes.lst");
    EXPECT_TRUE(w->sbSaveData->isEnabled());
    EXPECT_TRUE(w->Commands()->sbPrint->isEnabled());
    EXPECT_EQ(chart().titleLines, QStringList{"lakes.lst"});
    EXPECT_EQ(Titles(), (QStringList{"Lake 1", "Lake 2"}));
    EXPECT_EQ(chart().series(0).color, QColor(0, 0, 0));
    EXPECT_EQ(chart().series(1).color, QColor(0, 0, 255));
    EXPECT_TRUE(chart().series(0).markerVisible);
    EXPECT_TRUE(chart().legend().visible);
    EXPECT_EQ(chart().bottomAxis().title, "VOLUME");
    EXPECT_EQ(chart().leftAxis().title, "STAGE");
    EXPECT_DOUBLE_EQ(chart().series(0).xValue(2), 1.2e5);
    EXPECT_DOUBLE_EQ(chart().series(0).yValue(2), 102.0);

    // The chart turns lake 2's area of -1 into NaN, but the saved text still writes -1 as read.
    Graph(1);  // stage vs. area: the two-column lake has no areas to draw
    EXPECT_EQ(chart().bottomAxis().title, "AREA");
    EXPECT_TRUE(std::isnan(chart().series(1).xValue(0)));
    EXPECT_EQ(SaveText(),
              "Lake 1\r\nStage\tArea\r\n100\t0\r\n101\t60000\r\n102\t80000\r\n\r\nLake 2\r\nStage\tArea\r\n"
              "50\t-1\r\n51\t-1\r\n");
}

// The evaporation rate is each record's evaporation divided by its step length, giving 100 at
// every time. Volume change shows a NaN gap where the record printed none, while the saved text
// keeps the marker.
TEST_F(LakeWindowTest, TimeGraphsRatesAndUnprintedValues)
{
    Open(0, "lakes.lst");
    Graph(4);  // dry lake cells: one black series, no legend
    EXPECT_EQ(Titles(), QStringList{"Dry Lake Cells"});
    EXPECT_EQ(chart().series(0).color, QColor(0, 0, 0));
    EXPECT_FALSE(chart().legend().visible);
    EXPECT_EQ(chart().leftAxis().title, "DRY LAKE CELLS");
    EXPECT_EQ(chart().series(0).yValues(), (std::vector<double>{0, 1, 2}));

    Graph(8);  // evaporation rate: divided by the time-step length
    EXPECT_EQ(chart().leftAxis().title, "EVAPORATION RATE");
    EXPECT_EQ(chart().bottomAxis().title, "TIME");
    EXPECT_EQ(chart().series(0).xValues(), (std::vector<double>{1.0, 2.5, 4.0}));
    EXPECT_EQ(chart().series(0).yValues(), (std::vector<double>{100.0, 100.0, 100.0}));

    Graph(20);  // volume change: the record that did not print it is a gap
    EXPECT_DOUBLE_EQ(chart().series(1).yValue(0), 0.0);
    EXPECT_TRUE(std::isnan(chart().series(1).yValue(1)));
    EXPECT_DOUBLE_EQ(chart().series(1).yValue(2), 100.0);
    EXPECT_TRUE(SaveText().contains("\r\n2.5\t-2147483647\t-2147483647\r\n"));
}

// A single lake gets no legend.
TEST_F(LakeWindowTest, OneLakeHasNoLegend)
{
    Open(0, "one_lake.lst");
    Graph(6);
    EXPECT_EQ(Titles(), QStringList{"Lake 1"});
    EXPECT_FALSE(chart().legend().visible);
}

// Graph 9 draws one series per lake and solute, in that order, and lake 2's second solute reads
// -90 then -180. Switching source clears the series but keeps the title line from the last file,
// and AQUILEX graphs draw nothing until a listing of that kind is opened.
TEST_F(LakeWindowTest, PelixSolutesAndChangingSourceEmptiesTheChart)
{
    Open(1, "pelix.out");
    EXPECT_EQ(Titles(), (QStringList{"Lake 1", "Lake 2"}));
    EXPECT_EQ(chart().leftAxis().title, "LAKE VOLUME");
    Graph(9);
    EXPECT_EQ(Titles(), (QStringList{"Lake 1; Solute 1", "Lake 1; Solute 2", "Lake 2; Solute 1", "Lake 2; Solute 2"}));
    EXPECT_EQ(chart().series(3).yValues(), (std::vector<double>{-90.0, -180.0}));

    w->comboDataSource->setCurrentIndex(0);
    w->comboDataSourceChange();
    EXPECT_EQ(chart().seriesCount(), 0);
    EXPECT_EQ(chart().titleLines, QStringList{"pelix.out"});
    Graph(6);  // nothing is drawn before a listing of this kind is opened
    EXPECT_EQ(chart().seriesCount(), 0);
}

TEST_F(LakeWindowTest, GageColumnsAndProfiles)
{
    Open(2, "stream.ggo");
    ASSERT_EQ(w->comboGraphType->count(), 5);
    EXPECT_EQ(w->comboGraphType->itemText(3), "Upstream-Flow-Concentration vs. Time");
    // The drop-down list must be at least as wide as the box, so long column names are not cut.
    EXPECT_GE(w->comboGraphType->view()->minimumWidth(), w->comboGraphType->width());
    Graph(1);
    EXPECT_EQ(Titles(), QStringList{"Gage"});
    EXPECT_FALSE(chart().legend().visible);
    EXPECT_EQ(chart().leftAxis().title, "FLOW");
    EXPECT_DOUBLE_EQ(chart().series(0).yValue(3), -250.0);
    EXPECT_TRUE(std::isnan(chart().series(0).yValue(4)));  // not printed: a gap
    EXPECT_TRUE(SaveText().startsWith(
        "Time\tStage\tFlow\tConc.\tUpstream-Flow-Concentration\tRate-Diverted\r\n1\t10.5\t250\t"));

    // A profile graph adds a combo of record times. Choosing index 1 selects time 20, whose depth
    // rows give water content against depth.
    Open(2, "uzf_profile.uzf1");
    Graph(5);  // water content against depth at a chosen time
    ASSERT_EQ(w->comboProfile->count(), 2);
    w->comboProfile->setCurrentIndex(1);
    w->comboProfileChange();
    EXPECT_EQ(chart().series(0).xValues(), (std::vector<double>{0.5, 1.0, 2.0}));
    EXPECT_EQ(chart().series(0).yValues(), (std::vector<double>{0.32, 0.25, 0.22}));
    EXPECT_EQ(chart().bottomAxis().title, "DEPTH");
}

// The damaged lake-2 row throws while opening. guarded turns the exception into an error prompt
// whose text starts with where the problem is and names the file. The two records read before the
// failure are still drawn, and the next open reads all three records.
TEST_F(LakeWindowTest, DamagedFileShowsTheErrorKeepsWhatWasReadAndTheNextReadWorks)
{
    QFile in(Fixture("lakes.lst"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    text.replace("     2    51.2000      2.70000E+03", "     2    51.2000");
    const QString damaged = dir.filePath("damaged.lst");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();

    w->comboDataSource->setCurrentIndex(0);
    w->comboDataSourceChange();
    prompts.queueFile(damaged);
    guarded(w, [this] { w->Open1Click(); });
    ASSERT_TRUE(prompts.errorShown());
    EXPECT_TRUE(prompts.shown().back().text.contains("damaged.lst"));
    // The message says what is wrong where, not which part of the program found it.
    EXPECT_TRUE(prompts.shown().back().text.startsWith("The lake data cannot be read on line"))
        << prompts.shown().back().text.toStdString();
    EXPECT_FALSE(prompts.shown().back().text.contains("frmLakePlotUnit"));
    EXPECT_EQ(w->Listing().Times.size(), 2u);
    EXPECT_EQ(chart().seriesCount(), 2);

    prompts.clearShown();
    Open(0, "lakes.lst");
    EXPECT_FALSE(prompts.errorShown());
    EXPECT_EQ(w->Listing().Times.size(), 3u);
}

// Open turns the legend-title request on. Printing asks about black and white only when series
// exist, and the original colours return afterwards. An empty chart after a source change prints
// without asking.
TEST_F(LakeWindowTest, PrintAsksBlackAndWhiteOnlyWithSeriesAndLegendTitleAfterOpen)
{
    // Printing is routed to a PDF in the temp folder, so no printer is needed.
    prompts.setPrintFile(dir.filePath("print.pdf"));
    EXPECT_FALSE(w->Commands()->legendTitle().wanted);
    Open(0, "lakes.lst");
    EXPECT_TRUE(w->Commands()->legendTitle().wanted);
    prompts.queueAnswer("Yes");
    w->Commands()->printClick();
    EXPECT_TRUE(prompts.questions().contains("Do you wish to print in Black and White?"));
    // Colours come back after printing.
    EXPECT_EQ(chart().series(1).color, QColor(0, 0, 255));

    w->comboDataSource->setCurrentIndex(2);
    w->comboDataSourceChange();  // an empty chart: nothing to ask
    const int asked = prompts.questions().size();
    w->Commands()->printClick();
    EXPECT_EQ(prompts.questions().size(), asked);
}

// For each loaded kind and each other source, switching away disables save. Saving then shows an
// error naming the current source and writes no file. Switching back restores the series count and
// the identical saved text.
TEST_F(LakeWindowTest, SaveWritesOnlyTheDataShown)
{
    const std::pair<int, const char*> files[] = {
        {lsAquilex, "lakes.lst"}, {lsPelix, "pelix.out"}, {lsGage, "stream.ggo"}};
    for (auto [loaded, file] : files)
        for (int other : {lsAquilex, lsPelix, lsGage}) {
            if (other == loaded) continue;
            SCOPED_TRACE(QStringLiteral("%1, then data source %2").arg(file).arg(other).toStdString());
            Open(loaded, file);
            const QString shown = SaveText();
            ASSERT_FALSE(shown.isEmpty());
            const int series = chart().seriesCount();
            // Removing the earlier output makes the exists check below reflect only the save
            // attempted after the switch.
            QFile::remove(dir.filePath("saved.txt"));

            // Another data source: its graph list, an empty chart, and nothing to save.
            prompts.clearShown();
            w->comboDataSource->setCurrentIndex(other);
            w->comboDataSourceChange();
            EXPECT_FALSE(w->sbSaveData->isEnabled());
            EXPECT_EQ(SaveText(), QString());
            EXPECT_FALSE(QFile::exists(dir.filePath("saved.txt")));
            ASSERT_TRUE(prompts.errorShown());
            EXPECT_EQ(prompts.shown().back().text,
                      QStringLiteral("There are no \"%1\" data to save: open a file of that kind first.")
                          .arg(w->comboDataSource->currentText()));

            // Back at the kind read: its chart and its data again.
            w->comboDataSource->setCurrentIndex(loaded);
            w->comboDataSourceChange();
            EXPECT_TRUE(w->sbSaveData->isEnabled());
            EXPECT_EQ(chart().seriesCount(), series);
            EXPECT_EQ(SaveText(), shown);
        }
}

// A CSV of the newest observation format needs no prompt. Each column after time becomes a "name
// vs. Time" graph, and quoted names keep their blanks.
TEST_F(LakeWindowTest, ObservationCsvOfTheNewestVersionIsReadLikeAGage)
{
    struct Case {
        const char* file;
        QStringList entries;
        int graph;
        QString title;
        std::vector<double> x, y;
        QString firstSavedLines;
    } cases[] = {
        {"lake.obs.csv",
         {"LAK1_STAGE vs. Time", "LAK1_VOLUME vs. Time", "LAK2_STAGE vs. Time"},
         0,
         "LAK1_STAGE",
         {1.0, 2.0, 3.5},
         {4.382077105465, 4.39, 4.401},
         "Time\tLAK1_STAGE\tLAK1_VOLUME\tLAK2_STAGE\r\n1\t4.382077105465\t123450\t3.5\r\n"},
        // Quoted names keep their blanks; values in E notation.
        {"stream.obs.csv",
         {"SFR 1 FLOW vs. Time", "SFR 2 FLOW vs. Time", "SFR-3 STAGE vs. Time"},
         1,
         "SFR 2 FLOW",
         {1.0, 2.0},
         {31.25, 32.5},
         "Time\tSFR 1 FLOW\tSFR 2 FLOW\tSFR-3 STAGE\r\n1\t-25\t31.25\t10.5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        prompts.clearShown();
        Open(lsObsCsv, c.file);
        EXPECT_TRUE(prompts.shown().empty());
        EXPECT_EQ(w->comboDataSource->currentText(), "Observation CSV (newest version)");
        EXPECT_TRUE(w->OpenFilter().contains("*.csv"));
        QStringList entries;
        for (int i = 0; i < w->comboGraphType->count(); ++i) entries << w->comboGraphType->itemText(i);
        EXPECT_EQ(entries, c.entries);
        Graph(c.graph);
        ASSERT_EQ(Titles(), QStringList{c.title});
        EXPECT_EQ(chart().series(0).xValues(), c.x);
        EXPECT_EQ(chart().series(0).yValues(), c.y);
        EXPECT_EQ(chart().bottomAxis().title, "TIME");
        EXPECT_TRUE(SaveText().startsWith(c.firstSavedLines));
    }
}

// Opening a file under the wrong source gives a warning naming the kind it looks like. The chart
// left by the gage opened first is cleared, and save is disabled.
TEST_F(LakeWindowTest, AFileOfAnotherKindIsAWarningThatNamesItsDataSource)
{
    struct Case {
        int source;
        const char* file;
        const char* kind;  // the data source named; empty: none
    } cases[] = {
        {lsGage, "lake.obs.csv", "Observation CSV (newest version)"},
        {lsAquilex, "stream.ggo", "Gage file"},
        {lsObsCsv, "stream.ggo", "Gage file"},
        {lsGage, "lakes.lst", "AQUILEX"},
        {lsAquilex, "pelix.out", "TRANSIX or PELIX"},
        {lsAquilex, "stream.obs.csv", "Observation CSV (newest version)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + std::to_string(c.source));
        Open(lsGage, "stream.ggo");  // a chart that must not stay
        ASSERT_GT(chart().seriesCount(), 0);
        prompts.clearShown();
        Open(c.source, c.file);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.shown().back().kind, MessageKind::Warning);
        EXPECT_TRUE(
            prompts.shown().back().text.contains(QStringLiteral("It looks like a file of the kind \"%1\"").arg(c.kind)))
            << prompts.shown().back().text.toStdString();
        EXPECT_EQ(chart().seriesCount(), 0);
        EXPECT_FALSE(w->sbSaveData->isEnabled());
    }

    // A listing with no lake output and no other kind: a warning, nothing named.
    const QString noLakes = dir.filePath("nolakes.lst");
    QFile out(noLakes);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("  STRESS PERIOD NO.    1\r\n  VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP    1\r\n");
    out.close();
    prompts.clearShown();
    w->comboDataSource->setCurrentIndex(lsAquilex);
    w->comboDataSourceChange();
    prompts.queueFile(noLakes);
    w->Open1Click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown().back().kind, MessageKind::Warning);
    EXPECT_EQ(prompts.shown().back().text, QStringLiteral("No lake data were found in \"%1\".").arg(noLakes));
}

// A gage file that cannot be read at all leaves the file shown before.
TEST_F(LakeWindowTest, AFailedOpenKeepsTheFileShownBefore)
{
    Open(2, "stream.ggo");
    const QStringList titles = Titles();
    const QStringList chartTitle = chart().titleLines;
    ASSERT_FALSE(titles.isEmpty());
    const int points = chart().series(0).count();
    // Bare numbers with no gage header fail to read. The titles, title lines, point count and the
    // five gage records from stream.ggo must all survive the failed open.
    QFile numbers(dir.filePath("numbers.ggo"));
    ASSERT_TRUE(numbers.open(QIODevice::WriteOnly));
    numbers.write("1 2 3\r\n4 5 6\r\n");
    numbers.close();
    prompts.queueFile(dir.filePath("numbers.ggo"));
    guarded(w, [this] { w->Open1Click(); });
    ASSERT_TRUE(prompts.errorShown());
    EXPECT_EQ(Titles(), titles);
    EXPECT_EQ(chart().titleLines, chartTitle);
    EXPECT_EQ(chart().series(0).count(), points);
    EXPECT_EQ(w->Gage().Times.size(), 5u);
}
