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

// Runs `work`, then `finish` (show what was read, give the controls back),
// also when `work` stops on an error; the error of `work` is then the one
// raised, and an error of `finish` is dropped. Windows finish their commands
// this way, never in a destructor, where an error would end the program and
// a message box would open while the stack unwinds.
void RunThenFinish(const std::function<void()>& work, const std::function<void()>& finish);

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
