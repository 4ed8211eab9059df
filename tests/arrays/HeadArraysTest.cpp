/*
 * Tests the readers of binary head-type array records. Each test builds records in memory with
 * ArrayFileWriter, wraps the bytes in a TArrayStream, and calls precision detection, header reads,
 * value reads or picking in the order a reader of a real file would. Precision detection must
 * leave the stream at position 0. Header and value reads advance it record by record, so each
 * later read in a test depends on the earlier ones having consumed exactly their own record.
 * Failure cases check the exception type and, where it matters, that the message names the record
 * number and the file.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "arrays/ArrayFileWriter.h"
#include "arrays/HeadArrays.h"
#include "common/Errors.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

}  // namespace

TEST(HeadArrays, ReadsRecordsOfBothPrecisions)
{
    // Each pass writes identical records with 4-byte and then 8-byte reals, so both readers are
    // checked against the same expected values.
    for (int w : {4, 8}) {
        ArrayFileWriter f(w);
        // The twelve values fill a 3-row by 4-column grid in row-major order. No label is given,
        // and the checks below show the writer then puts a right-justified HEAD label.
        f.Head({.step = 2, .period = 3, .periodTime = 1.5, .totalTime = 11.5, .cols = 4, .rows = 3, .layer = 2},
               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12.25});
        f.Head({.step = 3, .period = 3, .totalTime = 12, .label = R16("DRAWDOWN"), .cols = 1, .rows = 2, .layer = 1},
               {-1, -2});
        TArrayStream s = f.Stream();
        // Detection must agree with the writer's width and leave the position at 0, because the
        // record reads that follow start from byte 0.
        ASSERT_EQ(ArrayFileIsDoublePrecision(s), w == 8);
        EXPECT_EQ(s.Position(), 0);

        TArrayRecordHeader h;
        TAquilexDoubleArray a;
        // The reader has to match the width, because the two layouts place every field after the
        // first two integers differently.
        if (w == 8)
            ReadDoublePrecisionArray(s, h, a);
        else
            ReadSinglePrecisionArray(s, h, a);
        EXPECT_EQ(h.TimeStep, 2);
        EXPECT_EQ(h.StressPeriod, 3);
        EXPECT_DOUBLE_EQ(h.PeriodTime, 1.5);
        EXPECT_DOUBLE_EQ(h.TotalTime, 11.5);
        EXPECT_EQ(h.Label, "            HEAD");
        EXPECT_EQ(h.ColCount, 4);
        EXPECT_EQ(h.RowCount, 3);
        EXPECT_EQ(h.Layer, 2);
        ASSERT_EQ(a.RowCount(), 3);
        ASSERT_EQ(a.ColCount(), 4);
        // Row-major indexing with 4 columns: (0,1) is index 1, value 2; (1,0) is index 4, value 5;
        // (2,3) is index 11, value 12.25.
        EXPECT_DOUBLE_EQ(a(0, 1), 2);
        EXPECT_DOUBLE_EQ(a(1, 0), 5);
        EXPECT_DOUBLE_EQ(a(2, 3), 12.25);
        // At is bounds-checked: row 3 is one past the last of three rows.
        EXPECT_THROW(a.At(3, 0), ERangeError);

        // This read starts where the first record ended, so it only works if the first read
        // consumed exactly that record's bytes.
        if (w == 8)
            ReadDoublePrecisionArray(s, h, a);
        else
            ReadSinglePrecisionArray(s, h, a);
        // R16 left-pads to 16 characters, as the expected text shows.
        EXPECT_EQ(h.Label, "        DRAWDOWN");
        EXPECT_DOUBLE_EQ(a(1, 0), -2);
        // Reaching the end after two reads shows that no trailing bytes were left unread.
        EXPECT_TRUE(s.AtEnd());
    }
}

// Labels match only as exact 16-character strings from a fixed table, with leading and trailing
// blanks significant.
TEST(HeadArrays, KnownLabelsAreExactSixteenCharacters)
{
    for (const char* label : {"            HEAD", "        DRAWDOWN", "HEAD            ", "CSUB-COMPACTION ",
                              " CSUB-INELASTIC ", "   CSUB-ELASTIC ", "  CSUB-INTERBED ", "    CSUB-COARSE ",
                              " CSUB-ZDISPLACE ", "     HEAD IN HGU", "CHANGE IN EFF-ST", "      VOID RATIO",
                              "       THICKNESS", "CENTER ELEVATION", "NDSYS COMPACTION", "  Z DISPLACEMENT"})
        EXPECT_TRUE(IsArrayLabel(label)) << label;
    // Rejected: too short, shifted by one blank, lower case, missing its trailing blank, and a
    // full-length label that is not in the table.
    for (const char* label : {"HEAD", "           HEAD ", "            head", "   CSUB-ELASTIC", "  CONCENTRATION "})
        EXPECT_FALSE(IsArrayLabel(label)) << label;
}

TEST(HeadArrays, PrecisionUndecidableWhenLabelKnownAtBothOffsetsOrNeither)
{
    // Bytes 16-31 "HEAD            " and 24-39 "        DRAWDOWN": both known.
    ArrayFileWriter both(4);
    // Two ints and two 4-byte reals fill bytes 0-15, so the 4-byte label sits at 16. With 8-byte
    // reals it would sit at 4+4+8+8 = 24, so both offsets hold a known label.
    both.Int(1).Int(1).Real(0).Real(0).Text16("HEAD            ").Raw("DRAWDOWN", 8).Int(1).Int(1).Int(1).Real(0);
    ArrayFileWriter neither(4);
    // A label that is in the table at neither offset.
    neither.Head({.label = R16("STRANGE LABEL")}, {1});
    ArrayFileWriter tiny(4);
    // Only 8 bytes, too short to hold a label at either offset.
    tiny.Int(1).Int(1);
    for (ArrayFileWriter* f : {&both, &neither, &tiny}) {
        TArrayStream s = f->Stream();
        // All three undecidable cases throw the same message and must not move the stream.
        EXPECT_EQ(MessageOf<EPrecisionReadError>([&] { ArrayFileIsDoublePrecision(s); }), kPrecisionReadMessage);
        EXPECT_EQ(s.Position(), 0);
    }
    // The detector insists on a stream at its start.
    TArrayStream s = neither.Stream();
    // Starting anywhere but byte 0 breaks the detector's precondition.
    s.Seek(4);
    EXPECT_THROW(ArrayFileIsDoublePrecision(s), EAssertionFailed);
}

TEST(HeadArrays, BinaryOrFormattedByTheLabelAtByte42)
{
    // (1X,2I5,2(1PE14.6),3X,A16,3I6,1X,A): the label starts at byte 42.
    std::string formatted =
        "     1    1  1.000000E+00  1.000000E+00               HEAD     3     2     1 (10(1X1PE13.5))\n";
    // Checks the sample line against the format: 1X + 2I5 + 2 x E14.6 + 3X gives 1 + 10 + 28 + 3 =
    // 42 bytes before the label.
    ASSERT_EQ(formatted.substr(42, 16), "            HEAD");
    TArrayStream text("heads.fhd", formatted);
    // A known label at byte 42 marks the file as formatted text, not binary.
    EXPECT_FALSE(IsBinaryArrayFile(text));
    ArrayFileWriter binary(4);
    binary.Head({.cols = 3, .rows = 2}, {1, 2, 3, 4, 5, 6});
    TArrayStream bin = binary.Stream();
    EXPECT_TRUE(IsBinaryArrayFile(bin));
}

TEST(HeadArrays, PickingReadsOnlyTheWantedCells)
{
    ArrayFileWriter f(8);
    std::vector<double> values(5 * 7);
    for (size_t i = 0; i < values.size(); ++i) values[i] = 100 + double(i);
    // 5 x 7 = 35 values, 100 through 134. A second record follows, so the test can check where
    // picking leaves the stream.
    f.Head({.cols = 7, .rows = 5, .layer = -1}, values).Head({.totalTime = 2, .cols = 7, .rows = 5}, values);
    TArrayStream s = f.Stream();
    TArrayRecordHeader h;
    std::vector<double> picked;
    // The flag is true for this 8-byte file.
    ReadArrayHeader(s, true, h);
    EXPECT_EQ(h.Layer, -1);
    // Cells are (row, column) and come back in the order asked: (4,6) is index 4*7+6 = 34, value
    // 134; (0,0) gives 100; (2,3) is index 17, value 117.
    PickArrayValues(s, h, {{4, 6}, {0, 0}, {2, 3}}, picked);
    EXPECT_EQ(picked, (std::vector<double>{134, 100, 117}));
    ReadArrayHeader(s, true, h);  // the stream went on to the next record
    EXPECT_DOUBLE_EQ(h.TotalTime, 2);
    // Row 5 is one past the last of five rows.
    EXPECT_THROW(PickArrayValues(s, h, {{5, 0}}, picked), ERangeError);
}

TEST(HeadArrays, DamagedOrTruncatedRecordsNameFileAndRecord)
{
    // Second record cut short: the first stays readable.
    ArrayFileWriter cut(4);
    // Both records are complete until CutLast trims the end of the second one.
    cut.Head({.cols = 2, .rows = 2}, {1, 2, 3, 4}).Head({.cols = 2, .rows = 2}, {1, 2, 3, 4}).CutLast(3);
    TArrayStream s = cut.Stream("heads.bhd");
    TArrayRecordHeader h;
    TAquilexDoubleArray a;
    ReadSinglePrecisionArray(s, h, a);
    EXPECT_DOUBLE_EQ(a(1, 1), 4);
    try {
        ReadSinglePrecisionArray(s, h, a);
        FAIL();
    } catch (const EInOutError& e) {
        // The code is 100, and the message gives the 1-based record number and the quoted file
        // name.
        EXPECT_EQ(e.ErrorCode, 100);
        EXPECT_NE(std::string(e.what()).find("record 2 of \"heads.bhd\""), std::string::npos) << e.what();
    }

    std::string msg;
    // Absurd sizes are refused before anything is allocated, as damage (the
    // file was not cut).
    ArrayFileWriter huge(4);
    // 2,000,000,000 x 2,000,000,000 = 4,000,000,000,000,000,000 values. The expected message holds
    // that full product, so the count is not computed in 32-bit arithmetic.
    huge.Head({.cols = 2000000000, .rows = 2000000000}, {1});
    TArrayStream hs = huge.Stream("huge.bhd");
    msg = MessageOf<ERangeError>([&] { ReadSinglePrecisionArray(hs, h, a); });
    EXPECT_NE(msg.find("Record 1 of \"huge.bhd\" is damaged: it declares 4000000000000000000 values"),
              std::string::npos)
        << msg;

    // Empty grids are no records the models write.
    for (auto [cols, rows] : {std::pair{0, 3}, std::pair{3, 0}}) {
        ArrayFileWriter empty(4);
        // A valid record follows, so the error comes from the empty grid and not from reaching the
        // end of the file.
        empty.Head({.cols = cols, .rows = rows}, {}).Head({}, {1});
        TArrayStream es = empty.Stream("empty.bhd");
        EXPECT_THROW(ReadSinglePrecisionArray(es, h, a), ERangeError);
    }

    ArrayFileWriter negative(8);
    // A negative column count is reported as damage, like an oversized one.
    negative.Head({.cols = -3, .rows = 2}, {});
    TArrayStream ns = negative.Stream("neg.bhd");
    msg = MessageOf<ERangeError>([&] { ReadDoublePrecisionArray(ns, h, a); });
    EXPECT_NE(msg.find("Record 1 of \"neg.bhd\" is damaged"), std::string::npos) << msg;

    // A header cut short.
    ArrayFileWriter header(8);
    // Only 4 + 4 + 8 = 16 header bytes exist, so this is a read failure (EInOutError) and not
    // damage (ERangeError).
    header.Int(1).Int(1).Real(0);
    TArrayStream cs = header.Stream("short.bhd");
    EXPECT_THROW(ReadDoublePrecisionArray(cs, h, a), EInOutError);
}

TEST(HeadArrays, ConcentrationRecordsWithAndWithoutValues)
{
    ArrayFileWriter f(8);  // concentration files are 4-byte whatever the writer
    // The third record has five values for a 2 x 3 grid.
    f.Concentration({.transportStep = 7, .step = 2, .period = 3, .time = 36.5, .cols = 3, .rows = 2, .layer = 2},
                    {1, 2, 3, 4, 5, 6})
        .Concentration({.transportStep = 8, .time = 40, .cols = 3, .rows = 2, .layer = -1}, {9, 9, 9, 9, 9, 9})
        .Concentration({.transportStep = 9, .time = 44, .cols = 3, .rows = 2}, {6, 5, 4, 3, 2});  // one value short
    TArrayStream s = f.Stream("conc.ucn");
    TConcentrationHeader h;
    TAquilexDoubleArray a;
    // The flag asks for the values, so the array takes this record's grid.
    ReadConcentrationArray(s, true, h, a);
    EXPECT_EQ(h.TransportStep, 7);
    EXPECT_EQ(h.TimeStep, 2);
    EXPECT_EQ(h.StressPeriod, 3);
    EXPECT_DOUBLE_EQ(h.TransportTime, 36.5);
    EXPECT_EQ(h.Layer, 2);
    EXPECT_DOUBLE_EQ(a(1, 2), 6);
    // With the flag false, the header is read and the values are passed over without touching the
    // array.
    ReadConcentrationArray(s, false, h, a);
    EXPECT_EQ(h.TransportStep, 8);
    EXPECT_EQ(h.Layer, -1);
    EXPECT_DOUBLE_EQ(a(1, 2), 6);  // left as it was
    // Skipping still needs all of the record's value bytes, so the short third record fails.
    EXPECT_THROW(ReadConcentrationArray(s, false, h, a), EInOutError);
}
