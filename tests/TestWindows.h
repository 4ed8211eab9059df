#pragma once
// The program's global state for the life of one object: the prompts in use,
// and every window. A failed ASSERT, or an exception, in between still puts
// everything back, so that the tests after it in the same process start clean
// (every later CreateWindows() would fail on windows left alive, and the
// prompts would point at a dead local).

#include "app/Windows.h"
#include "ui/AppWindows.h"
#include "ui/Prompts.h"

namespace quillon::testing {

// `prompts` answer for the program while the guard lives; the ones in use
// before come back afterwards.
class PromptsInUse {
public:
    explicit PromptsInUse(Prompts& prompts) : m_before(&AppPrompts()) { SetAppPrompts(&prompts); }
    ~PromptsInUse() { SetAppPrompts(m_before); }
    PromptsInUse(const PromptsInUse&) = delete;
    PromptsInUse& operator=(const PromptsInUse&) = delete;

private:
    Prompts* m_before;
};

// Every window of the program for the object's life, answered by whatever
// prompts are in use.
class WindowsAlive {
public:
    WindowsAlive() { CreateWindows(); }
    ~WindowsAlive()
    {
        DestroyWindows();
        ResetProgramEnding();
    }
    WindowsAlive(const WindowsAlive&) = delete;
    WindowsAlive& operator=(const WindowsAlive&) = delete;
};

// Every window of the program, answered by `prompts`, for the object's life.
class ProgramWindows {
public:
    ProgramWindows() = default;
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    ScriptedPrompts prompts;

private:
    PromptsInUse m_inUse{prompts};
    WindowsAlive m_windows;
};

}  // namespace quillon::testing
