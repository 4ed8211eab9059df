/*
 * Tests readers of two binary observation formats: KELVO files through TKelvoData and the
 * observation output through TQx6ObsOutputFile, which also reads a comma-separated text form.
 * Kelvo and Qx6Binary lay the binary files out byte by byte with ArrayFileWriter; each test saves
 * them, reads them back and removes them. Records are read in order, and damage is checked by
 * exception type and by whether the message names the file or record. A last test covers
 * SplitDelimitedText, which splits the text form's lines.
 */
#include <gtest/gtest.h>
#include "FixturePaths.h"

#include <filesystem>
#include <fstream>

#include "arrays/ArrayFileWriter.h"
#include "arrays/KelvoData.h"
#include "arrays/Qx6ObsOutputFile.h"
#include "common/Errors.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Resolves a name under the arrays fixture folder.
std::string Fixture(const char* name)
{
    return quillon::test::FixturePath(std::string("arrays/") + name);
}

std::string Label20(const std::string& s)
{
    // Right-pads to 20 characters: "WELL 2" (6) gets 14 blanks.
    return s + std::string(20 - s.size(), ' ');
}

// KELVO file: count (negated for 8-byte reals), time unit, 4 spare bytes,
// labels of 20 characters, then records of time and one value per label.
ArrayFileWriter Kelvo(int w, const std::vector<std::string>& labels, const std::vector<std::vector<double>>& records)
{
    ArrayFileWriter f(w);
    int n = static_cast<int>(labels.size());
    // The sign of the count marks the width: two 8-byte labels write -2. The time unit is 4.
    f.Int(w == 8 ? -n : n).Int(4).Int(0);
    for (const auto& l : labels) f.bytes += Label20(l);
    for (const auto& r : records)
        for (double v : r) f.Real(v);
    return f;
}

// AQUILEX 6 binary observation output: 100-byte header, count, names, records.
ArrayFileWriter Qx6Binary(const std::string& kind, const std::vector<std::string>& names,
                          const std::vector<std::vector<double>>& records)
{
    ArrayFileWriter f(8);
    // The kind word is tested by the reader; names take 40 bytes each.
    std::string header = "cont " + kind + "  40";
    header.resize(100, ' ');
    f.bytes += header;
    // The count occupies bytes 100-103, directly after the padded header.
    f.Int(static_cast<int>(names.size()));
    for (const auto& n : names) f.bytes += n + std::string(40 - n.size(), ' ');
    for (const auto& r : records)
        for (double v : r) f.Real(v);
    return f;
}

}  // namespace

TEST(KelvoData, ReadsBothPrecisionsAndIgnoresAPartialLastRecord)
{
    for (int w : {4, 8}) {
        ArrayFileWriter f = Kelvo(w, {"  WELL 1", "WELL 2"}, {{1.0, 10.5, 20.5}, {2.0, 11.5, 21.5}});
        // 5 bytes is less than one 4-byte record of 3 x 4 = 12 bytes, so it is ignored.
        f.bytes += std::string(5, '\x7f');  // less than a record
        std::string path = f.Save("quillon_kelvo_" + std::to_string(w) + ".kel_out");
        TKelvoData data;
        data.ReadKelvoFile(path);
        // Precision comes from the sign of the count.
        EXPECT_EQ(data.DoublePrecision(), w == 8);
        EXPECT_EQ(data.TimeUnit(), 4);
        ASSERT_EQ(data.LabelCount(), 2);
        // Leading blanks and padding are removed from labels.
        EXPECT_EQ(data.Labels(0), "WELL 1");
        ASSERT_EQ(data.TimeCount(), 2);
        EXPECT_DOUBLE_EQ(data.Times(1), 2.0);
        EXPECT_DOUBLE_EQ(data.Values(0, 1), 11.5);
        EXPECT_DOUBLE_EQ(data.Values(1, 0), 20.5);
        // Label index 2 of two labels is out of range in both lookups, but the two throw different
        // exception types.
        EXPECT_THROW(data.Values(2, 0), ERangeError);
        EXPECT_THROW(data.Labels(2), EListError);
        std::filesystem::remove(path);
    }
    // More labels than the file holds: refused, naming the file.
    ArrayFileWriter bad(4);
    // 100,000,000 labels x 20 bytes = 2,000,000,000 bytes, far beyond the 12 bytes written.
    bad.Int(100000000).Int(1).Int(0);
    std::string path = bad.Save("quillon_kelvo_bad.kel_out");
    TKelvoData data;
    try {
        data.ReadKelvoFile(path);
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_NE(std::string(e.what()).find("quillon_kelvo_bad.kel_out"), std::string::npos);
    }
    std::filesystem::remove(path);
}

