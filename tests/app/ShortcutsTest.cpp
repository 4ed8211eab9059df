// The same keys in every window, each shown beside its menu item.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>

#include "TestWindows.h"
#include "ui/MyForm.h"

using namespace quillon;

namespace {

void CollectMenuActions(QMenu* menu, std::vector<QAction*>& into)
{
    for (QAction* a : menu->actions()) {
        if (a->menu())
            CollectMenuActions(a->menu(), into);
        else if (!a->isSeparator())
            into.push_back(a);
    }
}

// Every key of the window's menu items, with the items it runs.
std::map<QString, std::vector<QAction*>> MenuKeys(TMyForm& window)
{
    std::vector<QAction*> actions;
    for (QAction* a : window.menuBar()->actions()) {
        if (a->menu())
            CollectMenuActions(a->menu(), actions);
        else
            actions.push_back(a);
    }
    std::map<QString, std::vector<QAction*>> keys;
    for (QAction* a : actions)
        for (const QKeySequence& key : a->shortcuts()) keys[key.toString()].push_back(a);
    // Keys the window has beside its menus (Esc leaves Pan or Zoom).
    for (QAction* a : window.actions())
        for (const QKeySequence& key : a->shortcuts()) keys[key.toString()].push_back(a);
    return keys;
}

}  // namespace

TEST(Shortcuts, EveryWindowHasTheSameKeysInItsMenusAndNoKeyTwice)
{
    quillon::testing::ProgramWindows program;
    const QStringList zoomAndPan{"Ctrl++", "Ctrl+-", "Ctrl+0", "Ctrl+Shift+P"};
    struct Case {
        ChartWindow window;
        QStringList keys;
    };
    const Case cases[] = {
        {ChartWindow::Calibration, QStringList{"Ctrl+O", "Ctrl+P", "Ctrl+Shift+S"} + zoomAndPan},
        {ChartWindow::WaterBudgets, QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Shift+S"} + zoomAndPan},
        {ChartWindow::Hydrographs, QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Shift+S"} + zoomAndPan},
        {ChartWindow::Lakes, QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Shift+S"} + zoomAndPan},
        {ChartWindow::CellFlows, QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Shift+S"} + zoomAndPan},
        {ChartWindow::Farm, QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Shift+S"} + zoomAndPan},
        // The Piper diagram has no zoom or pan.
        {ChartWindow::Piper, {"Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Shift+S"}},
    };
    for (const Case& c : cases) {
        TMyForm* window = ChartWindowFor(c.window);
        ASSERT_NE(window, nullptr);
        const auto keys = MenuKeys(*window);
        for (const QString& key : c.keys)
            EXPECT_TRUE(keys.count(key)) << window->objectName().toStdString() << " " << key.toStdString();
        // A key bound twice in one window runs neither command.
        for (const auto& [key, actions] : keys)
            EXPECT_EQ(actions.size(), 1u)
                << window->objectName().toStdString() << " " << key.toStdString() << " on "
                << actions.front()->text().toStdString() << " and " << actions.back()->text().toStdString();
    }
}

TEST(Shortcuts, CtrlOAsksForTheFileToOpenInEveryWindow)
{
    quillon::testing::ProgramWindows program;
    for (ChartWindow kind : {ChartWindow::Calibration, ChartWindow::WaterBudgets, ChartWindow::Hydrographs,
                             ChartWindow::Lakes, ChartWindow::CellFlows, ChartWindow::Farm, ChartWindow::Piper}) {
        TMyForm* window = ChartWindowFor(kind);
        const auto keys = MenuKeys(*window);
        const auto open = keys.find("Ctrl+O");
        ASSERT_NE(open, keys.end()) << window->objectName().toStdString();
        // The window's open dialog takes the queued answer (a file that is
        // not there, so that nothing is read).
        program.prompts.queueFile("no such file.none");
        open->second.front()->setEnabled(true);
        open->second.front()->trigger();
        EXPECT_EQ(program.prompts.openFile(window, "", "", 1, "").fileName, QString())
            << window->objectName().toStdString() << " did not ask for a file on Ctrl+O";
        program.prompts.clearShown();
    }
}
