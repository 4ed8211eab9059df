// Array and observation files as the models really write them: labels beyond
// the known table, unstructured heads, 8-byte concentration files, Fortran
// record markers, list-record budget files of large grids, and the text
// observation files' variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "arrays/ArrayFileWriter.h"
#include "arrays/BudgetPrecision.h"
#include "arrays/BudgetRecords.h"
#include "arrays/CellObservations.h"
#include "arrays/FormattedArrays.h"
#include "arrays/HeadArrays.h"
#include "arrays/KelvoData.h"
#include "arrays/Qx6ObsOutputFile.h"
#include "arrays/VeldaObservations.h"
#include "common/Errors.h"
#include "common/NumberText.h"

using namespace quillon;
using namespace quillon::testing;

TEST(ModelFileVariants, HeadTypeLayoutsBeyondTheLabelTable)
{
    // One head-type file layout: its real width, its label, and whether the concentration kind is
    // detected.
    struct Case {
        const char* name;
        int realSize;
        std::string label;
        bool concentration;  // detected for the concentration kind
    };
    const Case cases[] = {
        {"connected linear network heads", 4, R16("CLN HEADS"), false},
        {"stage", 8, R16("STAGE"), false},
        {"8-byte concentration in the head layout", 8, "   CONCENTRATION", false},
        {"8-byte concentration for the concentration kind", 8, "   CONCENTRATION", true},
        {"left-justified unknown label", 4, "SATURATION      ", false},
    };
    // Each case writes two 2 x 3 records that differ only in total time and values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrayFileWriter f(c.realSize);
        f.Head({.totalTime = 1, .label = c.label, .cols = 3, .rows = 2, .layer = 1}, {1, 2, 3, 4, 5, 6});
        f.Head({.totalTime = 2, .label = c.label, .cols = 3, .rows = 2, .layer = 1}, {7, 8, 9, 10, 11, 12});
        TArrayStream s = f.Stream();
        // Detection reports the real width and whether record markers are present, and leaves the
        // stream at its start.
        const TArrayFileLayout layout = DetectArrayFileLayout(s, c.concentration);
        EXPECT_EQ(layout.RealSize, c.realSize);
        EXPECT_FALSE(layout.Markers);
        EXPECT_EQ(s.Position(), 0);
        TArrayRecordHeader h;
        std::vector<double> picked;
        ReadArrayHeader(s, layout, h);
        // Passes over the first record's values so the next header read lines up.
        SkipArrayValues(s, h);
        ReadArrayHeader(s, layout, h);
        EXPECT_EQ(h.Label, c.label);
        EXPECT_DOUBLE_EQ(h.TotalTime, 2);
        // (1,2) in a 2 x 3 grid is index 5, value 12; (0,0) is the first value, 7.
        PickArrayValues(s, h, {{1, 2}, {0, 0}}, picked);
        EXPECT_EQ(picked, (std::vector<double>{12, 7}));
        EXPECT_TRUE(s.AtEnd());
    }

    // Garbage fits neither precision.
    ArrayFileWriter junk(4);
    // Arbitrary bytes follow the first integer; detection must throw rather than pick a width.
    junk.Int(7).Raw("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14", 20).Int(3);
    TArrayStream js = junk.Stream();
    EXPECT_THROW(DetectArrayFileLayout(js), EPrecisionReadError);
}

