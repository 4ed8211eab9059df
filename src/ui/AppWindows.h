#pragma once
// The program's long-lived windows as the windows see one another: one global
// reference per window and the program-wide hooks (the shared "Chart
// Type/Convert" menu, ending the program, docking a floating toolbar before
// switching). The application folder tells each reference how to make its
// window; a window is made the first time it is reached, so that a run that
// needs one window (a batch command) makes only that one. Nothing here knows
// how windows are made.

#include <functional>
#include <utility>

class QDialog;
class QMenu;
class QString;
class QWidget;

namespace quillon {

class TfrmModChart;
class TfrmSectabReader;
class TfrmLakePlot;
class TfrmExtract;
class TfrmPiperGraph;
class TfrmCellFlows;
class TfrmConvertFlows;
class TfrmFarm;

// A window made when first reached: `->`, `*` and the conversion to a pointer
// make it (through the maker the application set); `existing()` does not.
template <class T>
class WindowRef {
public:
    T* get()
    {
        // A window reached while it is being made is not made twice.
        if (!m_window && m_make && !m_making) {
            m_making = true;
            m_window = m_make();
            m_making = false;
        }
        return m_window;
    }
    T* existing() const { return m_window; }
    operator T*() { return get(); }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    // The maker, or none (the window is then null until one is set again).
    void setMaker(std::function<T*()> make) { m_make = std::move(make); }
    // Forgets the window without destroying it (its owner destroys it).
    void forget() { m_window = nullptr; }

private:
    T* m_window = nullptr;
    std::function<T*()> m_make;
    bool m_making = false;
};

// Global references through which the windows reach one another.
extern WindowRef<TfrmModChart> frmModChart;
extern WindowRef<QDialog> frmAbout;
extern WindowRef<QDialog> frmFormat;
extern WindowRef<TfrmSectabReader> frmSectabReader;
extern WindowRef<TfrmLakePlot> frmLakePlot;
extern WindowRef<TfrmExtract> frmExtract;
extern WindowRef<TfrmPiperGraph> frmPiperGraph;
extern WindowRef<QDialog> frmPiperFormat;
extern WindowRef<QDialog> frmEditCO3;
extern WindowRef<TfrmCellFlows> frmCellFlows;
extern WindowRef<TfrmConvertFlows> frmConvertFlows;
extern WindowRef<QDialog> frmBudgetPrecisionQuery;
extern WindowRef<TfrmFarm> frmFarm;
extern WindowRef<QDialog> frmFarmFileType;
extern WindowRef<QDialog> frmAquilexModelUnits;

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

// Opening any model output in the window that reads it, whichever window
// the user is in: a file dropped on `from`, and the command that asks for
// the file. Filled in by the application at start; without it a window
// opens files of its own kinds only.
struct OpenAnyHooks {
    std::function<void(QWidget* from, const QString& fileName)> openDropped;
    std::function<void(QWidget* from)> openAskingForFile;
};
void SetOpenAnyHooks(OpenAnyHooks hooks);
const OpenAnyHooks& OpenAny();

}  // namespace quillon
