/*
 * Edits the Piper diagram's format on a General page and a Legend page. LoadFrom copies a window's
 * TPiperSettings into the controls and then reruns the click handlers, so enabled states and
 * legend colors agree; ApplyTo writes the controls back, marks the window modified and reevaluates
 * its rows. Symbol colors, fonts and the loaded grid-line count live in members between the two
 * calls, because no control holds them. The legend's Color column stores an integer color as text,
 * which follows the symbol colors unless colors are set individually.
 */
#include "piper/PiperFormatDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/NumberText.h"
#include "piper/PiperDataGrid.h"
#include "piper/PiperPainter.h"
#include "piper/PiperWindow.h"
#include "piper/model/PiperRows.h"
#include "ui/HelpBrowser.h"
#include "widgets/RadioGroup.h"

namespace quillon {

namespace {

// Indexes of the legend grid's columns, in the order that SetColumns gives them.
enum { lcColor, lcSymbol, lcExplanation };

QSpinBox* Spin(QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    // With bounds this wide, the spin boxes never clip a loaded value.
    s->setRange(-2147483647, 2147483647);  // no bounds
    return s;
}

}  // namespace

TfrmPiperFormat::TfrmPiperFormat(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPiperFormat"));
    setWindowTitle(QStringLiteral("Format Piper Diagram"));
    // The default colors stand until LoadFrom replaces them.
    m_symbolColors = PiperDefaultSymbolColors();
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    // Page "General".
    auto* general = new QWidget(PageControl1);
    PageControl1->addTab(general, QStringLiteral("General"));
    auto* grid = new QGridLayout(general);
    auto* form = new QFormLayout;
    auto* titleRow = new QHBoxLayout;
    edTitle = new QLineEdit(general);
    btnTitleFont = new QPushButton(QStringLiteral("Font"), general);
    titleRow->addWidget(edTitle, 1);
    titleRow->addWidget(btnTitleFont);
    form->addRow(QStringLiteral("Title"), titleRow);
    cbShowNumbers = new QCheckBox(QStringLiteral("Show Numbers"), general);
    form->addRow(cbShowNumbers);
    seMargin = Spin(general);
    seInteriorMargin = Spin(general);
    seLineThickness = Spin(general);
    form->addRow(QStringLiteral("Margin (Pixels)"), seMargin);
    form->addRow(QStringLiteral("Interior Margin (Pixels)"), seInteriorMargin);
    form->addRow(QStringLiteral("Line Thickness"), seLineThickness);
    cbSymbolSize = new QCheckBox(QStringLiteral("Make Symbol Size Proportional to TDS"), general);
    form->addRow(cbSymbolSize);
    seMinSymb = Spin(general);
    seMaxSymb = Spin(general);
    seSymbolRadius = Spin(general);
    form->addRow(QStringLiteral("Minimum Symbol Size"), seMinSymb);
    form->addRow(QStringLiteral("Maximum Symbol Size"), seMaxSymb);
    form->addRow(QStringLiteral("Symbol Size"), seSymbolRadius);
    btnLabelFont = new QPushButton(QStringLiteral("Font"), general);
    btnLabelFont->setToolTip(QStringLiteral("Font of the text on the graph"));
    form->addRow(QStringLiteral("Text on the graph"), btnLabelFont);
    cbGridLines = new QCheckBox(QStringLiteral("Grid Lines"), general);
    form->addRow(cbGridLines);
    rgGridLines = new TRadioGroup(QStringLiteral("Grid Line Spacing"), {"5%", "10%", "20%", "25%", "50%"}, 5, general);
    form->addRow(rgGridLines);
    rgColor = new TRadioGroup(QStringLiteral("Method of Setting Symbol Color"),
                              {"All Black", "Linked to Symbol", "Set Individually"}, 1, general);
    form->addRow(rgColor);
    grid->addLayout(form, 0, 0);
    auto* colors = new QGroupBox(QStringLiteral("Symbol Colors"), general);
    auto* colorGrid = new QGridLayout(colors);
    // Each symbol gets a name label, a color swatch and an Edit button; `i` is captured by value,
    // so each button edits its own symbol.
    for (int i = 0; i < kPiperSymbolCount; ++i) {
        swatches[size_t(i)] = new QFrame(colors);
        swatches[size_t(i)]->setFixedSize(24, 16);
        swatches[size_t(i)]->setFrameShape(QFrame::Box);
        swatches[size_t(i)]->setAutoFillBackground(true);
        editButtons[size_t(i)] = new QPushButton(QStringLiteral("Edit"), colors);
        colorGrid->addWidget(new QLabel(QString::fromStdString(PiperSymbolNames()[size_t(i)]), colors), i, 0);
        colorGrid->addWidget(swatches[size_t(i)], i, 1);
        colorGrid->addWidget(editButtons[size_t(i)], i, 2);
        connect(editButtons[size_t(i)], &QPushButton::clicked, this, [this, i] { EditSymbolColor(i); });
        ShowSwatch(i);
    }
    grid->addWidget(colors, 0, 1);

    // Page "Legend".
    auto* legend = new QWidget(PageControl1);
    PageControl1->addTab(legend, QStringLiteral("Legend"));
    auto* legendLayout = new QVBoxLayout(legend);
    auto* countRow = new QFormLayout;
    seLegendCount = Spin(legend);
    countRow->addRow(QStringLiteral("Number of Items in Legend"), seLegendCount);
    legendLayout->addLayout(countRow);
    dgLegend = new TPiperDataGrid(legend);
    QStringList names;
    for (const std::string& n : PiperSymbolNames()) names << QString::fromStdString(n);
    // Only the Color column has a button; the Symbol column offers the symbol names and accepts
    // nothing else; Explanation is free text.
    dgLegend->SetColumns({{QStringLiteral("Color"), {}, false, true},
                          {QStringLiteral("Symbol"), names, true, false},
                          {QStringLiteral("Explanation"), {}, false, false}});
    dgLegend->horizontalHeader()->setStretchLastSection(true);
    dgLegend->horizontalHeader()->resizeSection(lcSymbol, 160);
    // The grid starts with one row holding color 0 and the first symbol, so it is never empty even
    // when the legend count is 0.
    dgLegend->SetRowCount(1);
    dgLegend->SetCells(lcColor, 0, QStringLiteral("0"));
    dgLegend->SetCells(lcSymbol, 0, names[0]);
    legendLayout->addWidget(dgLegend, 1);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { ShowHelpTopic(this, 630); });

