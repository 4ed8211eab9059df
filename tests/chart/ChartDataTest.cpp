/*
 * Writes every chart series as CRLF text, checking the layout byte for byte, and tests that saving
 * an empty chart to a file gives an empty file while a missing folder throws and creates nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "chart/ChartData.h"
#include "chart/ChartModel.h"
#include "chart/RangeSeries.h"
#include "common/Errors.h"

using namespace quillon;

// Worked from the expected text: the tab in "Head\tat 1" becomes a space, the inactive "hidden"
// series is left out, and each series gets its own column header. Series are separated by a blank
// CRLF line. Bars added without an X get X = 0, 1, ... by position. -1e-7 is written as "-1E-7".
// The range row puts its values into the Low/High interval and range columns as 4, 6, 3 and 7.
TEST(ChartData, EverySeriesKindWithItsOwnColumns)
{
    ChartModel chart;
    ChartSeries& line = chart.addSeries(SeriesKind::Line);
    line.title = "Head\tat 1";  // a tab in a title must not split the line
    line.addXY(0.5, 1234567.25);
    line.addXY(2, -1e-7);
    ChartSeries& bars = chart.addSeries(SeriesKind::Bar);
    bars.title = "Out";
    bars.add(3, "WELLS");
    bars.add(4, "RIVER LEAKAGE");
    ChartSeries& hidden = chart.addSeries(SeriesKind::Point);
    hidden.title = "hidden";
    hidden.addXY(1, 1);
    hidden.active = false;
    ChartSeries& bubbles = chart.addSeries(SeriesKind::Bubble);
    bubbles.title = "Residuals";
    bubbles.addBubble(10, 20, 2.5, "obs1");
    auto& range = chart.addSeries<TRangeSeries>();
    range.title = "Estimates";
    range.AddRange("K1", Qt::red, 5, 6, 4, 7, 3, Qt::blue, Qt::green);

    const std::string expected =
        "Head at 1\r\nX\tY\r\n0.5\t1234567.25\r\n2\t-1E-7\r\n"
        "\r\nOut\r\nX\tY\tLabel\r\n0\t3\tWELLS\r\n1\t4\tRIVER LEAKAGE\r\n"
        "\r\nResiduals\r\nX\tY\tLabel\tSize\r\n10\t20\tobs1\t2.5\r\n"
        "\r\nEstimates\r\nX\tY\tLabel\tLow interval\tHigh interval\tLow range\tHigh range\r\n"
        "0\t5\tK1\t4\t6\t3\t7\r\n";
    // The comparison is exact, so any change to spacing, line ends or number format breaks this
    // test.
    EXPECT_EQ(ChartDataText(chart), expected);
}

// An empty chart still creates the file, with no bytes in it.
TEST(ChartData, SavedWholeAndEmptyChartGivesEmptyFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("data.txt").toStdString();
    ChartModel chart;
    SaveChartData(chart, path);
    // Reading in binary mode keeps any CRLF as written, so the comparison sees the file's raw
    // bytes.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "");
    // A folder that does not exist: an input/output error, and nothing made.
    EXPECT_THROW(SaveChartData(chart, dir.filePath("missing/data.txt").toStdString()), EInOutError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"data.txt"});
}
