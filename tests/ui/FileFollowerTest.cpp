// The follower tells what happened to a file between two looks: it grew,
// it was written anew (shorter, or its first bytes changed) or it is gone.
#include <gtest/gtest.h>

#include <QTime>
#include <filesystem>

#include "TestSupport.h"
#include "ui/FileFollower.h"
#include "ui/ModalWatch.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

struct Counts {
    int grew, rewritten, vanished;
    bool operator==(const Counts&) const = default;
};

TEST(FileFollower, TellsGrowthANewRunAndAFileGone)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        Counts expected;
        bool stillActive;
    };
    const std::vector<Case> cases = {
        {"appended", [](const std::string& p) { AppendToFile(p, " more"); }, {1, 0, 0}, true},
        {"unchanged", [](const std::string&) {}, {0, 0, 0}, true},
        {"shorter", [](const std::string& p) { RewriteFile(p, "TITLE"); }, {0, 1, 0}, true},
        // As long as before, or longer, but another start: a new run.
        {"first bytes differ",
         [](const std::string& p) { RewriteFile(p, "TITLE 2 first lines and more"); },
         {0, 1, 0},
         true},
        {"deleted", [](const std::string& p) { std::filesystem::remove(p); }, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.Write("run.lst", "TITLE 1 first lines");
        FileFollower follower;
        Counts seen{0, 0, 0};
        QObject::connect(&follower, &FileFollower::grew, [&] { ++seen.grew; });
        QObject::connect(&follower, &FileFollower::rewritten, [&] { ++seen.rewritten; });
        QObject::connect(&follower, &FileFollower::vanished, [&] { ++seen.vanished; });
        follower.start(QString::fromStdString(path));
        c.change(path);
        follower.check();
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(follower.active(), c.stillActive);
        // What was seen is the new starting point: a second look finds nothing new.
        follower.check();
        EXPECT_EQ(seen, c.expected);
    }
}

// Without anyone calling check: the system's notice or the poll comes.
TEST(FileFollower, LooksByItself)
{
    ScratchFolder folder;
    const std::string path = folder.Write("heads.bhd", "abc");
    FileFollower follower;
    follower.setPollInterval(50);
    int grew = 0;
    QObject::connect(&follower, &FileFollower::grew, [&] { ++grew; });
    follower.start(QString::fromStdString(path));
    AppendToFile(path, "def");
    EXPECT_TRUE(WaitUntil([&] { return grew > 0; }));
    follower.stop();
    AppendToFile(path, "ghi");
    QApplication::processEvents();
    follower.check();  // stopped: looks no more
    EXPECT_EQ(grew, 1);
}

TEST(FileFollower, StatusText)
{
    EXPECT_EQ(FollowingStatus(QTime(9, 5, 7), 12, QStringLiteral("budgets")),
              QStringLiteral("Following \u2014 last update 09:05:07, 12 budgets"));
}

}  // namespace
