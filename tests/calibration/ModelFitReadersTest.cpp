/*
 * Tests for the readers that parse calibration output files into fit points, deviate sets,
 * sums-of-squares series, and per-record residual and space-time data. A reader takes a path and,
 * where a file kind has several layouts, a variant from DetectFileFormatVariant or given directly.
 * It fills the caller's container. On damaged input it throws EInOutError naming the file, the
 * line and what was expected, keeping whatever was read before that line.
 */
#include <gtest/gtest.h>

#include "CalibrationTestUtil.h"
#include "TestSupport.h"
#include "calibration/reading/DataExchange.h"
#include "calibration/reading/FileKinds.h"
#include "calibration/reading/ModelFitReaders.h"
#include "common/Errors.h"

using namespace quillon;
using quillon::test::CalibrationFixture;
using quillon::test::ScratchFolder;

namespace {

// Reads a scatter fixture with the variant that its own first lines select.
std::vector<TFitPoint> Scatter(const std::string& fixture, int kind)
{
    const std::string path = CalibrationFixture(fixture);
    std::vector<TFitPoint> points;
    ReadScatterFile(path, DetectFileFormatVariant(kind, path), points);
    return points;
}

}  // namespace

TEST(CalibrationModelFitReaders, ScatterLayoutsOfBothModelVersions)
{
    const auto fit = Scatter("fit1._os", fkOs);
    ASSERT_EQ(fit.size(), 6u);
    EXPECT_EQ(fit[0].PlotSymbol, 3);
    EXPECT_EQ(fit[0].Name, "hd_well_north_");  // 20 characters cut to 14
    EXPECT_EQ(fit[1].Name, "1.12");            // a name that looks like a number stays a name
    EXPECT_EQ(fit[2].X, -0.9763);
    EXPECT_EQ(fit[3].X, 9303771.0);
    EXPECT_DOUBLE_EQ(fit[5].X, 4.6188027e-4);

    const auto old = Scatter("old2._os", fkOs);  // no header, fifth (time) column
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[0].Name, "HOBS_A1");
    EXPECT_EQ(old[2].Y, 14.1);
    const auto oldWs = Scatter("old2._ws", fkWs);  // four columns
    ASSERT_EQ(oldWs.size(), 3u);
    EXPECT_EQ(oldWs[1].Y, -0.35);
    EXPECT_EQ(oldWs[1].PlotSymbol, 2);

    const auto plain = Scatter("plain3._os", fkOs);  // no plot-symbol column
    ASSERT_EQ(plain.size(), 2u);
    // Without a plot-symbol column every point gets symbol 1.
    EXPECT_EQ(plain[1].PlotSymbol, 1);
    EXPECT_EQ(plain[1].Name, "p2");
}

TEST(CalibrationModelFitReaders, DamagedLinesStopWithFileLineAndWhatWasExpectedKeepingEarlierPoints)
{
    std::vector<TFitPoint> points;
    const std::string bad = CalibrationFixture("bad4._os");
    // Variant 1 is forced; the damaged fourth line throws, but the two points read before it stay
    // in the vector.
    const std::string message = quillon::testing::MessageOf<EInOutError>([&] { ReadScatterFile(bad, 1, points); });
    EXPECT_EQ(message, "Invalid input in \"bad4._os\", line 4: expected a number (Y value), found \"six\".");
    EXPECT_EQ(points.size(), 2u);

    ScratchFolder dir;
    // Each case is a small file and a fragment its error message must contain: a short line, a
    // non-numeric symbol and a fractional symbol.
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"\"H\"\n1.0 2.0 1 a\n1.0 2.0\n", "line 3: the line has 2 fields"},
        {"\"H\"\n1.0 2.0 x a\n", "expected a whole number (plot symbol)"},
        {"\"H\"\n1.0 2.0 1.5 a\n", "expected a whole number (plot symbol), found \"1.5\""},
    };
    for (const auto& c : cases) {
        std::vector<TFitPoint> p;
        // Each case overwrites the same path.
        const std::string path = dir.Write("d._os", c.text);
        const std::string m = quillon::testing::MessageOf<EInOutError>([&] { ReadScatterFile(path, 1, p); });
        EXPECT_NE(m.find(c.fragment), std::string::npos) << m;
    }
    // A line whose name is empty ends the data without complaint.
    std::vector<TFitPoint> p;
    ReadScatterFile(dir.Write("e._os", "\"H\"\n1 2 1 a\n3 4 1 \"\"\n5 6 1 b\n"), 1, p);
    // The point after the empty-name line is never read.
    EXPECT_EQ(p.size(), 1u);
    // A missing file throws the same error type.
    EXPECT_THROW(ReadScatterFile(dir.Path("missing._os"), 1, p), EInOutError);
}

