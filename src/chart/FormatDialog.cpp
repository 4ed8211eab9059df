/*
 * Builds and runs the chart's Format dialog: a General tab for the title, both axes, the legend
 * and the margins, and a Line Series table with one row per series. `Prepare` must run before the
 * dialog is shown. It stores the chart, copies its settings into the controls and collects the
 * listed series into `m_rows`, and that stored chart is what `BitBtn2Click` needs. Until OK is
 * pressed, edits live only in the controls, in the three font fields and in the table's cells. On
 * OK, `BitBtn2Click` writes everything back while the chart's updates are held, calling `ApplyRow`
 * once per table row. With multiple selection on, the value box writes one value down a block of
 * the table's column.
 */
#include "chart/FormatDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "chart/ChartModel.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/StringLists.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/HelpBrowser.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

// Packs a colour as red in the low byte, then green, then blue: (255, 128, 0) gives 255 | 128<<8 =
// 33023. An invalid colour gives `clDefaultColor`.
int ColorToInt(const QColor& color)
{
    if (!color.isValid()) return clDefaultColor;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// The reverse of `ColorToInt`: 33023 gives back (255, 128, 0).
QColor ColorFromInt(int value)
{
    // The default value and the platform's system colours (high byte set)
    // name no colour of their own.
    if (value == clDefaultColor || (value & 0xFF000000) != 0) return QColor();
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The 12 style names as `EnumValueName` gives them, built once, in the same order as the captions.
// A list index is therefore the `MarkerStyle` value for both lists.
const QStringList& MarkerStyleNames()
{
    static const QStringList names = [] {
        const TEnumInfo styles{"TSeriesPointerStyle",
                               {"psRectangle", "psCircle", "psTriangle", "psDownTriangle", "psCross", "psDiagCross",
                                "psStar", "psDiamond", "psSmallDot", "psNothing", "psLeftTriangle", "psRightTriangle"}};
        QStringList list;
        for (int i = 0; i < 12; ++i) list << QString::fromStdString(EnumValueName(i, styles));
        return list;
    }();
    return names;
}

// The table's pick list for the Symbol column. The order must match `MarkerStyleNames`, because
// `Prepare` and `ApplyRow` convert between an index and a `MarkerStyle`.
const QStringList& MarkerStyleCaptions()
{
    static const QStringList captions = {"Rectangle", "Circle",         "Triangle",      "Down Triangle",
                                         "Cross",     "Diagonal Cross", "Star",          "Diamond",
                                         "Small Dot", "Nothing",        "Left Triangle", "Right Triangle"};
    return captions;
}

// Matches the trimmed text case-insensitively, trying captions first and then names, and returns
// the index. It returns -1 for anything else, and `ApplyRow` then keeps the series' old style.
int MarkerStyleFromText(const QString& text)
{
    const QString t = text.trimmed();
    for (const QStringList* names : {&MarkerStyleCaptions(), &MarkerStyleNames()})
        for (int i = 0; i < names->size(); ++i)
            if (names->at(i).compare(t, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// With 0 to 10, log10(10/10*1000) = 3, which is raised to the minimum of 4 digits. With 1000 to
// 1001, log10(1001/1*1000) is about 6.0004, which rounds up to 7 digits, so the two ends stay
// distinguishable.
QString AxisEndText(double value, double minimum, double maximum)
{
    // As many significant digits as tell apart a thousandth of the axis.
    const double span = std::fabs(maximum - minimum);
    const double size = std::max(std::fabs(minimum), std::fabs(maximum));
    // A zero, infinite or NaN span or size keeps this 6.
    int digits = 6;
    if (span > 0 && size > 0 && std::isfinite(span) && std::isfinite(size))
        digits = int(std::ceil(std::log10(size / span * 1000)));
    digits = std::clamp(digits, 4, 15);
    return QString::fromStdString(FloatToStrGeneral(value, digits));
}

namespace {

// The text written into the tick-interval box.
QString RealText(double value)
{
    return QString::fromStdString(FloatToStrG15(value));
}

double ReadReal(const QString& text)
{
    return InternationalStrToFloat(text.toStdString());
}

// Text that is not an integer goes to whatever `StrToInt` does with it. Cells are only checked on
// entry for the size columns.
int ReadInt(const QString& text)
{
    return StrToInt(text.trimmed().toStdString());
}

// Any other text, including an empty cell, counts as no.
bool IsYes(const QString& text)
{
    return text.trimmed().compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0;
}

// The series the table lists: the line and point family (range series included).
bool InLineFamily(const ChartSeries& s)
{
    switch (s.kind()) {
        case SeriesKind::Point:
        case SeriesKind::Line:
        case SeriesKind::Bubble:
        case SeriesKind::Range:
            return true;
        default:
            return false;
    }
}

// Decides whether the legend would list anything, so that `Prepare` can disable the legend
// controls otherwise. Only series that are active and shown in the legend count. With the Auto
// style, more than one listed series means the Series style, and otherwise the legend lists the
// values of one series. That series is the legend's chosen one, or else the first listed, and it
// must have points. For example, a single listed series with no points gives false.
bool LegendHasItems(const ChartModel& chart)
{
    int listed = 0;
    const ChartSeries* first = nullptr;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const ChartSeries& s = chart.series(i);
        if (!s.active || !s.showInLegend) continue;
        ++listed;
        if (!first) first = &s;
    }
    LegendStyle style = chart.legend().style;
    if (style == LegendStyle::Auto) style = listed > 1 ? LegendStyle::Series : LegendStyle::Values;
    if (style == LegendStyle::Series) return listed > 0;
    const ChartSeries* values = chart.legend().valuesSeries ? chart.legend().valuesSeries : first;
    return values && values->count() > 0;
}

QSpinBox* MarginBox(QWidget* parent)
{
    // The margins are copied straight to and from the chart's margin fields.
    auto* box = new QSpinBox(parent);
    box->setRange(INT_MIN / 2, INT_MAX / 2);  // no bounds of its own
    box->setMinimumWidth(70);
    return box;
}

// A real-number entry for the axis limits and the interval, which keeps its disabled look when
// `AutomaticClick` turns it off.
TLumoDataEntry* RealBox(QWidget* parent)
{
    auto* box = new TLumoDataEntry(parent);
    box->SetDataType(dtReal);
    box->ChangeDisabledColor = true;
    box->WidenForLongNumbers();
    return box;
}

// Colour cells: a swatch and the ellipsis button, no text.
class SwatchDelegate : public QStyledItemDelegate {
public:
    // Draws the colour cells from the dialog's `SwatchColor`. The grid is the view's parent and
    // owns the delegate.
    SwatchDelegate(TfrmFormat* dialog, TLumoDataGrid4* grid) : QStyledItemDelegate(grid), m_dialog(dialog), m_grid(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Grid rows count the caption row as row 0, while the view's rows start at the first
        // series, hence the +1.
        const int col = index.column(), row = index.row() + 1;
        const bool inRange = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, m_grid->CellColor(col, row, inRange));
        const TLumoColumn4& column = m_grid->Columns(col);
        // The button occupies the cell's right edge at the column's `ButtonWidth`. The swatch
        // fills the rest, inset by 3 pixels.
        const QRect button(option.rect.right() - column.ButtonWidth, option.rect.top(), column.ButtonWidth,
                           option.rect.height());
        const QColor swatch = m_dialog->SwatchColor(col, row);
        // A default or system colour, or text that is not a number, has no swatch, so only the
        // cell's background shows.
        if (swatch.isValid()) {
            const QRect r =
                QRect(option.rect.left(), option.rect.top(), button.left() - option.rect.left(), option.rect.height())
                    .adjusted(3, 3, -3, -3);
            painter->fillRect(r, swatch);
            painter->setPen(Qt::black);
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        QStyleOptionButton b;
        b.rect = button;
        b.text = column.ButtonCaption;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, painter);
    }

    // Colours are chosen in the colour dialog, not typed.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

private:
    TfrmFormat* m_dialog;
    TLumoDataGrid4* m_grid;
};

// Holds a chart's or series' repainting until the scope ends, also on error.
struct HeldUpdate {
    // Begins an update on construction and ends it in the destructor, so an exception during apply
    // still releases the hold. `ApplyRow` takes a second hold inside the one in `BitBtn2Click`.
    explicit HeldUpdate(ChartModel& c) : chart(c) { chart.beginUpdate(); }
    ~HeldUpdate() { chart.endUpdate(); }
    ChartModel& chart;
};

}  // namespace

// ---------------------------------------------------------------------------
// Building

TfrmFormat::TfrmFormat(QWidget* parent) : QDialog(parent)
{
    // The name "frmFormat" matches the shared instance that `ShowFormatDialog` looks for.
    setObjectName(QStringLiteral("frmFormat"));
    setWindowTitle(QStringLiteral("Format Chart"));
    auto* layout = new QVBoxLayout(this);
    pcFormat = new QTabWidget(this);
    layout->addWidget(pcFormat);

    tabGeneral = new QWidget(pcFormat);
    auto* general = new QVBoxLayout(tabGeneral);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Title"), tabGeneral), 0, Qt::AlignTop);
    memoTitle = new QPlainTextEdit(tabGeneral);
    memoTitle->setObjectName(QStringLiteral("memoTitle"));
    memoTitle->setFixedHeight(56);
    titleRow->addWidget(memoTitle, 1);
    btnTitleFont = new QPushButton(QStringLiteral("Font"), tabGeneral);
    titleRow->addWidget(btnTitleFont, 0, Qt::AlignTop);
    general->addLayout(titleRow);

    auto* axes = new QHBoxLayout;
    // Each group's tick-font button edits `XTickFont` or `YTickFont` in the dialog, because no
    // widget in the group shows that font.
    xAxis = BuildAxisGroup(QStringLiteral("X Axis"), &XTickFont);
    yAxis = BuildAxisGroup(QStringLiteral("Y Axis"), &YTickFont);
    axes->addWidget(xAxis.group);
    axes->addWidget(yAxis.group);
    general->addLayout(axes);

    auto* bottomRow = new QHBoxLayout;
    cbLegend = new QCheckBox(QStringLiteral("Legend"), tabGeneral);
    btnLegendFont = new QPushButton(QStringLiteral("Legend Font"), tabGeneral);
    bottomRow->addWidget(cbLegend);
    bottomRow->addWidget(btnLegendFont);
    bottomRow->addSpacing(20);
    auto* margins = new QGridLayout;
    seLeftMargin = MarginBox(tabGeneral);
    seRightMargin = MarginBox(tabGeneral);
    seTopMargin = MarginBox(tabGeneral);
    seBottomMargin = MarginBox(tabGeneral);
    margins->addWidget(new QLabel(QStringLiteral("Left Margin"), tabGeneral), 0, 0);
    margins->addWidget(seLeftMargin, 0, 1);
    margins->addWidget(new QLabel(QStringLiteral("Right Margin"), tabGeneral), 0, 2);
    margins->addWidget(seRightMargin, 0, 3);
    margins->addWidget(new QLabel(QStringLiteral("Top Margin"), tabGeneral), 1, 0);
    margins->addWidget(seTopMargin, 1, 1);
    margins->addWidget(new QLabel(QStringLiteral("Bottom Margin"), tabGeneral), 1, 2);
    margins->addWidget(seBottomMargin, 1, 3);
    bottomRow->addLayout(margins);
    bottomRow->addStretch();
    general->addLayout(bottomRow);
    general->addStretch();
    pcFormat->addTab(tabGeneral, QStringLiteral("General"));

    // The Line Series tab is added after General and is hidden by `Prepare` when the chart has no
    // listed series.
    BuildLineSeriesPage();

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    layout->addLayout(buttons);

    // The title and axis-title fonts are kept on their edit widgets, where `BitBtn2Click` reads
    // them back.
    connect(btnTitleFont, &QPushButton::clicked, this, [this] { ChooseFont(memoTitle); });
    connect(btnLegendFont, &QPushButton::clicked, this, [this] { ChooseFont(LegendFont); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, m_helpContext); });
    // `accept()` runs inside `guarded()`. If applying throws, `QDialog::accept` is never reached
    // and the dialog stays open.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded(this, [this] { accept(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 520);
}

TfrmFormat::~TfrmFormat() = default;

// Returns the controls by value. The dialog stores them in `xAxis` or `yAxis` only after this
// returns.
TFormatAxisControls TfrmFormat::BuildAxisGroup(const QString& caption, QFont* tickFont)
{
    TFormatAxisControls c;
    c.group = new QGroupBox(caption, tabGeneral);
    auto* g = new QGridLayout(c.group);
    c.edTitle = new QLineEdit(c.group);
    c.btnTitleFont = new QPushButton(QStringLiteral("Font"), c.group);
    c.cbAutomatic = new QCheckBox(QStringLiteral("Automatic"), c.group);
    c.adeMin = RealBox(c.group);
    c.adeMax = RealBox(c.group);
    c.adeIncrement = RealBox(c.group);
    // The tick interval is checked against a minimum of 0.
    c.adeIncrement->CheckMin = true;
    c.adeIncrement->Min = 0;
    c.cbGrid = new QCheckBox(QStringLiteral("Show Grid"), c.group);
    c.cbTicks = new QCheckBox(QStringLiteral("Show Ticks"), c.group);
    c.cbLogarithmic = new QCheckBox(QStringLiteral("Logarithmic"), c.group);
    c.edFormat = new QLineEdit(c.group);
    c.btnTickFont = new QPushButton(QStringLiteral("Tick Font"), c.group);
    g->addWidget(new QLabel(QStringLiteral("Title"), c.group), 0, 0);
    g->addWidget(c.edTitle, 0, 1, 1, 2);
    g->addWidget(c.btnTitleFont, 0, 3);
    g->addWidget(c.cbAutomatic, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Beginning"), c.group), 2, 0);
    g->addWidget(c.adeMin, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("End"), c.group), 2, 2);
    g->addWidget(c.adeMax, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Tick interval"), c.group), 3, 0);
    g->addWidget(c.adeIncrement, 3, 1);
    g->addWidget(c.cbGrid, 4, 0, 1, 2);
    g->addWidget(c.cbTicks, 4, 2, 1, 2);
    g->addWidget(c.cbLogarithmic, 5, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Format"), c.group), 6, 0);
    g->addWidget(c.edFormat, 6, 1, 1, 2);
    g->addWidget(c.btnTickFont, 6, 3);
    QLineEdit* title = c.edTitle;
    QCheckBox* automatic = c.cbAutomatic;
    connect(c.btnTitleFont, &QPushButton::clicked, this, [this, title] { ChooseFont(title); });
    connect(c.btnTickFont, &QPushButton::clicked, this, [this, tickFont] { ChooseFont(*tickFont); });
    // Which group the checkbox belongs to is decided at toggle time, after the returned controls
    // have been stored in `xAxis` or `yAxis`.
    connect(automatic, &QCheckBox::toggled, this,
            [this, automatic] { AutomaticClick(automatic == xAxis.cbAutomatic ? xAxis : yAxis); });
    return c;
}

void TfrmFormat::BuildLineSeriesPage()
{
    tabLineSeries = new QWidget(pcFormat);
    auto* page = new QVBoxLayout(tabLineSeries);
    auto* top = new QHBoxLayout;
    cbMultiSelect = new QCheckBox(QStringLiteral("Select Multiple Cells"), tabLineSeries);
    adeValue = new TLumoDataEntry(tabLineSeries);
    adeValue->setObjectName(QStringLiteral("adeValue"));
    adeValue->WidenForLongNumbers();
    adeValue->ChangeDisabledColor = true;
    adeValue->setEnabled(false);
    top->addWidget(cbMultiSelect);
    top->addWidget(adeValue);
    top->addStretch();
    page->addLayout(top);

    dgLineSeries = new TLumoDataGrid4(tabLineSeries);
    dgLineSeries->setObjectName(QStringLiteral("dgLineSeries"));
    dgLineSeries->SetColCount(colCount);
    // Only the caption row and one spare row exist here; `Prepare` sets the real count.
    dgLineSeries->SetRowCount(2);
    const char* captions[colCount] = {"Series", "Visible",      "Width",           "Line Color",      "Show Symbol",
                                      "Symbol", "Symbol Color", "Symb. Hor. Size", "Symb. Vert. Size"};
    const int widths[colCount] = {120, 52, 48, 72, 60, 110, 72, 66, 66};
    for (int c = 0; c < colCount; ++c) {
        dgLineSeries->SetCells(c, 0, QString::fromLatin1(captions[c]));
        dgLineSeries->setColumnWidth(c, widths[c]);
    }
    // Visible and Show Symbol take only Yes or No, which are the texts `IsYes` reads back.
    for (int c : {int(colVisible), int(colShowSymbol)}) {
        TLumoColumn4& column = dgLineSeries->Columns(c);
        column.PickList = {QStringLiteral("Yes"), QStringLiteral("No")};
        column.ComboUsed = true;
        column.LimitToList = true;
    }
    TLumoColumn4& symbol = dgLineSeries->Columns(colSymbol);
    symbol.PickList = MarkerStyleCaptions();
    symbol.ComboUsed = true;
    symbol.LimitToList = true;
    // The colour cells hold the integer from `ColorToInt`. They are edited through the ellipsis
    // button and shown as swatches.
    for (int c : {int(colLineColor), int(colSymbolColor)}) {
        dgLineSeries->Columns(c).ButtonUsed = true;
        dgLineSeries->setItemDelegateForColumn(c, new SwatchDelegate(this, dgLineSeries));
    }
    dgLineSeries->setSelectionMode(QAbstractItemView::SingleSelection);
    // Two-line captions keep the table narrow enough to show whole.
    dgLineSeries->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    dgLineSeries->horizontalHeader()->setFixedHeight(2 * dgLineSeries->fontMetrics().height() + 8);
    page->addWidget(dgLineSeries, 1);
    pcFormat->addTab(tabLineSeries, QStringLiteral("Line Series"));

    // After an edit, `dgLineSeriesSetEditText` checks the new text. For a rejected size it puts
    // back the cell's earlier text.
    dgLineSeries->OnSetEditText = [this](int col, int row, const QString& text) {
        dgLineSeriesSetEditText(col, row, text);
    };
    dgLineSeries->OnButtonClick = [this](int col, int row) { dgLineSeriesButtonClick(col, row); };
    // The signal passes the row before the column. The +1 converts the view row to the grid's row,
    // whose row 0 is the captions.
    connect(dgLineSeries, &QTableWidget::currentCellChanged, this,
            [this](int row, int col) { dgLineSeriesSelectCell(col, row + 1); });
    // While multiple selection is on, each change of selection moves the value box to the new
    // block.
    connect(dgLineSeries, &QTableWidget::itemSelectionChanged, this, [this] { BlockFromSelection(); });
    connect(cbMultiSelect, &QCheckBox::toggled, this, [this] { cbMultiSelectClick(); });
    adeValue->OnChange = [this] { adeValueChange(); };
}

// Cancelling the font prompt leaves the widget's font unchanged.
void TfrmFormat::ChooseFont(QWidget* holder)
{
    QFont font = holder->font();
    if (AppPrompts().chooseFont(this, font)) holder->setFont(font);
}

// Works on a copy so that a cancelled prompt leaves `font` unchanged.
void TfrmFormat::ChooseFont(QFont& font)
{
    QFont chosen = font;
    if (AppPrompts().chooseFont(this, chosen)) font = chosen;
}

// ---------------------------------------------------------------------------
// Prepare

void TfrmFormat::PrepareAxis(TFormatAxisControls& c, const ChartAxis& axis)
{
    c.edTitle->setText(axis.title);
    c.edTitle->setFont(axis.titleFont);
    c.cbAutomatic->setChecked(axis.automatic);
    // Both ends are formatted with digits from the same span, so they differ in the shown text
    // even when they are close together.
    c.adeMin->SetOutput(AxisEndText(axis.minimum, axis.minimum, axis.maximum));
    c.adeMax->SetOutput(AxisEndText(axis.maximum, axis.minimum, axis.maximum));
    c.adeIncrement->SetOutput(RealText(axis.increment));
    c.cbGrid->setChecked(axis.grid);
    // The box is checked if either tick direction is on. On OK, both directions are set from it.
    c.cbTicks->setChecked(axis.ticksInner || axis.ticksOuter);
    c.cbLogarithmic->setChecked(axis.logarithmic);
    c.edFormat->setText(axis.valueFormat);
    // Called directly because `setChecked` emits no toggle when the state does not change, and the
    // limit boxes must still match it.
    AutomaticClick(c);
}

void TfrmFormat::AutomaticClick(TFormatAxisControls& c)
{
    const bool fixed = !c.cbAutomatic->isChecked();
    c.adeMin->setEnabled(fixed);
    c.adeMax->setEnabled(fixed);
}

void TfrmFormat::Prepare(ChartModel& chart, int helpContext)
{
    // `BitBtn2Click` needs this pointer. The rows collected below point into this chart's series
    // and are only valid while that series list stays unchanged.
    m_chart = &chart;
    m_helpContext = helpContext;
    memoTitle->setPlainText(chart.titleLines.join('\n'));
    memoTitle->setFont(chart.titleFont);
    XTickFont = chart.bottomAxis().labelFont;
    YTickFont = chart.leftAxis().labelFont;
    LegendFont = chart.legend().font;
    PrepareAxis(xAxis, chart.bottomAxis());
    PrepareAxis(yAxis, chart.leftAxis());
    cbLegend->setChecked(chart.legend().visible);
    // The legend checkbox and font button are disabled when the legend would list nothing.
    const bool items = LegendHasItems(chart);
    cbLegend->setEnabled(items);
    btnLegendFont->setEnabled(items);
    seLeftMargin->setValue(chart.marginLeft);
    seRightMargin->setValue(chart.marginRight);
    seTopMargin->setValue(chart.marginTop);
    seBottomMargin->setValue(chart.marginBottom);

    m_rows.clear();
    for (int i = 0; i < chart.seriesCount(); ++i) {
        ChartSeries& s = chart.series(i);
        // Only point, line, bubble and range series that have points get a row. Table row r
        // belongs to `m_rows[r - 1]`.
        if (InLineFamily(s) && s.count() > 0) m_rows.push_back(&s);
    }
    cbMultiSelect->setChecked(false);
    // Called directly for the same reason as `AutomaticClick`: unchecking an already unchecked box
    // emits nothing.
    cbMultiSelectClick();
    // No block is selected until multiple selection is turned on.
    m_blockLeft = m_blockTop = m_blockRight = m_blockBottom = -1;
    dgLineSeries->clearSelection();
    dgLineSeries->SetRowCount(int(m_rows.size()) + 1);
    for (int r = 1; r <= int(m_rows.size()); ++r) {
        const ChartSeries& s = *m_rows[size_t(r - 1)];
        dgLineSeries->SetCells(colSeries, r, s.title);
        dgLineSeries->SetCells(colVisible, r, s.active ? QStringLiteral("Yes") : QStringLiteral("No"));
        dgLineSeries->SetCells(colWidth, r, QString::number(s.penWidth));
        dgLineSeries->SetCells(colLineColor, r, QString::number(ColorToInt(s.color)));
        dgLineSeries->SetCells(colShowSymbol, r, s.markerVisible ? QStringLiteral("Yes") : QStringLiteral("No"));
        // A style outside the caption list gives an empty cell.
        dgLineSeries->SetCells(colSymbol, r, MarkerStyleCaptions().value(int(s.markerStyle)));
        dgLineSeries->SetCells(colSymbolColor, r, QString::number(ColorToInt(s.markerColor)));
        dgLineSeries->SetCells(colHorSize, r, QString::number(s.markerHorizSize));
        dgLineSeries->SetCells(colVertSize, r, QString::number(s.markerVertSize));
    }
    // Nothing is remembered yet, so a rejected size edit before any cell is selected would restore
    // an empty text.
    m_selectedText.clear();
    // Makes the first series' name cell current. View row 0 is grid row 1.
    if (dgLineSeries->RowCount() > 1) dgLineSeries->setCurrentCell(0, colSeries);
    pcFormat->setTabVisible(pcFormat->indexOf(tabLineSeries), !m_rows.empty());
    pcFormat->setCurrentWidget(tabGeneral);
}

// Maps a grid row to its series. Row 0, the caption row, and rows past the end give null.
ChartSeries* TfrmFormat::RowSeries(int row) const
{
    if (row < 1 || row > int(m_rows.size())) return nullptr;
    return m_rows[size_t(row - 1)];
}

// ---------------------------------------------------------------------------
// Apply

void TfrmFormat::ApplyLimits(TFormatAxisControls& c, ChartAxis& axis)
{
    const bool automatic = c.cbAutomatic->isChecked();
    axis.automatic = automatic;
    // With "Automatic", both automatic flags are set. Without it, the flags are left to
    // `setMinMax`.
    if (automatic) axis.automaticMinimum = axis.automaticMaximum = true;
    const double min = ReadReal(c.adeMin->Output());
    const double max = ReadReal(c.adeMax->Output());
    if (automatic) {
        // Written all the same: they are the limits the next time "Automatic" is cleared.
        axis.minimum = min;
        axis.maximum = max;
    } else {
        axis.setMinMax(min, max);
    }
}

// The axes' limits are applied first, then titles, fonts, ticks, scale, format, margins and
// legend, and then each table row.
void TfrmFormat::BitBtn2Click()
{
    QUILLON_CHECK(m_chart != nullptr);
    ChartModel& chart = *m_chart;
    HeldUpdate hold(chart);
    ChartAxis& bottom = chart.bottomAxis();
    ChartAxis& left = chart.leftAxis();

    ApplyLimits(xAxis, bottom);
    ApplyLimits(yAxis, left);

    // A trailing newline would otherwise add an empty title line, so "A\nB\n" gives two title
    // lines.
    QStringList lines = memoTitle->toPlainText().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    chart.clearTitle();
    for (const QString& line : lines) chart.addTitle(line);
    bottom.title = xAxis.edTitle->text();
    left.title = yAxis.edTitle->text();
    bottom.increment = ReadReal(xAxis.adeIncrement->Output());
    left.increment = ReadReal(yAxis.adeIncrement->Output());
    bottom.grid = xAxis.cbGrid->isChecked();
    left.grid = yAxis.cbGrid->isChecked();

    chart.titleFont = memoTitle->font();
    bottom.titleFont = xAxis.edTitle->font();
    left.titleFont = yAxis.edTitle->font();
    bottom.labelFont = XTickFont;
    left.labelFont = YTickFont;
    chart.legend().font = LegendFont;

    // The ticks of the opposite side follow.
    const bool xTicks = xAxis.cbTicks->isChecked(), yTicks = yAxis.cbTicks->isChecked();
    // One box sets both the inner and the outer ticks, on the named axis and on the axis opposite
    // it.
    for (ChartAxis* a : {&bottom, &chart.topAxis()}) a->ticksOuter = a->ticksInner = xTicks;
    for (ChartAxis* a : {&left, &chart.rightAxis()}) a->ticksOuter = a->ticksInner = yTicks;

    bottom.logarithmic = xAxis.cbLogarithmic->isChecked();
    left.logarithmic = yAxis.cbLogarithmic->isChecked();
    bottom.valueFormat = xAxis.edFormat->text();
    left.valueFormat = yAxis.edFormat->text();
    chart.marginLeft = seLeftMargin->value();
    chart.marginRight = seRightMargin->value();
    chart.marginTop = seTopMargin->value();
    chart.marginBottom = seBottomMargin->value();
    chart.legend().visible = cbLegend->isChecked();

    // Runs over every listed row, not just the edited ones, so each series takes every cell of its
    // row.
    for (int r = 1; r <= int(m_rows.size()); ++r) ApplyRow(r);
    chart.repaint();
}

void TfrmFormat::ApplyRow(int row)
{
    ChartSeries& s = *m_rows[size_t(row - 1)];
    HeldUpdate hold(*m_chart);
    auto cell = [&](int col) { return dgLineSeries->Cells(col, row); };
    s.title = cell(colSeries);
    s.active = IsYes(cell(colVisible));
    // The width is read as a real and rounded, so "2.6" gives 3.
    s.penWidth = int(std::lround(ReadReal(cell(colWidth))));
    const int lineColor = ReadInt(cell(colLineColor));
    // The line colour changes only when the cell differs and names a real colour. A default or
    // system value leaves the series' colour as it was.
    if (lineColor != ColorToInt(s.color) && ColorFromInt(lineColor).isValid()) s.color = ColorFromInt(lineColor);
    const bool shown = s.markerVisible;
    const MarkerStyle shape = s.markerStyle;
    s.markerVisible = IsYes(cell(colShowSymbol));
    const int style = MarkerStyleFromText(cell(colSymbol));
    // An unrecognised Symbol text keeps the old style.
    if (style >= 0) s.markerStyle = MarkerStyle(style);
    // Markers the user set are drawn however dense the series.
    if (s.markerVisible != shown || s.markerStyle != shape) s.markerChosen = true;
    const int symbolColor = ReadInt(cell(colSymbolColor));
    // Unlike the line colour, the default value is applied here and gives an invalid `QColor`. The
    // swatch then shows the line's colour.
    if (symbolColor != ColorToInt(s.markerColor)) s.markerColor = ColorFromInt(symbolColor);
    s.markerHorizSize = ReadInt(cell(colHorSize));
    s.markerVertSize = ReadInt(cell(colVertSize));
    s.repaint();
}

// Applies the settings first, so a failure while applying prevents the dialog from closing.
void TfrmFormat::accept()
{
    BitBtn2Click();
    QDialog::accept();
}

// Only "OK" or "Yes", trimmed and in any case, accepts. Any other answer returns false.
bool TfrmFormat::applyScriptedAnswer(const QString& answer)
{
    const QString a = answer.trimmed();
    return a.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0 ||
           a.compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------
// Table editing

void TfrmFormat::dgLineSeriesSelectCell(int col, int row)
{
    // Remembers the text of the newly current cell, so that a rejected size edit can restore it.
    // Captions and "no cell" (row below 1) are ignored.
    if (col < 0 || row < 1) return;
    m_selectedText = dgLineSeries->Cells(col, row);
}

void TfrmFormat::dgLineSeriesSetEditText(int col, int row, const QString& text)
{
    // The size columns accept only a non-negative integer. For example, "-2" or "abc" beeps and
    // restores the earlier text.
    if (col == colHorSize || col == colVertSize) {
        int size = 0;
        if (!TryStrToInt(text.trimmed().toStdString(), size) || size < 0) {
            AppPrompts().beep();
            dgLineSeries->SetCells(col, row, m_selectedText);
            return;
        }
    }
    m_selectedText = dgLineSeries->Cells(col, row);
    // Symbol swatches with the default colour take the line's colour, so all the swatches are
    // repainted.
    if (col == colLineColor) dgLineSeries->viewport()->update();
}

// Opens the colour prompt starting from the cell's current swatch colour. Cancelling leaves the
// cell unchanged.
void TfrmFormat::dgLineSeriesButtonClick(int col, int row)
{
    if (col != colLineColor && col != colSymbolColor) return;
    QColor color = SwatchColor(col, row);
    if (!AppPrompts().chooseColor(this, color)) return;
    dgLineSeries->SetCells(col, row, QString::number(ColorToInt(color)));
    dgLineSeries->viewport()->update();
}

QColor TfrmFormat::SwatchColor(int col, int row) const
{
    if (col != colLineColor && col != colSymbolColor) return QColor();
    int value = 0;
    // Text that is not an integer has no swatch.
    if (!TryStrToInt(dgLineSeries->Cells(col, row).trimmed().toStdString(), value)) return QColor();
    // A symbol without a colour of its own is drawn in the line's.
    if (col == colSymbolColor && value == clDefaultColor) return SwatchColor(colLineColor, row);
    return ColorFromInt(value);
}

// In multiple-selection mode, cells cannot be edited in place. The value box is then the only
// editor, working on a contiguous block.
void TfrmFormat::cbMultiSelectClick()
{
    const bool multi = cbMultiSelect->isChecked();
    dgLineSeries->setEditTriggers(multi ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                              QAbstractItemView::AnyKeyPressed);
    dgLineSeries->setSelectionMode(multi ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
    adeValue->setEnabled(multi);
    if (multi) BlockFromSelection();
}

void TfrmFormat::BlockFromSelection()
{
    if (!cbMultiSelect->isChecked()) return;
    // Only the first selected range is used. With no range, the current cell alone forms the
    // block.
    const QList<QTableWidgetSelectionRange> ranges = dgLineSeries->selectedRanges();
    if (ranges.isEmpty()) {
        const int col = dgLineSeries->currentColumn(), row = dgLineSeries->currentRow() + 1;
        if (col >= 0 && row >= 1) SelectBlock(col, row, col, row);
        return;
    }
    const QTableWidgetSelectionRange& r = ranges.first();
    // The range rows are view rows, so 1 is added to get grid rows.
    SelectBlock(r.leftColumn(), r.topRow() + 1, r.rightColumn(), r.bottomRow() + 1);
}

void TfrmFormat::SelectBlock(int left, int top, int right, int bottom)
{
    m_blockLeft = left;
    m_blockTop = top;
    m_blockRight = right;
    m_blockBottom = bottom;
    SetupValueBox();
}

void TfrmFormat::SetupValueBox()
{
    // Does nothing until a block has been chosen.
    if (m_blockLeft < 0 || m_blockTop < 1) return;
    // Set while the box is being refilled, so that `adeValueChange` writes nothing into the table.
    m_settingValue = true;
    const int col = m_blockLeft;
    const TLumoColumn4& column = dgLineSeries->Columns(col);
    const bool number =
        col == colWidth || col == colLineColor || col == colSymbolColor || col == colHorSize || col == colVertSize;
    adeValue->clear();
    adeValue->SetDataType(number ? dtInteger : dtString);
    adeValue->CheckMin = col == colWidth || col == colHorSize || col == colVertSize;
    adeValue->Min = 0;
    // Combo columns offer the same pick list in the box, such as Yes or No, or the symbol
    // captions.
    if (column.ComboUsed) {
        adeValue->SetStyle(desDropDownList);
        adeValue->addItems(column.PickList);
    } else {
        adeValue->SetStyle(desEdit);
    }
    // The box starts with the text of the block's top cell in its leftmost column.
    adeValue->SetOutput(dgLineSeries->Cells(col, m_blockTop));
    m_settingValue = false;
}

void TfrmFormat::adeValueChange()
{
    // Skipped while the box is being refilled, while multiple selection is off, and before a block
    // exists.
    if (m_settingValue || !cbMultiSelect->isChecked() || m_blockLeft < 0 || m_blockTop < 1) return;
    const QString text = adeValue->Output();
    // Text the box reports as unfinished is not written.
    if (adeValue->IsUnfinished(text)) return;
    // Only the block's leftmost column is written, from its top row to its bottom row, stopping at
    // the table's last row.
    for (int r = m_blockTop; r <= m_blockBottom && r < dgLineSeries->RowCount(); ++r)
        dgLineSeries->SetCells(m_blockLeft, r, text);
    dgLineSeries->viewport()->update();
}

// ---------------------------------------------------------------------------

void ShowFormatDialog(ChartModel& chart, int helpContext)
{
    // A shared `frmFormat`, when it is a `TfrmFormat`, is prepared again and reused. Otherwise a
    // local dialog is used for this call only.
    if (auto* shared = qobject_cast<TfrmFormat*>(frmFormat)) {
        shared->Prepare(chart, helpContext);
        AppPrompts().execDialog(*shared);
        return;
    }
    TfrmFormat dialog;
    dialog.Prepare(chart, helpContext);
    AppPrompts().execDialog(dialog);
}

}  // namespace quillon