TEST(ModelFileVariants, UnstructuredHeadsHoldANodeRange)
{
    // HEADU: the header's "columns" and "rows" are the first and last node.
    ArrayFileWriter f(8);
    // For HEADU the columns and rows fields hold first and last node: nodes 1 to 4 give four
    // values.
    f.Head({.totalTime = 5, .label = R16("HEADU"), .cols = 1, .rows = 4, .layer = 1}, {10, 11, 12, 13});
    // Nodes 5 to 7 give three values.
    f.Head({.totalTime = 5, .label = R16("HEADU"), .cols = 5, .rows = 7, .layer = 2}, {20, 21, 22});
    TArrayStream s = f.Stream("usg.hds");
    const TArrayFileLayout layout = DetectArrayFileLayout(s);
    ASSERT_EQ(layout.RealSize, 8);
    TArrayRecordHeader h;
    TAquilexDoubleArray a;
    ReadArrayHeader(s, layout, h);
    EXPECT_EQ(h.FirstNode, 1);
    // The count follows the node range: 4 - 1 + 1 = 4.
    EXPECT_EQ(h.ValueCount(), 4);
    ReadArrayValues(s, h, a);
    // The node values are read as one row of four.
    EXPECT_EQ(a.RowCount(), 1);
    EXPECT_DOUBLE_EQ(a(0, 3), 13);
    ReadArrayHeader(s, layout, h);
    EXPECT_EQ(h.FirstNode, 5);
    std::vector<double> picked;
    // Offset 7 - 5 = 2 selects the third value of the record, 22.
    PickArrayValues(s, h, {{0, 7 - 5}}, picked);  // node 7
    EXPECT_EQ(picked, (std::vector<double>{22}));
    EXPECT_TRUE(s.AtEnd());
}

TEST(ModelFileVariants, FortranRecordMarkersAreReadThrough)
{
    for (bool concentration : {true, false}) {
        SCOPED_TRACE(concentration ? "concentration" : "head");
        std::string bytes;
        for (int k = 1; k <= 2; ++k) {
            // Header and values are built apart so each can be framed as its own record.
            ArrayFileWriter header(4), values(4);
            if (concentration)
                header.Int(k).Int(1).Int(1).Real(10.0 * k).Text16("   CONCENTRATION").Int(2).Int(1).Int(1);
            else
                header.Int(k).Int(1).Real(1).Real(10.0 * k).Text16(R16("HEAD")).Int(2).Int(1).Int(1);
            values.Real(k).Real(k + 0.5);
            // Framed wraps each block, so the file carries the record markers the detector must
            // report.
            bytes += Framed(header.bytes) + Framed(values.bytes);
        }
        TArrayStream s("marked.ucn", bytes);
        const TArrayFileLayout layout = DetectArrayFileLayout(s, concentration);
        EXPECT_TRUE(layout.Markers);
        EXPECT_EQ(layout.RealSize, 4);
        TArrayRecordHeader h;
        std::vector<double> picked;
        for (int k = 1; k <= 2; ++k) {
            ReadArrayHeader(s, layout, h);
            EXPECT_DOUBLE_EQ(h.TotalTime, 10.0 * k);
            // Column 1 is the second value, k + 0.5.
            PickArrayValues(s, h, {{0, 1}}, picked);
            EXPECT_DOUBLE_EQ(picked[0], k + 0.5);
        }
        // Reaching the end shows every marker was read through, not only the payloads.
        EXPECT_TRUE(s.AtEnd());
    }
}