    connect(cbSymbolSize, &QCheckBox::toggled, this, [this] { cbSymbolSizeClick(); });
    connect(cbGridLines, &QCheckBox::toggled, this, [this] { cbGridLinesClick(); });
    rgColor->OnClick = [this] { rgColorClick(); };
    connect(seLegendCount, &QSpinBox::valueChanged, this, [this] { seLegendCountChange(); });
    connect(btnTitleFont, &QPushButton::clicked, this, [this] { TitleFontClick(); });
    connect(btnLabelFont, &QPushButton::clicked, this, [this] { LabelFontClick(); });
    dgLegend->OnSetEditText = [this](int col, int row, const QString& text) { dgLegendSetEditText(col, row, text); };
    dgLegend->OnEditButtonClick = [this](int col, int row) { dgLegendButtonClick(col, row); };
    // Nothing can be selected while the count is 0 or less. The Color column is selectable only in
    // Set Individually mode, which also keeps its button unreachable in the other modes.
    dgLegend->OnSelectCell = [this](int col, int row, bool& can) {
        can = seLegendCount->value() > 0 && (col != lcColor || rgColor->ItemIndex() == pcmSetIndividually);
    };
    dgLegend->OnDrawCell = [this](int col, int row, QColor& fill) {
        // With no legend items, every cell is painted in the button color so that the grid looks
        // inactive.
        if (seLegendCount->value() <= 0) {
            fill = palette().color(QPalette::Button);
            return true;
        }
        if (col != lcColor) return false;
        int value = 0;
        TryStrToInt(dgLegend->Cells(col, row).toStdString(), value);
        // In All Black mode the Color cells paint black but keep their stored numbers.
        fill = rgColor->ItemIndex() == pcmAllBlack ? QColor(Qt::black) : QColorOfValue(value);
        return true;
    };
    // Initial selections are set first, then the checkbox handlers run directly, because toggled
    // fires only when a state changes and the boxes start unchecked.
    rgColor->SetItemIndex(0);
    rgGridLines->SetItemIndex(4);
    cbSymbolSizeClick();
    cbGridLinesClick();
}

