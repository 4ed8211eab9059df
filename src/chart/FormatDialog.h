#pragma once
// "Format Chart": the compact dialog for the settings changed most often —
// the chart title, the bottom and left axes, the legend, the margins, and the
// look of every line or point series. One instance is made at start and
// reused: Prepare from a chart, show modally, apply on OK.

#include <QDialog>
#include <QFont>
#include <QStringList>
#include <vector>

#include "ui/Prompts.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace quillon {

class ChartAxis;
class ChartModel;
class ChartSeries;
class TLumoDataGrid4;
class TLumoDataEntry;

// The platform's integer colour values (0x00BBGGRR) as stored in tables and
// files; the default-colour value stands for "the series colour".
constexpr int clDefaultColor = 0x20000000;
int ColorToInt(const QColor& color);  // invalid colour -> clDefaultColor
QColor ColorFromInt(int value);       // clDefaultColor -> invalid colour
// The twelve marker style names, in style order.
const QStringList& MarkerStyleNames();
// The names the dialog shows ("Rectangle", "Down Triangle" ...), in the same order.
const QStringList& MarkerStyleCaptions();
// A style from its shown name or its program name, any case; -1 when neither.
int MarkerStyleFromText(const QString& text);
// An axis end in the general format with the digits the axis needs (a
// thousandth of its span), not the 15 digits of the raw value.
QString AxisEndText(double value, double minimum, double maximum);

// The controls of one axis group on the "General" page.
struct TFormatAxisControls {
    QGroupBox* group = nullptr;
    QLineEdit* edTitle = nullptr;
    QPushButton* btnTitleFont = nullptr;
    QCheckBox* cbAutomatic = nullptr;
    TLumoDataEntry* adeMin = nullptr;        // "Beginning"
    TLumoDataEntry* adeMax = nullptr;        // "End"
    TLumoDataEntry* adeIncrement = nullptr;  // "Tick interval"
    QCheckBox* cbGrid = nullptr;
    QCheckBox* cbTicks = nullptr;
    QCheckBox* cbLogarithmic = nullptr;
    QLineEdit* edFormat = nullptr;
    QPushButton* btnTickFont = nullptr;
};

class TfrmFormat : public QDialog, public ScriptableDialog {
    Q_OBJECT
public:
    explicit TfrmFormat(QWidget* parent = nullptr);
    ~TfrmFormat() override;

    // Line series table columns.
    enum Column {
        colSeries = 0,
        colVisible,
        colWidth,
        colLineColor,
        colShowSymbol,
        colSymbol,
        colSymbolColor,
        colHorSize,
        colVertSize,
        colCount
    };

    // Fills the dialog from the chart and remembers it; the caller then shows it.
    void Prepare(ChartModel& chart, int helpContext);
    // OK: applies the dialog to the chart in a fixed order. Text that does
    // not read as a number stops it with EConvertError; what was applied
    // before stays applied.
    void BitBtn2Click();
    ChartModel* Chart() const { return m_chart; }
    int HelpContext() const { return m_helpContext; }
    // The series shown in table row `row` (1-based, as the table counts).
    ChartSeries* RowSeries(int row) const;

    // Table events, public so that they can be driven without a screen.
    void dgLineSeriesSelectCell(int col, int row);
    void dgLineSeriesSetEditText(int col, int row, const QString& text);
    void dgLineSeriesButtonClick(int col, int row);
    // The colour a colour cell is painted with (invalid for other cells).
    QColor SwatchColor(int col, int row) const;
    void cbMultiSelectClick();
    // The value box's text goes to every selected row of the block's first column.
    void adeValueChange();
    // The selected block (table columns and rows), as the value box uses it.
    void SelectBlock(int left, int top, int right, int bottom);

    // OK runs the apply step first; an error leaves the dialog open.
    void accept() override;
    // "OK" (or "Yes") applies the dialog as prepared.
    bool applyScriptedAnswer(const QString& answer) override;

    // General page.
    QTabWidget* pcFormat;
    QWidget* tabGeneral;
    QWidget* tabLineSeries;
    QPlainTextEdit* memoTitle;
    QPushButton* btnTitleFont;
    TFormatAxisControls xAxis;
    TFormatAxisControls yAxis;
    QCheckBox* cbLegend;
    QPushButton* btnLegendFont;
    QSpinBox* seLeftMargin;
    QSpinBox* seRightMargin;
    QSpinBox* seTopMargin;
    QSpinBox* seBottomMargin;
    // Line Series page.
    QCheckBox* cbMultiSelect;
    TLumoDataEntry* adeValue;
    TLumoDataGrid4* dgLineSeries;
    // Buttons.
    QPushButton* BitBtn1;  // Help
    QPushButton* BitBtn2;  // OK
    QPushButton* BitBtn3;  // Cancel

    // Font copies kept until OK.
    QFont XTickFont;
    QFont YTickFont;
    QFont LegendFont;

private:
    TFormatAxisControls BuildAxisGroup(const QString& caption, QFont* tickFont);
    void BuildLineSeriesPage();
    void ChooseFont(QWidget* holder);
    void ChooseFont(QFont& font);
    void PrepareAxis(TFormatAxisControls& c, const ChartAxis& axis);
    void ApplyLimits(TFormatAxisControls& c, ChartAxis& axis);
    void AutomaticClick(TFormatAxisControls& c);
    void ApplyRow(int row);
    void SetupValueBox();
    void BlockFromSelection();

    ChartModel* m_chart = nullptr;
    int m_helpContext = 0;
    std::vector<ChartSeries*> m_rows;  // table row r -> m_rows[r - 1]
    QString m_selectedText;            // the cell's text when it was selected
    int m_blockLeft = -1, m_blockTop = -1, m_blockRight = -1, m_blockBottom = -1;
    bool m_settingValue = false;
};

// Prepare the dialog made at start (or a private one when there is none, as
// in tests) and show it modally; the chart changes only on OK.
void ShowFormatDialog(ChartModel& chart, int helpContext);

}  // namespace quillon
