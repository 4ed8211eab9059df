#pragma once
// The program's long-lived windows, created once at start in a fixed order,
// and the shared "Chart Type/Convert" menu that switches among the eight
// chart windows.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace quillon {

class TMyForm;
class TfrmModChart;
class TfrmSectabReader;
class TfrmLakePlot;
class TfrmExtract;
class TfrmPiperGraph;
class TfrmCellFlows;
class TfrmConvertFlows;
class TfrmFarm;

// Global references through which the windows reach one another.
extern TfrmModChart* frmModChart;
extern QDialog* frmAbout;
extern QDialog* frmFormat;
extern TfrmSectabReader* frmSectabReader;
extern TfrmLakePlot* frmLakePlot;
extern TfrmExtract* frmExtract;
extern TfrmPiperGraph* frmPiperGraph;
extern QDialog* frmPiperFormat;
extern QDialog* frmEditCO3;
extern TfrmCellFlows* frmCellFlows;
extern TfrmConvertFlows* frmConvertFlows;
extern QDialog* frmBudgetPrecisionQuery;
extern TfrmFarm* frmFarm;
extern QDialog* frmFarmFileType;
extern QDialog* frmAquilexModelUnits;

// Creates the fifteen windows in order (all hidden). Call once.
void CreateWindows();
// Destroys them (end of program, and between tests).
void DestroyWindows();
// The windows in creation order, for tests.
std::vector<QWidget*> AllWindows();

// The shared menu and its eight entries.
QMenu* SharedChartTypeMenu();
enum class ChartWindow { Calibration, WaterBudgets, Hydrographs, Lakes, Piper, CellFlows, Farm, Convert };
QAction* ChartTypeAction(ChartWindow window);
TMyForm* ChartWindowFor(ChartWindow window);
// The eight chart windows in switching order: calibration, water budgets,
// lake plots, hydrographs, Piper, cell budgets, converter, farm.
std::vector<TMyForm*> ChartWindowsInSwitchOrder();
// Shows the window of the chosen entry and hides the seven others.
void FormChoiceClick(QAction* sender);

// Ends the program: closes every window and leaves the event loop.
void EndProgram();
bool ProgramEnding();
void ResetProgramEnding();  // tests

// Called by FormChoiceClick before switching, so that no floating toolbar is
// left over a hidden window (the calibration window installs it).
void SetDockToolbarBeforeSwitch(std::function<void()> hook);

}  // namespace quillon