void TfrmPiperFormat::ShowSwatch(int symbol)
{
    QPalette pal = swatches[size_t(symbol)]->palette();
    // The swatch fills its background with the Window role because autoFillBackground is set.
    pal.setColor(QPalette::Window, QColorOfValue(m_symbolColors[size_t(symbol)]));
    swatches[size_t(symbol)]->setPalette(pal);
}

void TfrmPiperFormat::cbSymbolSizeClick()
{
    const bool proportional = cbSymbolSize->isChecked();
    seMinSymb->setEnabled(proportional);
    seMaxSymb->setEnabled(proportional);
    seSymbolRadius->setEnabled(!proportional);
}

void TfrmPiperFormat::cbGridLinesClick()
{
    rgGridLines->setEnabled(cbGridLines->isChecked());
}

void TfrmPiperFormat::rgColorClick()
{
    const bool linked = rgColor->ItemIndex() == pcmLinkedToSymbol;
    // The Edit buttons are enabled only in Linked to Symbol mode, the only mode in which symbol
    // colors reach the legend through the grid.
    for (QPushButton* b : editButtons) b->setEnabled(linked);
    for (int row = 0; row < dgLegend->RowCount(); ++row) RefreshLegendRowColor(row);
    dgLegend->viewport()->update();
}

void TfrmPiperFormat::RefreshLegendRowColor(int row)
{
    // Set Individually leaves row colors alone. In both other modes the Color cell takes the
    // symbol's color, and an unknown symbol name leaves the cell unchanged.
    if (rgColor->ItemIndex() == pcmSetIndividually) return;
    const int symbol = PiperSymbolIndex(dgLegend->Cells(lcSymbol, row).toStdString());
    if (symbol >= 0) dgLegend->SetCells(lcColor, row, QString::number(m_symbolColors[size_t(symbol)]));
}

void TfrmPiperFormat::seLegendCountChange()
{
    const int count = seLegendCount->value();
    // At a count of 0 or less one row stays but the grid is disabled; its contents survive, and
    // ApplyTo writes no items for it.
    if (count <= 0) {
        dgLegend->SetRowCount(1);
        dgLegend->setEnabled(false);
        dgLegend->viewport()->update();
        return;
    }
    dgLegend->setEnabled(true);
    // Shrinking drops the rows past the new count, along with their text. Growing fills the new
    // rows: going from 1 to 3 gives rows 1 and 2 the first symbol name and, in Linked mode, the
    // circle color, otherwise "0".
    dgLegend->SetRowCount(count);
    for (int row = 0; row < count; ++row) {
        if (dgLegend->Cells(lcSymbol, row).isEmpty())
            dgLegend->SetCells(lcSymbol, row, QString::fromStdString(PiperSymbolNames()[0]));
        if (dgLegend->Cells(lcColor, row).isEmpty())
            dgLegend->SetCells(lcColor, row,
                               rgColor->ItemIndex() == pcmLinkedToSymbol ? QString::number(m_symbolColors[psCircle])
                                                                         : QStringLiteral("0"));
    }
    dgLegend->viewport()->update();
}

void TfrmPiperFormat::EditSymbolColor(int symbol)
{
    QColor color = QColorOfValue(m_symbolColors[size_t(symbol)]);
    // Cancelling the chooser leaves the color, swatch and legend unchanged.
    if (!AppPrompts().chooseColor(this, color)) return;
    m_symbolColors[size_t(symbol)] = ValueOfQColor(color);
    ShowSwatch(symbol);
    // Every row is refreshed, so rows that show this symbol pick up the new color, except in Set
    // Individually mode.
    for (int row = 0; row < dgLegend->RowCount(); ++row) RefreshLegendRowColor(row);
}

