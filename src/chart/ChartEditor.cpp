/*
 * Builds a five-tab dialog that edits a ChartModel in place: series, axes, title, legend and
 * panel. Prepare stores the chart pointer and fills every page from it. From then on each
 * control's signal goes through Change, which writes the new value into the model and repaints the
 * chart at once, so there is no apply step. The m_loading flag is state shared by all handlers:
 * every routine that sets controls from the model raises it first, so the signals those setters
 * fire are not written back. The selected row of the series list and the axis radio group decide
 * which series and which axis the other controls read and write.
 */
#include "chart/ChartEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/NumberText.h"
#include "ui/Guarded.h"
#include "ui/HelpBrowser.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

// Item order must match the LineStyle values, because LoadSeries and SeriesChanged convert between
// combo index and enum with a plain int cast; reordering the entries changes which style gets
// stored.
const QStringList kLineStyles = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Clear", "Inside Frame"};
// The same rule holds for MarkerStyle: index i in the marker combo is stored as MarkerStyle(i) and
// loaded back by the same cast.
const QStringList kMarkerStyles = {"Rectangle", "Circle",         "Triangle",      "Down Triangle",
                                   "Cross",     "Diagonal Cross", "Star",          "Diamond",
                                   "Small Dot", "Nothing",        "Left Triangle", "Right Triangle"};

// Paints a 28x14 colour sample with a black border and sets it as the button's icon; an invalid
// colour, such as an unset marker colour, shows as white.
void ShowSwatch(QPushButton* button, const QColor& color)
{
    QPixmap swatch(28, 14);
    swatch.fill(color.isValid() ? color : QColor(Qt::white));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    // With the default one-pixel pen, drawRect outlines width+1 by height+1 pixels, so 27x13 puts
    // the border exactly on the edge of the 28x14 pixmap.
    p.drawRect(0, 0, 27, 13);
    p.end();
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

// Spin box with the given inclusive range, parented to the page or group it sits in.
QSpinBox* SpinBox(QWidget* parent, int min, int max)
{
    auto* box = new QSpinBox(parent);
    box->setRange(min, max);
    return box;
}

// Real-number entry used for the axis minimum, maximum and increment boxes.
TLumoDataEntry* RealBox(QWidget* parent)
{
    auto* box = new TLumoDataEntry(parent);
    box->SetDataType(dtReal);
    box->ChangeDisabledColor = true;
    box->WidenForLongNumbers();
    return box;
}

// Text shown in the axis number boxes; ReadReal parses the same kind of text back.
QString RealText(double value)
{
    return QString::fromStdString(FloatToStrG15(value));
}

// Returns false when the parse throws or when the result is infinite or NaN. In the second case
// value has already been overwritten, so callers must not use it after a false result.
bool ReadReal(const QString& text, double& value)
{
    try {
        value = InternationalStrToFloat(text.toStdString());
        return std::isfinite(value);
    } catch (const std::exception&) {
        return false;  // unfinished text while typing
    }
}

// Only line and histogram series use the line style and width controls; LoadSeries disables both
// for every other kind.
bool DrawsLines(SeriesKind kind)
{
    return kind == SeriesKind::Line || kind == SeriesKind::Histogram;
}
// Every kind except bar and histogram gets the marker controls, so a histogram has line controls
// but no markers and a bar has neither.
bool DrawsMarkers(SeriesKind kind)
{
    return kind != SeriesKind::Bar && kind != SeriesKind::Histogram;
}

}  // namespace

// No chart is attached yet, so m_chart stays null until Prepare, and the change handlers return
// early on it until then.
TfrmChartEditor::TfrmChartEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChartEditor"));
    auto* layout = new QVBoxLayout(this);
    pcEditor = new QTabWidget(this);
    // The tab order set here is the tab index order; Prepare returns to index 0, the Series page,
    // each time it fills the dialog.
    pcEditor->addTab(BuildSeriesPage(), QStringLiteral("Series"));
    pcEditor->addTab(BuildAxesPage(), QStringLiteral("Axes"));
    pcEditor->addTab(BuildTitlePage(), QStringLiteral("Title"));
    pcEditor->addTab(BuildLegendPage(), QStringLiteral("Legend"));
    pcEditor->addTab(BuildPanelPage(), QStringLiteral("Panel"));
    layout->addWidget(pcEditor);
    auto* buttons = new QHBoxLayout;
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    // Close is the default button so Enter closes the dialog; it only accepts, because every edit
    // was already written to the chart as it was made.
    btnClose->setDefault(true);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 470);
}

