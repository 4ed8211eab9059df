#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FixturePaths.h"
#include "arrays/ArrayFileWriter.h"
#include "arrays/TimeTable.h"
#include "common/Errors.h"
#include "hydrographs/reading/HydrographExtract.h"

using namespace quillon;
using namespace quillon::testing;

TEST(TimeTable, HeaderLinesAndTimeColumnAsWritten)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        int time, id;
        std::vector<double> firstRow;
    };
    const Case cases[] = {
        {"names then units",
         " TIME  TOTAL_IN  TOTAL_OUT\n (T)  (M)  (M)\n 1.0 2.0 3.0\n 2.0 2.5 3.5\n",
         {"TIME", "TOTAL_IN", "TOTAL_OUT"},
         0,
         -1,
         {1, 2, 3}},
        {"gage prefix and a title",
         "\"GAGE No.  1\"\n\"DATA:   Time   Stage   Flow\"\n 0.5 10.0 1.5E+02\n",
         {"Time", "Stage", "Flow"},
         0,
         -1,
         {0.5, 10, 150}},
        {"comma separated, time not first",
         "STEP,TOTIM,HEAD\n1,10.0,5.5\n2,20.0,5.25\n",
         {"STEP", "TOTIM", "HEAD"},
         1,
         -1,
         {1, 10, 5.5}},
        {"no time name: the first column",
         "DAYS WELL_A WELL_B\n1 0.5 0.25\n",
         {"DAYS", "WELL_A", "WELL_B"},
         0,
         -1,
         {1, 0.5, 0.25}},
        {"a reach column of whole numbers",
         "TIME REACH FLOW\n1 4 0.5\n1 9 0.25\n",
         {"TIME", "REACH", "FLOW"},
         0,
         1,
         {1, 4, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTimeTableHeader header;
        std::vector<std::vector<double>> rows;
        ReadTimeTable(
            TempText("table.txt", c.text), [&](const TTimeTableHeader& h) { header = h; },
            [&](const std::vector<double>& r) { rows.push_back(r); });
        EXPECT_EQ(header.Names, c.names);
        EXPECT_EQ(header.TimeColumn, c.time);
        EXPECT_EQ(header.IdColumn, c.id);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], c.firstRow);
    }
    // A table without names, or a value that is not a number.
    auto ignore = [](const auto&) {};
    EXPECT_THROW(ReadTimeTable(TempText("bare.txt", "1 2\n3 4\n"), ignore, ignore), EInOutError);
    EXPECT_THROW(ReadTimeTable(TempText("bad.txt", "TIME A\n1 2\n2 x\n"), ignore, ignore), EConvertError);
}

// Names of several words: a transport model's mass summary as it writes it
// (names over fixed-width columns, two of them one blank apart), names set
// apart by two blanks, and columns without a name under an aligned header.
TEST(TimeTable, NamesOfSeveralWordsFollowTheColumns)
{
    TTimeTableHeader header;
    std::vector<std::vector<double>> rows;
    auto read = [&](const std::string& path) {
        rows.clear();
        ReadTimeTable(
            path, [&](const TTimeTableHeader& h) { header = h; },
            [&](const std::vector<double>& r) { rows.push_back(r); });
    };
    read(quillon::test::FixturePath("hydrographs/transport_mass.mas"));
    EXPECT_EQ(header.Names, (std::vector<std::string>{"TIME", "TOTAL IN", "TOTAL OUT", "SOURCES", "SINKS",
                                                      "NET MASS FROM", "TOTAL MASS IN", "DISCREPANCY(%)"}));
    EXPECT_EQ(header.TimeColumn, 0);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][1], 25);

    read(TempText("spaced.txt", "TIME  TOTAL IN  TOTAL OUT\n1 2 3\n"));
    EXPECT_EQ(header.Names, (std::vector<std::string>{"TIME", "TOTAL IN", "TOTAL OUT"}));

    read(TempText("aligned.txt", "   TIME   TOTAL IN  TOTAL OUT\n    1.0        2.0        3.0        4.0\n"));
    EXPECT_EQ(header.Names, (std::vector<std::string>{"TIME", "TOTAL IN", "TOTAL OUT", "Column 4"}));
}