void TfrmPiperFormat::TitleFontClick()
{
    QFont font = QFontOf(m_titleFont);
    // The chooser sets only the typeface, so the stored font's color carries over.
    if (AppPrompts().chooseFont(this, font)) m_titleFont = PiperFontOf(font, m_titleFont.Color);
}

void TfrmPiperFormat::LabelFontClick()
{
    QFont font = QFontOf(m_labelFont);
    if (AppPrompts().chooseFont(this, font)) m_labelFont = PiperFontOf(font, m_labelFont.Color);
}

void TfrmPiperFormat::dgLegendSetEditText(int col, int row, const QString&)
{
    // Changing a row's symbol recolors that row; any edit repaints so that OnDrawCell shows the
    // new value.
    if (col == lcSymbol) RefreshLegendRowColor(row);
    dgLegend->viewport()->update();
}

void TfrmPiperFormat::dgLegendButtonClick(int col, int row)
{
    // Only the Color column has a button, and OnSelectCell already limits it to Set Individually
    // mode.
    if (col != lcColor) return;
    int value = 0;
    TryStrToInt(dgLegend->Cells(col, row).toStdString(), value);
    QColor color = QColorOfValue(value);
    if (AppPrompts().chooseColor(this, color)) dgLegend->SetCells(col, row, QString::number(ValueOfQColor(color)));
}

void TfrmPiperFormat::LoadFrom(const TfrmPiperGraph& window)
{
    const TPiperSettings& s = window.Settings();
    // The loaded count is kept so that ApplyTo can restore it when no spacing item is chosen.
    m_gridLineCount = s.GridLineCount;
    const int spacing = SpacingOfGridLineCount(s.GridLineCount);
    rgGridLines->SetItemIndex(spacing);  // -1: a count with no spacing shows none
    seMargin->setValue(s.Margin);
    seInteriorMargin->setValue(s.InteriorMargin);
    m_titleFont = s.TitleFont;
    m_labelFont = s.LabelFont;
    seLineThickness->setValue(s.LineThickness);
    edTitle->setText(QString::fromStdString(s.Title));
    seSymbolRadius->setValue(s.SymbolSize);
    seMinSymb->setValue(s.MinSymbolSize);
    seMaxSymb->setValue(s.MaxSymbolSize);
    cbSymbolSize->setChecked(s.ProportionalSymbols);
    m_symbolColors = s.SymbolColors;
    for (int i = 0; i < kPiperSymbolCount; ++i) ShowSwatch(i);
    cbGridLines->setChecked(s.GridLines);
    cbShowNumbers->setChecked(s.ShowNumbers);
    rgColor->SetItemIndex(s.ColorMethod);
    const int count = int(s.Legend.size());
    // At least one row is kept. Each Symbol value must index PiperSymbolNames.
    dgLegend->SetRowCount(std::max(1, count));
    for (int row = 0; row < count; ++row) {
        const TLegendItem& item = s.Legend[size_t(row)];
        dgLegend->SetCells(lcColor, row, QString::number(item.Object.Color));
        dgLegend->SetCells(lcSymbol, row, QString::fromStdString(PiperSymbolNames()[size_t(item.Object.Symbol)]));
        dgLegend->SetCells(lcExplanation, row, QString::fromStdString(item.Text));
    }
    // With signals blocked, seLegendCountChange runs exactly once, explicitly, even when the count
    // equals the previous value and valueChanged would not fire.
    seLegendCount->blockSignals(true);
    seLegendCount->setValue(count);
    seLegendCount->blockSignals(false);
    seLegendCountChange();
    // These handlers are rerun because setChecked emits toggled only on a change. rgColorClick
    // then re-derives the Color cells from the symbol colors unless Set Individually is chosen.
    cbSymbolSizeClick();
    cbGridLinesClick();
    rgColorClick();
    PageControl1->setCurrentIndex(0);
}

