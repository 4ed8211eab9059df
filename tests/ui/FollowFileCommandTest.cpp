// "Follow File" as a command: switched on, it goes on from the read a window
// shows when that read is still the file's, else reads the file from its
// start; a hidden window keeps looking at its file but reads only when it is
// shown again.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QStatusBar>

#include "TestSupport.h"
#include "TestWindows.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/ModalWatch.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// A window whose reads are counted: `shown` records when a read shown goes on.
struct CountingWindow {
    explicit CountingWindow(const std::string& path, long long shown)
    {
        FollowHooks hooks;
        hooks.fileName = [path] { return QString::fromStdString(path); };
        hooks.resume = [this, shown] {
            ++resumes;
            return shown;
        };
        hooks.restart = [this] {
            ++restarts;
            return 10;
        };
        hooks.step = [this] {
            ++steps;
            return 1;
        };
        command = new FollowFileCommand(&window, hooks);
        // Looks only when the test says.
        command->follower().setPollInterval(60 * 60 * 1000);
    }
    QString Status() const { return command->statusText(); }
    QMainWindow window;
    FollowFileCommand* command = nullptr;
    int resumes = 0, restarts = 0, steps = 0;
};

TEST(FollowFileCommand, SwitchedOnGoesOnFromTheReadShownWhenItIsCurrent)
{
    struct Case {
        const char* name;
        long long shown;  // what the window's resume answers
        int restarts, steps;
        const char* status;
    };
    const std::vector<Case> cases = {
        // Goes on: what was written since the read is read at once.
        {"read shown is current", 4, 0, 1, ", 5 records"},
        {"read shown is not the file's", -1, 1, 0, ", 10 records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        PromptsInUse inUse(prompts);
        ScratchFolder folder;
        CountingWindow w(folder.Write("run.lst", "TITLE"), c.shown);
        w.command->action()->setChecked(true);
        EXPECT_TRUE(w.command->following());
        EXPECT_EQ(w.resumes, 1);
        EXPECT_EQ(w.restarts, c.restarts);
        EXPECT_EQ(w.steps, c.steps);
        EXPECT_TRUE(w.Status().endsWith(QLatin1String(c.status))) << w.Status().toStdString();
    }
}

TEST(FollowFileCommand, HiddenWindowReadsWhenShownAgain)
{
    ScriptedPrompts prompts;
    PromptsInUse inUse(prompts);
    ScratchFolder folder;
    const std::string path = folder.Write("run.lst", "TITLE of the run");
    CountingWindow w(path, -1);
    w.window.show();
    w.command->action()->setChecked(true);
    ASSERT_TRUE(w.command->following());

    // Hidden: the looks go on, the reads wait.
    w.window.hide();
    AppendToFile(path, " more");
    w.command->follower().check();
    AppendToFile(path, " and more");
    w.command->follower().check();
    EXPECT_EQ(w.steps, 0);
    w.window.show();
    EXPECT_TRUE(WaitUntil([&] { return w.steps == 1; }));
    EXPECT_TRUE(w.Status().endsWith(QLatin1String(", 11 records"))) << w.Status().toStdString();

    // Written anew while hidden, and grown after: read from the start, once,
    // with the note.
    w.window.hide();
    RewriteFile(path, "TITLE");
    w.command->follower().check();
    AppendToFile(path, " of the second run, longer");
    w.command->follower().check();
    EXPECT_EQ(w.restarts, 1);
    w.window.show();
    EXPECT_TRUE(WaitUntil([&] { return w.restarts == 2; }));
    EXPECT_EQ(w.steps, 1);
    EXPECT_TRUE(w.window.statusBar()->currentMessage().contains(QStringLiteral("written anew")));

    // Switched off while hidden: nothing is read on show.
    w.window.hide();
    AppendToFile(path, " still more");
    w.command->follower().check();
    w.command->action()->setChecked(false);
    w.window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.steps, 1);
    EXPECT_EQ(w.restarts, 2);
}

}  // namespace
