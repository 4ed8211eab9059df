// Reading hydrograph files as a model writes them: pieces cut anywhere
// (inside a line, a header, a value) give, once the file is whole, the same
// points and table as a read of the whole file; a record not yet whole
// gives nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "arrays/ArrayFileWriter.h"
#include "common/Errors.h"
#include "common/FileAccess.h"
#include "hydrographs/reading/HydrographAppend.h"
#include "hydrographs/reading/HydrographExtract.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

std::string FixtureBytes(const char* name)
{
    return ReadWholeFileText(quillon::test::FixturePath(std::string("arrays/") + name));
}

const std::vector<THydroCell> kCells = {{1, 1, 1}, {3, 2, 1}, {2, 1, 2}};

void StartCells(THydroData& data)
{
    StartCellSeries(data, {"(1,1,1)", "(3,2,1)", "(2,1,2)"});
}

std::string BinaryHeads(int realSize)
{
    ArrayFileWriter f(realSize);
    f.Head({.totalTime = 1, .cols = 3, .rows = 2, .layer = 1}, {1, 2, 3, 4, 5, 6});
    f.Head({.totalTime = 1, .cols = 3, .rows = 2, .layer = 2}, {11, 12, 13, 14, 15, 16});
    f.Head({.totalTime = 2.5, .cols = 3, .rows = 2, .layer = -1}, {21, 22, 23, 24, 25, 26});
    f.Head({.totalTime = 4, .cols = 3, .rows = 2, .layer = 1}, {31, 32, 33, 34, 35, 36});
    return f.bytes;
}

std::string BinaryObservations()
{
    ArrayFileWriter bin(8);
    bin.Raw("cont double   8", 15).Raw(std::string(85, ' ').data(), 85).Int(2).Raw("well_1  ", 8).Raw("well_2  ", 8);
    bin.Real(1).Real(10.25).Real(-3);
    bin.Real(2).Real(11.5).Real(-4);
    bin.Real(3.5).Real(12.75).Real(1e30);
    return bin.bytes;
}

struct FollowCase {
    const char* name;
    std::string file;  // the whole file, as the model ends it
    std::function<std::unique_ptr<THydroAppendReader>(const std::string& path)> reader;
    std::function<void(THydroData&)> start;                           // what the window puts in before the first step
    std::function<void(const std::string& path, THydroData&)> whole;  // a read of the whole file
    bool pointTable;
    std::size_t records;
};

std::vector<FollowCase> Cases()
{
    auto noStart = [](THydroData&) {};
    auto heads = [](const std::string& path, THydroData& d) {
        StartCells(d);
        ExtractBinaryHeads(path, kCells, d, nullptr);
        FinishPointTable(d);
    };
    return {
        {"binary4", BinaryHeads(4), [](const std::string& p) { return BinaryArrayAppendReader(p, kCells, false); },
         StartCells, heads, true, 4},
        {"binary8", BinaryHeads(8), [](const std::string& p) { return BinaryArrayAppendReader(p, kCells, false); },
         StartCells, heads, true, 4},
        // The fixture's third header is not a head: the read ends there, as a
        // read of the whole file does.
        {"formatted", FixtureBytes("heads.fhd"),
         [](const std::string& p) {
             return FormattedHeadsAppendReader(p, {{1, 1, 1}, {2, 2, 1}, {3, 1, 2}});
         },
         [](THydroData& d) {
             StartCellSeries(d, {"a", "b", "c"});
         },
         [](const std::string& path, THydroData& d) {
             StartCellSeries(d, {"a", "b", "c"});
             ExtractFormattedHeads(path, {{1, 1, 1}, {2, 2, 1}, {3, 1, 2}}, d, nullptr);
             FinishPointTable(d);
         },
         true, 3},
        // An empty line ends the text form's data for a whole read too.
        {"qx6text", FixtureBytes("qx6obs.csv"), [](const std::string& p) { return Qx6AppendReader(p, {}); }, noStart,
         [](const std::string& path, THydroData& d) { ExtractQx6(path, d, nullptr, {}); }, false, 2},
        {"qx6binary", BinaryObservations(), [](const std::string& p) { return Qx6AppendReader(p, {}); }, noStart,
         [](const std::string& path, THydroData& d) { ExtractQx6(path, d, nullptr, {}); }, false, 3},
    };
}