void TfrmPiperFormat::ApplyTo(TfrmPiperGraph& window) const
{
    TPiperSettings& s = window.Settings();
    s.Title = edTitle->text().toStdString();
    s.TitleFont = m_titleFont;
    s.LabelFont = m_labelFont;
    window.TitlePrintFont = m_titleFont;
    window.LabelPrintFont = m_labelFont;
    s.Margin = seMargin->value();
    s.InteriorMargin = seInteriorMargin->value();
    s.LineThickness = seLineThickness->value();
    s.SymbolSize = seSymbolRadius->value();
    s.MinSymbolSize = seMinSymb->value();
    s.MaxSymbolSize = seMaxSymb->value();
    s.ProportionalSymbols = cbSymbolSize->isChecked();
    s.SymbolColors = m_symbolColors;
    std::vector<TLegendItem> legend;
    // Rows are bounded by both the count and the grid, so a count of 0 writes an empty legend even
    // though one row is shown.
    for (int row = 0; row < seLegendCount->value() && row < dgLegend->RowCount(); ++row) {
        TLegendItem item;
        item.Text = dgLegend->Cells(lcExplanation, row).toStdString();
        TryStrToInt(dgLegend->Cells(lcColor, row).toStdString(), item.Object.Color);
        // An unknown symbol name is stored as symbol 0.
        item.Object.Symbol = std::max(0, PiperSymbolIndex(dgLegend->Cells(lcSymbol, row).toStdString()));
        legend.push_back(item);
    }
    s.Legend = std::move(legend);
    // No selection (-1) is clamped to the first method.
    window.SetColorMethod(std::max(0, rgColor->ItemIndex()));
    s.GridLines = cbGridLines->isChecked();
    s.ShowNumbers = cbShowNumbers->isChecked();
    const int count = GridLineCountOfSpacing(rgGridLines->ItemIndex());
    // When the chosen spacing maps to no positive count, the count loaded by LoadFrom is kept.
    s.GridLineCount = count > 0 ? count : m_gridLineCount;
    window.SetModified();
    window.EvaluateAllRows();
}

bool TfrmPiperFormat::applyScriptedAnswer(const QString& answer)
{
    // Only "true" in any letter case, or "1", counts as true; any other value unchecks the box.
    auto truth = [](const QString& v) { return v.compare("true", Qt::CaseInsensitive) == 0 || v == "1"; };
    for (const QString& part : answer.split(';', Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        if (item.compare("ok", Qt::CaseInsensitive) == 0) continue;
        const int eq = item.indexOf('=');
        if (eq < 0) return false;
        const QString key = item.left(eq).trimmed().toLower(), value = item.mid(eq + 1).trimmed();
        if (key == "title")
            edTitle->setText(value);
        else if (key == "numbers")
            cbShowNumbers->setChecked(truth(value));
        else if (key == "gridlines")
            cbGridLines->setChecked(truth(value));
        else if (key == "grid") {
            // Choosing a spacing also turns grid lines on; a spacing text that matches no item
            // fails the answer.
            const int i = rgGridLines->IndexFromText(value);
            if (i < 0) return false;
            cbGridLines->setChecked(true);
            rgGridLines->SetItemIndex(i);
        } else if (key == "proportional")
            cbSymbolSize->setChecked(truth(value));
        else if (key == "color") {
            const int i = rgColor->IndexFromText(value);
            if (i < 0) return false;
            rgColor->SetItemIndex(i);
        } else if (key == "legend")
            seLegendCount->setValue(value.toInt());
        else if (key == "margin")
            seMargin->setValue(value.toInt());
        else if (key == "interior")
            seInteriorMargin->setValue(value.toInt());
        else if (key == "size")
            seSymbolRadius->setValue(value.toInt());
        else
            return false;
    }
    // Any answer whose keys are all known succeeds; unlike the carbonate dialog, the resulting
    // values are not checked.
    return true;
}

}  // namespace quillon
