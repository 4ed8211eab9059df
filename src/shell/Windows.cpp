/*
 * Makes, finds, switches and destroys the program's long-lived windows through file-wide pointers.
 * CreateWindows makes the calibration window first, because the shared "Chart Type/Convert" menu
 * built right after it takes that window as its parent; the other fourteen follow in the order
 * AllWindows lists them. Each of the eight menu actions, when clicked, calls FormChoiceClick,
 * which maps the action back through kEntries to its chart window, shows that window and hides the
 * others. DestroyWindows deletes in reverse creation order and nulls every pointer, so
 * CreateWindows may run again afterwards, as between tests.
 */
#include "shell/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>

#include "budgets/BudgetWindow.h"
#include "budgets/ModelUnitsDialog.h"
#include "calibration/CalibrationWindow.h"
#include "cellbudgets/BudgetPrecisionDialog.h"
#include "cellbudgets/CellFlowWindow.h"
#include "cellbudgets/ConvertWindow.h"
#include "chart/FormatDialog.h"
#include "common/Errors.h"
#include "farm/FarmWindow.h"
#include "hydrographs/HydrographWindow.h"
#include "lakes/LakeWindow.h"
#include "piper/PiperWindow.h"
#include "shell/AboutBox.h"

namespace quillon {

TfrmModChart* frmModChart = nullptr;
QDialog* frmAbout = nullptr;
QDialog* frmFormat = nullptr;
TfrmSectabReader* frmSectabReader = nullptr;
TfrmLakePlot* frmLakePlot = nullptr;
TfrmExtract* frmExtract = nullptr;
TfrmPiperGraph* frmPiperGraph = nullptr;
QDialog* frmPiperFormat = nullptr;
QDialog* frmEditCO3 = nullptr;
TfrmCellFlows* frmCellFlows = nullptr;
TfrmConvertFlows* frmConvertFlows = nullptr;
QDialog* frmBudgetPrecisionQuery = nullptr;
TfrmFarm* frmFarm = nullptr;
QDialog* frmFarmFileType = nullptr;
QDialog* frmAquilexModelUnits = nullptr;

namespace {

// Parented to frmModChart, so the menu and the actions added to it are destroyed along with that
// window.
QMenu* g_sharedMenu = nullptr;
// g_entries[i] is the action made for kEntries[i]; that shared index is the only link between an
// action and its chart window. Null before CreateWindows and after DestroyWindows.
QAction* g_entries[8] = {};
// Set by EndProgram so that a second call does nothing, and so that main can tell a startup
// command ended the run.
bool g_ending = false;
// Cleared by DestroyWindows before any window is deleted, so no hook is kept past the windows it
// was installed for.
std::function<void()> g_dockHook;

struct EntryInfo {
    ChartWindow window;
    const char* objectName;
    const char* caption;
};
// Menu order, top to bottom. It differs from ChartWindowsInSwitchOrder, where lake plots come
// before hydrographs.
constexpr EntryInfo kEntries[8] = {
    {ChartWindow::Calibration, "CalibrationPlots1", "Calibration Plots"},
    {ChartWindow::WaterBudgets, "WaterBudgets1", "Water Budgets"},
    {ChartWindow::Hydrographs, "Hydrographs1", "Hydrographs"},
    {ChartWindow::Lakes, "LakePlots1", "Lake, Gage, and UZF Plots"},
    {ChartWindow::Piper, "PiperDiagram1", "Piper Diagram"},
    {ChartWindow::CellFlows, "CellWaterBudgets1", "Cell Water Budgets or Zeta"},
    {ChartWindow::Farm, "miFarmBudgets", "Farm Budgets"},
    {ChartWindow::Convert, "ConvertCellWaterBudgets1", "Convert Cell Budgets or Zeta"},
};

// Dialogs whose own windows come with their subsystems.
QDialog* MakeDialog(const QString& objectName, const QString& caption)
{
    // A plain dialog with only its name and title; it has no parent, so DestroyWindows deletes it
    // itself.
    auto* d = new QDialog;
    d->setObjectName(objectName);
    d->setWindowTitle(caption);
    return d;
}

void BuildSharedMenu()
{
    // Must run after frmModChart is made, because the menu takes that window as its parent.
    g_sharedMenu = new QMenu(QStringLiteral("Chart Type/Convert"), frmModChart);
    g_sharedMenu->setObjectName(QStringLiteral("FormType1"));
    // The menu and the action that shows it in a menu bar carry the same name, so either can be
    // found by it.
    g_sharedMenu->menuAction()->setObjectName(QStringLiteral("FormType1"));
    for (int i = 0; i < 8; ++i) {
        QAction* a = g_sharedMenu->addAction(QString::fromLatin1(kEntries[i].caption));
        a->setObjectName(QString::fromLatin1(kEntries[i].objectName));
        // The lambda captures the action so that FormChoiceClick learns which entry was chosen.
        // Using the action as the context object drops the connection when the action is deleted.
        QObject::connect(a, &QAction::triggered, a, [a] { FormChoiceClick(a); });
        g_entries[i] = a;
    }
}

}  // namespace

void CreateWindows()
{
    // A second call without DestroyWindows in between fails this check.
    QUILLON_CHECK(frmModChart == nullptr);
    // Clears a flag that an earlier EndProgram left set.
    g_ending = false;
    frmModChart = new TfrmModChart;
    BuildSharedMenu();
    frmAbout = new TfrmAbout;
    frmFormat = new TfrmFormat;
    frmSectabReader = new TfrmSectabReader;
    frmLakePlot = new TfrmLakePlot;
    frmExtract = new TfrmExtract;
    frmPiperGraph = new TfrmPiperGraph;
    frmPiperFormat = MakeDialog(QStringLiteral("frmPiperFormat"), QStringLiteral("Format Piper Diagram"));
    frmEditCO3 = MakeDialog(QStringLiteral("frmEditCO3"), QStringLiteral("Calculate [CO3]"));
    frmCellFlows = new TfrmCellFlows;
    frmConvertFlows = new TfrmConvertFlows;
    frmBudgetPrecisionQuery = new TfrmBudgetPrecisionQuery;
    frmFarm = new TfrmFarm;
    frmFarmFileType = MakeDialog(QStringLiteral("frmFarmFileType"), QStringLiteral("Farm File Type"));
    frmAquilexModelUnits = new TfrmAquilexModelUnits;
}

std::vector<QWidget*> AllWindows()
{
    // Creation order; DestroyWindows walks this list backwards.
    return {frmModChart,   frmAbout,    frmFormat,       frmSectabReader, frmLakePlot,
            frmExtract,    frmPiperGraph, frmPiperFormat, frmEditCO3,     frmCellFlows,
            frmConvertFlows, frmBudgetPrecisionQuery, frmFarm, frmFarmFileType, frmAquilexModelUnits};
}

void DestroyWindows()
{
    // Taken before the pointers are nulled below. Deleting in reverse leaves frmModChart for last,
    // and the menu and its actions go with it.
    std::vector<QWidget*> windows = AllWindows();
    g_dockHook = nullptr;
    // The shared menu belongs to the calibration window; the others only show it.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) delete *it;
    frmModChart = nullptr;
    frmAbout = frmFormat = frmPiperFormat = frmEditCO3 = frmBudgetPrecisionQuery = frmFarmFileType =
        frmAquilexModelUnits = nullptr;
    frmSectabReader = nullptr;
    frmLakePlot = nullptr;
    frmExtract = nullptr;
    frmPiperGraph = nullptr;
    frmCellFlows = nullptr;
    frmConvertFlows = nullptr;
    frmFarm = nullptr;
    // The menu was already deleted along with frmModChart; only the stale pointers are cleared
    // here.
    g_sharedMenu = nullptr;
    for (QAction*& a : g_entries) a = nullptr;
}

QMenu* SharedChartTypeMenu() { return g_sharedMenu; }

QAction* ChartTypeAction(ChartWindow window)
{
    // A linear search over kEntries. The result is null before CreateWindows or after
    // DestroyWindows.
    for (int i = 0; i < 8; ++i)
        if (kEntries[i].window == window) return g_entries[i];
    return nullptr;
}

TMyForm* ChartWindowFor(ChartWindow window)
{
    switch (window) {
    case ChartWindow::Calibration: return frmModChart;
    case ChartWindow::WaterBudgets: return frmSectabReader;
    case ChartWindow::Hydrographs: return frmExtract;
    case ChartWindow::Lakes: return frmLakePlot;
    case ChartWindow::Piper: return frmPiperGraph;
    case ChartWindow::CellFlows: return frmCellFlows;
    case ChartWindow::Farm: return frmFarm;
    case ChartWindow::Convert: return frmConvertFlows;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

std::vector<TMyForm*> ChartWindowsInSwitchOrder()
{
    return {frmModChart,  frmSectabReader, frmLakePlot,     frmExtract,
            frmPiperGraph, frmCellFlows,   frmConvertFlows, frmFarm};
}

void SetDockToolbarBeforeSwitch(std::function<void()> hook) { g_dockHook = std::move(hook); }

void FormChoiceClick(QAction* sender)
{
    // Runs before any window is hidden.
    if (g_dockHook) g_dockHook();
    std::vector<TMyForm*> list = ChartWindowsInSwitchOrder();
    TMyForm* target = nullptr;
    for (int i = 0; i < 8; ++i)
        if (sender && sender == g_entries[i]) target = ChartWindowFor(kEntries[i].window);
    QUILLON_CHECK(target != nullptr);
    // Removes the target so that the loop below hides only the other seven.
    std::erase(list, target);
    // The chosen window is shown and brought to the front before the others are hidden.
    target->show();
    target->raise();
    target->activateWindow();
    for (TMyForm* w : list) w->hide();
}

void EndProgram()
{
    // Once the flag is set, further calls return at once until ResetProgramEnding.
    if (g_ending) return;
    g_ending = true;
    // Null pointers are skipped, so this also works before CreateWindows or after DestroyWindows.
    for (QWidget* w : AllWindows())
        if (w) w->hide();
    // Leaves the event loop. main checks ProgramEnding to skip exec when this ran before the loop
    // started.
    QCoreApplication::quit();
}

bool ProgramEnding() { return g_ending; }
void ResetProgramEnding() { g_ending = false; }

}  // namespace quillon
