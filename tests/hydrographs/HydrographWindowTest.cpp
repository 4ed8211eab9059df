/*
 * Drives the hydrograph extraction window (TfrmExtract) the way a user would. Cells are typed into
 * dgDataPoints, a program kind is picked in rgProgramChoice, a file is queued on ScriptedPrompts
 * and the Read button's handler is run. The tests then check the saved table, the chart series,
 * the visibility flags, the file filters and the messages shown. Each test gets fresh windows from
 * SetUp and its own temporary folder for the files it writes. Binary array files are built in the
 * test with ArrayFileWriter, and other inputs come from fixture files. Besides reading, the tests
 * cover saving tables and cell locations, refused cell counts, damaged and unreadable files,
 * cancelling a long read, batch commands and flag values left out of the chart.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "FixturePaths.h"
#include "app/Windows.h"
#include "arrays/ArrayFileWriter.h"
#include "chart/ChartModel.h"
#include "common/NumberText.h"
#include "hydrographs/HydrographWindow.h"
#include "hydrographs/reading/CellLocations.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Resolves a file under the fixtures' arrays folder, e.g. Fixture("observations.mto") gives the
// path of arrays/observations.mto.
QString Fixture(const char* name)
{
    return QString::fromStdString(quillon::test::FixturePath(std::string("arrays/") + name));
}

class HydrographWindowTest : public ::testing::Test {
protected:
    // Prompts are installed before the windows are created, so any message the windows show goes
    // to the script. The '.' decimal separator is what expected strings such as "98.60511" assume.
    // w is taken only after CreateWindows.
    void SetUp() override
    {
        SetDecimalSeparator('.');
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmExtract;
    }
    // Undoes SetUp in reverse order, detaching the prompts last, after the windows are destroyed.
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // Typing the count and calling adeCellCountChange resizes dgDataPoints to rows.size() + 1
    // rows, row 0 being the header, before cells are written into rows 1..n. Grid columns 0 to 3
    // are Column, Row, Layer, Plot; e.g. {"3","2","1","Yes"} is cell (3,2,1), shown on the chart.
    void SetCells(const std::vector<std::array<QString, 4>>& rows)
    {
        w->adeCellCount->SetText(QString::number(rows.size()));
        w->adeCellCountChange();
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (int c = 0; c < 4; ++c) w->dgDataPoints->SetCells(c, static_cast<int>(i) + 1, rows[i][c]);
    }
    // The file is queued after the kind is chosen and before the click, so the file dialog the
    // Read handler opens is answered with it.
    void Read(int kind, const QString& file)
    {
        w->rgProgramChoice->SetItemIndex(kind);
        prompts.queueFile(file);
        // As the button runs it: errors are shown, not thrown.
        guarded(w, [this] { w->btnReadClick(); });
    }
    // A path in this test's temporary folder, which is removed with the fixture.
    QString Path(const QString& name) const { return dir.filePath(name); }
    // One flag per chart series, in series order: whether that series is active, that is, drawn.
    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        for (int i = 0; i < w->ChartHydExtractor.seriesCount(); ++i)
            shown.push_back(w->ChartHydExtractor.series(i).active);
        return shown;
    }
    // Answers file dialogs from queueFile in order and records every message shown, for
    // errorShown() and shown().
    ScriptedPrompts prompts;
    TfrmExtract* w = nullptr;
    QTemporaryDir dir;
};

// Two layers of 2 x 3 cells per time; the second time has one record for all
// layers (Layer < 0, rows standing for layers).
ArrayFileWriter HeadFile(int w)
{
    // The argument is passed straight to ArrayFileWriter; the tests build this file with 8 and
    // with 4, holding the same values.
    ArrayFileWriter f(w);
    // Values run row by row, so cell (3,2,1) is the sixth value, 6, and (1,1,2) is the first value
    // of layer 2, 11.
    f.Head({.totalTime = 1, .cols = 3, .rows = 2, .layer = 1}, {1, 2, 3, 4, 5, 6});
    f.Head({.totalTime = 1, .cols = 3, .rows = 2, .layer = 2}, {11, 12, 13, 14, 15, 16});
    // In this record a cell's own row is ignored and its layer picks the row, so (1,1,2) reads row
    // 2, column 1: 24.
    f.Head({.totalTime = 2, .cols = 3, .rows = 2, .layer = -1}, {21, 22, 23, 24, 25, 26});
    return f;
}

}  // namespace

TEST_F(HydrographWindowTest, HeadsTableSeriesAndFinalVisibility)
{
    // Series follow grid order, so series 1 is the middle cell, (1,1,2), whose Plot is "No".
    SetCells({{"3", "2", "1", "Yes"}, {"1", "1", "2", "No"}, {"2", "1", "1", "Yes"}});
    w->cbPlot->setChecked(true);
    Read(0, QString::fromStdString(HeadFile(8).Save("heads_window.bhd")));
    // Layer < 0 answers for every cell: row = layer - 1.
    const QStringList expected = {"\t(Column,Row,Layer)", "Time\t(3,2,1)\t(1,1,2)\t(2,1,1)", "1\t6\t11\t2",
                                  "2\t23\t24\t22"};
    // A header line and a label line in grid order, then one row per time: at time 1, (3,2,1) is
    // 6, (1,1,2) is 11 and (2,1,1) is 2.
    EXPECT_EQ(w->SavedTable(), expected);
    // The text view shows the same lines joined by LF; only Save uses CR LF.
    EXPECT_EQ(w->RichEdit1->toPlainText(), expected.join('\n'));
    ASSERT_EQ(w->ChartHydExtractor.seriesCount(), 3);
    EXPECT_EQ(w->ChartHydExtractor.series(1).title, "(1,1,2)");
    // (2,1,1) reads 2 at time 1 and 22 from the all-layers record at time 2.
    EXPECT_EQ(w->ChartHydExtractor.series(2).yValues(), (std::vector<double>{2, 22}));
    // "No" hides the series although "Plot immediately" was checked.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
    // Saving HeadFile(8) again yields the same path, so the title is "Quillon: " followed by the
    // full path that was read.
    EXPECT_EQ(w->windowTitle(), "Quillon: " + QString::fromStdString(HeadFile(8).Save("heads_window.bhd")));
    // Once a read has ended, Save is enabled and Cancel is disabled again.
    EXPECT_TRUE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->btnCancel->isEnabled());

    // Editing a Plot cell shows its series; Plot None hides all.
    w->dgDataPoints->SetEditText(3, 2, "Yes");
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
    w->btnPlotNoneClick();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    // Plot None also writes "No" into the Plot cells, checked here on row 1.
    EXPECT_EQ(w->dgDataPoints->Cells(3, 1), "No");

    // Save writes the table with CR LF.
    prompts.queueFile(Path("table.txt"));
    w->btnSaveClick();
    QFile saved(Path("table.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Every line ends with CR LF, the last one too.
    EXPECT_EQ(QString::fromLatin1(saved.readAll()), expected.join("\r\n") + "\r\n");
}

TEST_F(HydrographWindowTest, ShorterSeriesLeaveBlanksAndFormattedOrBinaryByContent)
{
    // Concentrations: a cell beyond a record's columns gets no point there.
    ArrayFileWriter conc(4);
    conc.Concentration({.time = 5, .cols = 2, .rows = 1, .layer = 1}, {7, 8});
    conc.Concentration({.time = 6, .cols = 3, .rows = 1, .layer = 1}, {9, 10, 11});
    SetCells({{"2", "1", "1", "Yes"}, {"3", "1", "1", "Yes"}});
    Read(2, QString::fromStdString(conc.Save("window.ucn")));
    // Each column lists its series' values in order, not matched by time. (2,1,1) has 8 and 10,
    // while (3,1,1) has only the 11 of time 6, which lands on the first row. Its column therefore
    // ends in a single space.
    EXPECT_EQ(w->SavedTable(), (QStringList{"\t(Column,Row,Layer)", "Time\t(2,1,1)\t(3,1,1)", "5\t8\t11", "6\t10\t "}));

    // A binary ".hds" chosen under the formatted filter is read as binary,
    // and the filter becomes the binary one; the reverse too.
    SetCells({{"1", "2", "1", "Yes"}});
    // In the open dialog, filter 1 is the formatted one and filter 4 the binary one.
    w->SetFilterIndex(1);
    Read(0, QString::fromStdString(HeadFile(4).Save("binary.hds")));
    EXPECT_EQ(w->FilterIndex(), 4);
    // mid(2) drops the two header lines. (1,2,1) is the fourth value of layer 1, 4, and at time 2
    // it is column 1 of the layer-1 row, 21.
    EXPECT_EQ(w->SavedTable().mid(2), (QStringList{"1\t4", "2\t21"}));
    Read(0, QString::fromStdString(quillon::test::FixturePath("hydrographs/heads.fhd")));
    EXPECT_EQ(w->FilterIndex(), 1);
    // The formatted fixture's times come through as written, 10 to 60.
    EXPECT_EQ(w->Data().Series[0].X, (std::vector<double>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(w->Data().Series[0].Y.at(1), 49.8);  // 50 - 0.2 x (row - 1)
}

TEST_F(HydrographWindowTest, ObservationCellsComeInHiddenAndPelixChoiceSwitchesSeries)
{
    w->cbPlot->setChecked(true);
    // Kind 1 takes the cell locations from the file itself: three cells plus the header row, each
    // with Plot "No". No series is shown even though cbPlot is checked.
    Read(1, Fixture("observations.mto"));
    EXPECT_EQ(w->dgDataPoints->RowCount(), 4);
    EXPECT_EQ(w->dgDataPoints->Cells(3, 1), "No");
    EXPECT_EQ(Shown(), (std::vector<bool>(3, false)));
    EXPECT_EQ(w->SavedTable()[1], "Time\t(3,2,1)\t(7,5,1)\t(16,4,2)");

    // Kind 3 gives two series per place, both in the place's colour, so two places make four
    // series; all start hidden.
    Read(3, Fixture("observations.oba"));
    ASSERT_EQ(w->ChartHydExtractor.seriesCount(), 4);
    EXPECT_EQ(Shown(), (std::vector<bool>(4, false)));
    EXPECT_EQ(w->ChartHydExtractor.series(0).color, w->ChartHydExtractor.series(1).color);
    // Setting Plot to "Yes" on the second place shows only the one of its two series that rgPELIX
    // selects.
    w->dgDataPoints->SetEditText(3, 2, "Yes");
    // "Concentration" is chosen: the second series of the second place.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
    // Choice 0 switches the same place to its first series and titles the left axis "HEAD".
    w->rgPELIX->SetItemIndex(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(w->ChartHydExtractor.leftAxis().title, "HEAD");
}

TEST_F(HydrographWindowTest, VeldaDensityRereadsAndUnitsChangeOnlyTheTitle)
{
    w->cbPlot->setChecked(true);
    // Kind 5 fills rgVelda with the file's variables and dgDataNodes with its nodes.
    Read(5, Fixture("velda2d.obs"));
    const QStringList variables = w->rgVelda->Items();
    ASSERT_TRUE(variables.contains("Equivalent Head"));
    // Series come in groups of v, one per variable, node after node, so series eq is the
    // Equivalent Head of the first node listed.
    const int v = variables.size();
    const int eq = static_cast<int>(variables.indexOf("Equivalent Head"));
    const double before = w->Data().Series[eq].Y.at(0);
    w->adeDensity->SetText("500");
    // NodesExit rereads the file with the typed density, so Equivalent Head is recomputed while
    // series 0 keeps the 100 it read.
    w->NodesExit();
    const double after = w->Data().Series[eq].Y.at(0);
    EXPECT_NE(before, after);
    // velda2d.obs: node 5 at elevation 2.0 has the pressure 100 at the first
    // time; its equivalent head at density 500 and gravity 9.80665 is
    // 100 / (500 * 9.80665) + 2.
    EXPECT_EQ(w->dgDataNodes->Cells(2, 1), "2.0");
    EXPECT_EQ(w->Data().Series[0].Y.at(0), 100);
    EXPECT_NEAR(after, 100 / (500 * 9.80665) + 2.0, 1e-12);
    // Only the chosen variable of nodes marked "Yes" shows.
    std::vector<bool> expected(w->ChartHydExtractor.seriesCount(), false);
    // Only every v-th series is shown, the first variable of each node; all others stay hidden.
    for (std::size_t i = 0; i < expected.size(); i += v) expected[i] = true;
    EXPECT_EQ(Shown(), expected);

    const double x = w->ChartHydExtractor.series(0).xValue(1);
    w->comboUnits->setCurrentIndex(1);
    // Changing units rewrites only the bottom axis title. The x values stay as read, and a message
    // asks for a new read.
    w->comboUnitsChange();
    EXPECT_EQ(w->ChartHydExtractor.bottomAxis().title, "time (min)");
    EXPECT_EQ(w->ChartHydExtractor.series(0).xValue(1), x);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().text,
              "Read data from the file again to change the units in which the data is displayed");
}

TEST_F(HydrographWindowTest, CellLocationsRoundTripOnlyForHeads)
{
    // Saved as a count line, then Column Row Layer Plot for each cell, every line ending in CR LF.
    SetCells({{"4", "5", "2", "Yes"}, {"7", "1", "3", "No"}});
    prompts.queueFile(Path("cells.hge"));
    w->SaveCellLocationsClick();
    QFile file(Path("cells.hge"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()), "2\r\n4 5 2 Yes\r\n7 1 3 No\r\n");

    SetCells({{"1", "1", "1", "Yes"}});
    // With kind 2 chosen, the saved file is not loaded, and the grid keeps its one cell plus the
    // header row.
    w->rgProgramChoice->SetItemIndex(2);
    prompts.queueFile(Path("cells.hge"));
    w->ReadCellLocationsClick();  // another kind: nothing changes
    EXPECT_EQ(w->dgDataPoints->RowCount(), 2);

    // Written by hand: "yes" in any case, extra words cut off.
    QFile hand(Path("hand.hge"));
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    // Three cells: the first has an extra word after "yes", the second's fields run over two
    // lines, and the third has no Plot word.
    hand.write("3\n4 5 2 yes please\n7\n1 3 NO\n9 9 9\n");
    hand.close();
    w->rgProgramChoice->SetItemIndex(0);
    prompts.queueFile(Path("hand.hge"));
    w->ReadCellLocationsClick();
    ASSERT_EQ(w->dgDataPoints->RowCount(), 4);
    // The Plot word is matched without regard to case and written back as "Yes" or "No". "please"
    // is dropped rather than taken as the next cell's column, so the second cell starts with 7.
    EXPECT_EQ(w->dgDataPoints->Cells(3, 1), "Yes");
    EXPECT_EQ(w->dgDataPoints->Cells(0, 2), "7");
    EXPECT_EQ(w->dgDataPoints->Cells(2, 2), "3");
    EXPECT_EQ(w->dgDataPoints->Cells(3, 2), "No");
    // The third cell is read even though its line holds only three numbers.
    EXPECT_EQ(w->dgDataPoints->Cells(0, 3), "9");
}

// A count the window cannot hold, typed or in a cell-locations file, is
// refused with a message and the grids stay as they were.
TEST_F(HydrographWindowTest, AHugeCellCountIsRefused)
{
    SetCells({{"4", "5", "2", "Yes"}, {"7", "1", "3", "No"}});
    // 2147483647 is the largest int. Unlike in SetCells, no change handler is called here: setting
    // the text alone brings the refusal.
    w->adeCellCount->SetText(QStringLiteral("2147483647"));
    ASSERT_TRUE(prompts.errorShown());
    EXPECT_EQ(prompts.shown().back().text.toStdString(), CellCountRefusal(2147483647));
    // The field reverts to the last accepted count, 2, and the grid keeps its header plus two
    // rows.
    EXPECT_EQ(w->adeCellCount->Text(), "2");
    EXPECT_EQ(w->dgDataPoints->RowCount(), 3);

    prompts.clearShown();
    QFile hand(Path("huge.hge"));
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    hand.write("2147483647\r\n1 1 1 Yes\r\n");
    hand.close();
    prompts.queueFile(Path("huge.hge"));
    // Run under guarded, like the Read button, so the refusal from the file reaches the prompts as
    // a shown error.
    guarded(w, [this] { w->ReadCellLocationsClick(); });
    ASSERT_TRUE(prompts.errorShown());
    EXPECT_EQ(prompts.shown().back().text.toStdString(), CellCountRefusal(2147483647));
    EXPECT_EQ(w->dgDataPoints->RowCount(), 3);
    // The first grid column of row 2 still holds the earlier 7.
    EXPECT_EQ(w->dgDataPoints->Cells(0, 2), "7");
}

TEST_F(HydrographWindowTest, DamagedFileKeepsWhatWasReadAndTheNextReadWorks)
{
    ArrayFileWriter f = HeadFile(4);
    // CutLast(6) leaves the added fourth record incomplete, and the error message is expected to
    // name record 4 and the path.
    f.Head({.totalTime = 3, .cols = 3, .rows = 2, .layer = 1}, {31, 32, 33, 34, 35, 36}).CutLast(6);
    SetCells({{"1", "1", "1", "Yes"}});
    const QString path = QString::fromStdString(f.Save("cut.bhd"));
    Read(0, path);
    EXPECT_TRUE(prompts.errorShown());
    EXPECT_TRUE(prompts.shown().back().text.contains("record 4 of \"" + path + "\""))
        << prompts.shown().back().text.toStdString();
    // The two times read before the damaged record stay in the table and chart: (1,1,1) is 1, then
    // 21.
    EXPECT_EQ(w->SavedTable().mid(2), (QStringList{"1\t1", "2\t21"}));
    EXPECT_EQ(w->ChartHydExtractor.series(0).count(), 2);
    // Read is enabled again, and the whole file read next gives two header lines and two time rows
    // without an error.
    EXPECT_TRUE(w->btnRead->isEnabled());

    prompts.clearShown();
    Read(0, QString::fromStdString(HeadFile(4).Save("whole.bhd")));
    EXPECT_FALSE(prompts.errorShown());
    EXPECT_EQ(w->SavedTable().size(), 4);
}

TEST_F(HydrographWindowTest, CancelWorksWhileEverythingElseWaits)
{
    // Enough records that the read reports progress before it ends.
    ArrayFileWriter f(4);
    // Each record is one row of two cells at time k, with cell (2,1,1) holding k.
    for (int k = 0; k < 20000; ++k) f.Head({.totalTime = double(k), .cols = 2, .rows = 1, .layer = 1}, {1, double(k)});
    const QString path = QString::fromStdString(f.Save("long.bhd"));
    SetCells({{"2", "1", "1", "Yes"}});
    bool cancelEnabled = false, readEnabled = true, gridEnabled = true;
    // A zero-delay timer fires only when the read lets the event loop run. It therefore sees the
    // window mid-read, with Cancel on and Read and the grid off, and then presses Cancel.
    QTimer::singleShot(0, w, [&] {
        cancelEnabled = w->btnCancel->isEnabled();
        readEnabled = w->btnRead->isEnabled();
        gridEnabled = w->dgDataPoints->isEnabled();
        w->btnCancel->click();
    });
    Read(0, path);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_FALSE(readEnabled);
    EXPECT_FALSE(gridEnabled);
    // Cancelling is not reported as an error.
    EXPECT_FALSE(prompts.errorShown());
    const std::size_t points = w->Data().Series[0].X.size();
    EXPECT_LT(points, 20000u);
    // The table holds two header lines plus one row for each point read before the cancel.
    EXPECT_EQ(w->SavedTable().size(), static_cast<int>(points) + 2);
    EXPECT_TRUE(w->btnRead->isEnabled());
    EXPECT_FALSE(w->btnCancel->isEnabled());
    // The chart draws what was read, as the table holds it.
    ASSERT_EQ(w->ChartHydExtractor.seriesCount(), 1);
    EXPECT_EQ(w->ChartHydExtractor.series(0).count(), static_cast<int>(points));
    EXPECT_TRUE(w->ChartHydExtractor.series(0).active);
}

TEST_F(HydrographWindowTest, KelvoObservationUtilityAndTimeTables)
{
    ArrayFileWriter kelvo(8);
    // Names are 20-character blank-padded fields, which the table shows trimmed to HD_A and HD_B.
    kelvo.Int(-2).Int(4).Int(0).Raw("HD_A                ", 20).Raw("HD_B                ", 20);
    // Each time is followed by one value per name: time 1 has 10 for HD_A and 20 for HD_B, and
    // time 2 has 11 and 21.
    kelvo.Real(1).Real(10).Real(20).Real(2).Real(11).Real(21);
    Read(7, QString::fromStdString(kelvo.Save("wells.kel_out")));
    // Rows are grouped by name, then ordered by time.
    EXPECT_EQ(w->SavedTable(), (QStringList{"Observation Name\tTime\tValue", "HD_A\t1\t10", "HD_A\t2\t11",
                                            "HD_B\t1\t20", "HD_B\t2\t21"}));
    EXPECT_EQ(w->dgDataNodes->Cells(0, 2), "HD_B");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
    prompts.queueFile(Path("kelvo.txt"));
    w->btnSaveClick();
    EXPECT_TRUE(QFile::exists(Path("kelvo.txt")));

    // Binary content under a ".csv" name is read as binary.
    ArrayFileWriter bin(8);
    // The name is written in lower case but appears as WELL_1 in the table header; its single
    // point is time 1, value 2.
    bin.Raw("cont double   8", 15).Raw(std::string(85, ' ').data(), 85).Int(1).Raw("well_1  ", 8).Real(1).Real(2);
    w->cbPlot->setChecked(true);
    Read(8, QString::fromStdString(bin.Save("binary.csv")));
    EXPECT_EQ(w->SavedTable(), (QStringList{"Time\tWELL_1", "1\t2"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true}));

    // A general table whose node column repeats: a series per node and quantity.
    QFile table(Path("sfr.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // A header line and a units line, then rows whose SFR-NODE column repeats 3 and 7 at each
    // time.
    table.write(" TIME  SFR-NODE  CONC\n (T)  (-)  (M/L3)\n 1.0 3 0.5\n 1.0 7 0.25\n 2.0 3 0.4\n 2.0 7 0.2\n");
    table.close();
    Read(9, Path("sfr.txt"));
    ASSERT_EQ(w->Data().Series.size(), 2u);
    // Series are titled by quantity and node, and the node-7 series takes 0.25 and 0.2 at times 1
    // and 2.
    EXPECT_EQ(w->Data().Series[1].Title, "CONC SFR-NODE 7");
    EXPECT_EQ(w->Data().Series[1].Y, (std::vector<double>{0.25, 0.2}));
    EXPECT_EQ(w->dgDataNodes->Cells(0, 1), "CONC SFR-NODE 3");
}

TEST_F(HydrographWindowTest, BatchGridRowAndControls)
{
    // Each batch control takes a text and returns an empty string on success, or a message
    // otherwise.
    BatchCommands& batch = w->Batch();
    EXPECT_TRUE(batch.controls.at("rgProgramChoice")("0").isEmpty());
    // Rows are written as "row:Column,Row,Layer,Plot", and writing row 2 grows the cell count to
    // 2.
    EXPECT_TRUE(batch.controls.at("dgDataPoints")("1:2,2,1,Yes").isEmpty());
    EXPECT_TRUE(batch.controls.at("dgDataPoints")("2:3,1,2,No").isEmpty());
    EXPECT_EQ(w->adeCellCount->Text(), "2");
    // A Plot word such as "Maybe" is refused with a message.
    EXPECT_FALSE(batch.controls.at("dgDataPoints")("1:2,2,1,Maybe").isEmpty());
    prompts.queueFile(QString::fromStdString(HeadFile(4).Save("batch.bhd")));
    // open() reads the file queued for it, using the kind and cells set above.
    batch.open();
    EXPECT_EQ(w->SavedTable(),
              (QStringList{"\t(Column,Row,Layer)", "Time\t(2,2,1)\t(3,1,2)", "1\t5\t13", "2\t22\t26"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
}

// A dry cell's 1E30 and a -999 among a 4-byte file's heads: the table keeps
// every value as read, in the shortest form of the 4-byte value; the chart
// leaves the flags out; a cell that is dry at every time is said.
TEST_F(HydrographWindowTest, FlagsAreLeftOutOfTheChartAndADryCellIsSaid)
{
    ArrayFileWriter f(4);
    f.Head({.totalTime = 1, .cols = 2, .rows = 1, .layer = 1}, {98.60511f, 1e30f});
    f.Head({.totalTime = 2, .cols = 2, .rows = 1, .layer = 1}, {-999.0f, 1e30f});
    f.Head({.totalTime = 3, .cols = 2, .rows = 1, .layer = 1}, {97.25f, 1e30f});
    SetCells({{"1", "1", "1", "Yes"}, {"2", "1", "1", "Yes"}});
    Read(0, QString::fromStdString(f.Save("dry_cell.bhd")));
    // 98.60511f is printed as 98.60511, not in its longer double form.
    EXPECT_EQ(w->SavedTable().mid(2), (QStringList{"1\t98.60511\t1E30", "2\t-999\t1E30", "3\t97.25\t1E30"}));
    ASSERT_EQ(w->ChartHydExtractor.seriesCount(), 2);
    // Series 0 leaves out only the -999; series 1 leaves out its 1E30 at all three times.
    EXPECT_EQ(w->ChartHydExtractor.series(0).ignoredCount(), 1);
    EXPECT_EQ(w->ChartHydExtractor.series(1).ignoredCount(), 3);
    // Exactly one message, a warning naming only the always-dry cell (2,1,1) and the file.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MessageKind::Warning);
    EXPECT_TRUE(prompts.shown()[0].text.contains("(2,1,1)")) << prompts.shown()[0].text.toStdString();
    EXPECT_TRUE(prompts.shown()[0].text.contains("dry_cell.bhd"));
    EXPECT_FALSE(prompts.shown()[0].text.contains("(1,1,1)"));

    // With the list of values to ignore off, -999 is drawn; 1E30 never is.
    w->Batch().controls["ValuesToIgnore"]("none");
    EXPECT_EQ(w->ChartHydExtractor.series(0).ignoredCount(), 0);
    EXPECT_EQ(w->ChartHydExtractor.series(1).ignoredCount(), 3);
}

TEST_F(HydrographWindowTest, ObservationCsvOfTheNewestVersionAsTheLakeWindowReadsIt)
{
    // The lake window reads these files with the same reader.
    struct Case {
        const char* file;
        QStringList table;
    } cases[] = {
        {"lake.obs.csv",
         {"Time\tLAK1_STAGE\tLAK1_VOLUME\tLAK2_STAGE", "1\t4.382077105465\t123450\t3.5", "2\t4.39\t124000\t3.51",
          "3.5\t4.401\t125100\t-999"}},
        {"stream.obs.csv", {"Time\tSFR 1 FLOW\tSFR 2 FLOW\tSFR-3 STAGE", "1\t-25\t31.25\t10.5", "2\t-26\t32.5\t10.75"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Messages are cleared for each file, so errorShown reflects only this read.
        prompts.clearShown();
        // Kind 8 reads each CSV, and times such as 3.5 and values such as -999 are copied as
        // written.
        Read(8, QString::fromStdString(quillon::test::FixturePath(std::string("lakes/") + c.file)));
        EXPECT_FALSE(prompts.errorShown());
        EXPECT_EQ(w->SavedTable(), c.table);
    }
}

// A file that cannot be read at all leaves the file shown before: its table,
// chart, title and Save.
TEST_F(HydrographWindowTest, AFailedOpenKeepsTheFileShownBefore)
{
    SetCells({{"3", "2", "1", "Yes"}});
    const QString good = QString::fromStdString(HeadFile(4).Save("kept.bhd"));
    Read(0, good);
    const QStringList table = w->SavedTable();
    ASSERT_EQ(table.size(), 4);
    QFile text(Path("listing.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // A text line rather than head records, so the read fails on opening.
    text.write(" A LISTING, NOT A HEAD FILE\r\n");
    text.close();
    prompts.clearShown();
    Read(0, Path("listing.txt"));
    ASSERT_TRUE(prompts.errorShown());
    // Table, title, chart title and the (3,2,1) series, 6 and 23, all remain those of kept.bhd;
    // the chart title holds just the file name.
    EXPECT_EQ(w->SavedTable(), table);
    EXPECT_EQ(w->windowTitle(), "Quillon: " + good);
    EXPECT_EQ(w->ChartHydExtractor.titleLines, QStringList{"kept.bhd"});
    ASSERT_EQ(w->ChartHydExtractor.seriesCount(), 1);
    EXPECT_EQ(w->ChartHydExtractor.series(0).yValues(), (std::vector<double>{6, 23}));
    EXPECT_TRUE(w->btnSave->isEnabled());
}
