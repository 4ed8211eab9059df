#pragma once
// Creates the program's long-lived windows once at start, in a fixed order,
// fills in the references of ui/AppWindows.h, and builds the shared "Chart
// Type/Convert" menu that switches among the eight chart windows.

#include <vector>

#include "ui/AppWindows.h"

class QAction;
class QWidget;

namespace quillon {

class TMyForm;

// Creates the fifteen windows in order (all hidden). Call once.
void CreateWindows();
// Destroys them (end of program, and between tests).
void DestroyWindows();
// The windows in creation order, for tests.
std::vector<QWidget*> AllWindows();

// The eight entries of the shared menu.
enum class ChartWindow { Calibration, WaterBudgets, Hydrographs, Lakes, Piper, CellFlows, Farm, Convert };
QAction* ChartTypeAction(ChartWindow window);
TMyForm* ChartWindowFor(ChartWindow window);
// The eight chart windows in switching order: calibration, water budgets,
// lake plots, hydrographs, Piper, cell budgets, converter, farm.
std::vector<TMyForm*> ChartWindowsInSwitchOrder();
// Shows the window of the chosen entry and hides the seven others.
void FormChoiceClick(QAction* sender);

}  // namespace quillon
