/*
 * Creates and tears down the program's windows and the shared "Chart Type/Convert" menu.
 * CreateWindows builds the menu and gives each window reference a maker, so a window is created
 * only when first reached. Made windows are recorded in g_made, and the open-any hooks are
 * installed. DestroyWindows undoes this, deleting windows in reverse order of making. kEntries
 * ties each ChartWindow to its menu action name, caption and batch name for the lookups here.
 * FormChoiceClick shows one chart window and hides the other made ones. CreateWindows runs once
 * between destroys.
 */
#include "app/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <optional>

#include "app/OpenAny.h"
#include "budgets/BudgetWindow.h"
#include "budgets/ModelUnitsDialog.h"
#include "calibration/CalibrationWindow.h"
#include "cellbudgets/BudgetPrecisionDialog.h"
#include "cellbudgets/CellFlowWindow.h"
#include "cellbudgets/ConvertWindow.h"
#include "chart/FormatDialog.h"
#include "common/Errors.h"
#include "farm/FarmFileTypeDialog.h"
#include "farm/FarmWindow.h"
#include "hydrographs/HydrographWindow.h"
#include "lakes/LakeWindow.h"
#include "piper/EditCO3Dialog.h"
#include "piper/PiperFormatDialog.h"
#include "piper/PiperWindow.h"
#include "ui/AboutBox.h"