TfrmChartEditor::~TfrmChartEditor() = default;

// ---------------------------------------------------------------------------
// Pages

QWidget* TfrmChartEditor::BuildSeriesPage()
{
    // The page has the series list on the left, where each item's check box toggles whether that
    // series is active, and the selected series' properties on the right.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    lbSeries = new QListWidget(page);
    lbSeries->setMaximumWidth(200);
    row->addWidget(lbSeries);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    edSeriesTitle = new QLineEdit(page);
    form->addRow(QStringLiteral("Title"), edSeriesTitle);
    cbShowInLegend = new QCheckBox(QStringLiteral("Show in legend"), page);
    form->addRow(QString(), cbShowInLegend);
    btnSeriesColor = new QPushButton(QStringLiteral("Color..."), page);
    form->addRow(QStringLiteral("Color"), btnSeriesColor);
    cbLineStyle = new QComboBox(page);
    cbLineStyle->addItems(kLineStyles);
    form->addRow(QStringLiteral("Line style"), cbLineStyle);
    seLineWidth = SpinBox(page, 0, 20);
    form->addRow(QStringLiteral("Line width"), seLineWidth);
    right->addLayout(form);

    auto* markers = new QGroupBox(QStringLiteral("Markers"), page);
    auto* mg = new QGridLayout(markers);
    cbMarkerVisible = new QCheckBox(QStringLiteral("Visible"), markers);
    cbMarkerStyle = new QComboBox(markers);
    cbMarkerStyle->addItems(kMarkerStyles);
    seMarkerWidth = SpinBox(markers, 0, 100);
    seMarkerHeight = SpinBox(markers, 0, 100);
    cbMarkerDefaultColor = new QCheckBox(QStringLiteral("Series color"), markers);
    btnMarkerColor = new QPushButton(QStringLiteral("Color..."), markers);
    mg->addWidget(cbMarkerVisible, 0, 0);
    mg->addWidget(new QLabel(QStringLiteral("Style"), markers), 0, 1);
    mg->addWidget(cbMarkerStyle, 0, 2);
    mg->addWidget(new QLabel(QStringLiteral("Width"), markers), 1, 1);
    mg->addWidget(seMarkerWidth, 1, 2);
    mg->addWidget(new QLabel(QStringLiteral("Height"), markers), 2, 1);
    mg->addWidget(seMarkerHeight, 2, 2);
    mg->addWidget(cbMarkerDefaultColor, 3, 0);
    mg->addWidget(new QLabel(QStringLiteral("Fill"), markers), 3, 1);
    mg->addWidget(btnMarkerColor, 3, 2);
    right->addWidget(markers);
    cbMarks = new QCheckBox(QStringLiteral("Show marks (point labels)"), page);
    right->addWidget(cbMarks);
    right->addStretch();
    row->addLayout(right, 1);

    // Choosing another row reloads the property controls for that series; this is skipped while
    // m_loading is set, because SelectSeries reloads once by itself after moving the row.
    connect(lbSeries, &QListWidget::currentRowChanged, this, [this](int index) {
        if (!m_loading) LoadSeries();
        (void)index;
    });
    // itemChanged fires for check-box toggles and also for text changes. For toggles it writes the
    // series' active flag, and the index is checked against the model's series count before
    // writing.
    connect(lbSeries, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int index = lbSeries->row(item);
        Change([&] {
            if (index >= 0 && index < m_chart->seriesCount())
                m_chart->series(index).active = item->checkState() == Qt::Checked;
        });
    });
    connect(edSeriesTitle, &QLineEdit::textEdited, this, [this] {
        Change([&] {
            if (ChartSeries* s = CurrentSeries()) {
                s->title = edSeriesTitle->text();
                // Raising m_loading around setText makes Change drop the itemChanged signal that
                // setText fires, so the check-state handler does not run nested inside this
                // change.
                m_loading = true;
                // currentItem is non-null here because CurrentSeries only returns a series when
                // the current row is valid.
                lbSeries->currentItem()->setText(s->title);
                m_loading = false;
            }
        });
    });
    // All remaining series controls share SeriesChanged, which rereads every control at once
    // rather than only the one that changed.
    for (QCheckBox* box : {cbShowInLegend, cbMarkerVisible, cbMarkerDefaultColor, cbMarks})
        connect(box, &QCheckBox::toggled, this, [this] { SeriesChanged(); });
    for (QComboBox* box : {cbLineStyle, cbMarkerStyle})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { SeriesChanged(); });
    for (QSpinBox* box : {seLineWidth, seMarkerWidth, seMarkerHeight})
        connect(box, &QSpinBox::valueChanged, this, [this] { SeriesChanged(); });
    connect(btnSeriesColor, &QPushButton::clicked, this, [this] { btnSeriesColorClick(); });
    connect(btnMarkerColor, &QPushButton::clicked, this, [this] { btnMarkerColorClick(); });
    return page;
}

