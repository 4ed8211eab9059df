/*
 * Prints each chart window's title, object name, menu bar entries with nested submenus and
 * shortcuts, and toolbar and window width hints, in switch order, then saves a picture of each
 * window. It checks nothing. Each window is shown only while it is dumped, so grab() pictures it
 * laid out.
 */
#include <gtest/gtest.h>
#include <QMenuBar>
#include <QMenu>
#include <QToolBar>
#include <QMainWindow>
#include <iostream>
#include "TestWindows.h"
#include "ui/MyForm.h"
using namespace quillon;
// Walks the menu depth first with two spaces of indent per level and skips separators. A submenu
// named FormType1 is printed as an entry but not entered.
static void dumpMenu(QMenu* m, int depth) {
  for (QAction* a : m->actions()) {
    if (a->isSeparator()) continue;
    std::cout << std::string(depth*2,' ') << a->text().toStdString() << "  [" << a->shortcut().toString().toStdString() << "]\n";
    if (a->menu() && a->menu()->objectName()!="FormType1") dumpMenu(a->menu(), depth+1);
  }
}
TEST(ZZScratch, Dump) {
  quillon::testing::ProgramWindows w;
  for (TMyForm* f : ChartWindowsInSwitchOrder()) {
    f->show();
    std::cout << "=== " << f->windowTitle().toStdString() << " " << f->objectName().toStdString() << "\n";
    for (QAction* a : f->menuBar()->actions()) { std::cout << a->text().toStdString() << "\n"; if (a->menu()) dumpMenu(a->menu(), 1); }
    for (QToolBar* t : f->findChildren<QToolBar*>()) std::cout << "toolbar hint " << t->sizeHint().width() << " min " << f->minimumSizeHint().width() << "\n";
    f->grab().save(QString("/tmp/placement-scratch/%1.png").arg(f->objectName()));
    f->hide();
  }
}
