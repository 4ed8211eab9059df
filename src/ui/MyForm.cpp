#include "ui/MyForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include "ui/AboutBox.h"
#include "ui/HelpBrowser.h"
#include "ui/Prompts.h"
#include "ui/AppWindows.h"

namespace quillon {

TMyForm::TMyForm(const QString& caption, int helpContext, QWidget* parent)
    : QMainWindow(parent), m_helpContext(helpContext)
{
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1000, 700);
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_exitAction = new QAction(QStringLiteral("E&xit"), this);
    m_fileMenu->addAction(m_exitAction);
    connect(m_exitAction, &QAction::triggered, this, [this] { close(); });
    m_helpMenu = new QMenu(QStringLiteral("Help"), this);
    QAction* help = m_helpMenu->addAction(QStringLiteral("Help"));
    connect(help, &QAction::triggered, this, [this] { Help2Click(); });
    QAction* about = m_helpMenu->addAction(QStringLiteral("&About"));
    connect(about, &QAction::triggered, this, [this] { AboutClick(); });
    menuBar()->addMenu(m_helpMenu);
    m_rememberedState = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void TMyForm::MergeSharedMenu()
{
    QMenu* shared = SharedChartTypeMenu();
    if (!shared) return;
    QMenuBar* bar = menuBar();
    QAction* sharedAction = shared->menuAction();
    QList<QAction*> actions = bar->actions();
    // Second, right after "File", whatever this window added since.
    if (actions.size() >= 2 && actions[1] == sharedAction) return;
    bar->removeAction(sharedAction);
    actions = bar->actions();
    QAction* before = actions.size() >= 2 ? actions[1] : nullptr;
    bar->insertAction(before, sharedAction);
}

void TMyForm::Help2Click() { ShowHelpTopic(this, m_helpContext); }

void TMyForm::AboutClick() { ShowAboutBox(this); }

void TMyForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) {
        // Minimizing one chart window minimizes the program.
        m_wasMinimized = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && !(w->windowState() & Qt::WindowMinimized)) w->showMinimized();
    } else {
        if (m_wasMinimized) {
            m_wasMinimized = false;
            // Back from minimized: the state it had before.
            if ((m_rememberedState & Qt::WindowMaximized) && !(state & Qt::WindowMaximized)) {
                setWindowState(state | Qt::WindowMaximized);
                return;
            }
        }
        m_rememberedState = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    }
}

void TMyForm::showEvent(QShowEvent* event)
{
    MergeSharedMenu();
    QMainWindow::showEvent(event);
}

void TMyForm::hideEvent(QHideEvent* event)
{
    Qt::WindowStates state = windowState();
    if (!(state & Qt::WindowMinimized)) m_rememberedState = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    QMainWindow::hideEvent(event);
}

void TMyForm::closeEvent(QCloseEvent* event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the window the user sees ends the program; a hidden one
    // being closed does not.
    if (isVisible()) EndProgram();
}

}  // namespace quillon
