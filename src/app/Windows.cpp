#include "app/Windows.h"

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

QAction* g_entries[8] = {};

struct EntryInfo {
    ChartWindow window;
    const char* objectName;
    const char* caption;
};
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
    auto* d = new QDialog;
    d->setObjectName(objectName);
    d->setWindowTitle(caption);
    return d;
}

void BuildSharedMenu()
{
    auto* menu = new QMenu(QStringLiteral("Chart Type/Convert"), frmModChart);
    SetSharedChartTypeMenu(menu);
    menu->setObjectName(QStringLiteral("FormType1"));
    menu->menuAction()->setObjectName(QStringLiteral("FormType1"));
    for (int i = 0; i < 8; ++i) {
        QAction* a = menu->addAction(QString::fromLatin1(kEntries[i].caption));
        a->setObjectName(QString::fromLatin1(kEntries[i].objectName));
        QObject::connect(a, &QAction::triggered, a, [a] { FormChoiceClick(a); });
        g_entries[i] = a;
    }
}

}  // namespace

void CreateWindows()
{
    QUILLON_CHECK(frmModChart == nullptr);
    ResetProgramEnding();
    frmModChart = new TfrmModChart;
    BuildSharedMenu();
    frmAbout = new TfrmAbout;
    frmFormat = new TfrmFormat;
    frmSectabReader = new TfrmSectabReader;
    frmLakePlot = new TfrmLakePlot;
    frmExtract = new TfrmExtract;
    frmPiperGraph = new TfrmPiperGraph;
    frmPiperFormat = new TfrmPiperFormat;
    frmEditCO3 = new TfrmEditCO3;
    frmCellFlows = new TfrmCellFlows;
    frmConvertFlows = new TfrmConvertFlows;
    frmBudgetPrecisionQuery = new TfrmBudgetPrecisionQuery;
    frmFarm = new TfrmFarm;
    frmFarmFileType = new TfrmFarmFileType;
    frmAquilexModelUnits = new TfrmAquilexModelUnits;
}

std::vector<QWidget*> AllWindows()
{
    return {frmModChart, frmAbout,        frmFormat,           frmSectabReader,
            frmLakePlot, frmExtract,      frmPiperGraph,       frmPiperFormat,
            frmEditCO3,  frmCellFlows,    frmConvertFlows,     frmBudgetPrecisionQuery,
            frmFarm,     frmFarmFileType, frmAquilexModelUnits};
}

void DestroyWindows()
{
    std::vector<QWidget*> windows = AllWindows();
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
    SetSharedChartTypeMenu(nullptr);
    for (QAction*& a : g_entries) a = nullptr;
}

QAction* ChartTypeAction(ChartWindow window)
{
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

std::vector<TMyForm*> ChartWindowsInSwitchOrder()
{
    return {frmModChart,   frmSectabReader, frmLakePlot,     frmExtract,
            frmPiperGraph, frmCellFlows,    frmConvertFlows, frmFarm};
}

void FormChoiceClick(QAction* sender)
{
    RunBeforeSwitchHooks();
    std::vector<TMyForm*> list = ChartWindowsInSwitchOrder();
    TMyForm* target = nullptr;
    for (int i = 0; i < 8; ++i)
        if (sender && sender == g_entries[i]) target = ChartWindowFor(kEntries[i].window);
    QUILLON_CHECK(target != nullptr);
    std::erase(list, target);
    target->show();
    target->raise();
    target->activateWindow();
    for (TMyForm* w : list) w->hide();
}

}  // namespace quillon
