/*
 * Builds the stack of control pages shown beside the calibration chart, and the static helpers the
 * window uses to read and update those pages. The constructor adds each page through AddPage,
 * which names the page and records its stack index in m_pages, so ShowPage and CurrentPageName
 * work by name rather than by position. Some pages are filled here directly; others are filled by
 * Sampling.Build and the Build... methods. Plot-symbol lists keep each item's symbol under
 * SymbolRole and stay sorted by it, and SyncSymbolList and InsertSymbol rely on that order when
 * they search for an insertion point.
 */
#include "calibration/CalibrationPages.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calibration/reading/ModelFitReaders.h"
#include "common/NumberText.h"
#include "widgets/CheckListBox.h"
#include "widgets/LumoDataGrid4.h"
#include "widgets/RadioGroup.h"
#include "widgets/VezezDataEntry.h"

namespace quillon {

namespace {

// Item data role under which each plot-symbol item created here stores its integer symbol.
// UncheckedSymbols, SymbolsOf and the sorted searches read the symbol back from this same role.
constexpr int SymbolRole = Qt::UserRole + 1;

// Makes a one-column grid of real numbers whose row 0 holds the title. It starts with only that
// row, and SetIgnoreRows adds one value row when the paired spin box is 1. The height is capped at
// 70.
TLumoDataGrid4* MakeIgnoreGrid(QWidget* parent, const QString& title)
{
    auto* grid = new TLumoDataGrid4(parent);
    grid->SetColCount(1);
    grid->Columns(0).Format = rcf4Real;
    grid->SetCells(0, 0, title);
    grid->SetRowCount(1);
    grid->setMaximumHeight(70);
    return grid;
}

// setRange comes before setValue, so the value is clamped to the new range rather than to the spin
// box's default range.
QSpinBox* MakeSpin(QWidget* parent, int min, int max, int value)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(min, max);
    spin->setValue(value);
    return spin;
}

// Converts the quantity names to QStrings in the same order, so a radio button's index matches its
// quantity's index in XyztwrQuantityNames.
QStringList Quantities()
{
    QStringList names;
    for (const std::string& n : XyztwrQuantityNames()) names << QString::fromStdString(n);
    return names;
}

}  // namespace

