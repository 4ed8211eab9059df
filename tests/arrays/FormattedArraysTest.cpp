#include <gtest/gtest.h>
#include "FixturePaths.h"

#include "arrays/FormattedArrays.h"
#include "common/Errors.h"

using namespace quillon;

// heads.fhd: a HEAD record whose rows run over lines and end mid-line (with a
// D exponent and -INF), a DRAWDOWN record for all layers with a trailing word,
// a "HEAD IN HGU" record (inner blanks in the label), then a header that is
// neither HEAD nor DRAWDOWN.
TEST(FormattedArrays, ReadsRecordsUntilAHeaderThatIsNotHeadOrDrawdown)
{
    TFormattedArrayReader reader(quillon::test::FixturePath("arrays/heads.fhd"));
    TFormattedArrayHeader h;
    TAquilexDoubleArray a;
    ASSERT_EQ(reader.ReadRecord(h, a), TFormattedRecord::Read);
    EXPECT_DOUBLE_EQ(h.TotalTime, 1);
    EXPECT_EQ(h.ColCount, 3);
    EXPECT_EQ(h.RowCount, 2);
    EXPECT_EQ(h.Layer, 1);
    EXPECT_EQ(a.values(), (std::vector<double>{1, 2, 3, 4, 5, -1.7e308}));

    ASSERT_EQ(reader.ReadRecord(h, a), TFormattedRecord::Read);
    EXPECT_DOUBLE_EQ(h.TotalTime, 2.5);
    EXPECT_EQ(h.Layer, -1);
    EXPECT_DOUBLE_EQ(a(1, 2), 0.6);

    ASSERT_EQ(reader.ReadRecord(h, a), TFormattedRecord::Read);
    EXPECT_EQ(h.ColCount, 2);
    EXPECT_EQ(h.RowCount, 1);
    EXPECT_EQ(h.Layer, 4);
    EXPECT_DOUBLE_EQ(a(0, 1), 8);

    EXPECT_EQ(reader.ReadRecord(h, a), TFormattedRecord::NotHeadOrDrawdown);
    EXPECT_DOUBLE_EQ(a(0, 1), 8);  // what was read stays
}

TEST(FormattedArrays, DamagedRecordsNameTheLine)
{
    const std::string header = " 1 1 1.0 2.0 HEAD 2 2 1 (FMT)\n";
    struct Case {
        const char* name;
        std::string text;
        std::string fragment;  // expected in the message
        int kind;              // 0 EConvertError, 1 EInOutError, 2 EAssertionFailed, 3 ERangeError
    };
    std::vector<Case> cases = {
        {"bad value", header + "1 2\n3 x4\n", "'x4' is not a valid floating point value in line 3 of \"f.fhd\"", 0},
        {"bad time", " 1 1 1.0 t HEAD 2 2 1\n1 2 3 4\n", "line 1 of \"f.fhd\"", 0},
        {"cut short", header + "1 2\n3\n", "line 3 of \"f.fhd\"", 1},
        {"empty line among values", header + "1 2\n\n3 4\n", "Assertion failure: line 3 of \"f.fhd\"", 2},
        {"absurd size", " 1 1 1.0 2.0 HEAD 100000 100000 1\n1 2 3 4\n", "declares 10000000000 values", 1},
        {"negative size", " 1 1 1.0 2.0 HEAD -2 2 1\n", "line 1 of \"f.fhd\"", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormattedArrayReader reader("f.fhd", c.text);
        TFormattedArrayHeader h;
        TAquilexDoubleArray a;
        std::string msg;
        try {
            reader.ReadRecord(h, a);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(c.kind, 0);
            msg = e.what();
        } catch (const EInOutError& e) {
            EXPECT_EQ(c.kind, 1);
            msg = e.what();
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(c.kind, 2);
            msg = e.what();
        } catch (const ERangeError& e) {
            EXPECT_EQ(c.kind, 3);
            msg = e.what();
        }
        EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
    // An empty line where a header is due ends the file.
    TFormattedArrayReader reader("f.fhd", header + "1 2 3 4\n\n" + header);
    TFormattedArrayHeader h;
    TAquilexDoubleArray a;
    EXPECT_EQ(reader.ReadRecord(h, a), TFormattedRecord::Read);
    EXPECT_EQ(reader.ReadRecord(h, a), TFormattedRecord::EndOfFile);
}

TEST(FormattedArrays, CancelStopsTheRead)
{
    std::string text = " 1 1 1.0 2.0 HEAD 1 5000 1\n";
    for (int i = 0; i < 5000; ++i) text += "1.5\n";
    TFormattedArrayReader reader("f.fhd", text);
    Feedback feedback{nullptr, [] { return true; }};
    TFormattedArrayHeader h;
    TAquilexDoubleArray a;
    EXPECT_THROW(reader.ReadRecord(h, a, &feedback), ECancelled);
}
