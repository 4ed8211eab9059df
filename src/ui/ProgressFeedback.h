#pragma once
// A progress bar with Cancel for long reads: shows itself only when a read
// takes more than a moment, keeps the window painting, and tells the reader
// to stop when Cancel is pressed.
//
// While it lives, the window that reads accepts nothing but Cancel: clicks,
// keys, shortcuts, the wheel and closing are held back from it (its own
// Cancel button stays live when the window has one, see keepLive), so that
// no second command runs on data being freed or filled. Questions and
// dialogs the read asks are windows of their own and work as usual.

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "common/Feedback.h"

class QProgressDialog;
class QWidget;

namespace quillon {

class InputHold;

class ProgressFeedback {
public:
    ProgressFeedback(QWidget* parent, const QString& label);
    ~ProgressFeedback();
    ProgressFeedback(const ProgressFeedback&) = delete;
    ProgressFeedback& operator=(const ProgressFeedback&) = delete;

    const Feedback* feedback() const { return &m_feedback; }
    bool wasCancelled() const { return m_cancelled; }
    // Cancels as the dialog's button does (a window's own Cancel button).
    void cancel() { m_cancelled = true; }
    // A control of the reading window that stays usable during the read.
    void keepLive(QWidget* widget);
    // Hides the progress dialog while a question is shown; `showAgain`
    // brings it back afterwards.
    void hideForQuestion();
    void showAgain();
    bool dialogVisible() const;

    // The feedback of the read going on (innermost), or null.
    static ProgressFeedback* Current();
    // The window that reads (questions asked during the read stand in front of it).
    QWidget* window() const { return m_window; }

private:
    Feedback m_feedback;
    std::unique_ptr<QProgressDialog> m_dialog;
    std::unique_ptr<InputHold> m_hold;
    ProgressFeedback* m_outer = nullptr;
    QPointer<QWidget> m_window;
    bool m_cancelled = false;
    bool m_hidden = false;
    bool m_wasVisible = false;
};

}  // namespace quillon
