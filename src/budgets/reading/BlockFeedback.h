#pragma once
// Progress for reads that go block by block (a few hundred blocks per GB):
// every block asks whether to stop, progress goes out at most every 200 ms.

#include <chrono>
#include <cstdint>

#include "common/Errors.h"
#include "common/Feedback.h"

namespace quillon {

class BlockFeedback {
public:
    explicit BlockFeedback(const Feedback* feedback) : m_feedback(feedback) {}
    void Step(std::int64_t done, std::int64_t total)
    {
        if (!m_feedback) return;
        if (m_feedback->cancelled && m_feedback->cancelled()) throw ECancelled();
        auto now = std::chrono::steady_clock::now();
        if (m_feedback->progress && now - m_last >= std::chrono::milliseconds(200)) {
            m_last = now;
            m_feedback->progress(done, total);
        }
    }
    void Finish(std::int64_t total)
    {
        if (m_feedback && m_feedback->progress) m_feedback->progress(total, total);
    }

private:
    const Feedback* m_feedback;
    std::chrono::steady_clock::time_point m_last{};
};

}  // namespace quillon
