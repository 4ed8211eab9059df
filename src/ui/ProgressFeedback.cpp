/*
 * Progress and cancel handling for one read, made on the stack around it. The constructor makes
 * this object the current read, linking it to any outer one through m_outer. It also installs an
 * InputHold filter on the reading window and gives the reader a Feedback. The Feedback's progress
 * callback works out a per-mille value, may show the ProgressBox and keeps events flowing; its
 * cancelled callback reports the flag set by Cancel. Questions shown through the prompts call
 * hideForQuestion and showAgain around themselves.
 */
#include "ui/ProgressFeedback.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "common/Errors.h"

namespace quillon {

// Holds back user input from one window while it reads.
class InputHold : public QObject {
public:
    // A filter on the application sees events for every object before they are delivered; the
    // destructor removes it again.
    explicit InputHold(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    void keepLive(QWidget* w) { m_live.emplace_back(w); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_window is a QPointer, so once the reading window is destroyed nothing is held back.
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
                // Returning true swallows the event, so it never reaches the widget.
                return heldBack(watched);
            case QEvent::Shortcut:
                // Shortcuts go to actions; those of the reading window are held back.
                if (auto* action = qobject_cast<QAction*>(watched)) {
                    // An action is held back when a widget showing it belongs to the reading
                    // window, or otherwise when its parent chain leads to that window.
                    for (QObject* o : action->associatedObjects())
                        if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == m_window) return true;
                    return action->parent() && InWindow(action->parent());
                }
                return heldBack(watched);
            case QEvent::Close:
                // Only the reading window's own close is refused; other windows close as usual.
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
        // A kept-live widget lets itself and all its children through, for example a window's own
        // Cancel button.
        for (const QPointer<QWidget>& live : m_live)
            if (live && (live == w || live->isAncestorOf(w))) return false;
        return true;
    }
    QPointer<QWidget> m_window;
    std::vector<QPointer<QWidget>> m_live;
};

// The progress box: a label, a bar and Cancel. It never shows itself.
class ProgressBox : public QDialog {
public:
    ProgressBox(QWidget* parent, const QString& label, std::function<void()> cancelled)
        : QDialog(parent), m_cancelled(std::move(cancelled))
    {
        setWindowTitle(QApplication::applicationName());
        setWindowModality(Qt::WindowModal);
        setProperty(kProgressBoxProperty, true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(label, this));
        bar = new QProgressBar(this);
        // The range 0 to 1000 matches the per-mille value kept in m_permille.
        bar->setRange(0, 1000);
        bar->setMinimumWidth(300);
        layout->addWidget(bar);
        cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
        connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    }
    // Escape and the title bar's close button cancel too.
    void reject() override
    {
        // The Cancel button, Escape and the title bar's close button all end here. The callback
        // sets the owner's cancelled flag before the box hides.
        if (m_cancelled) m_cancelled();
        hide();
    }
    static constexpr const char* kProgressBoxProperty = "quillonProgressBox";
    QProgressBar* bar = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    std::function<void()> m_cancelled;
};

namespace {
ProgressFeedback* g_current = nullptr;
}

ProgressFeedback::ProgressFeedback(QWidget* parent, const QString& label, std::chrono::milliseconds showAfter)
    : m_label(label), m_outer(g_current), m_showAfter(showAfter)
{
    g_current = this;
    if (parent) m_window = parent->window();
    // The input hold is made only when there is both a window and an application to filter.
    if (parent && qApp) m_hold = std::make_unique<InputHold>(parent->window());
    m_clock.start();
    m_feedback.progress = [this](std::int64_t done, std::int64_t total) {
        // For done 3 of total 8 this gives 375. Done 12 of total 8 is clamped to 1000, and a total
        // of 0 or less leaves the last value.
        if (total > 0)
            m_permille = static_cast<int>(1000.0 * static_cast<double>(std::clamp<std::int64_t>(done, 0, total)) /
                                          static_cast<double>(total));
        showIfDue();
        // Events still go round without a box, for whatever may cancel the read.
        QCoreApplication::processEvents();
    };
    m_feedback.cancelled = [this] { return m_cancelled; };
}

ProgressFeedback::~ProgressFeedback()
{
    // The current read is set back only when this one is the innermost, so objects that end out of
    // order do not break the chain.
    if (g_current == this) g_current = m_outer;
}

ProgressFeedback* ProgressFeedback::Current()
{
    return g_current;
}

bool ProgressFeedback::IsProgressBox(const QWidget* widget)
{
    return widget && widget->property(ProgressBox::kProgressBoxProperty).toBool();
}

void ProgressFeedback::throwIfCancelled() const
{
    if (m_cancelled) throw ECancelled();
}

void ProgressFeedback::showIfDue()
{
    // Once the box is on screen, each report only moves the bar.
    if (m_box && m_box->isVisible()) {
        m_box->bar->setValue(m_permille);
        return;
    }
    // A window not on screen (the batch line) gets no box: nobody would see it.
    if (m_cancelled || m_questions > 0 || !m_window || !m_window->isVisible() || m_window->isMinimized()) return;
    // The elapsed time is in milliseconds and is compared with showAfter, which is 700 by default.
    if (m_clock.elapsed() < m_showAfter.count()) return;
    // A question or dialog not shown through the prompts stands in front too.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !IsProgressBox(modal)) return;
    // The box is made once, as a child of the reading window; hiding and showing again reuse it.
    if (!m_box) m_box = std::make_unique<ProgressBox>(m_window, m_label, [this] { m_cancelled = true; });
    m_box->bar->setValue(m_permille);
    m_box->show();
}

void ProgressFeedback::keepLive(QWidget* widget)
{
    if (m_hold) m_hold->keepLive(widget);
}

void ProgressFeedback::hideForQuestion()
{
    // Questions may nest: only the first one hides the box and records whether it was seen.
    if (m_questions++ > 0) return;
    m_wasVisible = dialogVisible();
    if (m_wasVisible) m_box->hide();
}

void ProgressFeedback::showAgain()
{
    // A showAgain with no question open does nothing, and only the last one closing brings the box
    // back. A box cancelled in the meantime stays hidden.
    if (m_questions == 0 || --m_questions > 0) return;
    if (m_wasVisible && !m_cancelled) m_box->show();
    m_wasVisible = false;
}

bool ProgressFeedback::dialogVisible() const
{
    return m_box && m_box->isVisible();
}

QWidget* ProgressFeedback::cancelButton() const
{
    return m_box ? m_box->cancelButton : nullptr;
}

}  // namespace quillon
