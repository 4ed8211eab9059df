#include "ui/ProgressFeedback.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QWidget>

namespace quillon {

// Holds back user input from one window while it reads.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    void keepLive(QWidget* w) { m_live.emplace_back(w); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_window) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu:
            case QEvent::Drop:
            case QEvent::DragEnter:
                return heldBack(watched);
            case QEvent::Shortcut:
                // Shortcuts go to actions; those of the reading window are held back.
                if (auto* action = qobject_cast<QAction*>(watched)) {
                    for (QObject* o : action->associatedObjects())
                        if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == m_window) return true;
                    return action->parent() && InWindow(action->parent());
                }
                return heldBack(watched);
            case QEvent::Close:
                if (watched != m_window.data()) return false;
                event->ignore();  // the window stays open
                return true;
            default:
                return false;
        }
    }

private:
    bool InWindow(QObject* o) const
    {
        for (; o; o = o->parent())
            if (o == m_window.data()) return true;
        return false;
    }
    bool heldBack(QObject* watched) const
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != m_window) return false;
        for (const QPointer<QWidget>& live : m_live)
            if (live && (live == w || live->isAncestorOf(w))) return false;
        return true;
    }
    QPointer<QWidget> m_window;
    std::vector<QPointer<QWidget>> m_live;
};

namespace {
ProgressFeedback* g_current = nullptr;
}

ProgressFeedback::ProgressFeedback(QWidget* parent, const QString& label) : m_outer(g_current)
{
    g_current = this;
    if (parent) m_window = parent->window();
    if (parent && qApp) m_hold = std::make_unique<InputHold>(parent->window());
    m_dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 1000, parent);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(700);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    // A window not on screen (the batch line) gets no progress box: nobody
    // would see it, and showing and painting it costs time. Events still go
    // round, for whatever may cancel the read.
    const bool onScreen = m_window && m_window->isVisible();
    m_feedback.progress = [this, onScreen](std::int64_t done, std::int64_t total) {
        if (onScreen && total > 0 && !m_hidden)
            m_dialog->setValue(static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(total)));
        QCoreApplication::processEvents();
    };
    m_feedback.cancelled = [this] {
        if (m_dialog->wasCanceled()) m_cancelled = true;
        return m_cancelled;
    };
}

ProgressFeedback::~ProgressFeedback()
{
    if (g_current == this) g_current = m_outer;
}

ProgressFeedback* ProgressFeedback::Current()
{
    return g_current;
}

void ProgressFeedback::keepLive(QWidget* widget)
{
    if (m_hold) m_hold->keepLive(widget);
}

void ProgressFeedback::hideForQuestion()
{
    if (m_hidden) return;
    m_hidden = true;
    m_wasVisible = m_dialog->isVisible();
    // QProgressDialog shows itself from setValue once the read takes long
    // enough; while hidden it is not given the chance.
    m_dialog->hide();
}

void ProgressFeedback::showAgain()
{
    if (!m_hidden) return;
    m_hidden = false;
    if (m_wasVisible && !m_dialog->wasCanceled()) m_dialog->show();
}

bool ProgressFeedback::dialogVisible() const
{
    return m_dialog->isVisible();
}

}  // namespace quillon
