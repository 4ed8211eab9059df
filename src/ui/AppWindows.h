#pragma once
// The program's long-lived windows as the windows see one another: one global
// reference per window and the program-wide hooks (the shared "Chart
// Type/Convert" menu, ending the program, docking a floating toolbar before
// switching). The application folder creates the windows and fills these in
// at start; nothing here knows how.

#include <functional>

class QDialog;
class QMenu;

namespace quillon {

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

// The shared menu, owned by the calibration window; null before start.
QMenu* SharedChartTypeMenu();
void SetSharedChartTypeMenu(QMenu* menu);

// Ends the program: hides every window and leaves the event loop.
void EndProgram();
bool ProgramEnding();
void ResetProgramEnding();  // start of a run, and tests

// Run before switching chart windows, so that no floating toolbar is left
// over a hidden window. Each window adds its own; the returned id removes it.
int AddBeforeSwitchHook(std::function<void()> hook);
void RemoveBeforeSwitchHook(int id);
void RunBeforeSwitchHooks();

}  // namespace quillon
