/*
 * Drives the chart format dialog end to end. Each fixture test fills a sample chart, lets
 * TfrmFormat::Prepare copy it into the dialog's boxes and line-series grid, edits those controls,
 * then calls BitBtn2Click to write them back to the chart. Chooser answers, beeps and OK/Cancel
 * come from a ScriptedPrompts object installed for each test, so an answer has to be queued before
 * the action that asks for it. Grid row 0 holds the column captions and rows from 1 up map to the
 * listed series in order. Separate tests cover the integer colour encoding, marker style names and
 * the text at axis ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "TestWindows.h"
#include "chart/ChartCommands.h"
#include "chart/ChartModel.h"
#include "chart/ChartView.h"
#include "chart/FormatDialog.h"
#include "common/Errors.h"
#include "ui/HelpBrowser.h"
#include "ui/Prompts.h"
#include "app/Windows.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/VezezDataEntry.h"

using namespace quillon;
using quillon::testing::WindowsAlive;

namespace {

// A line series and a point series with values, plus a bar series and an
// empty line series that the table leaves out.
void FillSample(ChartModel& chart)
{
    // Two title lines become the memo's two lines. The left axis gets limits 10 and 20, so Prepare
    // shows it with Automatic unchecked and those limits, while the bottom axis, given no limits,
    // shows as automatic.
    chart.addTitle("Heads");
    chart.addTitle("Layer 1");
    chart.bottomAxis().title = "Time";
    chart.leftAxis().title = "Head";
    chart.leftAxis().setMinMax(10, 20);
    // Blue with pen width 2 gives row 1 its "2" and the integer 0xFF0000 in the grid.
    ChartSeries& line = chart.addSeries(SeriesKind::Line);
    line.title = "Well A";
    line.color = QColor(0, 0, 255);
    line.penWidth = 2;
    for (int i = 0; i < 5; ++i) line.addXY(i, 12 + i);
    // Circle markers make row 2 show Yes under Show Symbol and Circle as its symbol.
    ChartSeries& points = chart.addSeries(SeriesKind::Point);
    points.title = "Observed";
    points.color = QColor(255, 0, 0);
    points.markerStyle = MarkerStyle::Circle;
    for (int i = 0; i < 5; ++i) points.addXY(i + 0.5, 13 + i);
    // Neither a bar series nor a line with no points is listed, so the grid holds the caption row
    // and two series rows.
    ChartSeries& bars = chart.addSeries(SeriesKind::Bar);
    bars.title = "Bars";
    bars.add(3);
    chart.addSeries(SeriesKind::Line).title = "Empty";
}

// Each test gets a fresh chart and dialog. The prompts object is declared before them, so it is
// destroyed after both.
class FormatDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before anything else runs, so every prompt, beep or chooser the dialog opens
        // reads this test's queued answers.
        SetAppPrompts(&prompts);
        FillSample(chart);
    }
    // Unhooked so that a later test never reaches this object after it is destroyed.
    void TearDown() override { SetAppPrompts(nullptr); }
    ScriptedPrompts prompts;
    ChartModel chart;
    TfrmFormat dialog;
};

}  // namespace

TEST(FormatColors, IntegerColoursAreBlueGreenRed)
{
    // Colours pack red into the low byte: pure blue gives 0xFF0000, pure green 0x00FF00 = 65280
    // and pure red 255. An invalid QColor maps to clDefaultColor, and clDefaultColor maps back to
    // an invalid colour.
    EXPECT_EQ(ColorToInt(QColor(0, 0, 255)), 0xFF0000);
    EXPECT_EQ(ColorToInt(QColor(0, 255, 0)), 65280);
    EXPECT_EQ(ColorToInt(QColor()), clDefaultColor);
    EXPECT_EQ(ColorFromInt(255), QColor(255, 0, 0));
    EXPECT_FALSE(ColorFromInt(clDefaultColor).isValid());
    // Twelve marker names, from psRectangle at index 0 to psRightTriangle at index 11.
    EXPECT_EQ(MarkerStyleNames().size(), 12);
    EXPECT_EQ(MarkerStyleNames().first(), "psRectangle");
    EXPECT_EQ(MarkerStyleNames()[8], "psSmallDot");
    EXPECT_EQ(MarkerStyleNames().last(), "psRightTriangle");
}

TEST_F(FormatDialogTest, PrepareFillsTheDialogFromTheChart)
{
    // The help context 20 is stored as given and read back through HelpContext.
    dialog.Prepare(chart, 20);
    EXPECT_EQ(dialog.windowTitle(), "Format Chart");
    EXPECT_EQ(dialog.HelpContext(), 20);
    EXPECT_EQ(dialog.memoTitle->toPlainText(), "Heads\nLayer 1");
    EXPECT_EQ(dialog.xAxis.edTitle->text(), "Time");
    EXPECT_TRUE(dialog.xAxis.cbAutomatic->isChecked());
    // The min and max boxes are enabled only while Automatic is off.
    EXPECT_FALSE(dialog.xAxis.adeMin->isEnabled());
    EXPECT_FALSE(dialog.yAxis.cbAutomatic->isChecked());
    EXPECT_TRUE(dialog.yAxis.adeMin->isEnabled());
    EXPECT_EQ(dialog.yAxis.adeMin->Output(), "10");
    EXPECT_EQ(dialog.yAxis.adeMax->Output(), "20");
    EXPECT_TRUE(dialog.cbLegend->isEnabled());
    // Only the line and point series with values are listed.
    ASSERT_EQ(dialog.dgLineSeries->RowCount(), 3);
    // RowSeries gives the chart series behind a grid row. The empty line and the bars are skipped,
    // so rows 1 and 2 are series 0 and 1.
    EXPECT_EQ(dialog.RowSeries(1), &chart.series(0));
    EXPECT_EQ(dialog.RowSeries(2), &chart.series(1));
    // Row 1 in column order: name, visible, width, line colour as an integer, show symbol, symbol
    // caption, symbol colour (the default integer, because the series sets none), then horizontal
    // and vertical symbol size.
    const QStringList row1 = {
        "Well A", "Yes", "2", QString::number(0xFF0000), "No", "Rectangle", QString::number(clDefaultColor), "4", "4"};
    for (int c = 0; c < TfrmFormat::colCount; ++c) EXPECT_EQ(dialog.dgLineSeries->Cells(c, 1), row1[c]) << c;
    EXPECT_EQ(dialog.dgLineSeries->Cells(TfrmFormat::colShowSymbol, 2), "Yes");
    EXPECT_EQ(dialog.dgLineSeries->Cells(TfrmFormat::colSymbol, 2), "Circle");
    // Row 0 holds the column captions, up to column 8.
    EXPECT_EQ(dialog.dgLineSeries->Cells(0, 0), "Series");
    EXPECT_EQ(dialog.dgLineSeries->Cells(8, 0), "Symb. Vert. Size");
    EXPECT_TRUE(dialog.pcFormat->isTabVisible(dialog.pcFormat->indexOf(dialog.tabLineSeries)));
}

TEST_F(FormatDialogTest, ApplyWritesEverySettingToTheChart)
{
    dialog.Prepare(chart, 20);
    dialog.memoTitle->setPlainText("Simulated heads\nModel run 3\n");
    dialog.xAxis.edTitle->setText("Days");
    dialog.xAxis.cbAutomatic->setChecked(false);
    EXPECT_TRUE(dialog.xAxis.adeMin->isEnabled());
    dialog.xAxis.adeMin->SetOutput("2");
    dialog.xAxis.adeMax->SetOutput("8,5");  // either decimal separator
    dialog.xAxis.adeIncrement->SetOutput("0.5");
    dialog.xAxis.cbGrid->setChecked(true);
    dialog.xAxis.cbTicks->setChecked(false);
    dialog.xAxis.edFormat->setText("0.0");
    // "Automatic" on: the boxes are disabled but their values are still written.
    dialog.yAxis.cbAutomatic->setChecked(true);
    EXPECT_FALSE(dialog.yAxis.adeMin->isEnabled());
    EXPECT_FALSE(dialog.yAxis.adeMax->isEnabled());
    dialog.yAxis.adeMin->SetOutput("1");
    dialog.yAxis.adeMax->SetOutput("100");
    dialog.yAxis.cbLogarithmic->setChecked(true);
    dialog.yAxis.cbTicks->setChecked(true);
    dialog.seLeftMargin->setValue(15);
    dialog.seRightMargin->setValue(16);
    dialog.seTopMargin->setValue(17);
    dialog.seBottomMargin->setValue(18);
    dialog.cbLegend->setChecked(false);
    // LegendFont is a public field. It is set directly here, with no chooser involved.
    dialog.LegendFont = QFont("Liberation Sans", 14);
    TLumoDataGrid4& grid = *dialog.dgLineSeries;
    grid.SetCells(TfrmFormat::colSeries, 1, "Well B");
    grid.SetCells(TfrmFormat::colVisible, 1, "No");
    // A width of 2.6 is rounded to a pen width of 3.
    grid.SetCells(TfrmFormat::colWidth, 1, "2.6");
    grid.SetCells(TfrmFormat::colLineColor, 1, QString::number(0x00FF00));
    grid.SetCells(TfrmFormat::colShowSymbol, 1, "Yes");
    // The program's own name psDiamond is accepted as well as the caption.
    grid.SetCells(TfrmFormat::colSymbol, 1, "psDiamond");
    // In the blue-green-red packing, 255 is pure red.
    grid.SetCells(TfrmFormat::colSymbolColor, 1, "255");
    grid.SetCells(TfrmFormat::colHorSize, 1, "6");
    grid.SetCells(TfrmFormat::colVertSize, 1, "7");
    int notified = 0;
    // Apply notifies subscribers; the test only checks that this happens at least once.
    chart.subscribe([&] { ++notified; });
    dialog.BitBtn2Click();
    EXPECT_GE(notified, 1);

    // The memo's trailing newline does not produce an empty third title line.
    EXPECT_EQ(chart.titleLines, QStringList({"Simulated heads", "Model run 3"}));
    const ChartAxis& x = chart.bottomAxis();
    EXPECT_EQ(x.title, "Days");
    EXPECT_FALSE(x.automatic);
    // Turning Automatic off clears both automatic and automaticMinimum.
    EXPECT_FALSE(x.automaticMinimum);
    EXPECT_DOUBLE_EQ(x.minimum, 2);
    EXPECT_DOUBLE_EQ(x.maximum, 8.5);
    EXPECT_DOUBLE_EQ(x.increment, 0.5);
    EXPECT_TRUE(x.grid);
    EXPECT_EQ(x.valueFormat, "0.0");
    // Clearing "Show Ticks" for X also clears the top axis's ticks.
    EXPECT_FALSE(x.ticksInner || x.ticksOuter);
    EXPECT_FALSE(chart.topAxis().ticksInner || chart.topAxis().ticksOuter);
    const ChartAxis& y = chart.leftAxis();
    // While automatic is on, the Y axis still takes the limits typed into its disabled boxes.
    EXPECT_TRUE(y.automatic);
    EXPECT_DOUBLE_EQ(y.minimum, 1);
    EXPECT_DOUBLE_EQ(y.maximum, 100);
    EXPECT_TRUE(y.logarithmic);
    EXPECT_TRUE(y.ticksInner && y.ticksOuter);
    // Setting Show Ticks for Y also sets both kinds of tick on the right axis.
    EXPECT_TRUE(chart.rightAxis().ticksInner && chart.rightAxis().ticksOuter);
    EXPECT_EQ(chart.marginLeft, 15);
    EXPECT_EQ(chart.marginRight, 16);
    EXPECT_EQ(chart.marginTop, 17);
    EXPECT_EQ(chart.marginBottom, 18);
    EXPECT_FALSE(chart.legend().visible);
    EXPECT_EQ(chart.legend().font.family(), "Liberation Sans");

    const ChartSeries& s = chart.series(0);
    EXPECT_EQ(s.title, "Well B");
    EXPECT_FALSE(s.active);
    EXPECT_EQ(s.penWidth, 3);
    EXPECT_EQ(s.color, QColor(0, 255, 0));
    EXPECT_TRUE(s.markerVisible);
    EXPECT_EQ(s.markerStyle, MarkerStyle::Diamond);
    // A symbol colour cell of 255 is read as red.
    EXPECT_EQ(s.markerColor, QColor(255, 0, 0));
    EXPECT_EQ(s.markerHorizSize, 6);
    EXPECT_EQ(s.markerVertSize, 7);
    // The untouched row comes back as it was.
    const ChartSeries& p = chart.series(1);
    EXPECT_EQ(p.title, "Observed");
    EXPECT_TRUE(p.active);
    EXPECT_EQ(p.color, QColor(255, 0, 0));
    // Row 2's symbol colour held the default integer. It comes back as an invalid colour, not as
    // the line colour its swatch shows.
    EXPECT_FALSE(p.markerColor.isValid());
    EXPECT_EQ(p.markerStyle, MarkerStyle::Circle);

    // Looked at by eye when QUILLON_SCREENSHOTS names a folder.
    if (const QByteArray dir = qgetenv("QUILLON_SCREENSHOTS"); !dir.isEmpty()) {
        // Turned on again only for the picture; the assertions are already done.
        chart.series(0).active = true;
        chart.legend().visible = true;
        ChartView view(chart);
        view.renderImage(QSize(640, 420)).save(QDir(QString::fromLocal8Bit(dir)).filePath("format_applied.png"));
    }
}

TEST_F(FormatDialogTest, UnreadableLimitStopsApplyKeepingWhatCameBefore)
{
    dialog.Prepare(chart, 20);
    dialog.xAxis.cbAutomatic->setChecked(false);
    dialog.xAxis.adeMin->SetOutput("3");
    dialog.xAxis.adeMax->SetOutput("4");
    dialog.yAxis.cbAutomatic->setChecked(true);
    // "12x" cannot be read. The X axis is written before Y's limits are read, and the title only
    // after the axes, so the title is never reached.
    dialog.yAxis.adeMax->SetOutput("12x");
    dialog.memoTitle->setPlainText("Not reached");
    // The conversion failure reaches the caller as EConvertError.
    EXPECT_THROW(dialog.BitBtn2Click(), EConvertError);
    EXPECT_FALSE(chart.bottomAxis().automatic);
    EXPECT_DOUBLE_EQ(chart.bottomAxis().minimum, 3);
    EXPECT_TRUE(chart.leftAxis().automatic);  // set before its limits were read
    EXPECT_EQ(chart.titleLines, QStringList({"Heads", "Layer 1"}));
    // The chart's updating state is ended even though Apply threw.
    EXPECT_FALSE(chart.updating());

    // A bad width in the table: the rows before it are applied.
    dialog.Prepare(chart, 20);
    dialog.dgLineSeries->SetCells(TfrmFormat::colSeries, 1, "First");
    // Row 2's width "wide" fails after row 1's title has already been written.
    dialog.dgLineSeries->SetCells(TfrmFormat::colWidth, 2, "wide");
    EXPECT_THROW(dialog.BitBtn2Click(), EConvertError);
    EXPECT_EQ(chart.series(0).title, "First");
    EXPECT_FALSE(chart.updating());
}

TEST_F(FormatDialogTest, OkThroughThePromptsAppliesAndCancelChangesNothing)
{
    dialog.Prepare(chart, 20);
    dialog.memoTitle->setPlainText("Changed");
    // The answer "cancel" makes execDialog reject without applying the changed memo.
    prompts.queueAnswer("cancel");
    EXPECT_EQ(prompts.execDialog(dialog), QDialog::Rejected);
    EXPECT_EQ(chart.titleLines, QStringList({"Heads", "Layer 1"}));
    prompts.queueAnswer("OK");
    // OK applies the memo text that is still in the dialog.
    EXPECT_EQ(prompts.execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(chart.titleLines, QStringList({"Changed"}));
}

TEST_F(FormatDialogTest, LineSeriesPageHiddenWhenNoLineOrPointSeriesHasValues)
{
    ChartModel empty;
    empty.addSeries(SeriesKind::Line).title = "No values";
    ChartSeries& bars = empty.addSeries(SeriesKind::Bar);
    bars.add(2);
    bars.showInLegend = false;
    dialog.Prepare(empty, 20);
    const int page = dialog.pcFormat->indexOf(dialog.tabLineSeries);
    EXPECT_FALSE(dialog.pcFormat->isTabVisible(page));
    // Only the caption row is left.
    EXPECT_EQ(dialog.dgLineSeries->RowCount(), 1);
    // A legend listing one series without values has no items.
    EXPECT_FALSE(dialog.cbLegend->isEnabled());
    // Both legend controls are disabled because the bars are not shown in the legend and the line
    // has no values.
    EXPECT_FALSE(dialog.btnLegendFont->isEnabled());
    dialog.BitBtn2Click();  // no rows: nothing to read

    // Preparing again from the sample chart shows the page again, so Prepare sets its visibility
    // each time it runs.
    dialog.Prepare(chart, 20);
    EXPECT_TRUE(dialog.pcFormat->isTabVisible(page));
}

TEST_F(FormatDialogTest, SymbolSizesAcceptOnlyNonNegativeIntegers)
{
    dialog.Prepare(chart, 20);
    TLumoDataGrid4& grid = *dialog.dgLineSeries;
    // Each case holds the column, the typed text, what the cell holds afterwards and how many
    // beeps the refusal gives.
    struct Case {
        int col;
        const char* typed;
        const char* stored;
        int beeps;
    };
    // Negative, non-numeric, empty and fractional entries are refused and leave the cell at its
    // previous 4. Zero and whole numbers are kept without a beep.
    const Case cases[] = {
        {TfrmFormat::colHorSize, "-3", "4", 1}, {TfrmFormat::colHorSize, "abc", "4", 1},
        {TfrmFormat::colVertSize, "", "4", 1},  {TfrmFormat::colVertSize, "2.5", "4", 1},
        {TfrmFormat::colHorSize, "0", "0", 0},  {TfrmFormat::colVertSize, "12", "12", 0},
    };
    for (const Case& c : cases) {
        // Prepared again so that every case starts from the sample's 4.
        dialog.Prepare(chart, 20);
        grid.setCurrentCell(0, c.col);  // the text when selected is what a refusal restores
        const int before = prompts.beeps();
        // SetEditText passes the typed text through the grid's checks for that column.
        grid.SetEditText(c.col, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid.Cells(c.col, 1), c.stored) << c.typed;
        EXPECT_EQ(prompts.beeps() - before, c.beeps) << c.typed;
    }
    // Other columns take their text as typed.
    grid.SetEditText(TfrmFormat::colWidth, 1, "-3");
    EXPECT_EQ(grid.Cells(TfrmFormat::colWidth, 1), "-3");
}

TEST_F(FormatDialogTest, ColourCellsPaintSwatchesAndDefaultSymbolColourIsTheLineColour)
{
    dialog.Prepare(chart, 20);
    TLumoDataGrid4& grid = *dialog.dgLineSeries;
    // The series has no symbol colour of its own, so the cell holds 0x20000000 as text.
    EXPECT_EQ(grid.Cells(TfrmFormat::colSymbolColor, 1), QString::number(0x20000000));
    EXPECT_EQ(dialog.SwatchColor(TfrmFormat::colLineColor, 1), QColor(0, 0, 255));
    // The symbol swatch falls back to the line colour.
    EXPECT_EQ(dialog.SwatchColor(TfrmFormat::colSymbolColor, 1), QColor(0, 0, 255));
    // A column that is not a colour column has no swatch and returns an invalid colour.
    EXPECT_FALSE(dialog.SwatchColor(TfrmFormat::colWidth, 1).isValid());

    // The ellipsis opens the colour dialog; its choice is stored as an integer.
    prompts.queueAnswer("#00ff00");
    // The queued "#00ff00" is the chooser's pick. It is stored as 65280 in the blue-green-red
    // order.
    dialog.dgLineSeriesButtonClick(TfrmFormat::colLineColor, 1);
    EXPECT_EQ(grid.Cells(TfrmFormat::colLineColor, 1), "65280");
    // The symbol swatch follows the new line colour because its own cell still holds no colour.
    EXPECT_EQ(dialog.SwatchColor(TfrmFormat::colSymbolColor, 1), QColor(0, 255, 0));
    prompts.queueAnswer("cancel");
    dialog.dgLineSeriesButtonClick(TfrmFormat::colSymbolColor, 1);
    // A cancelled chooser leaves the cell unchanged.
    EXPECT_EQ(grid.Cells(TfrmFormat::colSymbolColor, 1), QString::number(0x20000000));

    // On screen: the symbol colour cell is painted in the line colour, without text.
    dialog.pcFormat->setCurrentWidget(dialog.tabLineSeries);
    // The dialog is shown and events are processed so the grid paints its viewport before it is
    // grabbed.
    dialog.show();
    QApplication::processEvents();
    const QImage image = grid.viewport()->grab().toImage();
    // Model row 0 is the first series and model row 1 the second, because the caption row is not a
    // model row. A point 8 pixels in from the cell's left edge falls inside the painted swatch.
    const QRect cell = grid.visualRect(grid.model()->index(0, TfrmFormat::colSymbolColor));
    EXPECT_EQ(image.pixelColor(cell.left() + 8, cell.center().y()), QColor(0, 255, 0));
    const QRect second = grid.visualRect(grid.model()->index(1, TfrmFormat::colSymbolColor));
    // Observed's swatch shows its red line colour.
    EXPECT_EQ(image.pixelColor(second.left() + 8, second.center().y()), QColor(255, 0, 0));
    if (const QByteArray dir = qgetenv("QUILLON_SCREENSHOTS"); !dir.isEmpty()) {
        dialog.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("format_line_series.png"));
        dialog.pcFormat->setCurrentWidget(dialog.tabGeneral);
        QApplication::processEvents();
        dialog.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("format_general.png"));
    }
    dialog.hide();
}

TEST_F(FormatDialogTest, ValueBoxWritesEverySelectedRowOfTheBlocksFirstColumn)
{
    dialog.Prepare(chart, 20);
    // The value box is usable only in multi-select mode, and that mode also turns off direct
    // editing of cells.
    EXPECT_FALSE(dialog.adeValue->isEnabled());
    dialog.cbMultiSelect->setChecked(true);
    EXPECT_TRUE(dialog.adeValue->isEnabled());
    EXPECT_EQ(dialog.dgLineSeries->editTriggers(), QAbstractItemView::NoEditTriggers);

    // A pick-list column: a drop-down list of its choices.
    dialog.SelectBlock(TfrmFormat::colVisible, 1, TfrmFormat::colShowSymbol, 2);
    EXPECT_EQ(dialog.adeValue->Style(), desDropDownList);
    EXPECT_EQ(dialog.adeValue->count(), 2);
    // The box opens on the value of the block's top-left cell.
    EXPECT_EQ(dialog.adeValue->Output(), "Yes");
    // Changing the box writes to the cells at once, before any apply.
    dialog.adeValue->setCurrentText("No");
    EXPECT_EQ(dialog.dgLineSeries->Cells(TfrmFormat::colVisible, 1), "No");
    EXPECT_EQ(dialog.dgLineSeries->Cells(TfrmFormat::colVisible, 2), "No");
    EXPECT_EQ(dialog.dgLineSeries->Cells(TfrmFormat::colShowSymbol, 1), "No");  // not the first column
    EXPECT_EQ(dialog.dgLineSeries->Cells(TfrmFormat::colShowSymbol, 2), "Yes");

    // A number column: integer entry.
    dialog.SelectBlock(TfrmFormat::colHorSize, 1, TfrmFormat::colHorSize, 2);
    EXPECT_EQ(dialog.adeValue->DataType(), dtInteger);
    EXPECT_EQ(dialog.adeValue->Style(), desEdit);
    // 4 is row 1's horizontal size.
    EXPECT_EQ(dialog.adeValue->Output(), "4");
    dialog.adeValue->SetOutput("9");
    EXPECT_EQ(dialog.dgLineSeries->Cells(TfrmFormat::colHorSize, 1), "9");
    EXPECT_EQ(dialog.dgLineSeries->Cells(TfrmFormat::colHorSize, 2), "9");

    dialog.cbMultiSelect->setChecked(false);
    EXPECT_FALSE(dialog.adeValue->isEnabled());
    EXPECT_NE(dialog.dgLineSeries->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Visible No on both rows and row 2's size of 9 reach the chart.
    dialog.BitBtn2Click();
    EXPECT_FALSE(chart.series(0).active);
    EXPECT_FALSE(chart.series(1).active);
    EXPECT_EQ(chart.series(1).markerHorizSize, 9);
}

TEST_F(FormatDialogTest, FontButtonsTakeTheChosenFont)
{
    dialog.Prepare(chart, 20);
    // A font answer is the text of QFont::toString.
    prompts.queueAnswer(QFont("Liberation Sans", 18).toString());
    dialog.btnTitleFont->click();
    prompts.queueAnswer(QFont("Liberation Mono", 9).toString());
    dialog.xAxis.btnTickFont->click();
    prompts.queueAnswer("cancel");
    // Cancelled, so the Y axis title font keeps its value.
    dialog.yAxis.btnTitleFont->click();
    dialog.BitBtn2Click();
    EXPECT_EQ(chart.titleFont.family(), "Liberation Sans");
    EXPECT_EQ(chart.titleFont.pointSize(), 18);
    EXPECT_EQ(chart.bottomAxis().labelFont.family(), "Liberation Mono");
    // Liberation Serif is the title font the left axis already had; the cancelled chooser left it
    // in place.
    EXPECT_EQ(chart.leftAxis().titleFont.family(), "Liberation Serif");
}

TEST_F(FormatDialogTest, ChartCommandOpensTheSharedDialogWithHelpContext20)
{
    // frmFormat is checked to be a TfrmFormat while windows is in scope.
    const WindowsAlive windows;
    auto* shared = qobject_cast<TfrmFormat*>(frmFormat);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(frmFormat->windowTitle(), "Format Chart");
    {
        QMainWindow window;
        ChartView view(chart);
        // Two command objects work on the same chart: a plain one and one with an afterFormat
        // hook.
        ChartCommands commands(&window, chart, view);
        int formatted = 0;
        ChartCommands withHook(&window, chart, view, [&] {
            ChartCommandsOptions o;
            o.afterFormat = [&] { ++formatted; };
            return o;
        }());
        prompts.queueAnswer("OK");
        // OK on an unchanged dialog writes back the chart's own values, so the titles stay as they
        // were.
        commands.oldFormatClick();
        // The shared dialog was prepared from this chart with help context 20.
        EXPECT_EQ(shared->Chart(), &chart);
        EXPECT_EQ(shared->HelpContext(), 20);
        EXPECT_TRUE(prompts.shown().empty());  // no stand-in message any more
        EXPECT_EQ(chart.titleLines, QStringList({"Heads", "Layer 1"}));
        prompts.queueAnswer("cancel");
        withHook.oldFormatClick();
        // The hook ran once even though this run was cancelled.
        EXPECT_EQ(formatted, 1);

        int help = 0;
        // BitBtn1 passes the dialog's help context to the installed handler. The handler is
        // removed before the block ends.
        SetHelpHandler([&](int context) { help = context; });
        shared->BitBtn1->click();
        EXPECT_EQ(help, 20);
        SetHelpHandler(nullptr);
    }
}

TEST(FormatDialogText, AxisEndsWithTheDigitsTheAxisNeeds)
{
    // The digits kept depend on the axis span. A span of 1000 gives the whole number 411656, a
    // span of 10 gives two decimals (411655.72), a span of about 0.001 gives 0.0001235, and a zero
    // span still gives two decimals. -2.5 shows that trailing zeros are dropped.
    struct Case {
        double value, minimum, maximum;
        const char* text;
    } cases[] = {
        {411655.716162944, 411655.716162944, 412655.716162944, "411656"},
        {411655.716162944, 411655.716162944, 411665.716162944, "411655.72"},
        {0.000123456789, 0.000123456789, 0.0011, "0.0001235"},
        {-2.5, -2.5, 7.5, "-2.5"},
        {1655.716162944, 1655.716162944, 1655.716162944, "1655.72"},
    };
    for (const Case& c : cases) EXPECT_EQ(AxisEndText(c.value, c.minimum, c.maximum), c.text) << c.value;
}

TEST(FormatDialogText, SymbolStylesByReadableNames)
{
    EXPECT_EQ(MarkerStyleCaptions().size(), MarkerStyleNames().size());
    EXPECT_EQ(MarkerStyleCaptions().first(), "Rectangle");
    // The lookup returns the style's index. Captions and ps names both work, surrounding spaces
    // and letter case are ignored, and an unknown name gives -1.
    EXPECT_EQ(MarkerStyleFromText("Down Triangle"), 3);
    EXPECT_EQ(MarkerStyleFromText(" psStar "), 6);  // the program's names still read
    EXPECT_EQ(MarkerStyleFromText("right triangle"), 11);
    EXPECT_EQ(MarkerStyleFromText("Hexagon"), -1);
}
