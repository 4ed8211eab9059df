#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/RunTime.h"

using namespace quillon;

// The start date as each kind of file prints it.
TEST(RunTime, StartDatePrintedInEachForm)
{
    struct Case {
        const char* text;
        const char* date;
    } cases[] = {
        // A flow-model listing.
        {"  LIST FILE: model.lst\n START_DATE 4/23/1901\n NLAY = 3\n", "4/23/1901"},
        // A name file's header comment, with more keys after it.
        {"# Name file\n#xul:0; yul:0; rotation:0; units:meters; start_datetime:1-1-1970; length:1\nLIST 2 m.lst\n",
         "1-1-1970"},
        {"# start_datetime:1/1/1970 06:30:00\n", "1/1/1970 06:30:00"},
        // The newest version's time discretization, as the input and its echo print it.
        {"BEGIN OPTIONS\n  TIME_UNITS days\n  START_DATE_TIME 2000-01-01T00:00:00\nEND OPTIONS\n",
         "2000-01-01T00:00:00"},
        {" START DATE TIME IS NOT\n START_DATE_TIME SET TO: 2000-03-01\n", "2000-03-01"},
        {"begin options\n  start_date_time  1990-06-01\nend options\n", "1990-06-01"},
        // A marker with no date after it is passed over.
        {" START_DATE\n START_DATE = 12/31/1999\n", "12/31/1999"},
        {" NO CALENDAR HERE\n TOTAL TIME 10\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StartDateInText(c.text), c.date);
    }
    EXPECT_EQ(TimeUnitInText("  MODEL TIME UNIT IS DAYS\r\n"), "DAYS");
    EXPECT_EQ(TimeUnitInText("NONE"), "");
}

// A binary output tells nothing itself: the run's listing and name file beside
// it do; another run's files in the folder do not.
TEST(RunTime, StartAndUnitFromTheRunsFilesBeside)
{
    const quillon::testing::ScratchFolder scratch;
    const auto path = [&](const char* name) { return (scratch.Folder() / name).string(); };
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
    };
    write("model.hds", std::string("\x01\x00\x00\x00 HEAD", 9));
    write("other.lst", " START_DATE 1/1/1800\n MODEL TIME UNIT IS SECONDS\n");
    EXPECT_EQ(StartDateOfRun(path("model.hds")), "");
    EXPECT_EQ(TimeUnitOfRun(path("model.hds")), "");

    write("model.nam", "# flow model; start_datetime:2/15/1985\nLIST 2 model.lst\n");
    write("model.lst", " MODEL TIME UNIT IS DAYS\n");
    write("mfsim.lst", " START_DATE_TIME 1700-01-01\n");
    EXPECT_EQ(StartDateOfRun(path("model.hds")), "2/15/1985");  // the run's own files before the simulation's
    EXPECT_EQ(TimeUnitOfRun(path("model.hds")), "DAYS");
    // A file that cannot be read still has its run beside it; another run's name only the simulation's.
    EXPECT_EQ(StartDateOfRun(path("model.cbc")), "2/15/1985");
    EXPECT_EQ(StartDateOfRun(path("scenario.hds")), "1700-01-01");
    // A listing that prints its own start wins over its name file.
    write("model.lst", " MODEL TIME UNIT IS DAYS\n START_DATE 4/23/1901\n");
    EXPECT_EQ(StartDateOfRun(path("model.lst")), "4/23/1901");
}

TEST(RunTime, StressPeriodStarts)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    using Starts = std::vector<std::pair<double, int>>;
    auto starts = [](const std::vector<TPeriodTime>& times) {
        Starts out;
        for (const TPeriodStart& s : StressPeriodStarts(times)) out.emplace_back(s.time, s.period);
        return out;
    };
    // Every step printed: a period starts where the one before ended.
    EXPECT_EQ(starts({{10, 1, 1, none}, {20, 1, 2, none}, {25, 2, 1, none}, {40, 2, 2, none}, {45, 3, 1, none}}),
              (Starts{{0, 1}, {20, 2}, {40, 3}}));
    // Step lengths printed: exact even where steps between are not printed.
    EXPECT_EQ(starts({{30.5, 1, 1, 30.5}, {91.5, 2, 1, 31}, {200, 4, 1, 50}}), (Starts{{0, 1}, {60.5, 2}, {150, 4}}));
    // A period whose first step is not printed and whose predecessor is missing
    // starts at its first time printed; budgets of several zones repeat periods.
    EXPECT_EQ(starts({{5, 3, 2, none}, {5, 3, 2, none}, {9, 5, 4, none}, {7, 3, 2, none}}), (Starts{{5, 3}, {9, 5}}));
    EXPECT_TRUE(starts({{1, 0, 0, none}}).empty());  // no periods printed
}
