/*
 * Ties a checkable "Follow File" action to a FileFollower and to the window's read hooks. Checking
 * the action starts the follower, then either resumes from what the window shows or rereads the
 * file from its start. After that, the follower's grew, rewritten and vanished signals lead to
 * step, restart or stop. While the window is hidden, changes are only noted in m_pending; they are
 * read, queued, once the window is shown again. Every read goes through run, and a failed read
 * stops following and unchecks the action.
 */
#include "ui/FollowFileCommand.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTime>
#include <utility>

#include "ui/FileFollower.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"

namespace quillon {

// Parented to the window, as are the action and the status label, so all of them go with it.
FollowFileCommand::FollowFileCommand(QMainWindow* window, FollowHooks hooks)
    : QObject(window),
      m_window(window),
      m_hooks(std::move(hooks)),
      m_follower(new FileFollower(this)),
      m_action(new QAction(QStringLiteral("Follow File"), window)),
      m_status(new QLabel(window))
{
    m_action->setCheckable(true);
    m_action->setObjectName(QStringLiteral("miFollowFile"));
    m_action->setToolTip(QStringLiteral("Follow File"));
    m_status->setObjectName(QStringLiteral("lblFollowing"));
    m_window->statusBar()->addPermanentWidget(m_status);
    connect(m_action, &QAction::toggled, this, &FollowFileCommand::toggled);
    connect(m_follower, &FileFollower::grew, this, &FollowFileCommand::grew);
    connect(m_follower, &FileFollower::rewritten, this, &FollowFileCommand::rewritten);
    connect(m_follower, &FileFollower::vanished, this, &FollowFileCommand::vanished);
    // Lets eventFilter see the window's Show and Hide events.
    m_window->installEventFilter(this);
}

FollowFileCommand::~FollowFileCommand() = default;

bool FollowFileCommand::following() const
{
    return m_follower->active();
}

QString FollowFileCommand::statusText() const
{
    return m_status->text();
}

void FollowFileCommand::stop()
{
    m_pending = Pending::Nothing;
    m_follower->stop();
    m_status->clear();
    // Unchecking with the action's signals blocked keeps toggled from running again.
    const QSignalBlocker block(m_action);
    m_action->setChecked(false);
}

void FollowFileCommand::toggled(bool on)
{
    if (!on) {
        stop();
        return;
    }
    const QString fileName = m_hooks.fileName ? m_hooks.fileName() : QString();
    // An empty file name is refused before the refusal hook is asked.
    QString refusal = fileName.isEmpty() ? QStringLiteral("Open a file first: there is no file to follow.")
                                         : (m_hooks.refusal ? m_hooks.refusal() : QString());
    if (!refusal.isEmpty()) {
        // Unchecks the action the user has just checked.
        stop();
        AppPrompts().message(m_window, MessageKind::Information, refusal);
        return;
    }
    m_follower->start(fileName);
    m_pending = Pending::Nothing;
    long long shown = -1;
    // Without a resume hook, shown stays -1 and following starts with a full reread. A failed
    // resume has already stopped following.
    if (m_hooks.resume && !run([&] { shown = m_hooks.resume(); })) return;
    if (shown < 0) {
        restart();
        return;
    }
    // What was written between the read shown and now is read at once.
    m_records = shown;
    long long added = 0;
    // Example: resume returns 12 and step returns 3, so m_records becomes 15.
    if (!run([&] { added = m_hooks.step(); })) return;
    m_records += added;
    showStatus();
}

void FollowFileCommand::setRecords(long long records)
{
    m_records = records;
    if (following()) showStatus();
}

bool FollowFileCommand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Hide) {
            m_hidden = true;
        } else if (event->type() == QEvent::Show && m_hidden) {
            m_hidden = false;
            // Only one pending change is kept, and it is cleared before it is run.
            const Pending pending = std::exchange(m_pending, Pending::Nothing);
            // Queued: the window finishes showing before the read.
            if (pending == Pending::Restart)
                QMetaObject::invokeMethod(this, &FollowFileCommand::rewritten, Qt::QueuedConnection);
            else if (pending == Pending::Grew)
                QMetaObject::invokeMethod(this, &FollowFileCommand::grew, Qt::QueuedConnection);
        }
    }
    // Events are never consumed; the window still receives them.
    return QObject::eventFilter(watched, event);
}

bool FollowFileCommand::run(const std::function<void()>& read)
{
    if (guarded(m_window, read)) return true;
    // A failed read stops the follower, clears the status and unchecks the action.
    stop();
    return false;
}

void FollowFileCommand::restart()
{
    if (!following()) return;
    m_records = 0;
    // The follower's own look also starts here, so that what it saw is what was read.
    if (run([this] { m_records = m_hooks.restart(); })) showStatus();
}

void FollowFileCommand::grew()
{
    if (!following()) return;
    if (m_hidden) {
        // A pending Restart is not lowered to Grew, because the reread takes in the growth as
        // well.
        if (m_pending == Pending::Nothing) m_pending = Pending::Grew;
        return;
    }
    long long added = 0;
    if (!run([&] { added = m_hooks.step(); })) return;
    m_records += added;
    // The status, with its time, changes only when records were added, so "last update" is the
    // last time records arrived.
    if (added > 0) showStatus();
}

void FollowFileCommand::rewritten()
{
    if (!following()) return;
    if (m_hidden) {
        // Overrides any pending Grew.
        m_pending = Pending::Restart;
        return;
    }
    // The message shows for 10000 ms (ten seconds), and then the file is reread.
    m_window->statusBar()->showMessage(QStringLiteral("\"%1\" was written anew: reading it from the start.")
                                           .arg(QFileInfo(m_follower->fileName()).fileName()),
                                       10000);
    restart();
}

void FollowFileCommand::vanished()
{
    // The follower has already stopped itself before sending this signal. stop here clears the
    // status and unchecks the action.
    const QString name = m_follower->fileName();
    stop();
    AppPrompts().message(m_window, MessageKind::Warning,
                         QStringLiteral("\"%1\" is no longer there: following it has stopped.").arg(name));
}

void FollowFileCommand::showStatus()
{
    // Example: 15 records with the noun "budgets" give "Following — last update hh:mm:ss, 15
    // budgets", using the current time.
    m_status->setText(FollowingStatus(QTime::currentTime(), m_records, m_hooks.noun));
}

}  // namespace quillon
