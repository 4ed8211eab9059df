#pragma once
// A progress bar with Cancel for long reads: shows itself only when a read
// takes more than a moment, keeps the window painting, and tells the reader
// to stop when Cancel is pressed.

#include <QString>
#include <memory>

#include "common/Feedback.h"

class QProgressDialog;
class QWidget;

namespace quillon {

class ProgressFeedback {
public:
    ProgressFeedback(QWidget* parent, const QString& label);
    ~ProgressFeedback();
    ProgressFeedback(const ProgressFeedback&) = delete;
    ProgressFeedback& operator=(const ProgressFeedback&) = delete;

    const Feedback* feedback() const { return &m_feedback; }
    bool wasCancelled() const { return m_cancelled; }

private:
    Feedback m_feedback;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};

}  // namespace quillon
