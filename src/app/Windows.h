#pragma once
// Tells the references of ui/AppWindows.h how to make the program's
// long-lived windows (each is made when first reached), and builds the shared
// "Chart Type/Convert" menu that switches among the eight chart windows.

#include <QString>
#include <optional>
#include <vector>

#include "ui/AppWindows.h"

class QAction;
class QWidget;

namespace quillon {

class TMyForm;

// Builds the shared menu and readies the fifteen windows, none made yet.
// Call once before DestroyWindows.
void CreateWindows();
// Destroys the windows made (end of program, and between tests).
void DestroyWindows();
// All fifteen windows in a fixed order, made where not yet.
std::vector<QWidget*> AllWindows();
// The windows made so far, in the order they were made.
std::vector<QWidget*> MadeWindows();

// The eight entries of the shared menu.
enum class ChartWindow { Calibration, WaterBudgets, Hydrographs, Lakes, Piper, CellFlows, Farm, Convert };
QAction* ChartTypeAction(ChartWindow window);
TMyForm* ChartWindowFor(ChartWindow window);  // made where not yet
// The window a batch name ("budgets", "farm" ...) stands for, any letter case.
std::optional<ChartWindow> ChartWindowNamed(const QString& batchName);
QString ChartWindowBatchName(ChartWindow window);
// The eight chart windows in switching order: calibration, water budgets,
// lake plots, hydrographs, Piper, cell budgets, converter, farm (all made).
std::vector<TMyForm*> ChartWindowsInSwitchOrder();
// Shows the window of the chosen entry (made where not yet) and hides the others.
void FormChoiceClick(QAction* sender);

}  // namespace quillon