TEST(CalibrationModelFitReaders, NormalProbabilityAndDeviateSets)
{
    std::vector<TFitPoint> nm;
    ReadNormalProbabilityFile(CalibrationFixture("fit1._nm"), 1, nm);
    ASSERT_EQ(nm.size(), 5u);
    EXPECT_EQ(nm[3].PlotSymbol, 3);
    std::vector<TFitPoint> oldNm;  // no header
    ReadNormalProbabilityFile(CalibrationFixture("old2._nm"),
                              DetectFileFormatVariant(fkNm, CalibrationFixture("old2._nm")), oldNm);
    EXPECT_EQ(oldNm.size(), 3u);

    TDeviateData rd;
    ReadDeviateFile(CalibrationFixture("fit1._rd"), rd);
    EXPECT_EQ(rd.XTitle, "ORDERED INDEPENDENT RANDOM NUMBER");
    EXPECT_EQ(rd.YTitle, "PROBABILITY PLOTTING POSITION");
    // Sets are separated by blank lines, and the fixture holds two sets of three points.
    ASSERT_EQ(rd.Sets.size(), 2u);
    EXPECT_EQ(rd.Sets[0].size(), 3u);
    EXPECT_EQ(rd.Sets[1].size(), 3u);
    EXPECT_EQ(rd.Sets[1][2].X, 1.40);  // the last line of a set is kept

    TDeviateData old;  // older layout: header with plot symbol and name columns
    ReadDeviateFile(CalibrationFixture("old2._rd"), old);
    ASSERT_EQ(old.Sets.size(), 1u);
    EXPECT_EQ(old.Sets[0][2].PlotSymbol, 2);
    EXPECT_EQ(old.Sets[0][2].Name, "HOBS_A3");

    ScratchFolder dir;
    TDeviateData noEnd;  // the very last line of a file without a final blank line is kept too
    ReadDeviateFile(dir.Write("n._rd", "\"ORDERED CORRELATED NUMBER\" \"PROBABILITY PLOTTING POSITION\"\n1 2\n3 4"),
                    noEnd);
    EXPECT_EQ(noEnd.Sets.at(0).size(), 2u);
    TDeviateData bad;
    // An unrecognised header and a file with no header both throw.
    EXPECT_THROW(ReadDeviateFile(dir.Write("b._rd", "\"ORDERED X\" \"Y\"\n1 2\n"), bad), EInOutError);
    EXPECT_THROW(ReadDeviateFile(dir.Write("c._rd", "1 2\n"), bad), EInOutError);
}

TEST(CalibrationModelFitReaders, SumsOfSquaresInBothLayouts)
{
    TSsData fresh;
    ReadSsFile(CalibrationFixture("fit1._ss"), 1, fresh);
    // The headered layout yields four series in column order, with the observation count on the
    // right axis.
    ASSERT_EQ(fresh.Series.size(), 4u);
    EXPECT_EQ(fresh.Series[0].Title, "Observations Only");
    EXPECT_EQ(fresh.Series[1].Title, "Prior Information Only");
    EXPECT_EQ(fresh.Series[2].Title, "Total");
    EXPECT_EQ(fresh.Series[3].Title, "# Observations Included");
    EXPECT_TRUE(fresh.Series[3].RightAxis);
    EXPECT_FALSE(fresh.Series[2].RightAxis);
    EXPECT_EQ(fresh.Series[2].Values, (std::vector<double>{267585.8, 1307.7, 97.56}));
    EXPECT_EQ(fresh.Series[3].Values, (std::vector<double>{12, 12, 11}));

    TSsData old;
    // The old layout has a single series and carries the standard error that the chart status
    // later shows.
    ReadSsFile(CalibrationFixture("old2._ss"), 0, old);
    ASSERT_EQ(old.Series.size(), 1u);
    EXPECT_EQ(old.Series[0].Title, "Observations Only");
    EXPECT_EQ(old.Series[0].Values, (std::vector<double>{267585.8, 1305.2, 96.31}));
    EXPECT_EQ(old.StandardError, "2.53");

    // A letter after a hyphen is capitalised just as one after a space is.
    EXPECT_EQ(TitleCase("PRIOR-INFORMATION ONLY"), "Prior-Information Only");
    ScratchFolder dir;
    TSsData bad;
    // Plain numbers without a header, or a header the reader does not accept, both throw.
    EXPECT_THROW(ReadSsFile(dir.Write("a._ss", "  1  2.0\n"), 0, bad), EInOutError);
    EXPECT_THROW(ReadSsFile(dir.Write("b._ss", " ITERATION  TOTAL\n"), 0, bad), EInOutError);
    TSsData done;
    // The DONE line ends the data, so the junk line after it is never parsed.
    ReadSsFile(dir.Write("c._ss", "\"ITERATION\" \"SSWR-(TOTAL)\"\n0 5\nDONE\n1 junk\n"), 1, done);
    EXPECT_EQ(done.Series.at(0).Values, std::vector<double>{5});
}

TEST(CalibrationModelFitReaders, ResidualAnalysisAndSpaceTimeRecords)
{
    std::vector<TRdadvRecord> rdadv;
    ReadRdadvFile(CalibrationFixture("fit1._rdadv"), rdadv);
    ASSERT_EQ(rdadv.size(), 3u);
    // C holds the numeric columns counted from zero, so C[3] is the c4 half-width that the chart
    // adds to and subtracts from c2.
    EXPECT_EQ(rdadv[1].C[3], 0.25);
    EXPECT_EQ(rdadv[2].Name, "fl01");
    EXPECT_EQ(rdadv[2].PlotSymbol, 9);

    std::vector<TXyztwrRecord> xyz;
    ReadXyztwrFile(CalibrationFixture("fit1._xyztwr"), xyz);
    ASSERT_EQ(xyz.size(), 4u);
    // Values follow the order of XyztwrQuantityNames, where index 3 is Time and index 4 the
    // weighted residual that sets bubble size.
    EXPECT_EQ(xyz[1].Values[4], -4.0);
    EXPECT_EQ(xyz[3].PlotSymbol, 2);
    EXPECT_EQ(xyz[3].Name, "w4_t30");
    EXPECT_EQ(XyztwrQuantityNames()[3], "Time");
}