// The width is fixed at 232 pixels, and the three-column symbol grid of jvsp_nm (3 × 66 = 198)
// fits inside it.
TCalibrationPages::TCalibrationPages(QWidget* parent) : QStackedWidget(parent)
{
    setFixedWidth(232);

    // jvsp_os
    {
        QWidget* page = AddPage("jvsp_os");
        auto* v = new QVBoxLayout(page);
        cbOldOs = new QCheckBox(QStringLiteral("._os file created by AQUILEX-2000 version 1.12 or later"), page);
        cbOldOs->setChecked(true);
        v->addWidget(cbOldOs);
        v->addWidget(new QLabel(QStringLiteral("PlotSymbols to plot"), page));
        clbPlotSymbols = new TCheckListBox(page);
        v->addWidget(clbPlotSymbols, 1);
        lblStandardError = new QLabel(QStringLiteral("Standard Error of Regression"), page);
        v->addWidget(lblStandardError);
        adeStandardError = new TVezezDataEntry(page);
        adeStandardError->SetDataType(dtReal);
        adeStandardError->SetOutput(QStringLiteral("0"));
        v->addWidget(adeStandardError);
        btnReadStandardError = new QPushButton(QStringLiteral("Read from \"global\" or \"list\" file"), page);
        v->addWidget(btnReadStandardError);
        v->addWidget(new QLabel(QStringLiteral("Value to ignore"), page));
        // The range 0..1 matches SetIgnoreRows: 0 leaves the grid with its title row only, and 1
        // adds the single value row that IgnoredValue reads.
        seValueToIgnore = MakeSpin(page, 0, 1, 0);
        v->addWidget(seValueToIgnore);
        rdgValuesToIgnore = MakeIgnoreGrid(page, QStringLiteral("Values to ignore"));
        v->addWidget(rdgValuesToIgnore);
    }
    // jvsp_nm
    {
        QWidget* page = AddPage("jvsp_nm");
        auto* v = new QVBoxLayout(page);
        v->addWidget(new QLabel(QStringLiteral("Value to ignore"), page));
        // This is the same spin box and grid pairing as on jvsp_os, but with separate widgets, so
        // each page keeps its own ignored value.
        seNmValueToIgnore = MakeSpin(page, 0, 1, 0);
        v->addWidget(seNmValueToIgnore);
        rdgNmValuesToIgnore = MakeIgnoreGrid(page, QStringLiteral("Values to ignore"));
        v->addWidget(rdgNmValuesToIgnore);
        v->addWidget(new QLabel(QStringLiteral("PlotSymbols to emphasize"), page));
        clbNmPlotSymbols = new TCheckListBox(page);
        // Three columns of symbols.
        clbNmPlotSymbols->setFlow(QListView::LeftToRight);
        clbNmPlotSymbols->setWrapping(true);
        clbNmPlotSymbols->setGridSize(QSize(66, 20));
        v->addWidget(clbNmPlotSymbols, 1);
    }
    // jvsp_rdrg
    {
        QWidget* page = AddPage("jvsp_rdrg");
        auto* v = new QVBoxLayout(page);
        cbPlotNm = new QCheckBox(QStringLiteral("Plot *._nm File"), page);
        v->addWidget(cbPlotNm);
        clbRdSeries = new TCheckListBox(page);
        v->addWidget(clbRdSeries, 1);
    }
    // jvsp_xyztwr
    {
        QWidget* page = AddPage("jvsp_xyztwr");
        auto* v = new QVBoxLayout(page);
        // Zero margins let the tab widget fill the whole page.
        v->setContentsMargins(0, 0, 0, 0);
        tabXyztwr = new QTabWidget(page);
        v->addWidget(tabXyztwr);

        // Tab pages are created without a parent; addTab reparents them to the tab widget, which
        // then owns them.
        auto* data = new QWidget;
        auto* dv = new QVBoxLayout(data);
        // Each axis gets one column with one button per quantity. The starting choices are set at
        // the end of this block, once all three groups exist.
        rgXAxis = new TRadioGroup(QStringLiteral("X Axis"), Quantities(), 1, data);
        rgYAxis = new TRadioGroup(QStringLiteral("Y Axis"), Quantities(), 1, data);
        rgDataToPlot = new TRadioGroup(QStringLiteral("Data to Plot"), {"Weighted Residuals", "Residuals"}, 1, data);
        lblResidualColours = new QLabel(QStringLiteral("Blue - Positive Residual\nRed - Negative Residual"), data);
        for (QWidget* w : {static_cast<QWidget*>(rgXAxis), static_cast<QWidget*>(rgYAxis),
                           static_cast<QWidget*>(rgDataToPlot), static_cast<QWidget*>(lblResidualColours)})
            dv->addWidget(w);
        dv->addStretch();
        tabXyztwr->addTab(data, QStringLiteral("Data"));

        auto* options = new QWidget;
        auto* ov = new QVBoxLayout(options);
        ov->addWidget(new QLabel(QStringLiteral("Plot Symbols to Plot"), options));
        clbXyzPlotSymbols = new TCheckListBox(options);
        ov->addWidget(clbXyzPlotSymbols, 1);
        ov->addWidget(new QLabel(QStringLiteral("Radius Factor"), options));
        seRadiusFactor = new QDoubleSpinBox(options);
        seRadiusFactor->setDecimals(4);
        // The lower bound of 0.0001 keeps the factor above zero. It is shown with four decimals,
        // steps by 0.01 and starts at 0.05.
        seRadiusFactor->setRange(0.0001, 1e6);
        seRadiusFactor->setSingleStep(0.01);
        seRadiusFactor->setValue(0.05);
        ov->addWidget(seRadiusFactor);
        cbShowLabels = new QCheckBox(QStringLiteral("Show Labels"), options);
        ov->addWidget(cbShowLabels);
        cbEarliestTime = new QCheckBox(QStringLiteral("Limit Earliest Time Plotted"), options);
        // The earliest-time entry starts at 0. Each entry is placed right under the checkbox that
        // limits it, in the order of the list below.
        adeEarliestTime = new TVezezDataEntry(options);
        adeEarliestTime->SetDataType(dtReal);
        adeEarliestTime->SetOutput(QStringLiteral("0"));
        cbLatestTime = new QCheckBox(QStringLiteral("Limit Latest Time Plotted"), options);
        adeLatestTime = new TVezezDataEntry(options);
        adeLatestTime->SetDataType(dtReal);
        for (QWidget* w : {static_cast<QWidget*>(cbEarliestTime), static_cast<QWidget*>(adeEarliestTime),
                           static_cast<QWidget*>(cbLatestTime), static_cast<QWidget*>(adeLatestTime)})
            ov->addWidget(w);
        tabXyztwr->addTab(options, QStringLiteral("Options"));

        auto* legend = new QWidget;
        auto* lv = new QVBoxLayout(legend);
        cbShowLegend = new QCheckBox(QStringLiteral("Show Legend"), legend);
        lv->addWidget(cbShowLegend);
        rdgLegendValues = new TLumoDataGrid4(legend);
        rdgLegendValues->SetColCount(1);
        rdgLegendValues->Columns(0).Format = rcf4Real;
        rdgLegendValues->SetCells(0, 0, QStringLiteral("Legend Values"));
        // Three rows: the title at row 0 and two value rows, which matches the starting count of 2
        // in seLegendCount.
        rdgLegendValues->SetRowCount(3);
        lv->addWidget(rdgLegendValues, 1);
        lv->addWidget(new QLabel(QStringLiteral("Number of items in legend"), legend));
        seLegendCount = MakeSpin(legend, 0, 1000, 2);
        lv->addWidget(seLegendCount);
        tabXyztwr->addTab(legend, QStringLiteral("Legend"));
        // X starts on the first quantity and Y on the second, so the two axes differ by default;
        // weighted residuals are the starting data.
        rgXAxis->SetItemIndex(0);
        rgYAxis->SetItemIndex(1);
        rgDataToPlot->SetItemIndex(0);
    }
    // Sampling and singular values (SamplingPages.cpp).
    Sampling.Build(AddPage("jvsp_mcmc_grr"), AddPage("jvsp_mcmc_par"), AddPage("jvsp_mcmc_pred"), AddPage("jvsp_svd"));
    // The importance and interval pages (PredictionPages.cpp), then the
    // sensitivity, influence and parameter-value pages.
    BuildPredictionPages();
    // Pages added after the prediction pages. Each name is matched below to its own content, and
    // each branch ends with continue, so a page gets only its own branch.
    const char* later[] = {"jvspScSo", "jvspDataOrder", "jvspRc", "jvsp_b_pa", "jvsp_pc", "jvspPcc"};
    for (const char* name : later) {
        QWidget* page = AddPage(name);
        auto* v = new QVBoxLayout(page);
        // These are the shared choices for the ScSo and Rc pages: index 0 is All, and indices 1
        // and 2 are the first or last N items.
        const QStringList itemChoices = {"All", "First N items", "Last N items"};
        if (QString(name) == "jvspScSo") {
            rgScSoSorting =
                new TRadioGroup(QStringLiteral("Sorting"), {"Use original order", "Largest values first"}, 1, page);
            rgScSoSorting->SetItemIndex(1);
            rgScSoItemsToPlot = new TRadioGroup(QStringLiteral("Items To Plot"), itemChoices, 1, page);
            rgScSoItemsToPlot->SetItemIndex(0);
            // N runs from 1 to 1000000 and starts at 10. It starts disabled because index 0, All,
            // is the starting choice.
            seScSoN = MakeSpin(page, 1, 1000000, 10);
            seScSoN->setEnabled(false);
            cbRatioToLargest = new QCheckBox(QStringLiteral("Ratio to largest"), page);
            v->addWidget(rgScSoSorting);
            v->addWidget(rgScSoItemsToPlot);
            v->addWidget(new QLabel(QStringLiteral("N (number of items)"), page));
            v->addWidget(seScSoN);
            v->addWidget(cbRatioToLargest);
            v->addStretch();
            continue;
        }
        if (QString(name) == "jvspRc") {
            rgRcItemsToPlot = new TRadioGroup(QStringLiteral("Items To Plot"), itemChoices, 1, page);
            rgRcItemsToPlot->SetItemIndex(0);
            seRcN = MakeSpin(page, 1, 1000000, 10);
            seRcN->setEnabled(false);
            // Here the order of choices is the reverse of ScSo's Sorting group: index 0 is Largest
            // first, and it is the starting choice.
            rgRcPlotOrder = new TRadioGroup(QStringLiteral("Plot Order"), {"Largest first", "Original order"}, 1, page);
            rgRcPlotOrder->SetItemIndex(0);
            v->addWidget(rgRcItemsToPlot);
            v->addWidget(new QLabel(QStringLiteral("N (number of items)"), page));
            v->addWidget(seRcN);
            v->addWidget(rgRcPlotOrder);
            v->addStretch();
            continue;
        }
        if (QString(name) == "jvspDataOrder") {
            BuildDataOrderPage(page);
            continue;
        }
        if (QString(name) == "jvsp_b_pa") {
            BuildBPaPage(page);
            continue;
        }
        if (QString(name) == "jvsp_pc") {
            BuildPcPage(page);
            continue;
        }
        if (QString(name) == "jvspPcc") {
            auto* text = new QLabel(QStringLiteral("Positive values are red; Negative values are blue."), page);
            text->setWordWrap(true);
            v->addWidget(text);
            v->addStretch();
            continue;
        }
        auto* note = new QLabel(QStringLiteral("The charts of this kind of file are not drawn yet."), page);
        note->setWordWrap(true);
        v->addWidget(note);
        v->addStretch();
    }
}

