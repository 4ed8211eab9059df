#pragma once
// The chart editor ("Format Chart" of every chart window): what a modeller
// changes before printing a chart for a report — each series, each axis, the
// title, the legend, the margins and the background. Every change goes to
// the chart at once and shows there; it lasts until the window's next
// drawing rebuilds its series.

#include <QDialog>

#include "chart/ChartModel.h"
#include "ui/Prompts.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace quillon {

class TLumoDataEntry;
class TRadioGroup;

// Help context of the chart editor's topic.
constexpr int ChartEditorHelpContext = 21;

class TfrmChartEditor : public QDialog, public ScriptableDialog {
    Q_OBJECT
public:
    explicit TfrmChartEditor(QWidget* parent = nullptr);
    ~TfrmChartEditor() override;

    // Takes the chart and the window title ("Editing Budget Plot").
    void Prepare(ChartModel& chart, const QString& title);
    ChartModel* Chart() const { return m_chart; }

    // The series and axis the pages show.
    void SelectSeries(int index);
    ChartSeries* CurrentSeries() const;
    void SelectAxis(AxisId id);
    AxisId CurrentAxis() const { return m_axis; }

    // Colour and font buttons (colour and font dialogs through the prompts).
    void btnSeriesColorClick();
    void btnMarkerColorClick();
    void btnAxisTitleFontClick();
    void btnAxisLabelFontClick();
    void btnTitleFontClick();
    void btnLegendFontClick();
    void btnBackgroundClick();
    void btnHelpClick();

    // Any answer closes it: the changes are in the chart already.
    bool applyScriptedAnswer(const QString&) override { return true; }

    QTabWidget* pcEditor;
    // Series page.
    QListWidget* lbSeries;  // check: the series is shown
    QLineEdit* edSeriesTitle;
    QCheckBox* cbShowInLegend;
    QPushButton* btnSeriesColor;
    QComboBox* cbLineStyle;
    QSpinBox* seLineWidth;
    QCheckBox* cbMarkerVisible;
    QComboBox* cbMarkerStyle;
    QSpinBox* seMarkerWidth;
    QSpinBox* seMarkerHeight;
    QCheckBox* cbMarkerDefaultColor;  // markers in the series colour
    QPushButton* btnMarkerColor;
    QCheckBox* cbMarks;
    // Axes page.
    TRadioGroup* rgAxis;
    QLineEdit* edAxisTitle;
    QPushButton* btnAxisTitleFont;
    QCheckBox* cbAxisVisible;
    QCheckBox* cbAxisAutomatic;
    TLumoDataEntry* adeAxisMin;
    TLumoDataEntry* adeAxisMax;
    TLumoDataEntry* adeAxisIncrement;
    QCheckBox* cbAxisLogarithmic;
    QCheckBox* cbAxisGrid;
    QCheckBox* cbAxisTicks;
    QLineEdit* edAxisFormat;
    QSpinBox* seAxisAngle;
    QPushButton* btnAxisLabelFont;
    // Titles page.
    QPlainTextEdit* memoTitle;
    QPushButton* btnTitleFont;
    // Legend page.
    QCheckBox* cbLegendVisible;
    TRadioGroup* rgLegendPosition;
    QPushButton* btnLegendFont;
    // Panel page.
    QSpinBox* seMarginLeft;
    QSpinBox* seMarginRight;
    QSpinBox* seMarginTop;
    QSpinBox* seMarginBottom;
    QPushButton* btnBackground;
    // Buttons.
    QPushButton* btnHelp;
    QPushButton* btnClose;

private:
    QWidget* BuildSeriesPage();
    QWidget* BuildAxesPage();
    QWidget* BuildTitlePage();
    QWidget* BuildLegendPage();
    QWidget* BuildPanelPage();
    void LoadSeries();
    void LoadAxis();
    void LoadChart();
    // Runs a change to the chart (not while the controls are being filled) and shows it.
    void Change(const std::function<void()>& change);
    void SeriesChanged();
    void LimitsChanged();
    void AutomaticClick();

    ChartModel* m_chart = nullptr;
    AxisId m_axis = AxisId::Left;
    bool m_loading = false;
};

// Shows the editor on a chart, titled by the calling window.
void ShowChartEditor(QWidget* parent, ChartModel& chart, const QString& title);

}  // namespace quillon
