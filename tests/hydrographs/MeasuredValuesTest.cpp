/*
 * Checks ReadMeasuredValues and FitStatistics. Tables are written to temporary text files with
 * TempText and read back. The tests cover tables keyed by cell or by well name, the separators,
 * comments and quoting, the ByCell and ByDate flags, and the messages carried by
 * EMeasuredValuesError. FitStatistics is compared with residuals computed by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "hydrographs/reading/MeasuredValues.h"

using namespace quillon;
using quillon::testing::MessageOf;
using quillon::testing::TempText;

// Tables by cell (in the header's column order) and by name (with dates),
// comma, tab or blank separated, with comments.
TEST(MeasuredValues, TablesByCellAndByName)
{
    // The comment line is skipped and the header sets the column order, so Row 2 and Column 3 come
    // out right even though Column is not first.
    const TMeasuredValues cells = ReadMeasuredValues(
        TempText("cells.csv", "# measured heads\r\nRow,Column,Layer,Time,Head\r\n2,3,1,30,99.5\r\n4,5,2,45.5,98\r\n"));
    ASSERT_TRUE(cells.ByCell);
    EXPECT_FALSE(cells.ByDate);
    ASSERT_EQ(cells.Rows.size(), 2u);
    EXPECT_EQ(cells.Rows[0].Row, 2);
    EXPECT_EQ(cells.Rows[0].Column, 3);
    EXPECT_EQ(cells.Rows[0].Layer, 1);
    EXPECT_EQ(cells.Rows[1].Time, 45.5);
    EXPECT_EQ(cells.Rows[1].Value, 98);

    const TMeasuredValues names = ReadMeasuredValues(
        TempText("wells.txt", "WELL\tDATE\tVALUE\nMW-1\t1995-04-01\t12.25\n\"MW 2\"\t4/23/1996\t11\n"));
    EXPECT_FALSE(names.ByCell);
    ASSERT_TRUE(names.ByDate);
    ASSERT_EQ(names.Rows.size(), 2u);
    EXPECT_EQ(names.Rows[1].Name, "MW 2");
    EXPECT_EQ(names.Rows[1].Date, "4/23/1996");

    // A lower-case header with blanks as separators, where the third column, obs, is taken as the
    // value.
    const TMeasuredValues blanks = ReadMeasuredValues(TempText("blank.dat", "name time obs\nW1 1.5 3\n"));
    EXPECT_EQ(blanks.Rows.at(0).Name, "W1");
    EXPECT_EQ(blanks.Rows.at(0).Value, 3);
}

TEST(MeasuredValues, ErrorsNameTheFileAndLine)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"NAME,TIME\nW1,3\n", "\"bad.csv\", line 1: the header names no VALUE column"},
        {"TIME,VALUE\n1,2\n", "\"bad.csv\", line 1: the header names neither a well (NAME) nor a cell"},
        {"NAME,TIME,VALUE\nW1,3,4\nW2,x,4\n", "\"bad.csv\", line 3: \"x\" is not a time"},
        {"NAME,TIME,VALUE\n\nW1,3\n", "\"bad.csv\", line 3: the row has 2 columns; the header has 3"},
        {"# nothing\n", "\"bad.csv\" holds no table of measured values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message =
            MessageOf<EMeasuredValuesError>([&] { ReadMeasuredValues(TempText("bad.csv", c.text)); });
        // Only the start of the message is compared, so the text may go on after it.
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message);
    }
}

// Residuals are measured minus simulated, the simulated series interpolated
// to the measurement times; measurements outside the simulation and beside a
// dry value do not count.
TEST(MeasuredValues, FitAgainstAHandComputation)
{
    const TFitStatistics fit =
        FitStatistics({0, 10, 20, 30}, {10, 12, 16, 1E30}, {5, 10, 20, 25, 40}, {11.5, 11, 17, 3, 9});
    // Residuals: 11.5 - 11 = 0.5; 11 - 12 = -1; 17 - 16 = 1 (25 is beside a dry value, 40 outside).
    EXPECT_EQ(fit.Count, 3);
    EXPECT_DOUBLE_EQ(fit.MeanError, 0.5 / 3);
    EXPECT_DOUBLE_EQ(fit.MeanAbsoluteError, 2.5 / 3);
    EXPECT_DOUBLE_EQ(fit.RootMeanSquareError, std::sqrt(2.25 / 3));
    // With no simulated values, nothing is counted.
    EXPECT_EQ(FitStatistics({}, {}, {1}, {1}).Count, 0);
}