// Creates an empty page owned by this stack and names it, so CurrentPageName can report it. It
// then maps the name to the index that addWidget returns. Adding a name twice points the map at
// the later page, while the earlier page stays in the stack.
QWidget* TCalibrationPages::AddPage(const QString& name)
{
    auto* page = new QWidget(this);
    page->setObjectName(name);
    m_pages[name] = addWidget(page);
    return page;
}

// Returns false without changing the shown page when the name is unknown; DrawFile shows the stack
// only on true.
bool TCalibrationPages::ShowPage(const QString& name)
{
    const auto it = m_pages.find(name);
    if (it == m_pages.end()) return false;
    setCurrentIndex(it->second);
    return true;
}

QString TCalibrationPages::CurrentPageName() const
{
    // Empty when the stack has no current page, which is only the case before any page is added.
    return currentWidget() ? currentWidget()->objectName() : QString();
}

// Names come out in the map's key order (QString comparison), not in stacking order.
QStringList TCalibrationPages::PageNames() const
{
    QStringList names;
    for (const auto& [name, index] : m_pages) names << name;
    return names;
}

// Returns a value only when the spin box is at least 1 and the grid has a value row under its
// title. The trimmed cell text is parsed by TextToFloat first; if that fails,
// InternationalStrToFloat is tried, and any exception it throws gives no value. Example: count 1
// with cell " 2.5 " gives 2.5, while count 0 gives nothing whatever the cell holds.
std::optional<double> TCalibrationPages::IgnoredValue(const QSpinBox* count, const TLumoDataGrid4* grid)
{
    if (count->value() < 1 || grid->RowCount() < 2) return std::nullopt;
    double value;
    if (!TextToFloat(grid->Cells(0, 1).trimmed().toStdString(), value)) {
        try {
            value = InternationalStrToFloat(grid->Cells(0, 1).trimmed().toStdString());
        } catch (...) {
            return std::nullopt;
        }
    }
    return value;
}

