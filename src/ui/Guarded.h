#pragma once
// One guarded entry per user command: no exception crosses the event loop.
// Errors are shown through the prompts; the wait cursor is restored.

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace quillon {

// Runs `command`; an exception is shown as an error message (its text word
// for word) and reported by returning false. `cleanup` runs in every case.
bool guarded(QWidget* window, const std::function<void()>& command, const std::function<void()>& cleanup = {});

// The text shown for an exception.
QString ErrorText(const std::exception& e);

// Hourglass while in scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace quillon
