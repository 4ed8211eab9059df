/*
 * Drives the Piper graph window through one shared fixture. Each test builds the application
 * windows with '.' as the decimal separator and a scripted prompt object in place. It then uses
 * the data table, settings, file save and open, image export, printing, legend dragging and
 * closing. Answers and file names are queued on ScriptedPrompts before the action that asks for
 * them, so the queue must follow the order in which the window asks. The window is the global
 * frmPiperGraph. TearDown destroys it and clears the program-ending flag, so each test starts from
 * a freshly built window and its own temporary folder.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "FixturePaths.h"
#include "app/Windows.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "piper/EditCO3Dialog.h"
#include "piper/PiperDataGrid.h"
#include "piper/PiperFormatDialog.h"
#include "piper/PiperPaintBox.h"
#include "piper/PiperWindow.h"
#include "platform/MetafileParser.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

using namespace quillon;

namespace {

class PiperWindowTest : public ::testing::Test {
protected:
    // The separator is set before the windows are built so that values typed as "0.25" read as
    // numbers, and the prompts are installed first so the windows find the script from the start.
    // The fixed size gives the plot the same area in every test.
    void SetUp() override
    {
        SetDecimalSeparator('.');
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmPiperGraph;
        w->resize(1000, 700);
        ASSERT_TRUE(dir.isValid());
    }
    // Undoes SetUp in reverse order: windows go first while the prompts are still installed, then
    // the ending flag is cleared, then the prompts are detached.
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // A null entry skips its column and leaves that cell untouched, while an empty string ""
    // writes an empty cell. Cells go through SetEditText, the same path as typing, rather than
    // SetCells.
    void TypeRow(int row, const QStringList& cells)
    {
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isNull()) w->DataGrid1->SetEditText(c, row, cells[c]);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Reads a whole file as raw bytes for exact comparisons. A failed open is only a non-fatal
    // failure, and the result is then an empty string.
    std::string Bytes(const QString& path) const
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray b = f.readAll();
        return std::string(b.constData(), size_t(b.size()));
    }

    // Holds the queued answers and file names and records every message shown, which errorShown
    // and shown() report on.
    ScriptedPrompts prompts;
    TfrmPiperGraph* w = nullptr;
    // A per-test folder for saved files, removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

// Checks the state right after CreateWindows, and that both helper dialogs exist with their
// concrete types.
TEST_F(PiperWindowTest, StartsWithOneCircleRowAndNothingModified)
{
    EXPECT_EQ(w->DataGrid1->RowCount(), 1);
    EXPECT_EQ(w->DataGrid1->Cells(pcSymbol, 0), "Circle");
    EXPECT_EQ(w->DataGrid1->Cells(pcColor, 0), "0");
    EXPECT_FALSE(w->DataModified());
    EXPECT_EQ(w->HelpContext(), 600);
    EXPECT_EQ(w->PageHelpContext(), 610);
    EXPECT_NE(dynamic_cast<TfrmPiperFormat*>(frmPiperFormat.get()), nullptr);
    EXPECT_NE(dynamic_cast<TfrmEditCO3*>(frmEditCO3.get()), nullptr);
}

// Raising the point count adds a row that takes the default Circle symbol. Row 1 differs from row
// 0 only by 0.2499 in column 7. That makes row 1 invalid, and only that one cell is drawn red.
TEST_F(PiperWindowTest, TypedRowsAreEvaluatedAndPaintedRed)
{
    w->seNumPoints->setValue(2);
    EXPECT_EQ(w->DataGrid1->Cells(pcSymbol, 1), "Circle");
    TypeRow(0, {"0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "120"});
    TypeRow(1, {"0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.25", "0.2499", "80"});
    ASSERT_EQ(w->Samples().size(), 2u);
    EXPECT_TRUE(w->Samples()[0].Valid);
    EXPECT_FALSE(w->Samples()[1].Valid);
    EXPECT_TRUE(w->DataModified());
    QColor fill;
    EXPECT_TRUE(w->DataGrid1DrawCell(7, 1, fill));
    EXPECT_EQ(fill, QColor(Qt::red));
    EXPECT_FALSE(w->DataGrid1DrawCell(0, 1, fill));
    EXPECT_FALSE(w->DataGrid1DrawCell(7, 0, fill));
    // The TDS range follows validity: only the valid row counts.
    EXPECT_DOUBLE_EQ(w->TdsRange().Smallest, 120);
    EXPECT_DOUBLE_EQ(w->TdsRange().Largest, 120);
    // Correcting the cell makes row 1 valid, so its TDS of 80 becomes the new smallest value and
    // the range is 80 to 120.
    w->DataGrid1->SetEditText(7, 1, "0.25");
    EXPECT_DOUBLE_EQ(w->TdsRange().Smallest, 80);

    // Data type change re-evaluates: as percents the same row is invalid.
    w->rgDataType->SetItemIndex(pdtPercents);
    EXPECT_FALSE(w->Samples()[0].Valid);
    EXPECT_FALSE(w->DataGrid1->Column(pcCO3).ButtonUsed);
    w->rgDataType->SetItemIndex(pdtMgPerL);
    EXPECT_TRUE(w->Samples()[0].Valid);
    EXPECT_TRUE(w->DataGrid1->Column(pcCO3).ButtonUsed);
    EXPECT_FALSE(w->DataGrid1->isColumnHidden(pcColumnCount));
}

// Each case presets the colour cell to 255 and then picks Square, whose colour is set to 0x008000,
// which is 32768 in decimal. The two symbol-driven methods overwrite the cell with 32768, while
// Set Individually keeps 255.
TEST_F(PiperWindowTest, SymbolChoiceWritesItsColourUnlessSetIndividually)
{
    w->Settings().SymbolColors[psSquare] = 0x008000;
    const struct {
        int method;
        QString colour;
    } cases[] = {{pcmAllBlack, "32768"}, {pcmLinkedToSymbol, "32768"}, {pcmSetIndividually, "255"}};
    for (const auto& c : cases) {
        w->SetColorMethod(c.method);
        w->DataGrid1->SetCells(pcColor, 0, "255");
        w->DataGrid1->SetEditText(pcSymbol, 0, "Square");
        EXPECT_EQ(w->DataGrid1->Cells(pcColor, 0), c.colour) << c.method;
        // The colour column can be chosen only under "Set Individually".
        EXPECT_EQ(w->DataGrid1SelectCell(pcColor, 0), c.method == pcmSetIndividually);
    }
    // The colour dialog writes the chosen colour as an integer.
    prompts.queueAnswer("#0000ff");
    // The queued "#0000ff" answers the colour dialog. The cell receives 0xFF0000, so the stored
    // integer has the red and blue bytes in the reverse of #rrggbb order.
    w->DataGrid1->ClickButton(pcColor, 0);
    EXPECT_EQ(w->DataGrid1->Cells(pcColor, 0), QString::number(0xFF0000));
}

TEST_F(PiperWindowTest, PasteTakesWhatFitsAndSkipsTheRest)
{
    w->SetColorMethod(pcmSetIndividually);
    w->PasteText(
        "0.5\t0.5\t0\t0\t0\t1\t0\t0\t300\topen star\t255\textra\tmore\r\n"
        "x\t1\t0\t0\t0\t1\t0\t0\t100\tHexagon\tred\r\n"
        "0,5\t0,5\t0\t0\t1\t0\t0\t0\t50\r\n");
    ASSERT_EQ(w->DataGrid1->RowCount(), 3);
    EXPECT_EQ(w->seNumPoints->value(), 3);
    EXPECT_EQ(w->DataGrid1->Cells(pcSymbol, 0), "Open Star");
    EXPECT_EQ(w->DataGrid1->Cells(pcColor, 0), "255");
    EXPECT_TRUE(w->Samples()[0].Valid);
    EXPECT_EQ(w->Samples()[0].Symbol, psOpenStar);
    // Refused fields leave the cells as they were.
    EXPECT_EQ(w->DataGrid1->Cells(pcCa, 1), "");
    EXPECT_EQ(w->DataGrid1->Cells(pcSymbol, 1), "Circle");
    EXPECT_EQ(w->DataGrid1->Cells(pcColor, 1), "0");
    EXPECT_FALSE(w->Samples()[1].Valid);
    // Either decimal separator is accepted when pasting; the row then reads
    // with the program's own separator only.
    EXPECT_EQ(w->DataGrid1->Cells(pcCa, 2), "0,5");
    // The only valid row is row 0. Row 1 is invalid and row 2 does not read with '.', so their TDS
    // values of 100 and 50 are left out and the smallest is 300.
    EXPECT_DOUBLE_EQ(w->TdsRange().Smallest, 300);
    EXPECT_TRUE(w->DataModified());

    // Under "Linked to Symbol" a pasted colour is refused.
    w->SetColorMethod(pcmLinkedToSymbol);
    w->PasteText("1\t0\t0\t0\t0\t1\t0\t0\t10\tSquare\t255");
    EXPECT_EQ(w->DataGrid1->RowCount(), 1);
    EXPECT_EQ(w->DataGrid1->Cells(pcColor, 0), QString::number(w->Settings().SymbolColors[psSquare]));
}

// Save and open are answered through queueFile. Saving clears the modified flag.
TEST_F(PiperWindowTest, SaveAndOpenRoundTripAndDamagedFilesChangeNothing)
{
    w->SetColorMethod(pcmSetIndividually);
    w->PasteText("40\t10\t30\t20\t10\t40\t30\t20\t500\tTriangle\t255\n10\t10\t70\t10\t5\t15\t60\t20\t900\tX\t65280\n");
    w->rgDataType->SetItemIndex(pdtPercents);
    w->Settings().Title = "Valley wells";
    w->Settings().Legend = {{"Shallow", {255, psTriangle}}};
    const QString file = Path("wells.pgr");
    prompts.queueFile(file);
    w->Batch().save();
    EXPECT_FALSE(w->DataModified());
    const std::string saved = Bytes(file);
    // The saved text starts with a line holding 3 and uses CRLF line ends.
    EXPECT_EQ(saved.substr(0, 3), "3\r\n");

    // A fresh window state, then open: everything comes back.
    w->PasteText("1\t0\t0\t0\t0\t1\t0\t0\t1\n");
    w->Settings().Title.clear();
    w->Settings().Legend.clear();
    prompts.queueFile(file);
    w->Batch().open();
    EXPECT_FALSE(prompts.errorShown());
    EXPECT_EQ(w->DataGrid1->RowCount(), 2);
    EXPECT_EQ(w->DataGrid1->Cells(pcSymbol, 1), "X");
    EXPECT_EQ(w->rgDataType->ItemIndex(), pdtPercents);
    EXPECT_EQ(w->Settings().Title, "Valley wells");
    ASSERT_EQ(w->Settings().Legend.size(), 1u);
    EXPECT_TRUE(w->Samples()[0].Valid);
    EXPECT_FALSE(w->DataModified());
    // Saving the reopened data to a second file must give byte-identical output, so nothing is
    // lost or reordered by the round trip.
    prompts.queueFile(Path("again.pgr"));
    w->Batch().save();
    EXPECT_EQ(Bytes(Path("again.pgr")), saved);

    // A damaged file: the message names the file and line; the table keeps its rows.
    w->DataGrid1->SetEditText(pcTDS, 0, "777");
    QFile bad(Path("bad.pgr"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("3\r\n800\r\n600\r\n5\r\n0\r\n0\r\n1\r\nnine\r\n");
    bad.close();
    prompts.queueFile(Path("bad.pgr"));
    w->Batch().open();
    ASSERT_TRUE(prompts.errorShown());
    const QString message = prompts.shown().back().text;
    EXPECT_TRUE(message.contains("bad.pgr") && message.contains("line 8")) << message.toStdString();
    EXPECT_EQ(w->DataGrid1->RowCount(), 2);
    EXPECT_EQ(w->DataGrid1->Cells(pcTDS, 0), "777");
    EXPECT_TRUE(w->DataModified());
    // The next read starts clean.
    prompts.clearShown();
    prompts.queueFile(file);
    w->Batch().open();
    EXPECT_FALSE(prompts.errorShown());
    EXPECT_EQ(w->DataGrid1->Cells(pcTDS, 0), "500");
}

// The margin and legend set here must survive opening the fixture. Row 1's K and CO3 cells must
// read "0" afterwards.
TEST_F(PiperWindowTest, VersionZeroFileKeepsCurrentSettings)
{
    w->Settings().InteriorMargin = 66;
    w->Settings().Legend = {{"kept", {0, psStar}}};
    w->OpenFile(QString::fromStdString(test::FixturePath("piper/version0.pgr")));
    EXPECT_EQ(w->DataGrid1->RowCount(), 2);
    EXPECT_EQ(w->DataGrid1->Cells(pcK, 1), "0");
    EXPECT_EQ(w->DataGrid1->Cells(pcCO3, 1), "0");
    EXPECT_EQ(w->Settings().InteriorMargin, 66);
    EXPECT_EQ(w->Settings().Legend.size(), 1u);
    EXPECT_EQ(w->Settings().ColorMethod, pcmLinkedToSymbol);
    EXPECT_TRUE(w->Samples()[0].Valid);
    EXPECT_TRUE(w->Samples()[1].Valid);
}

// Column 4 is written empty. The queued "pH=10.38" answers the carbonate dialog, whose HCO3 field
// then shows "1" for the row's 61.018. The CO3 cell gets about 61.018, and the dialog's status
// repeats that cell text followed by " mg/l".
TEST_F(PiperWindowTest, CarbonateDialogFillsTheCO3Cell)
{
    w->rgDataType->SetItemIndex(pdtMgPerL);
    TypeRow(0, {"40.08", "12.155", "0", "0", "", "61.018", "0", "0", "100"});
    auto* dialog = dynamic_cast<TfrmEditCO3*>(frmEditCO3.get());
    ASSERT_NE(dialog, nullptr);
    prompts.queueAnswer("pH=10.38");
    w->DataGrid1->ClickButton(pcCO3, 0);
    EXPECT_EQ(dialog->adeHCO3->Output(), "1");
    EXPECT_NEAR(w->DataGrid1->Cells(pcCO3, 0).toDouble(), 61.018, 1e-9);
    EXPECT_EQ(dialog->StatusText(), w->DataGrid1->Cells(pcCO3, 0) + " mg/l");
    EXPECT_TRUE(w->Samples()[0].Valid);

    // meq/l, 25 °C; Cancel writes nothing.
    w->rgDataType->SetItemIndex(pdtMeqPerL);
    w->DataGrid1->SetEditText(pcHCO3, 0, "2");
    prompts.queueAnswer("cancel");
    w->DataGrid1->ClickButton(pcCO3, 0);
    EXPECT_NEAR(w->DataGrid1->Cells(pcCO3, 0).toDouble(), 61.018, 1e-9);
    prompts.queueAnswer("T=25;pH=10.33");
    w->DataGrid1->ClickButton(pcCO3, 0);
    EXPECT_NEAR(w->DataGrid1->Cells(pcCO3, 0).toDouble(), 2, 1e-12);
    EXPECT_FALSE(dialog->adeKHCO3->isEnabled());

    // An unreadable HCO3 cell: the message, and 0.
    w->DataGrid1->SetEditText(pcHCO3, 0, "n/a");
    prompts.queueAnswer("cancel");
    w->DataGrid1->ClickButton(pcCO3, 0);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().text, "You must first enter the concentration of HCO3.");
    EXPECT_EQ(dialog->adeHCO3->Output(), "0");
    // Only concentrations have the ellipsis.
    w->rgDataType->SetItemIndex(pdtProportions);
    prompts.queueAnswer("OK");
    const QString before = w->DataGrid1->Cells(pcCO3, 0);
    w->DataGrid1->ClickButton(pcCO3, 0);
    EXPECT_EQ(w->DataGrid1->Cells(pcCO3, 0), before);
}

// The answer sets several fields at once. "grid=10%" turns on grid lines and gives a count of 9,
// one line at each 10% step between the edges. "legend=2" makes two entries whose colours follow
// the symbols.
TEST_F(PiperWindowTest, FormatDialogTakesBackEverySetting)
{
    w->seNumPoints->setValue(2);
    w->DataGrid1->SetEditText(pcSymbol, 1, "Star");
    prompts.queueAnswer("title=Basin;numbers=true;grid=10%;color=Linked to Symbol;legend=2;margin=30");
    w->sbFormatClick();
    const TPiperSettings& s = w->Settings();
    EXPECT_EQ(s.Title, "Basin");
    EXPECT_TRUE(s.ShowNumbers);
    EXPECT_TRUE(s.GridLines);
    EXPECT_EQ(s.GridLineCount, 9);
    EXPECT_EQ(s.Margin, 30);
    EXPECT_EQ(s.ColorMethod, pcmLinkedToSymbol);
    ASSERT_EQ(s.Legend.size(), 2u);
    EXPECT_EQ(s.Legend[0].Object.Symbol, psCircle);
    EXPECT_EQ(s.Legend[1].Object.Color, s.SymbolColors[psCircle]);
    // "Linked to Symbol" rewrites the table's colours from the symbols.
    EXPECT_EQ(w->DataGrid1->Cells(pcColor, 1), QString::number(s.SymbolColors[psStar]));
    EXPECT_TRUE(w->DataModified());

    // Cancel changes nothing; an odd grid line count survives the dialog.
    w->Settings().GridLineCount = 7;
    prompts.queueAnswer("cancel");
    w->sbFormatClick();
    EXPECT_EQ(s.GridLineCount, 7);
    prompts.queueAnswer("OK");
    w->sbFormatClick();
    EXPECT_EQ(s.GridLineCount, 7);
    prompts.queueAnswer("legend=0");
    w->sbFormatClick();
    EXPECT_TRUE(s.Legend.empty());
}

// The BMP checks read the fixed-layout header directly. A file of 54 bytes or fewer would hold no
// pixels.
TEST_F(PiperWindowTest, ImagesAndMetafiles)
{
    w->PasteText("1\t0\t0\t0\t0\t1\t0\t0\t100\tSquare\t0\n");
    w->Settings().Legend = {{"Recharge", {0, psSquare}}};
    const QSize size(640, 480);
    w->SaveImage(Path("p.bmp"), size);
    const std::string bmp = Bytes(Path("p.bmp"));
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(uint8_t(bmp[28]), 32);  // bits per pixel
    QImage image;
    ASSERT_TRUE(image.load(Path("p.bmp")));
    EXPECT_EQ(image.size(), size);
    // The outline passes through CL; the background is white.
    const TPiperLayout& l = w->LastScene().layout;
    EXPECT_LT(qGray(image.pixel(l.CL.x + 10, l.CL.y)), 128);
    EXPECT_EQ(image.pixel(2, size.height() - 2), qRgb(255, 255, 255));

    w->SaveImage(Path("p.wmf"), size);
    const auto wmf = test::ParseWmf(Bytes(Path("p.wmf")));
    EXPECT_TRUE(wmf.problems.empty());
    EXPECT_NE(wmf.FindText("EXPLANATION"), nullptr);
    // The unknown extension ".xyz" is also written and parsed as EMF. Escapement is in tenths of a
    // degree, so 600 means the "M" label is drawn at 60 degrees.
    for (const QString name : {"p.emf", "p.xyz"}) {
        w->SaveImage(Path(name), size);
        const auto emf = test::ParseEmf(Bytes(Path(name)));
        EXPECT_TRUE(emf.problems.empty()) << name.toStdString();
        EXPECT_EQ(emf.description, "PiperGraph|Piper plot of chemical data");
        ASSERT_NE(emf.FindText("Recharge"), nullptr);
        // Rotated labels keep their angle.
        const auto* mg = emf.FindText("M");
        ASSERT_NE(mg, nullptr);
        EXPECT_EQ(mg->escapement, 600);
    }
    // These formats are only checked for a non-trivial size, plus the PNG's pixel size.
    for (const QString name : {"p.png", "p.svg", "p.pdf"}) {
        w->SaveImage(Path(name), size);
        EXPECT_GT(QFile(Path(name)).size(), 100) << name.toStdString();
    }
    EXPECT_TRUE(QImage(Path("p.png")).size() == size);
    // A folder that does not exist: an input/output error, and nothing made.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_THROW(w->SaveImage(Path("none/p.bmp"), size), EInOutError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// setPrintFile sends the printout to a PDF in the temporary folder. The scale recorded for the
// printed scene is positive, and the next on-screen paint resets it to 1.
TEST_F(PiperWindowTest, PrintingScalesToThePage)
{
    w->PasteText("1\t0\t0\t0\t0\t1\t0\t0\t100\tX\t0\n");
    prompts.setPrintFile(Path("page.pdf"));
    w->BitBtn2Click();
    EXPECT_GT(QFile(Path("page.pdf")).size(), 500);
    EXPECT_GT(w->LastScene().scale, 0.0);
    // Painting is allowed again and the screen drawing is not scaled.
    QImage screen(w->PaintBox1->size(), QImage::Format_RGB32);
    w->PaintBox1->render(&screen);
    EXPECT_DOUBLE_EQ(w->LastScene().scale, 1.0);
}

// With no legend entries, Draw reports no legend and a click starts no drag. After entries are
// added, a press 5 pixels inside legendRect starts a drag. A move of 100 right and 50 down, then
// release, leaves the legend at (120, 70).
TEST_F(PiperWindowTest, LegendDragsOnlyWhenDrawnAndHit)
{
    w->PaintBox1->resize(800, 600);
    QImage screen(800, 600, QImage::Format_RGB32);
    QPainter painter(&screen);
    w->Draw(800, 600, false, false, painter);
    EXPECT_FALSE(w->LastScene().legendDrawn);
    w->PaintBox1MouseDown({30, 70});
    EXPECT_FALSE(w->Dragging());

    w->Settings().Legend = {{"Wells", {0, psCircle}}};
    w->Draw(800, 600, false, false, painter);
    const TPiperRect r = w->LastScene().legendRect;
    w->PaintBox1MouseDown({r.left + 5, r.top + 5});
    EXPECT_TRUE(w->Dragging());
    w->PaintBox1MouseMove({r.left + 105, r.top + 55});
    w->PaintBox1MouseUp();
    EXPECT_FALSE(w->Dragging());
    EXPECT_EQ(w->Settings().LegendLeft, 120);
    EXPECT_EQ(w->Settings().LegendTop, 70);
    // Painting on the image is ended before the test returns.
    painter.end();
}

TEST_F(PiperWindowTest, ClosingGoesOnOnlyWhenTheTableIsSavedOrGivenUp)
{
    // One row per way the save-before-closing question can be answered. closes and errorShown are
    // the expected outcomes.
    struct Case {
        const char* name;
        QString answer;  // to "Do you want to save your data before closing?"
        QString saveAs;  // the save dialog's choice; empty: cancelled
        bool closes;
        bool errorShown;
    } cases[] = {
        {"Cancel", "cancel", QString(), false, false},
        {"Yes, then the save dialog cancelled", "Yes", QString(), false, false},
        {"Yes, then a save that fails", "Yes", Path("no folder/closing.pgr"), false, true},
        {"No", "No", QString(), true, false},
        {"Yes, then saved", "Yes", Path("closing.pgr"), true, false},
    };
    // Each case clears the ending flag and shown messages, shows the window again and edits a
    // cell, so close() must ask first. The successful save comes last because later cases would
    // find the file already there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramEnding();
        prompts.clearShown();
        w->show();
        w->DataGrid1->SetEditText(pcTDS, 0, "5");
        ASSERT_TRUE(w->DataModified());
        prompts.queueAnswer(c.answer);
        if (!c.saveAs.isEmpty()) prompts.queueFile(c.saveAs);
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(ProgramEnding(), c.closes);
        EXPECT_EQ(prompts.errorShown(), c.errorShown);
        // The table is still there to save when the window stays.
        if (!c.closes) {
            EXPECT_EQ(w->DataGrid1->Cells(pcTDS, 0), "5");
        }
        // QFile::exists is false for the empty saveAs, so a file is expected only when a save was
        // chosen and the window closed.
        EXPECT_EQ(QFile::exists(c.saveAs), !c.saveAs.isEmpty() && c.closes);
    }
}

}  // namespace

namespace {

// Saves a widget's picture to $QUILLON_SHOT_DIR when set, for a look.
void Shot(QWidget* widget, const QString& name)
{
    // Saves only when QUILLON_SHOT_DIR is set, but the grab is always checked, so an empty widget
    // picture fails the test either way.
    const QImage image = widget->grab().toImage();
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    const QByteArray dir = qgetenv("QUILLON_SHOT_DIR");
    if (!dir.isEmpty()) image.save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Opens the version 0 fixture under mg/l. No concentration cell of row 0 is drawn red, but the
// colour cell of row 0 still reports a fill.
TEST_F(PiperWindowTest, PagesAndDialogsShowTheirControls)
{
    w->OpenFile(QString::fromStdString(test::FixturePath("piper/version0.pgr")));
    w->rgDataType->SetItemIndex(pdtMgPerL);
    w->show();
    Shot(w, "piper_data.png");
    // Red cells under mg/l: none, the fixture's values all read.
    QColor fill;
    EXPECT_FALSE(w->DataGrid1DrawCell(pcCa, 0, fill));
    EXPECT_TRUE(w->DataGrid1DrawCell(pcColor, 0, fill));
    // The plot page has its own help context.
    w->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(w->PageHelpContext(), 620);
    Shot(w, "piper_plot.png");
    auto* format = dynamic_cast<TfrmPiperFormat*>(frmPiperFormat.get());
    // LoadFrom copies the window's settings into the format dialog. The minimum-size box stays
    // disabled until the symbol-size check box is ticked.
    format->LoadFrom(*w);
    // Under "Linked to Symbol" the colour Edit buttons are on and the legend's colours follow the symbols.
    EXPECT_TRUE(format->editButtons[3]->isEnabled());
    EXPECT_FALSE(format->seMinSymb->isEnabled());
    EXPECT_TRUE(format->seSymbolRadius->isEnabled());
    format->cbSymbolSize->setChecked(true);
    EXPECT_TRUE(format->seMinSymb->isEnabled());
    format->seLegendCount->setValue(2);
    EXPECT_EQ(format->dgLegend->RowCount(), 2);
    EXPECT_EQ(format->dgLegend->Cells(0, 1), QString::number(w->Settings().SymbolColors[psCircle]));
    // Typing a symbol into a legend row rewrites that row's colour cell to the symbol's colour.
    format->dgLegend->SetEditText(1, 1, "Open Square");
    EXPECT_EQ(format->dgLegend->Cells(0, 1), QString::number(w->Settings().SymbolColors[psOpenSquare]));
    Shot(format, "piper_format.png");
    auto* co3 = dynamic_cast<TfrmEditCO3*>(frmEditCO3.get());
    // Prepares the carbonate dialog with HCO3 "2" before its picture is taken.
    co3->Prepare("2", false);
    Shot(co3, "piper_co3.png");
}

}  // namespace