QWidget* TfrmChartEditor::BuildAxesPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    // The radio order Left, Right, Bottom gives item indexes 0, 1 and 2; SelectAxis and the
    // OnClick handler below both map through this order.
    rgAxis = new TRadioGroup(QStringLiteral("Axis"), {"Left", "Right", "Bottom"}, 3, page);
    v->addWidget(rgAxis);
    auto* g = new QGridLayout;
    edAxisTitle = new QLineEdit(page);
    btnAxisTitleFont = new QPushButton(QStringLiteral("Title Font..."), page);
    cbAxisVisible = new QCheckBox(QStringLiteral("Visible"), page);
    cbAxisAutomatic = new QCheckBox(QStringLiteral("Automatic"), page);
    adeAxisMin = RealBox(page);
    adeAxisMax = RealBox(page);
    adeAxisIncrement = RealBox(page);
    // The increment may not go below 0, and 0 means the axis picks its own step, as the label
    // beside the box says.
    adeAxisIncrement->CheckMin = true;
    adeAxisIncrement->Min = 0;
    cbAxisLogarithmic = new QCheckBox(QStringLiteral("Logarithmic"), page);
    cbAxisGrid = new QCheckBox(QStringLiteral("Grid"), page);
    cbAxisTicks = new QCheckBox(QStringLiteral("Ticks"), page);
    edAxisFormat = new QLineEdit(page);
    seAxisAngle = SpinBox(page, -90, 90);
    btnAxisLabelFont = new QPushButton(QStringLiteral("Label Font..."), page);
    g->addWidget(new QLabel(QStringLiteral("Title"), page), 0, 0);
    g->addWidget(edAxisTitle, 0, 1, 1, 2);
    g->addWidget(btnAxisTitleFont, 0, 3);
    g->addWidget(cbAxisVisible, 1, 0);
    g->addWidget(cbAxisAutomatic, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Minimum"), page), 2, 0);
    g->addWidget(adeAxisMin, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Maximum"), page), 2, 2);
    g->addWidget(adeAxisMax, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Increment"), page), 3, 0);
    g->addWidget(adeAxisIncrement, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("(0: automatic)"), page), 3, 2, 1, 2);
    g->addWidget(cbAxisLogarithmic, 4, 0);
    g->addWidget(cbAxisGrid, 4, 1);
    g->addWidget(cbAxisTicks, 4, 2);
    g->addWidget(new QLabel(QStringLiteral("Label format"), page), 5, 0);
    g->addWidget(edAxisFormat, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Label angle"), page), 5, 2);
    g->addWidget(seAxisAngle, 5, 3);
    g->addWidget(btnAxisLabelFont, 6, 3);
    v->addLayout(g);
    v->addStretch();

    // Maps the radio index to an AxisId, with any index other than 1 or 2 falling to Left, then
    // reloads the page unless SelectAxis is setting the radio itself.
    rgAxis->OnClick = [this] {
        const int i = rgAxis->ItemIndex();
        m_axis = i == 1 ? AxisId::Right : i == 2 ? AxisId::Bottom : AxisId::Left;
        if (!m_loading) LoadAxis();
    };
    // Looks the axis up on every call, so each handler acts on whichever axis the radio shows at
    // the moment of the edit, not the one selected when the page was built.
    auto axis = [this]() -> ChartAxis& { return m_chart->axis(m_axis); };
    connect(edAxisTitle, &QLineEdit::textEdited, this,
            [=, this] { Change([&] { axis().title = edAxisTitle->text(); }); });
    connect(edAxisFormat, &QLineEdit::textEdited, this,
            [=, this] { Change([&] { axis().valueFormat = edAxisFormat->text(); }); });
    connect(cbAxisVisible, &QCheckBox::toggled, this, [=, this](bool on) { Change([&] { axis().visible = on; }); });
    connect(cbAxisLogarithmic, &QCheckBox::toggled, this,
            [=, this](bool on) { Change([&] { axis().logarithmic = on; }); });
    connect(cbAxisGrid, &QCheckBox::toggled, this, [=, this](bool on) { Change([&] { axis().grid = on; }); });
    // Turning ticks on sets only inner ticks; turning them off clears both inner and outer.
    // LoadAxis shows the box checked when either is set, so an axis with only outer ticks appears
    // checked and keeps them until unchecked.
    connect(cbAxisTicks, &QCheckBox::toggled, this, [=, this](bool on) {
        Change([&] {
            axis().ticksInner = on;
            // The top side shows the bottom axis's ticks.
            if (m_axis == AxisId::Bottom) m_chart->topAxis().ticksInner = on;
            if (!on) {
                axis().ticksOuter = false;
                if (m_axis == AxisId::Bottom) m_chart->topAxis().ticksOuter = false;
            }
        });
    });
    connect(seAxisAngle, &QSpinBox::valueChanged, this,
            [=, this](int angle) { Change([&] { axis().labelAngle = angle; }); });
    // Automatic has its own handler because it also enables or disables the limit boxes, not only
    // the model value.
    connect(cbAxisAutomatic, &QCheckBox::toggled, this, [this] { AutomaticClick(); });
    adeAxisMin->OnChange = [this] { LimitsChanged(); };
    adeAxisMax->OnChange = [this] { LimitsChanged(); };
    // A negative or unparsable increment is ignored, and the chart keeps the last value that was
    // accepted.
    adeAxisIncrement->OnChange = [=, this] {
        double v = 0;
        if (ReadReal(adeAxisIncrement->Output(), v) && v >= 0) Change([&] { axis().increment = v; });
    };
    connect(btnAxisTitleFont, &QPushButton::clicked, this, [this] { btnAxisTitleFontClick(); });
    connect(btnAxisLabelFont, &QPushButton::clicked, this, [this] { btnAxisLabelFontClick(); });
    return page;
}

QWidget* TfrmChartEditor::BuildTitlePage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Title lines"), page));
    memoTitle = new QPlainTextEdit(page);
    v->addWidget(memoTitle, 1);
    btnTitleFont = new QPushButton(QStringLiteral("Font..."), page);
    v->addWidget(btnTitleFont, 0, Qt::AlignLeft);
    // Each edit replaces the whole title list. The text is split on newlines and one trailing
    // empty line is dropped: "Sales\n" gives ["Sales"], while "Sales\n\n" gives ["Sales", ""].
    connect(memoTitle, &QPlainTextEdit::textChanged, this, [this] {
        Change([&] {
            QStringList lines = memoTitle->toPlainText().split('\n');
            if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
            m_chart->titleLines = lines;
        });
    });
    connect(btnTitleFont, &QPushButton::clicked, this, [this] { btnTitleFontClick(); });
    return page;
}

QWidget* TfrmChartEditor::BuildLegendPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    cbLegendVisible = new QCheckBox(QStringLiteral("Visible"), page);
    rgLegendPosition = new TRadioGroup(QStringLiteral("Position"), {"Right", "Bottom"}, 2, page);
    btnLegendFont = new QPushButton(QStringLiteral("Font..."), page);
    v->addWidget(cbLegendVisible);
    auto* position = new QHBoxLayout;
    position->addWidget(rgLegendPosition);
    position->addStretch();
    v->addLayout(position);
    v->addWidget(btnLegendFont, 0, Qt::AlignLeft);
    v->addStretch();
    connect(cbLegendVisible, &QCheckBox::toggled, this,
            [this](bool on) { Change([&] { m_chart->legend().visible = on; }); });
    // Index 1 is Bottom; any other index is stored as Right.
    rgLegendPosition->OnClick = [this] {
        Change([&] {
            m_chart->legend().alignment =
                rgLegendPosition->ItemIndex() == 1 ? LegendAlignment::Bottom : LegendAlignment::Right;
        });
    };
    connect(btnLegendFont, &QPushButton::clicked, this, [this] { btnLegendFontClick(); });
    return page;
}

