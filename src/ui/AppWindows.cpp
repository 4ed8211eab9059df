/*
 * Defines the global window references and the program-wide state behind the hooks: the shared
 * menu pointer, the ending flag, the open-any hooks and the numbered before-switch hooks. Each
 * reference starts with no maker and stays null until the application sets one.
 */
#include "ui/AppWindows.h"

#include <QApplication>
#include <QWidget>
#include <map>

namespace quillon {

WindowRef<TfrmModChart> frmModChart;
WindowRef<QDialog> frmAbout;
WindowRef<QDialog> frmFormat;
WindowRef<TfrmSectabReader> frmSectabReader;
WindowRef<TfrmLakePlot> frmLakePlot;
WindowRef<TfrmExtract> frmExtract;
WindowRef<TfrmPiperGraph> frmPiperGraph;
WindowRef<QDialog> frmPiperFormat;
WindowRef<QDialog> frmEditCO3;
WindowRef<TfrmCellFlows> frmCellFlows;
WindowRef<TfrmConvertFlows> frmConvertFlows;
WindowRef<QDialog> frmBudgetPrecisionQuery;
WindowRef<TfrmFarm> frmFarm;
WindowRef<QDialog> frmFarmFileType;
WindowRef<QDialog> frmAquilexModelUnits;

namespace {
OpenAnyHooks g_openAny;
QMenu* g_sharedMenu = nullptr;
bool g_ending = false;
// Ids start at 1 and only grow, so removing a stale id never removes a newer hook.
int g_nextHookId = 1;
std::map<int, std::function<void()>>& Hooks()
{
    // A function-local static, built on its first use.
    static std::map<int, std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void SetOpenAnyHooks(OpenAnyHooks hooks)
{
    g_openAny = std::move(hooks);
}

const OpenAnyHooks& OpenAny()
{
    return g_openAny;
}

QMenu* SharedChartTypeMenu()
{
    return g_sharedMenu;
}
void SetSharedChartTypeMenu(QMenu* menu)
{
    g_sharedMenu = menu;
}

void EndProgram()
{
    if (g_ending) return;
    g_ending = true;
    // Hides every top-level widget Qt knows of, not only the windows reached through the
    // references.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::quit();
}

bool ProgramEnding()
{
    return g_ending;
}
void ResetProgramEnding()
{
    g_ending = false;
}

int AddBeforeSwitchHook(std::function<void()> hook)
{
    const int id = g_nextHookId++;
    Hooks()[id] = std::move(hook);
    return id;
}

void RemoveBeforeSwitchHook(int id)
{
    Hooks().erase(id);
}

void RunBeforeSwitchHooks()
{
    // A hook may remove itself; run over a copy.
    const auto hooks = Hooks();
    // std::map runs the hooks in id order, which is the order they were added. A hook removed
    // during the pass still runs in that pass.
    for (const auto& [id, hook] : hooks)
        if (hook) hook();
}

}  // namespace quillon