void ExpectSameData(const THydroData& got, const THydroData& want, const char* name)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(got.Series.size(), want.Series.size());
    for (std::size_t i = 0; i < want.Series.size(); ++i) {
        EXPECT_EQ(got.Series[i].Title, want.Series[i].Title);
        EXPECT_EQ(got.Series[i].X, want.Series[i].X) << i;
        // Compared as text: a missing value (-INF) equals itself there.
        std::vector<std::string> a, b;
        for (double v : got.Series[i].Y) a.push_back(TableNumber(v));
        for (double v : want.Series[i].Y) b.push_back(TableNumber(v));
        EXPECT_EQ(a, b) << i;
    }
    EXPECT_EQ(got.Table, want.Table);
    EXPECT_EQ(got.RealSize, want.RealSize);
}

// Steps after every piece of `step` bytes, so that the cuts fall inside
// headers, values, numbers and line ends.
TEST(HydrographAppend, PiecesCutAnywhereEndAsTheWholeFileReads)
{
    SeparatorGuard separator('.');
    for (const FollowCase& c : Cases()) {
        for (std::size_t step : {1u, 7u, 13u, 64u}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(step));
            ScratchFolder folder;
            const std::string path = folder.Write("growing", "");
            auto reader = c.reader(path);
            THydroData data;
            c.start(data);
            std::vector<std::size_t> before;
            std::size_t records = 0;
            for (std::size_t at = 0; at < c.file.size(); at += step) {
                AppendToFile(path, c.file.substr(at, step));
                before.clear();
                for (const THydroSeries& s : data.Series) before.push_back(s.X.size());
                records += reader->ReadAppended(data);
                if (c.pointTable) FollowPointTable(data, before, 2);
            }
            EXPECT_EQ(records, c.records);
            THydroData whole;
            c.whole(path, whole);
            ExpectSameData(data, whole, c.name);
        }
    }
}

// A record, a line or a header cut short gives nothing until it is whole.
TEST(HydrographAppend, ARecordNotYetWholeWaits)
{
    SeparatorGuard separator('.');
    struct Cut {
        const char* name;
        std::size_t whole;  // bytes of the first record (or header and first line)
        std::size_t cutAt;  // bytes written first: inside the next record
        std::size_t seriesIndex;
        std::vector<double> firstY;  // the points of series seriesIndex after the first record
    };
    const std::vector<FollowCase> cases = Cases();
    const std::vector<Cut> cuts = {
        {"binary4", 4 + 4 + 4 + 4 + 16 + 12 + 6 * 4, 4 + 4 + 4 + 4 + 16 + 12 + 6 * 4 + 40, 1, {6}},
        {"qx6text", 19 + 14, 19 + 14 + 5, 1, {20.5}},
        {"qx6binary", 104 + 16 + 24, 104 + 16 + 24 + 23, 0, {10.25}},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const FollowCase& c = *std::find_if(cases.begin(), cases.end(),
                                            [&](const FollowCase& f) { return std::string(f.name) == cut.name; });
        ScratchFolder folder;
        const std::string path = folder.Write("growing", c.file.substr(0, cut.cutAt));
        auto reader = c.reader(path);
        THydroData data;
        c.start(data);
        EXPECT_EQ(reader->ReadAppended(data), 1u);
        EXPECT_EQ(reader->Offset(), static_cast<std::int64_t>(cut.whole));
        EXPECT_EQ(data.Series[cut.seriesIndex].Y, cut.firstY);
        // Nothing more until the rest comes.
        EXPECT_EQ(reader->ReadAppended(data), 0u);
        AppendToFile(path, c.file.substr(cut.cutAt));
        EXPECT_GT(reader->ReadAppended(data), 0u);
    }
}

// A cell of the grid outside a record's array is an error when following,
// as in a whole read.
TEST(HydrographAppend, ACellOutsideTheArrayIsAnError)
{
    ScratchFolder folder;
    const std::string path = folder.Write("heads.bhd", BinaryHeads(4));
    auto reader = BinaryArrayAppendReader(path, {{4, 1, 1}}, false);
    THydroData data;
    StartCellSeries(data, {"(4,1,1)"});
    EXPECT_THROW(reader->ReadAppended(data), ERangeError);
}

}  // namespace