void TCalibrationPages::SetIgnoreRows(QSpinBox* count, TLumoDataGrid4* grid)
{
    // The row count is the title row plus the spin value: a value of 0 gives 1 row, and 1 gives 2
    // rows.
    grid->SetRowCount(1 + count->value());
    // On 0, the value cell (column 0, row 1) is also set empty, after the row count has dropped.
    if (count->value() == 0) grid->SetCells(0, 1, QString());
}

std::set<int> TCalibrationPages::UncheckedSymbols(const TCheckListBox* list)
{
    // Collects the SymbolRole value of each unticked item; an empty list or a fully ticked one
    // gives an empty set.
    std::set<int> unchecked;
    for (int i = 0; i < list->Count(); ++i)
        if (!list->Checked(i)) unchecked.insert(list->item(i)->data(SymbolRole).toInt());
    return unchecked;
}

void TCalibrationPages::SyncSymbolList(TCheckListBox* list, const std::vector<int>& symbols,
                                       const std::map<int, QString>& texts)
{
    // Signals stay blocked for the whole sync, so removing, retitling and inserting items does not
    // reach the list's change handlers; the blocker restores them on return.
    const QSignalBlocker block(list);
    const std::set<int> present(symbols.begin(), symbols.end());
    // Removes items whose symbol is not in the new set. The walk goes backward so that takeItem
    // does not shift the indices still to be visited. takeItem hands over ownership, which is why
    // the item is deleted.
    for (int i = list->Count() - 1; i >= 0; --i)
        if (!present.count(list->item(i)->data(SymbolRole).toInt())) delete list->takeItem(i);
    for (int symbol : symbols) {
        // A linear search for the first item whose symbol is not smaller, which works because the
        // list stays ascending. Example: for list 3,7, symbol 5 stops at 1 and is inserted between
        // them, while symbol 7 stops at 1 and only gets its text updated.
        int at = 0;
        while (at < list->Count() && list->item(at)->data(SymbolRole).toInt() < symbol) ++at;
        const auto text = texts.find(symbol);
        // Symbols with no entry in texts are captioned by their number.
        const QString caption = text == texts.end() ? QString::number(symbol) : text->second;
        // A symbol already present keeps its tick state and only takes the new caption. A
        // duplicate in symbols also lands here, so it never adds a second item.
        if (at < list->Count() && list->item(at)->data(SymbolRole).toInt() == symbol) {
            list->item(at)->setText(caption);
            continue;
        }
        // New items are checkable and start ticked, so a newly seen symbol is absent from
        // UncheckedSymbols until it is unticked.
        auto* item = new QListWidgetItem(caption);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(SymbolRole, symbol);
        list->insertItem(at, item);
    }
}

std::vector<int> TCalibrationPages::SymbolsOf(const TCheckListBox* list)
{
    std::vector<int> symbols;
    // Symbols in list order, which is ascending when items were added only through SyncSymbolList
    // or InsertSymbol.
    for (int i = 0; i < list->Count(); ++i) symbols.push_back(list->item(i)->data(SymbolRole).toInt());
    return symbols;
}

void TCalibrationPages::InsertSymbol(TCheckListBox* list, int symbol, const QString& text)
{
    int at = 0;
    while (at < list->Count() && list->item(at)->data(SymbolRole).toInt() < symbol) ++at;
    // Returns before blocking signals when the symbol already exists, leaving its text and tick
    // untouched; otherwise the symbol is inserted at the same sorted place SyncSymbolList uses.
    if (at < list->Count() && list->item(at)->data(SymbolRole).toInt() == symbol) return;
    const QSignalBlocker block(list);
    auto* item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setData(SymbolRole, symbol);
    list->insertItem(at, item);
}

}  // namespace quillon
