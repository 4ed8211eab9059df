#pragma once
// "Follow File": the checkable command a chart window offers (File menu and
// toolbar) to keep reading its file while a model writes it. It owns the
// follower, says in the status bar how far the reading has come, reads the
// file over when the run was started again and stops, with a message, when
// the file is gone. What a read is belongs to the window, given as hooks.

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMainWindow;

namespace quillon {

class FileFollower;

struct FollowHooks {
    // The file shown; empty: nothing to follow.
    std::function<QString()> fileName;
    // Why the file shown cannot be followed; empty when it can.
    std::function<QString()> refusal;
    // Reads the file over from its start, the window emptied first; returns
    // the records (budgets) read.
    std::function<long long()> restart;
    // Reads what was appended; returns the records (budgets) added.
    std::function<long long()> step;
    // Continues from what the window shows when that read is still the
    // file's (the file only grew since): returns the records shown, or -1
    // when the file must be read from its start. Unset: always from the start.
    std::function<long long()> resume;
    QString noun = QStringLiteral("records");
};

class FollowFileCommand : public QObject {
    Q_OBJECT
public:
    FollowFileCommand(QMainWindow* window, FollowHooks hooks);
    ~FollowFileCommand() override;

    QAction* action() const { return m_action; }
    FileFollower& follower() const { return *m_follower; }
    bool following() const;
    long long records() const { return m_records; }
    // The "Following — …" text (empty when not following).
    QString statusText() const;
    // Stops without a word (a new file is read, the window closes).
    void stop();
    // The window read its file again while following it and goes on from
    // there: `records` are shown now.
    void setRecords(long long records);

protected:
    // A hidden window keeps looking at its file but reads what was written
    // only when it is shown again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggled(bool on);
    void restart();
    void grew();
    void rewritten();
    void vanished();
    void showStatus();
    // Runs a read through the guarded entry; a failed one stops following.
    bool run(const std::function<void()>& read);

    QMainWindow* m_window;
    FollowHooks m_hooks;
    FileFollower* m_follower;
    QAction* m_action;
    QLabel* m_status;
    long long m_records = 0;
    // What waits for the window to be shown again.
    enum class Pending { Nothing, Grew, Restart };
    bool m_hidden = false;
    Pending m_pending = Pending::Nothing;
};

}  // namespace quillon