// A table whose place column holds many ids: the titles of its series are
// handed to the window once, not again with every new id (which rewrote the
// grids' rows for each id).
TEST(TimeTable, PlaceTitlesAreHandedOverOnce)
{
    std::string text = " TIME  NODE  CONC  HEAD\n";
    for (int t = 1; t <= 2; ++t)
        for (int id = 1; id <= 1000; ++id) text += std::to_string(t) + " " + std::to_string(id) + " 0.5 10\n";
    const std::string path = TempText("ids.txt", text);
    int calls = 0;
    std::size_t handed = 0;
    THydroData data;
    ExtractTimeTable(path, data, nullptr, [&](const std::vector<std::string>& titles) {
        ++calls;
        handed = titles.size();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed, 2000u);
    ASSERT_EQ(data.Series.size(), 2000u);
    EXPECT_EQ(data.Series[1999].Title, "HEAD NODE 1000");
    EXPECT_EQ(data.Series[1999].X, (std::vector<double>{1, 2}));

    // A read that stops on a bad value hands over what it found.
    calls = 0;
    THydroData partial;
    EXPECT_THROW(
        ExtractTimeTable(TempText("ids_bad.txt", " TIME NODE CONC\n1 1 0.5\n1 2 0.5\n2 1 x\n"), partial, nullptr,
                         [&](const std::vector<std::string>& titles) {
                             ++calls;
                             handed = titles.size();
                         }),
        EConvertError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed, 2u);
}

// Every cut and a few damaged bytes of a head and a concentration file:
// errors are reported (never a crash), and what was read before them is at
// most what the whole file gives.
TEST(HydrographExtract, DamagedBinaryFilesKeepWhatWasRead)
{
    ArrayFileWriter heads(4);
    for (int k = 0; k < 4; ++k)
        heads.Head({.totalTime = double(k), .cols = 3, .rows = 2, .layer = 1}, {1, 2, 3, 4, 5, 6});
    ArrayFileWriter conc(4);
    for (int k = 0; k < 4; ++k)
        conc.Concentration({.time = float(k), .cols = 3, .rows = 2, .layer = 1}, {1, 2, 3, 4, 5, 6});
    const std::vector<THydroCell> cells = {{2, 2, 1}, {3, 1, 1}};
    for (bool concentration : {false, true}) {
        const ArrayFileWriter& whole = concentration ? conc : heads;
        auto extract = [&](const std::string& bytes) {
            ArrayFileWriter f(4);
            f.bytes = bytes;
            const std::string path = f.Save("damaged.bin");
            THydroData data;
            StartCellSeries(data, {"a", "b"});
            try {
                if (concentration)
                    ExtractConcentrations(path, cells, data, nullptr);
                else
                    ExtractBinaryHeads(path, cells, data, nullptr);
            } catch (const EPrecisionReadError&) {
                // Only a file too short to show its first label leaves the precision open.
                EXPECT_LT(bytes.size(), 40u);
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("damaged.bin"), std::string::npos) << e.what();
            }
            return data.Series[0].X.size();
        };
        EXPECT_EQ(extract(whole.bytes), 4u);
        for (std::size_t cut = 0; cut < whole.bytes.size(); cut += 7)
            EXPECT_LE(extract(whole.bytes.substr(0, cut)), cut / 68 + 1) << cut;
        for (std::size_t at : {36u, 40u, 104u, 180u}) {
            std::string bytes = whole.bytes;
            bytes[at] = '\x7f';  // a column, row or layer count gone wrong
            EXPECT_LE(extract(bytes), 4u);
        }
    }
}