TEST(Qx6ObsOutputFile, BinaryHeaderRecordsAndDamage)
{
    std::string path = Qx6Binary("double", {"head_1", "Flow out"}, {{1, 10, 20}, {2, 11, 21}}).Save("quillon_qx6.bin");
    {
        TQx6ObsOutputFile file(path, true);
        ASSERT_EQ(file.ObservationCount(), 2);
        // Names come back trimmed and in capitals.
        EXPECT_EQ(file.ObservationNames(0), "HEAD_1");
        EXPECT_EQ(file.ObservationNames(1), "FLOW OUT");
        double time;
        // Three stale entries; a read must resize to the two observations.
        TDoubleArray values{99, 99, 99};
        ASSERT_TRUE(file.ReadNextTimeStep(time, values));
        EXPECT_EQ(time, 1);
        EXPECT_EQ(values, (TDoubleArray{10, 20}));
        ASSERT_TRUE(file.ReadNextTimeStep(time, values));
        EXPECT_EQ(values, (TDoubleArray{11, 21}));
        EXPECT_FALSE(file.ReadNextTimeStep(time, values));
        // At the end, the values are cleared as well as false returned.
        EXPECT_TRUE(values.empty());
    }

    // "single" in place of "double": the header message with the file name.
    std::string single = Qx6Binary("single", {"A"}, {{1, 2}}).Save("quillon_qx6_single.bin");
    try {
        TQx6ObsOutputFile file(single, true);
        FAIL();
    } catch (const EQx6ReadError& e) {
        // The whole message must match exactly, with the file path in it.
        EXPECT_EQ(std::string(e.what()), "Error reading the header of " + single + ".");
    }

    // A last record cut short: the earlier ones stay readable.
    ArrayFileWriter cut = Qx6Binary("double", {"A", "B"}, {{1, 10, 20}, {2, 11, 21}});
    // Trims the end of the second record.
    cut.CutLast(4);
    std::string cutPath = cut.Save("quillon_qx6_cut.bin");
    TQx6ObsOutputFile file(cutPath, true);
    double time;
    TDoubleArray values;
    EXPECT_TRUE(file.ReadNextTimeStep(time, values));
    try {
        file.ReadNextTimeStep(time, values);
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("record 2 of \"" + cutPath + "\""), std::string::npos) << e.what();
    }

    // Observation counts beyond the file.
    ArrayFileWriter huge = Qx6Binary("double", {}, {});
    // Overwrites the four count bytes at offset 100 with a count the empty file cannot hold.
    huge.bytes.replace(100, 4, std::string("\xff\xff\xff\x0f", 4));
    std::string hugePath = huge.Save("quillon_qx6_huge.bin");
    EXPECT_THROW(TQx6ObsOutputFile(hugePath, true), ERangeError);
    for (const auto& p : {path, single, cutPath, hugePath}) std::filesystem::remove(p);
}

TEST(Qx6ObsOutputFile, TextEndsAtTheFirstEmptyLine)
{
    // The text form: a header line of names, then one line per time.
    TQx6ObsOutputFile file(Fixture("qx6obs.csv"), false);
    ASSERT_EQ(file.ObservationCount(), 2);
    EXPECT_EQ(file.ObservationNames(0), "OBS A");
    EXPECT_EQ(file.ObservationNames(1), "HEAD2");
    double time;
    TDoubleArray values;
    ASSERT_TRUE(file.ReadNextTimeStep(time, values));
    ASSERT_TRUE(file.ReadNextTimeStep(time, values));
    EXPECT_EQ(time, 2.0);
    EXPECT_EQ(values, (TDoubleArray{11.5, 21.5}));
    EXPECT_FALSE(file.ReadNextTimeStep(time, values));
    EXPECT_FALSE(file.ReadNextTimeStep(time, values));  // even though a line follows

    // The header has two names but the data line has one value.
    const std::string path = TempText("short.csv", "time,a,b\n1.0,2.0\n");
    TQx6ObsOutputFile shortFile(path, false);
    try {
        shortFile.ReadNextTimeStep(time, values);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()), "In the line \"1.0,2.0\", the number of observation values is 1 instead of 2");
    }
    std::filesystem::remove(path);
}

TEST(Qx6ObsOutputFile, SplittingAtCommasBlanksAndQuotes)
{
    // Commas and blanks both separate fields, while quotes keep a blank inside one.
    EXPECT_EQ(SplitDelimitedText("time, \"obs a\",b c"), (std::vector<std::string>{"time", "obs a", "b", "c"}));
    // Empty fields are kept, including one after a trailing comma.
    EXPECT_EQ(SplitDelimitedText("1,,2,"), (std::vector<std::string>{"1", "", "2", ""}));
    // A doubled quote inside quotes yields one quote.
    EXPECT_EQ(SplitDelimitedText("\"say \"\"x\"\"\",1"), (std::vector<std::string>{"say \"x\"", "1"}));
}
