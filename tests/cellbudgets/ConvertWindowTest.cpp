/*
 * Tests the budget conversion window and the -convert startup command. Choosing files scans them
 * into a grid with one row per term below a header row; each row holds the term, its output
 * extension and the files that contain it. Checking rows and pressing Convert writes one output
 * per checked term and file, then reports what was written. A second grid takes selected cells
 * when that mode is chosen. SetUp fixes the decimal separator to a point so the written numbers
 * match the fixture files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FixturePaths.h"
#include "app/CommandLine.h"
#include "app/Windows.h"
#include "arrays/TwoTermFile.h"
#include "cellbudgets/ConvertWindow.h"
#include "common/NumberText.h"
#include "ui/AppWindows.h"
#include "ui/Prompts.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Reads the whole file as bytes, so CRLF line ends are compared exactly; a file that cannot be
// opened reads as an empty string.
std::string ReadAll(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConvertWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator('.');
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmConvertFlows;
    }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // Writes the writer's bytes under name in the temporary folder and returns the full path.
    QString Write(const ArrayFileWriter& f, const QString& name)
    {
        const QString path = dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        return path;
    }
    // Texts of every message shown, in order.
    QStringList Shown() const
    {
        QStringList texts;
        for (const auto& s : prompts.shown()) texts << s.text;
        return texts;
    }
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TfrmConvertFlows* w = nullptr;
};

}  // namespace

TEST_F(ConvertWindowTest, ChoosingFilesListsEveryFilesTermsAndWhichFilesHoldThem)
{
    // File a holds STORAGE and CONSTANT HEAD on a 2 x 2 x 1 grid; file b is TwoTermFile, with FLOW
    // RIGHT FACE and CONSTANT HEAD on 12 columns.
    ArrayFileWriter other(4);
    other.FullBudget({1, 1, "         STORAGE", 2, 2, 1}, {1, 2, 3, 4});
    other.FullBudget({1, 1, "   CONSTANT HEAD", 2, 2, 1}, {1, 2, 3, 4});
    const QString a = Write(other, "a.cbc"), b = Write(TwoTermFile(), "b.cbc");
    EXPECT_FALSE(w->btnConvert->isEnabled());
    // Two files are chosen at once, given to the prompt queue as one newline-separated string.
    prompts.queueFile(a + "\n" + b);
    w->btnBrowseClick();
    TLumoDataGrid4* g = w->rdgExportFiles;
    // A header row plus three terms: CONSTANT HEAD is in both files but is listed once.
    ASSERT_EQ(g->RowCount(), 4);
    // Terms in order of first appearance, extensions .f1 onward by row, and a comma-separated list
    // of the files holding each term.
    const QStringList rows[3] = {
        {"STORAGE", ".f1", "a.cbc"}, {"CONSTANT HEAD", ".f2", "a.cbc, b.cbc"}, {"FLOW RIGHT FACE", ".f3", "b.cbc"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g->Cells(c, r + 1), rows[r][c]);
        // New rows start unchecked.
        EXPECT_FALSE(g->Checked(0, r + 1));
    }
    // The file column cannot be selected for editing.
    EXPECT_FALSE(g->CanSelectCell(2, 1));
    EXPECT_TRUE(w->btnConvert->isEnabled());
    ASSERT_EQ(w->Scan().Files.size(), 2u);
    // The scan keeps each file's grid size: 2 columns for a, 12 for b.
    EXPECT_EQ(w->Scan().Files[0].ColCount, 2);
    EXPECT_EQ(w->Scan().Files[1].ColCount, 12);

    // A file without records: one empty, unchecked row and no Convert.
    const QString empty = Write(ArrayFileWriter(4), "empty.cbc");
    w->SetFiles({empty});
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->Cells(0, 1), "");
    EXPECT_EQ(g->Cells(2, 1), "");
    EXPECT_FALSE(g->Checked(0, 1));
    EXPECT_FALSE(w->btnConvert->isEnabled());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ConvertWindowTest, ExtensionCellsFollowTheirRows)
{
    w->SetFiles({Write(TwoTermFile(), "m.cbc")});
    TLumoDataGrid4* g = w->rdgExportFiles;
    // Unchecked rows: the extension cannot be chosen and is never red.
    EXPECT_FALSE(g->CanSelectCell(1, 1));
    EXPECT_FALSE(w->ExtensionIsRed(1));
    g->SetChecked(0, 1, true);
    g->SetChecked(0, 2, true);
    EXPECT_TRUE(g->CanSelectCell(1, 1));
    EXPECT_FALSE(w->ExtensionIsRed(1));
    EXPECT_FALSE(w->ExtensionIsRed(2));
    g->SetCells(1, 2, ".F1");  // same as a checked row above, any case
    EXPECT_FALSE(w->ExtensionIsRed(1));
    // The clash is flagged on the later row only, and that cell is drawn red.
    EXPECT_TRUE(w->ExtensionIsRed(2));
    EXPECT_EQ(g->CellColor(1, 2, false), QColor(Qt::red));
    // With row 1 unchecked, row 2's .F1 no longer clashes.
    g->SetChecked(0, 1, false);
    EXPECT_FALSE(w->ExtensionIsRed(2));
    g->SetCells(1, 2, "  ");
    // A blank extension is red too.
    EXPECT_TRUE(w->ExtensionIsRed(2));
}

TEST_F(ConvertWindowTest, ConvertWritesTheCheckedTermsAndSaysDone)
{
    const QString input = Write(TwoTermFile(), "model.cbc");
    w->SetFiles({input});
    // Row 2 is CONSTANT HEAD; the extension txt gives model.txt.
    w->rdgExportFiles->SetChecked(0, 2, true);
    w->rdgExportFiles->SetCells(1, 2, "txt");
    w->btnConvertClick();
    // One file in one folder: the message names the folder once, with native separators, then the
    // file.
    EXPECT_EQ(Shown(), QStringList{"Done: 1 file written in " + QDir::toNativeSeparators(dir.path()) + ":\nmodel.txt"});
    // Row 1 is not checked, so there is no FLOW RIGHT FACE output.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("model.f1")));
    EXPECT_EQ(ReadAll(dir.filePath("model.txt")),
              ReadAll(QString::fromStdString(test::FixturePath("cellbudgets/allcells_ch.expected"))));
    EXPECT_EQ(w->pbProgress->value(), w->pbProgress->maximum());

    // Selected cells: rows whose three cells are not all integers are
    // passed over; with none left the conversion stops with a warning.
    prompts.clearShown();
    // Item 1 chooses selected cells and enables the cell grid.
    w->rgCellsToExport->SetItemIndex(1);
    EXPECT_TRUE(w->rdgCellsToExport->isEnabled());
    w->spinCellCount->setValue(2);
    // A header plus two cell rows, all still blank, so no row is usable.
    EXPECT_EQ(w->rdgCellsToExport->RowCount(), 3);
    w->btnConvertClick();
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompts.shown()[0].text, "No cells specified. Aborting.");
    EXPECT_EQ(prompts.shown()[1].text, "Done. No file was written.");
    EXPECT_EQ(w->pbProgress->value(), 0);  // nothing done: an empty bar
    EXPECT_EQ(prompts.beeps(), 1);

    // A cell typed in the first row is copied to the rows added after it.
    w->rdgCellsToExport->SetEditText(0, 1, "2");
    w->rdgCellsToExport->SetEditText(1, 1, "2");
    w->rdgCellsToExport->SetEditText(2, 1, "12");
    // Dropping to one row and back to two adds row 2 afresh, copied from row 1.
    w->spinCellCount->setValue(1);
    w->spinCellCount->setValue(2);
    EXPECT_EQ(w->rdgCellsToExport->Cells(2, 2), "12");
    w->rdgCellsToExport->SetEditText(0, 2, "0");  // raised to the minimum
    EXPECT_EQ(w->rdgCellsToExport->Cells(0, 2), "1");
    w->btnConvertClick();
    const std::string table = ReadAll(dir.filePath("model.txt"));
    // Only the first two lines are compared. The first line is 36 characters with its CRLF, so a
    // search from position 40 finds the end of the second.
    EXPECT_EQ(table.substr(0, table.find("\r\n", 40) + 2),
              "CONSTANT HEAD\t(Layer, Row, Column)\r\nStress Period \tTime Step \tTotal Time \t( 2, 2, 12)\t( 1, 2, "
              "12)\r\n");
}

TEST_F(ConvertWindowTest, SelectAllAndNoneTickEveryTermAndANewChoiceEmptiesTheBar)
{
    ArrayFileWriter other(4);
    other.FullBudget({1, 1, "         STORAGE", 2, 2, 1}, {1, 2, 3, 4});
    const QString a = Write(other, "a.cbc"), b = Write(TwoTermFile(), "b.cbc");
    EXPECT_FALSE(w->btnSelectAll->isEnabled());  // no terms yet
    w->SetFiles({a, b});
    TLumoDataGrid4* g = w->rdgExportFiles;
    // A header plus STORAGE from a, then FLOW RIGHT FACE and CONSTANT HEAD from b.
    ASSERT_EQ(g->RowCount(), 4);
    // One row is checked beforehand, so Select All must tick the other two.
    g->SetChecked(0, 2, true);
    w->btnSelectAll->click();
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(g->Checked(0, r)) << r;
    w->btnConvert->click();
    EXPECT_EQ(w->pbProgress->value(), w->pbProgress->maximum());
    // A full bar above zero shows the conversion counted some work.
    EXPECT_GT(w->pbProgress->value(), 0);
    w->btnSelectNone->click();
    for (int r = 1; r <= 3; ++r) EXPECT_FALSE(g->Checked(0, r)) << r;
    w->SetFiles({b});
    // Choosing files again empties the bar that the conversion left full.
    EXPECT_EQ(w->pbProgress->value(), 0);
}

TEST(ConvertDone, SaysWhichFilesWereWrittenAndWhere)
{
    struct Case {
        std::vector<std::string> written;
        QString expected;
    };
    // The cases are: no files; one or more files in one folder, where the folder is named once and
    // then the bare names follow; and files in different folders, where full native paths are
    // listed with no folder line.
    const Case cases[] = {
        {{}, "Done. No file was written."},
        {{"/runs/one/model.f1"}, "Done: 1 file written in " + QDir::toNativeSeparators("/runs/one") + ":\nmodel.f1"},
        {{"/runs/one/model.f1", "/runs/one/model.f2"},
         "Done: 2 files written in " + QDir::toNativeSeparators("/runs/one") + ":\nmodel.f1\nmodel.f2"},
        {{"/runs/one/model.f1", "/runs/two/other.f1"},
         "Done: 2 files written:\n" + QDir::toNativeSeparators("/runs/one/model.f1") + "\n" +
             QDir::toNativeSeparators("/runs/two/other.f1")},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertDoneText(c.written), c.expected);
}

TEST_F(ConvertWindowTest, UnattendedRunConvertsEveryTermAndReportsFailure)
{
    const QString good = Write(TwoTermFile(), "good.cbc");
    // -convert converts every term of the file with the default extensions .f1 and .f2, and ends
    // the program.
    RunStartupCommand(ParseCommandLine({"-convert", good}));
    EXPECT_TRUE(ProgramEnding());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
    EXPECT_EQ(ReadAll(dir.filePath("good.f1")),
              ReadAll(QString::fromStdString(test::FixturePath("cellbudgets/allcells_frf.expected"))));
    EXPECT_EQ(ReadAll(dir.filePath("good.f2")),
              ReadAll(QString::fromStdString(test::FixturePath("cellbudgets/allcells_ch.expected"))));
    // The batch flag is clear again after the run.
    EXPECT_FALSE(w->BatchFlag());

    // A damaged second file: the first stays converted, the second has no
    // output at all, the error names the file and the record, and the run
    // ends with a failure code.
    ResetProgramEnding();
    ArrayFileWriter cut = TwoTermFile();
    // 20 bytes are cut from the end of the last record; the error is expected to name record 4.
    cut.CutLast(20);
    const QString bad = Write(cut, "bad.cbc");
    // Removed, so that finding it afterwards shows the first file was converted in this run.
    QFile::remove(dir.filePath("good.f1"));
    // Exit code 1 reports the failure.
    EXPECT_EQ(RunStartupCommand(ParseCommandLine({"-convert", good, bad})), 1);
    EXPECT_TRUE(ProgramEnding());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("good.f1")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("bad.f1")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("bad.f2")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompts.shown()[0].text.contains("record 4 of \"" + bad + "\""))
        << prompts.shown()[0].text.toStdString();

    // No existing file: nothing written, nothing shown, no failure.
    ResetProgramEnding();
    prompts.clearShown();
    // A path with no file gives exit code 0 and no message.
    EXPECT_EQ(RunStartupCommand(ParseCommandLine({"-convert", dir.filePath("none.cbc")})), 0);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(ConvertWindowTest, UnattendedRunConvertsEachFilesOwnTerms)
{
    // The second file lacks the first one's terms and holds one of its own.
    ArrayFileWriter other(4);
    // A 12 x 2 x 2 grid, 48 cells, all -1.5.
    other.FullBudget({1, 1, "          DRAINS", 12, 2, 2}, std::vector<double>(48, -1.5));
    const QString first = Write(TwoTermFile(), "first.cbc"), second = Write(other, "second.zta");
    // Across both files the terms are FLOW RIGHT FACE .f1, CONSTANT HEAD .f2 and DRAINS .f3; each
    // file gets only the outputs of the terms it holds.
    EXPECT_EQ(RunStartupCommand(ParseCommandLine({"-convert", first, second})), 0);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
    EXPECT_EQ(ReadAll(dir.filePath("first.f1")),
              ReadAll(QString::fromStdString(test::FixturePath("cellbudgets/allcells_frf.expected"))));
    EXPECT_EQ(ReadAll(dir.filePath("first.f2")),
              ReadAll(QString::fromStdString(test::FixturePath("cellbudgets/allcells_ch.expected"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("first.f3")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("second.f1")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("second.f2")));
    EXPECT_NE(ReadAll(dir.filePath("second.f3")).find("DRAINS"), std::string::npos);
}