TEST(ModelFileVariants, LargeGridWithListTermsReadsInItsPrecision)
{
    // 1 x 2500 x 4000 single precision: a full term, then list terms whose
    // arrays are far larger than their data.
    const BudgetHeader grid{.cols = 4000, .rows = 2500, .layers = 1};
    ArrayFileWriter f(4);
    BudgetHeader h = grid;
    h.label = "FLOW RIGHT FACE ";
    f.Int(h.step).Int(h.period).Text16(h.label).Int(h.cols).Int(h.rows).Int(h.layers);
    // The full term's values are 10,000,000 cells x 4 bytes = 40,000,000 zero bytes.
    f.bytes.append(std::size_t(4000) * 2500 * 4, '\0');
    h.label = R16("WELLS");
    // List entries are (cell, value) with 1-based cells: cell 7 is index 6, row 0 column 6; cell
    // 9,999,999 is index 9,999,998 = 2499 x 4000 + 3998.
    f.Method2(h, {{7, -2.5}, {9999999, 1.5}});
    h.label = R16("RIVER LEAKAGE");
    f.Method2(h, {{1, 3}});
    TArrayStream s = f.Stream("big.cbc");
    int asked = 0;
    // The prompt counts its calls, so the test can show precision was decided without asking.
    TBudgetPrecisionPrompt prompt{[&] {
                                      ++asked;
                                      return TBudgetPrecisionChoice::DontKnow;
                                  },
                                  {}};
    // False means single precision; it is found from the file alone, as asked stays 0.
    EXPECT_FALSE(GetBudgetPrecision(s, prompt));
    EXPECT_EQ(asked, 0);
    TBudgetRecord r;
    ReadSinglePrecisionBudget(s, false, r);
    // The second record is the WELLS list term, read after the 40,000,000-byte full term.
    ReadSinglePrecisionBudget(s, true, r);
    EXPECT_EQ(r.Label, R16("WELLS"));
    EXPECT_DOUBLE_EQ(r.Values(0, 0, 6), -2.5);
    EXPECT_DOUBLE_EQ(r.Values(0, 2499, 3998), 1.5);
}

TEST(ModelFileVariants, BudgetPrecisionDecidedByReadingThroughBeforeAsking)
{
    // Labels that form no known pair: the 8-byte headers run to the end of
    // the file, the 4-byte ones do not.
    ArrayFileWriter unknownPair(8);
    // No known label pair ties these records to a precision, so the decision must come from
    // reading the records through.
    unknownPair.Method01({.label = R16("RIVER LEAKAGE"), .cols = 3, .rows = 1, .layers = 1}, 1, {1, 2, 3});
    unknownPair.Method01({.label = R16("WELLS"), .cols = 3, .rows = 1, .layers = 1}, 1, {4, 5, 6});
    // A double file that starts with a compaction list record (method 6).
    ArrayFileWriter compaction(8);
    // The file opens with a compaction list record (method 6) instead of an array.
    compaction.Method6({.label = "   CSUB-ELASTIC ", .cols = 6, .rows = 1, .layers = 1}, {}, {{2, 2, 0.5, {}}});
    compaction.Method6({.label = " CSUB-INELASTIC ", .cols = 6, .rows = 1, .layers = 1}, {}, {{3, 3, 0.25, {}}});
    for (ArrayFileWriter* f : {&unknownPair, &compaction}) {
        TArrayStream s = f->Stream();
        int asked = 0;
        TBudgetPrecisionPrompt prompt{[&] {
                                          ++asked;
                                          return TBudgetPrecisionChoice::Single;
                                      },
                                      {}};
        // Double precision is found without the prompt, and the trial reads leave the stream back
        // at 0.
        EXPECT_TRUE(GetBudgetPrecision(s, prompt));
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(s.Position(), 0);
    }
    // The trial reads the compaction record without the grid rule: a file of
    // that one record is double precision.
    ArrayFileWriter single(8);
    // One method-6 record alone still reads as double precision in the trial.
    single.Method6({.label = "   CSUB-ELASTIC ", .cols = 6, .rows = 1, .layers = 1}, {}, {{2, 2, 0.5, {}}});
    TArrayStream cs = single.Stream();
    EXPECT_TRUE(BudgetFileIsDoublePrecision(cs));

    // Outside the trials a header with an empty grid is damage.
    ArrayFileWriter empty(4);
    // Zero rows pass only inside the precision trials; a normal read reports damage naming record
    // 1 and the file.
    empty.FullBudget({.label = R16("STORAGE"), .cols = 3, .rows = 0, .layers = 1}, {});
    TArrayStream es = empty.Stream("empty.cbc");
    TBudgetRecord r;
    const std::string msg = MessageOf<ERangeError>([&] { ReadSinglePrecisionBudget(es, false, r); });
    EXPECT_NE(msg.find("Record 1 of \"empty.cbc\" is damaged"), std::string::npos) << msg;
}

