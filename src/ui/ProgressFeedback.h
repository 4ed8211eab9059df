#pragma once
// A progress bar with Cancel for long reads, and the one that decides when it
// is seen: only when the read reports progress after it has run for a moment
// (`showAfter`), never while a question or dialog is shown, and never for a
// window that is not on screen (the batch line). No timer shows it behind the
// read's back. It keeps the window painting and tells the reader to stop when
// Cancel is pressed.
//
// While it lives, the window that reads accepts nothing but Cancel: clicks,
// keys, shortcuts, the wheel and closing are held back from it (its own
// Cancel button stays live when the window has one, see keepLive), so that
// no second command runs on data being freed or filled. Questions and
// dialogs the read asks are windows of their own and work as usual.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

#include "common/Feedback.h"

class QWidget;

namespace quillon {

class InputHold;
class ProgressBox;

class ProgressFeedback {
public:
    ProgressFeedback(QWidget* parent, const QString& label,
                     std::chrono::milliseconds showAfter = std::chrono::milliseconds(700));
    ~ProgressFeedback();
    ProgressFeedback(const ProgressFeedback&) = delete;
    ProgressFeedback& operator=(const ProgressFeedback&) = delete;

    const Feedback* feedback() const { return &m_feedback; }
    bool wasCancelled() const { return m_cancelled; }
    // Cancels as the box's button does (a window's own Cancel button).
    void cancel() { m_cancelled = true; }
    // Raises ECancelled when Cancel was pressed: a read that finished all
    // the same (Cancel came while a question was shown) is not taken.
    void throwIfCancelled() const;
    // A control of the reading window that stays usable during the read.
    void keepLive(QWidget* widget);
    // Hides the progress box while a question is shown; `showAgain` brings
    // it back afterwards when it was seen before.
    void hideForQuestion();
    void showAgain();
    bool dialogVisible() const;
    // The box's Cancel button, once the box was made (null before).
    QWidget* cancelButton() const;
    // Whether `widget` is the progress box of a read.
    static bool IsProgressBox(const QWidget* widget);

    // The feedback of the read going on (innermost), or null.
    static ProgressFeedback* Current();
    // The window that reads (questions asked during the read stand in front of it).
    QWidget* window() const { return m_window; }

private:
    // Shows the box when the read has run long enough and nothing stands against it.
    void showIfDue();
    Feedback m_feedback;
    QString m_label;
    std::unique_ptr<ProgressBox> m_box;
    std::unique_ptr<InputHold> m_hold;
    ProgressFeedback* m_outer = nullptr;
    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
    std::chrono::milliseconds m_showAfter;
    int m_permille = 0;
    bool m_cancelled = false;
    int m_questions = 0;  // questions shown now (they may nest)
    bool m_wasVisible = false;
};

}  // namespace quillon
