#pragma once
// Base of every chart window: its own "File" and "Help" menus with the shared
// "Chart Type/Convert" menu merged in second, window-state handling
// (minimizing any chart window minimizes the program; restoring brings back
// the state it had), help by context number, About, and ending the program
// when the visible window is closed.

#include <QMainWindow>
#include <QSize>
#include <functional>
#include <map>

class QMenu;
class QAction;

namespace quillon {

// What the batch command line can do with a window: its Open, Save and
// Save-as-image commands (their file dialogs answered from the batch's
// queue) and its named controls.
struct BatchCommands {
    std::function<void()> open;
    std::function<void()> save;
    std::function<void(QSize size)> image;
    // "Save Chart Data…" (every window with chart commands).
    std::function<void()> chartData;
    // What the chart draws at a size, as JSON (every window with chart commands).
    std::function<void(QSize size)> chartLayout;
    // Sets a control by its name from text ("AQUILEX", "1", "false",
    // "STORAGE:false"); returns an error text, empty when done.
    std::map<QString, std::function<QString(const QString& value)>> controls;
};

class TMyForm : public QMainWindow {
    Q_OBJECT
public:
    TMyForm(const QString& caption, int helpContext, QWidget* parent = nullptr);
    ~TMyForm() override;

    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }
    // Puts the shared chart-type menu second in this window's menu bar.
    void MergeSharedMenu();
    // The state restored when the program comes back from minimized.
    Qt::WindowStates RememberedState() const { return m_rememberedState; }

    QMenu* FileMenu() const { return m_fileMenu; }
    QMenu* HelpMenu() const { return m_helpMenu; }
    QAction* ExitAction() const { return m_exitAction; }
    // "Open Any Model Output…": any file, in the window that reads it.
    QAction* OpenAnyAction() const { return m_openAnyAction; }

    // Help and About commands (menu handlers).
    void Help2Click();
    // Modal in most windows.
    virtual void AboutClick();

    // Opens a file as the window's Open command would, without asking for
    // it (a file dropped on the window, a Recent Files entry): by default the
    // window's Open command runs with its file dialog answered by the file.
    // False: the window opens no files, or the file could not be read.
    virtual bool OpenDroppedFile(const QString& fileName);
    // A file dropped with Ctrl held, in windows that compare files: it is
    // drawn beside the one shown.
    std::function<void(const QString& fileName)> onCompareDrop;
    // After a file was opened: it heads the window's Recent Files list.
    void FileOpened(const QString& fileName);
    QMenu* RecentFilesMenu() const { return m_recentMenu; }

    // Short name used by the batch command line ("budgets", "farm" ...).
    virtual QString BatchName() const { return {}; }
    BatchCommands& Batch() { return m_batch; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A window that must ask before closing (unsaved data) overrides this;
    // false keeps the window open.
    virtual bool CanClose() { return true; }

    QMenu* m_fileMenu;
    QMenu* m_helpMenu;
    QAction* m_exitAction;

private:
    BatchCommands m_batch;
    int m_helpContext;
    Qt::WindowStates m_rememberedState;
    bool m_wasMinimized = false;
    bool m_placed = false;
    QMenu* m_recentMenu = nullptr;
    QAction* m_openAnyAction = nullptr;
    void FillRecentMenu();
    void KeepPlace();
    // Wholly on a screen, no larger than its free area.
    void KeepOnScreen();
    void ScreensChanged();
    bool m_framePending = false;
};

}  // namespace quillon