TEST(ModelFileVariants, VeldaListingStreamsAndKeepsContinuedNodeLines)
{
    // Three nodes are spread over two NODE lines, and record 2's third pressure runs onto the next
    // line.
    const std::string listing =
        " VELDA 09.97\n"
        " O  B  S  E  R  V  A  T  I  O  N     N  O  D  E     D  A  T  A\n"
        "   NODE  1   NODE  2\n"
        "   NODE  3\n"
        " TIME STEP   TIME(SEC)   PRESSURE   PRESSURE   PRESSURE\n"
        "     1   1.0D+02   10.   20.   30.\n"
        "     2   2.0D+02   11.   21.\n"
        "                   31.\n"
        "\n";
    const std::string path = TempText("continued.d6", listing);
    TVeldaObservations obs;
    std::vector<std::vector<double>> streamed;
    int headers = 0;
    // The first callback runs once with the node header. The second gets each record as it is
    // read.
    TVeldaSink sink{[&](const TVeldaObservations& h) {
                        ++headers;
                        EXPECT_EQ(h.Nodes.size(), 3u);
                    },
                    [&](int block, const TVeldaRecord& r) { streamed.push_back(r.Values); }};
    // No feedback is passed, so nothing can cancel this read.
    ReadVeldaListingFile(path, obs, nullptr, sink);
    EXPECT_EQ(obs.Nodes, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(headers, 1);
    ASSERT_EQ(streamed.size(), 2u);
    EXPECT_TRUE(obs.Blocks[0].Records.empty());  // handed over, not kept
    // Pressure, Equivalent Head per node.
    EXPECT_DOUBLE_EQ(streamed[1][0], 11);
    // With two variables per node, node 3's pressure is index 2 x 2 = 4, taken from the continued
    // line.
    EXPECT_DOUBLE_EQ(streamed[1][4], 31);

    // Cancel while searching for the heading stops the read.
    std::string longFile(200000, '\n');
    const std::string longPath = TempText("long.d6", longFile + listing);
    // The cancel callback always answers true.
    Feedback cancel{{}, [] { return true; }};
    ReadVeldaListingFile(longPath, obs, &cancel);
    EXPECT_TRUE(obs.Cancelled);
    // The heading is never reached, so nothing is found.
    EXPECT_FALSE(obs.Found);
}

TEST(ModelFileVariants, Velda21WithoutClosingDashLineReportsTheMismatch)
{
    // Two name lines, one coordinate line and no closing dash line after the coordinates.
    const std::string text =
        "## =================\n## a\n## =================\n## b\n## =================\n## POINTS\n"
        "##   OBS_A\n##   OBS_B\n"
        "##                                   ----------\n"
        "##   (1.0, 2.0, 3.0)\n"
        "##       Time Step   Time (sec)   Pressure\n"
        "       1   1.0E+02   100.\n";
    const std::string path = TempText("nodash.obs", text);
    TVeldaObservations obs;
    const std::string msg = MessageOf<EAssertionFailed>([&] { ReadVelda21ObservationFile(path, obs); });
    // Both the count mismatch and the missing dash line appear in one message.
    EXPECT_NE(msg.find("2 name lines but 1 coordinate lines"), std::string::npos) << msg;
    EXPECT_NE(msg.find("closing dash line is missing"), std::string::npos) << msg;
}

TEST(ModelFileVariants, ObservationTextFilesAsWritten)
{
    // An MT3DMS file without a location line names no place.
    const std::string none = TempText("none.mto", " title\n     1  1.0  2.0\n");
    TCellObservations cells;
    const std::string msg = MessageOf<EInOutError>([&] { ReadMt3dObservationFile(none, cells); });
    EXPECT_NE(msg.find("no observation places found in"), std::string::npos) << msg;

    // The utility's CSV always writes ".", whatever the user's separator.
    {
        // With the separator set to ',' in this scope, the values must still parse with '.'.
        const SeparatorGuard comma(',');
        const std::string csv = TempText("obs.csv", "time,HEAD_1\n1.5,10.25\n2.5,11.75\n");
        // Text content is not binary, whatever the extension.
        EXPECT_FALSE(Qx6OutputIsBinary(csv));
        TQx6ObsOutputFile file(csv, false);
        double t;
        TDoubleArray v;
        ASSERT_TRUE(file.ReadNextTimeStep(t, v));
        EXPECT_DOUBLE_EQ(t, 1.5);
        EXPECT_DOUBLE_EQ(v[0], 10.25);
    }

    // Binary by its first bytes, whatever its name; binary junk is named.
    ArrayFileWriter bin(8);
    // A header starting "cont double   8" padded to 100 bytes, a count of 1, an 8-character name,
    // then a time and a value. It is saved under a .csv name.
    bin.Raw("cont double   8", 15).Raw(std::string(85, ' ').data(), 85).Int(1).Raw("HEAD_1  ", 8).Real(1).Real(2);
    EXPECT_TRUE(Qx6OutputIsBinary(bin.Save("obs_binary.csv")));
    ArrayFileWriter junk(4);
    // Twelve bytes that fit neither format.
    junk.Int(0).Int(1).Int(2);
    const std::string junkMsg = MessageOf<EQx6ReadError>([&] { Qx6OutputIsBinary(junk.Save("junk.bin")); });
    // The message says the file is neither format.
    EXPECT_NE(junkMsg.find("is neither"), std::string::npos) << junkMsg;
}

TEST(ModelFileVariants, KelvoCountThatDoesNotMatchTheFile)
{
    // Builds a KELVO file whose count field is set apart from the number of labels actually
    // written.
    auto kelvo = [](int declared, int labels) {
        ArrayFileWriter f(4);
        // Count, time unit 1, then the spare integer.
        f.Int(declared).Int(1).Int(0);
        for (int i = 0; i < labels; ++i) {
            std::string l = "WELL_" + std::to_string(i);
            // Each label is padded to its fixed 20 characters.
            l.resize(20, ' ');
            f.Raw(l.data(), 20);
        }
        for (int k = 0; k < 3; ++k) {
            f.Real(k + 1);
            // Record k holds time k+1, then 100 + i + k for label i.
            for (int i = 0; i < labels; ++i) f.Real(100 + i + k);
        }
        return f;
    };
    TKelvoData data;
    data.ReadKelvoFile(kelvo(2, 2).Save("right.kel_out"));
    EXPECT_EQ(data.TimeCount(), 3);
    // Values(label, time): label 1 at time index 2 is 100 + 1 + 2 = 103.
    EXPECT_DOUBLE_EQ(data.Values(1, 2), 103);
    // Declaring one label too few or too many misaligns the records, and both are refused.
    for (int declared : {1, 3}) {
        SCOPED_TRACE(declared);
        EXPECT_THROW(data.ReadKelvoFile(kelvo(declared, 2).Save("wrong.kel_out")), ERangeError);
    }
}

TEST(ModelFileVariants, FormattedReadReportsProgressOncePerInterval)
{
    std::string text;
    // Each record is a header line naming (F8.2) and a value line, so 20,000 records take 40,000
    // lines.
    for (int k = 0; k < 20000; ++k) text += "  1  1  1.0  " + std::to_string(k) + ".0  HEAD  1  1  1  (F8.2)\n  1.5\n";
    TFormattedArrayReader reader("many.fhd", text);
    int reports = 0;
    // Only the progress callback is set; it counts reports.
    Feedback feedback{[&](std::int64_t, std::int64_t) { ++reports; }, {}};
    TFormattedArrayHeader h;
    TAquilexDoubleArray a;
    int records = 0;
    while (reader.ReadRecord(h, a, &feedback) == TFormattedRecord::Read) ++records;
    EXPECT_EQ(records, 20000);
    EXPECT_LT(reports, 100);  // a throttle per record would report 20,000 times
}