namespace quillon {

namespace {

// Menu actions in the same index order as kEntries; all null before CreateWindows and after
// DestroyWindows.
QAction* g_entries[8] = {};
QMenu* g_sharedMenu = nullptr;
// Set by CreateWindows and cleared by DestroyWindows; a second create without a destroy fails the
// check.
bool g_created = false;
// The windows made so far, in the order they were made.
std::vector<QWidget*> g_made;

struct EntryInfo {
    ChartWindow window;
    const char* objectName;
    const char* caption;
    const char* batchName;
};
// Its order fixes the menu order and each action's slot in g_entries.
constexpr EntryInfo kEntries[8] = {
    {ChartWindow::Calibration, "CalibrationPlots1", "Calibration Plots", "calibration"},
    {ChartWindow::WaterBudgets, "WaterBudgets1", "Water Budgets", "budgets"},
    {ChartWindow::Hydrographs, "Hydrographs1", "Hydrographs", "hydrographs"},
    {ChartWindow::Lakes, "LakePlots1", "Lake, Gage, and UZF Plots", "lakes"},
    {ChartWindow::Piper, "PiperDiagram1", "Piper Diagram", "piper"},
    {ChartWindow::CellFlows, "CellWaterBudgets1", "Cell Water Budgets or Zeta", "cellflows"},
    {ChartWindow::Farm, "miFarmBudgets", "Farm Budgets", "farm"},
    {ChartWindow::Convert, "ConvertCellWaterBudgets1", "Convert Cell Budgets or Zeta", "convert"},
};

void BuildSharedMenu()
{
    // Owned here rather than by a window: any window may be the first made.
    auto* menu = new QMenu(QStringLiteral("Chart Type/Convert"));
    g_sharedMenu = menu;
    SetSharedChartTypeMenu(menu);
    menu->setObjectName(QStringLiteral("FormType1"));
    menu->menuAction()->setObjectName(QStringLiteral("FormType1"));
    for (int i = 0; i < 8; ++i) {
        QAction* a = menu->addAction(QString::fromLatin1(kEntries[i].caption));
        a->setObjectName(QString::fromLatin1(kEntries[i].objectName));
        // Each action passes itself, so FormChoiceClick finds its entry by comparing pointers.
        QObject::connect(a, &QAction::triggered, a, [a] { FormChoiceClick(a); });
        g_entries[i] = a;
    }
}

// Tells `ref` to make a `Made` when first reached.
template <class Made, class T>
void MakeOnDemand(WindowRef<T>& ref)
{
    // Each made window is appended to g_made, so the list keeps creation order for reverse
    // deletion.
    ref.setMaker([] {
        auto* window = new Made;
        g_made.push_back(window);
        return window;
    });
}

// Every reference, in the fixed order of AllWindows(); `act` gets each.
template <class Act>
void ForEachRef(Act act)
{
    act(frmModChart);
    act(frmAbout);
    act(frmFormat);
    act(frmSectabReader);
    act(frmLakePlot);
    act(frmExtract);
    act(frmPiperGraph);
    act(frmPiperFormat);
    act(frmEditCO3);
    act(frmCellFlows);
    act(frmConvertFlows);
    act(frmBudgetPrecisionQuery);
    act(frmFarm);
    act(frmFarmFileType);
    act(frmAquilexModelUnits);
}

}  // namespace

void CreateWindows()
{
    QUILLON_CHECK(!g_created);
    g_created = true;
    ResetProgramEnding();
    BuildSharedMenu();
    MakeOnDemand<TfrmModChart>(frmModChart);
    MakeOnDemand<TfrmAbout>(frmAbout);
    MakeOnDemand<TfrmFormat>(frmFormat);
    MakeOnDemand<TfrmSectabReader>(frmSectabReader);
    MakeOnDemand<TfrmLakePlot>(frmLakePlot);
    MakeOnDemand<TfrmExtract>(frmExtract);
    MakeOnDemand<TfrmPiperGraph>(frmPiperGraph);
    MakeOnDemand<TfrmPiperFormat>(frmPiperFormat);
    MakeOnDemand<TfrmEditCO3>(frmEditCO3);
    MakeOnDemand<TfrmCellFlows>(frmCellFlows);
    MakeOnDemand<TfrmConvertFlows>(frmConvertFlows);
    MakeOnDemand<TfrmBudgetPrecisionQuery>(frmBudgetPrecisionQuery);
    MakeOnDemand<TfrmFarm>(frmFarm);
    MakeOnDemand<TfrmFarmFileType>(frmFarmFileType);
    MakeOnDemand<TfrmAquilexModelUnits>(frmAquilexModelUnits);
    // Every window opens any model output, in the window that reads it.
    InstallOpenAny();
}

std::vector<QWidget*> AllWindows()
{
    std::vector<QWidget*> windows;
    ForEachRef([&](auto& ref) { windows.push_back(ref.get()); });
    return windows;
}

std::vector<QWidget*> MadeWindows()
{
    return g_made;
}

void DestroyWindows()
{
    // No window is made while the others go.
    ForEachRef([](auto& ref) { ref.setMaker(nullptr); });
    const std::vector<QWidget*> windows = g_made;
    // Iterates a copy of g_made, last made first, so windows go in the reverse of the order they
    // were made.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) delete *it;
    g_made.clear();
    ForEachRef([](auto& ref) { ref.forget(); });
    // The menu is unregistered before it is deleted.
    SetSharedChartTypeMenu(nullptr);
    delete g_sharedMenu;
    g_sharedMenu = nullptr;
    SetOpenAnyHooks({});
    for (QAction*& a : g_entries) a = nullptr;
    g_created = false;
}

QAction* ChartTypeAction(ChartWindow window)
{
    // Linear search over the eight entries; a window with no entry returns null.
    for (int i = 0; i < 8; ++i)
        if (kEntries[i].window == window) return g_entries[i];
    return nullptr;
}

TMyForm* ChartWindowFor(ChartWindow window)
{
    switch (window) {
        case ChartWindow::Calibration:
            return frmModChart;
        case ChartWindow::WaterBudgets:
            return frmSectabReader;
        case ChartWindow::Hydrographs:
            return frmExtract;
        case ChartWindow::Lakes:
            return frmLakePlot;
        case ChartWindow::Piper:
            return frmPiperGraph;
        case ChartWindow::CellFlows:
            return frmCellFlows;
        case ChartWindow::Farm:
            return frmFarm;
        case ChartWindow::Convert:
            return frmConvertFlows;
    }
    return nullptr;
}

std::optional<ChartWindow> ChartWindowNamed(const QString& batchName)
{
    for (const EntryInfo& e : kEntries)
        if (batchName.compare(QLatin1String(e.batchName), Qt::CaseInsensitive) == 0) return e.window;
    return std::nullopt;
}

QString ChartWindowBatchName(ChartWindow window)
{
    for (const EntryInfo& e : kEntries)
        if (e.window == window) return QString::fromLatin1(e.batchName);
    return {};
}

std::vector<TMyForm*> ChartWindowsInSwitchOrder()
{
    // Not the menu order: Lakes comes before Hydrographs and Convert before Farm.
    return {frmModChart,   frmSectabReader, frmLakePlot,     frmExtract,
            frmPiperGraph, frmCellFlows,    frmConvertFlows, frmFarm};
}

void FormChoiceClick(QAction* sender)
{
    // The hooks run before any window changes visibility.
    RunBeforeSwitchHooks();
    TMyForm* target = nullptr;
    for (int i = 0; i < 8; ++i)
        if (sender && sender == g_entries[i]) target = ChartWindowFor(kEntries[i].window);
    // An action that is none of the eight menu entries, or a null sender, leaves target null and
    // fails this check.
    QUILLON_CHECK(target != nullptr);
    target->show();
    target->raise();
    target->activateWindow();
    // Only windows already made can be showing.
    for (QWidget* w : g_made)
        if (w != target && dynamic_cast<TMyForm*>(w)) w->hide();
}

}  // namespace quillon