QWidget* TfrmChartEditor::BuildPanelPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* margins = new QGroupBox(QStringLiteral("Margins (pixels)"), page);
    auto* g = new QGridLayout(margins);
    seMarginLeft = SpinBox(margins, 0, 500);
    seMarginRight = SpinBox(margins, 0, 500);
    seMarginTop = SpinBox(margins, 0, 500);
    seMarginBottom = SpinBox(margins, 0, 500);
    g->addWidget(new QLabel(QStringLiteral("Left"), margins), 0, 0);
    g->addWidget(seMarginLeft, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Right"), margins), 0, 2);
    g->addWidget(seMarginRight, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Top"), margins), 1, 0);
    g->addWidget(seMarginTop, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Bottom"), margins), 1, 2);
    g->addWidget(seMarginBottom, 1, 3);
    v->addWidget(margins);
    btnBackground = new QPushButton(QStringLiteral("Background Color..."), page);
    v->addWidget(btnBackground, 0, Qt::AlignLeft);
    v->addStretch();
    // Any margin spin box writes all four values back, so the model always holds the set that the
    // group shows.
    for (QSpinBox* box : {seMarginLeft, seMarginRight, seMarginTop, seMarginBottom})
        connect(box, &QSpinBox::valueChanged, this, [this] {
            Change([&] {
                m_chart->marginLeft = seMarginLeft->value();
                m_chart->marginRight = seMarginRight->value();
                m_chart->marginTop = seMarginTop->value();
                m_chart->marginBottom = seMarginBottom->value();
            });
        });
    connect(btnBackground, &QPushButton::clicked, this, [this] { btnBackgroundClick(); });
    return page;
}

// ---------------------------------------------------------------------------
// Filling the controls

void TfrmChartEditor::Prepare(ChartModel& chart, const QString& title)
{
    // Only a pointer is kept, so the chart must outlive the dialog's use of it, and all edits land
    // directly in the caller's model.
    m_chart = &chart;
    setWindowTitle(title);
    // Building the items fires itemChanged, for example from setCheckState; with m_loading set,
    // Change ignores those signals instead of treating them as edits.
    m_loading = true;
    lbSeries->clear();
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const ChartSeries& s = chart.series(i);
        // An untitled series is listed as "Series1", "Series2" and so on from its 1-based
        // position; the model's empty title is not changed.
        auto* item = new QListWidgetItem(s.title.isEmpty() ? QStringLiteral("Series%1").arg(i + 1) : s.title, lbSeries);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(s.active ? Qt::Checked : Qt::Unchecked);
    }
    m_loading = false;
    // Selects the first series, or row -1 when the chart has none, in which case LoadSeries
    // disables every series control.
    SelectSeries(chart.seriesCount() > 0 ? 0 : -1);
    SelectAxis(AxisId::Left);
    // LoadChart dereferences m_chart without a null check, so it can only run after the pointer is
    // stored above.
    LoadChart();
    pcEditor->setCurrentIndex(0);
}

void TfrmChartEditor::SelectSeries(int index)
{
    // Moving the row fires currentRowChanged, which skips while m_loading is set; the explicit
    // LoadSeries below then runs once, and it also runs when the row did not change.
    m_loading = true;
    lbSeries->setCurrentRow(index);
    m_loading = false;
    LoadSeries();
}

ChartSeries* TfrmChartEditor::CurrentSeries() const
{
    // Returns null when there is no chart or no selection, or when the row is past the model's
    // series count, so callers must check the result before writing.
    const int i = lbSeries->currentRow();
    if (!m_chart || i < 0 || i >= m_chart->seriesCount()) return nullptr;
    return &m_chart->series(i);
}

void TfrmChartEditor::LoadSeries()
{
    ChartSeries* s = CurrentSeries();
    m_loading = true;
    const QList<QWidget*> controls = {edSeriesTitle,  cbShowInLegend,       btnSeriesColor, cbLineStyle,
                                      seLineWidth,    cbMarkerVisible,      cbMarkerStyle,  seMarkerWidth,
                                      seMarkerHeight, cbMarkerDefaultColor, btnMarkerColor, cbMarks};
    // With no series selected every control is disabled and none is refilled, so they keep their
    // previous contents.
    for (QWidget* w : controls) w->setEnabled(s != nullptr);
    if (s) {
        edSeriesTitle->setText(s->title);
        cbShowInLegend->setChecked(s->showInLegend);
        ShowSwatch(btnSeriesColor, s->color);
        cbLineStyle->setCurrentIndex(int(s->lineStyle));
        seLineWidth->setValue(s->penWidth);
        cbMarkerVisible->setChecked(s->markerVisible);
        cbMarkerStyle->setCurrentIndex(int(s->markerStyle));
        seMarkerWidth->setValue(s->markerHorizSize);
        seMarkerHeight->setValue(s->markerVertSize);
        // "Series color" checked means the marker colour is invalid (unset); the marker swatch
        // then shows the series colour instead.
        cbMarkerDefaultColor->setChecked(!s->markerColor.isValid());
        ShowSwatch(btnMarkerColor, s->markerColor.isValid() ? s->markerColor : s->color);
        cbMarks->setChecked(s->marksVisible);
        // This kind-based enabling runs after the blanket enable above and overrides it for
        // controls the series kind does not use.
        const bool lines = DrawsLines(s->kind()), markers = DrawsMarkers(s->kind());
        cbLineStyle->setEnabled(lines);
        seLineWidth->setEnabled(lines);
        for (QWidget* w : {static_cast<QWidget*>(cbMarkerVisible), static_cast<QWidget*>(cbMarkerStyle),
                           static_cast<QWidget*>(seMarkerWidth), static_cast<QWidget*>(seMarkerHeight),
                           static_cast<QWidget*>(cbMarkerDefaultColor), static_cast<QWidget*>(btnMarkerColor)})
            w->setEnabled(markers);
    }
    m_loading = false;
}

void TfrmChartEditor::SelectAxis(AxisId id)
{
    m_loading = true;
    // m_axis is also set on the next line, so it is correct whether or not SetItemIndex runs
    // OnClick, and LoadAxis runs exactly once at the end.
    rgAxis->SetItemIndex(id == AxisId::Right ? 1 : id == AxisId::Bottom ? 2 : 0);
    m_axis = id;
    m_loading = false;
    LoadAxis();
}

void TfrmChartEditor::LoadAxis()
{
    // m_chart is null before Prepare, and then there is nothing to load.
    if (!m_chart) return;
    const ChartAxis& a = m_chart->axis(m_axis);
    m_loading = true;
    edAxisTitle->setText(a.title);
    cbAxisVisible->setChecked(a.visible);
    // Setting Automatic fires toggled, but AutomaticClick returns while m_loading is set, so the
    // limit boxes are enabled or disabled here directly.
    cbAxisAutomatic->setChecked(a.automatic);
    adeAxisMin->SetOutput(RealText(a.minimum));
    adeAxisMax->SetOutput(RealText(a.maximum));
    adeAxisMin->setEnabled(!a.automatic);
    adeAxisMax->setEnabled(!a.automatic);
    adeAxisIncrement->SetOutput(RealText(a.increment));
    cbAxisLogarithmic->setChecked(a.logarithmic);
    cbAxisGrid->setChecked(a.grid);
    cbAxisTicks->setChecked(a.ticksInner || a.ticksOuter);
    edAxisFormat->setText(a.valueFormat);
    seAxisAngle->setValue(a.labelAngle);
    m_loading = false;
}

void TfrmChartEditor::LoadChart()
{
    m_loading = true;
    // This join is the reverse of the memo handler's split, except for one case: titles ending in
    // an empty line, such as ["A", ""], lose that line on the next edit, because "A\n" is split
    // and trimmed back to ["A"].
    memoTitle->setPlainText(m_chart->titleLines.join('\n'));
    cbLegendVisible->setChecked(m_chart->legend().visible);
    rgLegendPosition->SetItemIndex(m_chart->legend().alignment == LegendAlignment::Bottom ? 1 : 0);
    seMarginLeft->setValue(m_chart->marginLeft);
    seMarginRight->setValue(m_chart->marginRight);
    seMarginTop->setValue(m_chart->marginTop);
    seMarginBottom->setValue(m_chart->marginBottom);
    ShowSwatch(btnBackground, m_chart->backgroundColor);
    m_loading = false;
}

// ---------------------------------------------------------------------------
// Changes

void TfrmChartEditor::Change(const std::function<void()>& change)
{
    // This is the single gate for writes. Nothing is written while controls are being filled from
    // the model, or before Prepare has attached a chart.
    if (m_loading || !m_chart) return;
    guarded(this, [&] {
        change();
        // The repaint follows the change, so the chart window shows each edit immediately.
        m_chart->repaint();
    });
}

void TfrmChartEditor::SeriesChanged()
{
    Change([&] {
        ChartSeries* s = CurrentSeries();
        if (!s) return;
        s->showInLegend = cbShowInLegend->isChecked();
        s->lineStyle = LineStyle(cbLineStyle->currentIndex());
        s->penWidth = seLineWidth->value();
        // The old marker visibility and shape are kept so that markerChosen is set only when one
        // of them actually changes; editing only size, colour or line settings leaves it as it
        // was.
        const bool shown = s->markerVisible;
        const MarkerStyle shape = s->markerStyle;
        s->markerVisible = cbMarkerVisible->isChecked();
        s->markerStyle = MarkerStyle(cbMarkerStyle->currentIndex());
        // Markers the user set are drawn however dense the series.
        if (s->markerVisible != shown || s->markerStyle != shape) s->markerChosen = true;
        s->markerHorizSize = seMarkerWidth->value();
        s->markerVertSize = seMarkerHeight->value();
        // Checking "Series color" clears the marker colour to invalid. Unchecking it copies the
        // current series colour in, so the markers look the same, but they no longer follow later
        // changes to the series colour.
        if (cbMarkerDefaultColor->isChecked())
            s->markerColor = QColor();
        else if (!s->markerColor.isValid())
            s->markerColor = s->color;
        s->marksVisible = cbMarks->isChecked();
        // The marker swatch is refreshed here because the marker colour may have just been cleared
        // or copied.
        ShowSwatch(btnMarkerColor, s->markerColor.isValid() ? s->markerColor : s->color);
    });
}

void TfrmChartEditor::AutomaticClick()
{
    // This handler has its own m_loading check because it changes the limit boxes' enabled state
    // before calling Change.
    if (m_loading || !m_chart) return;
    // The reference is taken before Change, and the lambda captures it by reference, so both
    // branches act on the axis that was current when the box was toggled.
    ChartAxis& a = m_chart->axis(m_axis);
    const bool automatic = cbAxisAutomatic->isChecked();
    adeAxisMin->setEnabled(!automatic);
    adeAxisMax->setEnabled(!automatic);
    Change([&] {
        if (automatic) {
            a.setAutomatic();
        } else {
            // Fixed at what is shown now, until the user types other limits.
            a.setMinMax(a.minimum, a.maximum);
            // The limit boxes are refreshed with m_loading set, so their OnChange handlers return
            // at once instead of calling LimitsChanged during this change.
            m_loading = true;
            adeAxisMin->SetOutput(RealText(a.minimum));
            adeAxisMax->SetOutput(RealText(a.maximum));
            m_loading = false;
        }
    });
}

void TfrmChartEditor::LimitsChanged()
{
    // While Automatic is checked the limit boxes are disabled and their text is ignored.
    if (m_loading || !m_chart || cbAxisAutomatic->isChecked()) return;
    double min = 0, max = 0;
    // Half-typed numbers wait for the rest.
    if (!ReadReal(adeAxisMin->Output(), min) || !ReadReal(adeAxisMax->Output(), max)) return;
    // Both limits are written together and only when both parse; for example, a minimum of "0" and
    // a maximum of "100" give setMinMax(0, 100).
    Change([&] { m_chart->axis(m_axis).setMinMax(min, max); });
}

void TfrmChartEditor::btnSeriesColorClick()
{
    ChartSeries* s = CurrentSeries();
    if (!s) return;
    QColor color = s->color;
    // The colour is chosen before Change, so cancelling the dialog leaves both the chart and the
    // swatches untouched.
    if (!AppPrompts().chooseColor(this, color)) return;
    Change([&] {
        s->color = color;
        ShowSwatch(btnSeriesColor, color);
        // The marker swatch follows the series colour only while the marker colour is unset.
        if (!s->markerColor.isValid()) ShowSwatch(btnMarkerColor, color);
    });
}

void TfrmChartEditor::btnMarkerColorClick()
{
    ChartSeries* s = CurrentSeries();
    if (!s) return;
    // The colour dialog opens on the marker colour, or on the series colour when no marker colour
    // is set.
    QColor color = s->markerColor.isValid() ? s->markerColor : s->color;
    if (!AppPrompts().chooseColor(this, color)) return;
    Change([&] {
        s->markerColor = color;
        ShowSwatch(btnMarkerColor, color);
        // With m_loading set, the toggled signal from unchecking "Series color" reaches
        // SeriesChanged, but Change drops it, so that signal cannot clear the colour just chosen.
        m_loading = true;
        cbMarkerDefaultColor->setChecked(false);
        m_loading = false;
    });
}

void TfrmChartEditor::btnAxisTitleFontClick()
{
    if (!m_chart) return;
    // Each font dialog opens on the current font, and the font is stored only when the dialog
    // reports a choice.
    QFont font = m_chart->axis(m_axis).titleFont;
    if (AppPrompts().chooseFont(this, font)) Change([&] { m_chart->axis(m_axis).titleFont = font; });
}

void TfrmChartEditor::btnAxisLabelFontClick()
{
    if (!m_chart) return;
    QFont font = m_chart->axis(m_axis).labelFont;
    if (AppPrompts().chooseFont(this, font)) Change([&] { m_chart->axis(m_axis).labelFont = font; });
}

void TfrmChartEditor::btnTitleFontClick()
{
    if (!m_chart) return;
    QFont font = m_chart->titleFont;
    if (AppPrompts().chooseFont(this, font)) Change([&] { m_chart->titleFont = font; });
}

void TfrmChartEditor::btnLegendFontClick()
{
    if (!m_chart) return;
    QFont font = m_chart->legend().font;
    if (AppPrompts().chooseFont(this, font)) Change([&] { m_chart->legend().font = font; });
}

void TfrmChartEditor::btnBackgroundClick()
{
    if (!m_chart) return;
    QColor color = m_chart->backgroundColor;
    if (!AppPrompts().chooseColor(this, color)) return;
    Change([&] {
        m_chart->backgroundColor = color;
        ShowSwatch(btnBackground, color);
    });
}

void TfrmChartEditor::btnHelpClick()
{
    ShowHelpTopic(this, ChartEditorHelpContext);
}

// The editor lives on the stack only for the dialog's run; the edits are already in the chart, so
// nothing is copied back when it ends.
void ShowChartEditor(QWidget* parent, ChartModel& chart, const QString& title)
{
    TfrmChartEditor editor(parent);
    editor.Prepare(chart, title);
    AppPrompts().execDialog(editor);
}

}  // namespace quillon
