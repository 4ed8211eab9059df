/*
 * Drives the chart editor dialog against a two-series line chart and checks that each control
 * writes to the model at once. Covers series, axis, title, legend, margin and background settings,
 * the help topic, and opening the editor from the Format command. A final check renders the view
 * to an image and reads pixels. Every test starts from the same fixture, whose scripted prompts
 * answer the colour, font and close questions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "chart/ChartCommands.h"
#include "chart/ChartEditor.h"
#include "chart/ChartModel.h"
#include "chart/ChartView.h"
#include "ui/HelpBrowser.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

using namespace quillon;

namespace {

// Fixture order matters. Prompts are installed before anything can ask. The chart is filled before
// Prepare copies it into the controls. The notification counter is reset after Prepare, so each
// test counts only its own changes.
class ChartEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPrompts(&prompts);
        chart.addTitle("Budget");
        chart.bottomAxis().title = "Time";
        chart.leftAxis().title = "Rate";
        ChartSeries& in = chart.addSeries(SeriesKind::Line);
        in.title = "Inflow";
        in.color = Qt::blue;
        in.markerVisible = true;
        ChartSeries& out = chart.addSeries(SeriesKind::Line);
        out.title = "Outflow";
        out.color = Qt::red;
        // Inflow runs 10, 11, 14, ... 35 and Outflow runs 40 down to 25, for x from 0 to 5.
        for (int i = 0; i < 6; ++i) {
            in.addXY(i, 10 + i * i);
            out.addXY(i, 40 - 3 * i);
        }
        // Counts every change notification from the chart, so a test can tell whether a control
        // wrote to the model.
        chart.subscribe([this] { ++notified; });
        editor.Prepare(chart, "Editing Budget Plot");
        notified = 0;
    }
    // Clears the global prompts so later tests do not reach this fixture's destroyed object.
    void TearDown() override { SetAppPrompts(nullptr); }
    ScriptedPrompts prompts;
    ChartModel chart;
    TfrmChartEditor editor;
    int notified = 0;
};

}  // namespace

TEST_F(ChartEditorTest, TitledByTheCallingWindowAndFilledFromTheChart)
{
    EXPECT_EQ(editor.windowTitle(), "Editing Budget Plot");
    ASSERT_EQ(editor.lbSeries->count(), 2);
    EXPECT_EQ(editor.lbSeries->item(1)->text(), "Outflow");
    // With no selection made, the first series and the left axis are the ones shown.
    EXPECT_EQ(editor.CurrentSeries(), &chart.series(0));
    EXPECT_EQ(editor.edSeriesTitle->text(), "Inflow");
    EXPECT_TRUE(editor.cbMarkerVisible->isChecked());
    EXPECT_TRUE(editor.cbMarkerDefaultColor->isChecked());
    EXPECT_EQ(editor.CurrentAxis(), AxisId::Left);
    EXPECT_EQ(editor.edAxisTitle->text(), "Rate");
    EXPECT_EQ(editor.memoTitle->toPlainText(), "Budget");
    EXPECT_EQ(notified, 0);  // filling the controls changes nothing

    // Looked at by eye when QUILLON_SCREENSHOTS names a folder.
    if (const QByteArray dir = qgetenv("QUILLON_SCREENSHOTS"); !dir.isEmpty()) {
        editor.show();
        for (int i = 0; i < editor.pcEditor->count(); ++i) {
            editor.pcEditor->setCurrentIndex(i);
            QApplication::processEvents();
            editor.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("editor_page%1.png").arg(i)));
        }
        editor.hide();
    }
}

TEST_F(ChartEditorTest, SeriesChangesGoToTheChartAtOnce)
{
    editor.SelectSeries(1);
    // Colour answers are given as hex text; "#008000" is read back as (0, 128, 0).
    prompts.queueAnswer("#008000");
    editor.btnSeriesColorClick();
    EXPECT_EQ(chart.series(1).color, QColor(0, 128, 0));
    EXPECT_EQ(chart.series(0).color, QColor(Qt::blue));
    EXPECT_GE(notified, 1);

    // Cancelling the colour choice leaves the series colour as it was.
    prompts.queueAnswer("cancel");
    editor.btnSeriesColorClick();
    EXPECT_EQ(chart.series(1).color, QColor(0, 128, 0));

    editor.edSeriesTitle->setText("Net outflow");
    // setText does not emit textEdited, so the signal is sent by hand, as typing would send it.
    emit editor.edSeriesTitle->textEdited("Net outflow");
    EXPECT_EQ(chart.series(1).title, "Net outflow");
    EXPECT_EQ(editor.lbSeries->item(1)->text(), "Net outflow");
    // Each of these setters changes the series at once; nothing needs to be applied afterwards.
    editor.cbLineStyle->setCurrentIndex(int(LineStyle::Dash));
    editor.seLineWidth->setValue(3);
    editor.cbMarkerVisible->setChecked(true);
    editor.cbMarkerStyle->setCurrentIndex(int(MarkerStyle::Star));
    editor.seMarkerWidth->setValue(6);
    editor.cbMarks->setChecked(true);
    const ChartSeries& s = chart.series(1);
    EXPECT_EQ(s.lineStyle, LineStyle::Dash);
    EXPECT_EQ(s.penWidth, 3);
    EXPECT_TRUE(s.markerVisible);
    EXPECT_EQ(s.markerStyle, MarkerStyle::Star);
    EXPECT_EQ(s.markerHorizSize, 6);
    EXPECT_TRUE(s.marksVisible);

    // A marker colour of its own, and back to the series colour.
    prompts.queueAnswer("#ffff00");
    editor.btnMarkerColorClick();
    EXPECT_EQ(s.markerColor, QColor(255, 255, 0));
    EXPECT_FALSE(editor.cbMarkerDefaultColor->isChecked());
    EXPECT_EQ(s.markerFill(0), QColor(255, 255, 0));
    editor.cbMarkerDefaultColor->setChecked(true);
    // Ticking the default box clears the marker colour to invalid, so the fill falls back to the
    // series colour (0, 128, 0).
    EXPECT_FALSE(s.markerColor.isValid());
    EXPECT_EQ(s.markerFill(0), QColor(0, 128, 0));

    // Unticking a series in the list hides it.
    editor.lbSeries->item(0)->setCheckState(Qt::Unchecked);
    // Unticking the list item sets active to false.
    EXPECT_FALSE(chart.series(0).active);
}

TEST_F(ChartEditorTest, AxisLimitsScaleGridFormatAndFonts)
{
    editor.SelectAxis(AxisId::Bottom);
    EXPECT_EQ(editor.edAxisTitle->text(), "Time");
    // The limit fields stay disabled while the axis scales automatically, and turning automatic
    // off enables them.
    EXPECT_FALSE(editor.adeAxisMin->isEnabled());
    editor.cbAxisAutomatic->setChecked(false);
    EXPECT_FALSE(chart.bottomAxis().automatic);
    EXPECT_TRUE(editor.adeAxisMin->isEnabled());
    editor.adeAxisMin->SetOutput("1");
    editor.adeAxisMax->SetOutput("4.5");
    EXPECT_DOUBLE_EQ(chart.bottomAxis().minimum, 1);
    EXPECT_DOUBLE_EQ(chart.bottomAxis().maximum, 4.5);
    // "4e" does not parse as a finished number, so the maximum keeps 4.5 until the entry is
    // complete.
    editor.adeAxisMax->SetOutput("4e");  // unfinished: waits
    EXPECT_DOUBLE_EQ(chart.bottomAxis().maximum, 4.5);
    editor.adeAxisIncrement->SetOutput("0.5");
    EXPECT_DOUBLE_EQ(chart.bottomAxis().increment, 0.5);
    editor.cbAxisGrid->setChecked(true);
    editor.cbAxisLogarithmic->setChecked(true);
    editor.seAxisAngle->setValue(90);
    editor.edAxisFormat->setText("0.00");
    emit editor.edAxisFormat->textEdited("0.00");
    editor.cbAxisTicks->setChecked(false);
    const ChartAxis& b = chart.bottomAxis();
    EXPECT_TRUE(b.grid);
    EXPECT_TRUE(b.logarithmic);
    EXPECT_EQ(b.labelAngle, 90);
    EXPECT_EQ(b.valueFormat, "0.00");
    // Unticking ticks clears both inner and outer ticks on the bottom axis only; the top axis
    // keeps its own setting.
    EXPECT_FALSE(b.ticksInner || b.ticksOuter);
    EXPECT_FALSE(chart.topAxis().ticksInner);
    // Font answers are given as QFont::toString text.
    prompts.queueAnswer(QFont("Liberation Sans", 16).toString());
    editor.btnAxisLabelFontClick();
    EXPECT_EQ(b.labelFont.pointSize(), 16);
    editor.cbAxisAutomatic->setChecked(true);
    EXPECT_TRUE(b.automatic);

    // The left axis keeps its own settings.
    editor.SelectAxis(AxisId::Left);
    EXPECT_FALSE(editor.cbAxisGrid->isChecked());
    EXPECT_FALSE(chart.leftAxis().logarithmic);
}

TEST_F(ChartEditorTest, TitleLegendMarginsAndBackground)
{
    editor.memoTitle->setPlainText("Water budget\nZone 2");
    // The memo text is split at the newline into one title line per row.
    EXPECT_EQ(chart.titleLines, QStringList({"Water budget", "Zone 2"}));
    prompts.queueAnswer(QFont("Liberation Sans", 20).toString());
    editor.btnTitleFontClick();
    EXPECT_EQ(chart.titleFont.pointSize(), 20);
    // Radio item 1 stands for a legend at the bottom.
    editor.rgLegendPosition->SetItemIndex(1);
    EXPECT_EQ(chart.legend().alignment, LegendAlignment::Bottom);
    editor.cbLegendVisible->setChecked(false);
    EXPECT_FALSE(chart.legend().visible);
    editor.seMarginLeft->setValue(30);
    editor.seMarginBottom->setValue(12);
    EXPECT_EQ(chart.marginLeft, 30);
    EXPECT_EQ(chart.marginBottom, 12);
    prompts.queueAnswer("#ffffe0");
    editor.btnBackgroundClick();
    EXPECT_EQ(chart.backgroundColor, QColor(255, 255, 224));
}

TEST_F(ChartEditorTest, HelpOpensTheEditorsTopic)
{
    int context = 0;
    // The handler records the context it is asked to open; it is reset to nullptr afterwards so
    // later tests do not write to this dead local.
    SetHelpHandler([&](int c) { context = c; });
    editor.btnHelp->click();
    EXPECT_EQ(context, ChartEditorHelpContext);
    SetHelpHandler(nullptr);
    EXPECT_TRUE(HelpTopicPath(ChartEditorHelpContext).endsWith("chart_editor.html"));
}

TEST_F(ChartEditorTest, FormatChartCommandOpensTheEditor)
{
    QMainWindow window;
    ChartView view(chart);
    int formatted = 0;
    ChartCommandsOptions options;
    options.editorTitle = "Editing Budget Plot";
    options.afterFormat = [&] { ++formatted; };
    ChartCommands commands(&window, chart, view, options);
    // The "close" answer ends the editor without changes.
    prompts.queueAnswer("close");
    commands.formatClick();
    // No message is shown, so the command opened the editor itself and afterFormat ran exactly
    // once.
    EXPECT_TRUE(prompts.shown().empty());  // the editor, not a stand-in message
    EXPECT_EQ(formatted, 1);
}

// What the view makes of the settings the dialogs edit: background, margins
// and marker fill.
TEST_F(ChartEditorTest, ViewDrawsBackgroundMarginsAndMarkerFill)
{
    ChartView view(chart);
    chart.backgroundColor = QColor(255, 255, 224);
    chart.marginLeft = 60;
    chart.legend().visible = false;
    ChartSeries& in = chart.series(0);
    in.markerStyle = MarkerStyle::Rectangle;
    in.markerHorizSize = in.markerVertSize = 6;
    in.markerColor = QColor(0, 200, 0);
    chart.series(1).active = false;
    // Fixed ranges make the pixel of a given value predictable.
    chart.bottomAxis().setMinMax(-1, 6);
    chart.leftAxis().setMinMax(0, 40);
    chart.topAxis().ticksInner = true;
    view.resize(500, 360);
    view.show();
    // The view must be shown, its events handled and then refreshed, so that plotRect and the axis
    // positions match the 500×360 widget before any pixel is read.
    QApplication::processEvents();
    view.refresh();
    const QImage image = view.renderImage(view.exportSize());
    ASSERT_EQ(image.size(), QSize(500, 360));
    EXPECT_EQ(image.pixelColor(3, 180), QColor(255, 255, 224));
    EXPECT_EQ(image.pixelColor(40, 180), QColor(255, 255, 224));  // inside the left margin: no labels
    // The Inflow point at x = 2 has y = 10 + 2·2 = 14; its rectangle marker is centred here.
    const int x = int(std::lround(chart.bottomAxis().calcPosValue(2)));
    const int y = int(std::lround(chart.leftAxis().calcPosValue(14)));
    EXPECT_GE(chart.plotRect.left(), 60);
    int green = 0;
    // Counts the exact marker green in a 5×5 square around the centre. Requiring 10 of 25 pixels
    // allows for edge pixels that drawing may blend.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (image.pixelColor(x + dx, y + dy) == QColor(0, 200, 0)) ++green;
    EXPECT_GE(green, 10);

    // The top side carries the bottom axis's ticks (at 2, say) while asked to.
    const QColor frame = image.pixelColor(x, chart.plotRect.top());
    EXPECT_EQ(frame, QColor(Qt::black));
    // Three pixels below the top frame, the inner tick at x = 2 is black. After the ticks are
    // turned off and the view refreshed, the same pixel shows the background colour.
    EXPECT_EQ(image.pixelColor(x, chart.plotRect.top() + 3), QColor(Qt::black));
    chart.topAxis().ticksInner = false;
    view.refresh();
    const QImage plain = view.renderImage(view.exportSize());
    EXPECT_EQ(plain.pixelColor(x, chart.plotRect.top() + 3), QColor(255, 255, 224));
    if (const QByteArray dir = qgetenv("QUILLON_SCREENSHOTS"); !dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath("chart_formatted.png"));
}
