#include "common/Feedback.h"

#include "common/Errors.h"

namespace quillon {

void FeedbackThrottle::step(std::int64_t done, std::int64_t total)
{
    if (!m_feedback) return;
    // Looking at the clock on every call would cost more than a short line.
    if ((++m_calls & 0x3ff) != 1) return;
    auto now = std::chrono::steady_clock::now();
    if (now - m_last < m_interval) return;
    m_last = now;
    if (m_feedback->progress) m_feedback->progress(done, total);
    if (m_feedback->cancelled && m_feedback->cancelled()) throw ECancelled();
}

void FeedbackThrottle::finish(std::int64_t total)
{
    if (m_feedback && m_feedback->progress) m_feedback->progress(total, total);
}

}  // namespace quillon
