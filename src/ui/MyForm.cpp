#include "ui/MyForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include "ui/AboutBox.h"
#include "ui/AppWindows.h"
#include "ui/Guarded.h"
#include "ui/HelpBrowser.h"
#include "ui/Prompts.h"
#include "ui/RememberedChoices.h"
#include "ui/ScreenPlace.h"
#include "ui/Settings.h"

namespace quillon {

TMyForm::TMyForm(const QString& caption, int helpContext, QWidget* parent)
    : QMainWindow(parent), m_helpContext(helpContext)
{
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);  // a file dropped on the window is opened (OpenDroppedFile)
    resize(1000, 700);
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_exitAction = new QAction(QStringLiteral("&Exit"), this);
    // First in the menu; each window's own Open for its own kinds follows.
    m_openAnyAction = new QAction(QStringLiteral("Open Any Model Output…"), this);
    m_openAnyAction->setObjectName(QStringLiteral("miOpenAny"));
    m_openAnyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_openAnyAction->setVisible(false);  // until the program can open any file
    m_fileMenu->addAction(m_openAnyAction);
    connect(m_openAnyAction, &QAction::triggered, this, [this] {
        if (OpenAny().openAskingForFile) guarded(this, [this] { OpenAny().openAskingForFile(this); });
    });
    m_recentMenu = new QMenu(QStringLiteral("Recent Files"), this);
    m_fileMenu->addMenu(m_recentMenu);
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
    m_recentMenu->menuAction()->setVisible(false);  // until the window opens files
    m_fileMenu->addAction(m_exitAction);
    connect(m_exitAction, &QAction::triggered, this, [this] { close(); });
    m_helpMenu = new QMenu(QStringLiteral("Help"), this);
    QAction* help = m_helpMenu->addAction(QStringLiteral("Help"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] { Help2Click(); });
    QAction* about = m_helpMenu->addAction(QStringLiteral("&About"));
    connect(about, &QAction::triggered, this, [this] { AboutClick(); });
    menuBar()->addMenu(m_helpMenu);
    m_rememberedState = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    // A screen unplugged, added or resized (a panel moved, the resolution
    // changed): the window comes back wholly on a screen.
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { ScreensChanged(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        ScreensChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { ScreensChanged(); });
}

TMyForm::~TMyForm()
{
    // QWidget's destructor, after this, still moves the focus and may hear
    // from the screens: nothing of the window's may answer then.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    for (QScreen* screen : QGuiApplication::screens()) QObject::disconnect(screen, nullptr, this, nullptr);
}

void TMyForm::ScreensChanged()
{
    // After Qt has moved its windows off a removed screen.
    if (isVisible())
        QMetaObject::invokeMethod(
            this, [this] { KeepOnScreen(); }, Qt::QueuedConnection);
}

void TMyForm::KeepOnScreen()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QList<QRect> rooms;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) rooms << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) rooms << screen->availableGeometry();
    if (rooms.isEmpty()) return;
    const QRect frame = frameGeometry();
    const QRect place = PlaceOnScreens(frame, rooms);
    if (place == frame) return;
    const QSize border = frame.size() - size();
    if (place.size() != frame.size()) resize(place.size() - border);
    if (place.topLeft() != frame.topLeft()) move(place.topLeft());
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

void TMyForm::FileOpened(const QString& fileName)
{
    if (!objectName().isEmpty()) AddRecentFile(objectName(), fileName);
}

bool TMyForm::OpenDroppedFile(const QString& fileName)
{
    if (!m_batch.open) return false;
    GivenFilePrompts given(fileName);
    m_batch.open();
    if (given.errorShown()) return false;
    FileOpened(fileName);
    return true;
}

void TMyForm::FillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = RecentFiles(objectName());
    for (const QString& f : files) {
        QAction* a = m_recentMenu->addAction(f);
        connect(a, &QAction::triggered, this, [this, f] { guarded(this, [&] { OpenDroppedFile(f); }); });
    }
    if (files.isEmpty()) m_recentMenu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void TMyForm::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void TMyForm::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return;
    const QString file = data->urls().first().toLocalFile();
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    if ((event->modifiers() & Qt::ControlModifier) && onCompareDrop) {
        guarded(this, [&] { onCompareDrop(file); });
        return;
    }
    // Any model output: opened in the window that reads it, this one first.
    if (OpenAny().openDropped) {
        guarded(this, [&] { OpenAny().openDropped(this, file); });
        return;
    }
    guarded(this, [&] { OpenDroppedFile(file); });
}

void TMyForm::KeepPlace()
{
    if (!objectName().isEmpty() && !(windowState() & Qt::WindowMinimized))
        WriteSetting(objectName() + QStringLiteral("/geometry"), saveGeometry());
}

void TMyForm::Help2Click()
{
    ShowHelpTopic(this, m_helpContext);
}

void TMyForm::AboutClick()
{
    ShowAboutBox(this);
}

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
    if (m_batch.open) m_recentMenu->menuAction()->setVisible(true);
    m_openAnyAction->setVisible(static_cast<bool>(OpenAny().openAskingForFile));
    if (!m_placed) {
        m_placed = true;
        guarded(this, [this] { RestoreChoices(*this, objectName()); });
        const QByteArray kept = ReadSetting(objectName() + QStringLiteral("/geometry")).toByteArray();
        if (!kept.isEmpty()) restoreGeometry(kept);
    }
    // Every time: the screens may have changed while it was hidden.
    KeepOnScreen();
    m_framePending = true;
    QMainWindow::showEvent(event);
}

void TMyForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window manager framed the window after it was shown: its title bar
    // and borders count too.
    if (m_framePending && isVisible() && frameGeometry() != geometry()) {
        m_framePending = false;
        QMetaObject::invokeMethod(
            this, [this] { KeepOnScreen(); }, Qt::QueuedConnection);
    }
}

void TMyForm::hideEvent(QHideEvent* event)
{
    m_framePending = false;
    KeepPlace();
    if (m_placed) KeepChoices(*this, objectName());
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
