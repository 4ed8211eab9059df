#pragma once
// Progress and cancel for long reads. A reader reports done/total bytes (at
// most every few hundred milliseconds) and asks whether to stop; what the
// window does with that (a progress dialog, pumping events) is its own affair.

#include <chrono>
#include <cstdint>
#include <functional>

namespace quillon {

struct Feedback {
    std::function<void(std::int64_t done, std::int64_t total)> progress;
    std::function<bool()> cancelled;
};

// Throttles progress reports and raises ECancelled when asked to stop.
// Cheap enough to call once per line.
class FeedbackThrottle {
public:
    explicit FeedbackThrottle(const Feedback* feedback, std::chrono::milliseconds interval = std::chrono::milliseconds(200))
        : m_feedback(feedback), m_interval(interval) {}

    // Reports progress and checks for cancel, at most once per interval.
    // Throws ECancelled when the feedback's cancel test says so.
    void step(std::int64_t done, std::int64_t total);
    // Reports unconditionally (e.g. at the end of a read).
    void finish(std::int64_t total);

private:
    const Feedback* m_feedback;
    std::chrono::milliseconds m_interval;
    std::chrono::steady_clock::time_point m_last{};
    unsigned m_calls = 0;
};

}  // namespace quillon
