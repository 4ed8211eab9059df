// Two runs and the field measurements in one hydrograph, and two runs'
// budgets in one chart, from the batch line.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cmath>

#include "FixturePaths.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "arrays/ArrayFileWriter.h"
#include "ui/MyForm.h"

using namespace quillon;
using quillon::testing::ArrayFileWriter;
using quillon::testing::HeadHeader;
using quillon::testing::TempText;

namespace {

// An unopenable file gives an empty string, which callers treat like an empty file. UTF-8 decoding
// matters because the difference titles contain the non-ASCII minus "−".
QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every test gets freshly created windows. TearDown destroys them and calls ResetProgramEnding, so
// the state left by one batch run cannot reach the next test.
class Compare : public ::testing::Test {
protected:
    void SetUp() override { CreateWindows(); }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
    }
    // Batch messages go into `errors` through the stream, which flushes when it is destroyed on
    // return. The result is the exit code: 0 when all went well, and 1 for a warning or an error,
    // as the tests below expect.
    int Run(const QStringList& args, QString& errors)
    {
        QTextStream err(&errors);
        return RunBatch(ParseBatchArguments(args), err);
    }
    // A copy of an example in the test's folder, `from` (which it must hold) replaced by `to`.
    QString Example(const QString& example, const std::string& name, const QString& from = {}, const QString& to = {})
    {
        QString text = ReadText(QString::fromStdString(test::FixturesDir()) + "/../../examples/" + example);
        EXPECT_FALSE(text.isEmpty()) << example.toStdString();
        if (!from.isEmpty()) {
            EXPECT_TRUE(text.contains(from)) << from.toStdString();
            // Only the first occurrence of `from` is replaced, at the position indexOf finds.
            text.replace(text.indexOf(from), from.size(), to);
        }
        // The temporary file's base name ("base", "wet") becomes the run label that begins each
        // series title, e.g. "wet: In: STORAGE".
        return QString::fromStdString(TempText(name, text.toStdString()));
    }
    // The values of each series Save Chart Data wrote, by title.
    std::map<QString, std::vector<std::pair<double, double>>> ChartData(const QString& path)
    {
        std::map<QString, std::vector<std::pair<double, double>>> out;
        QString title;
        // Save Chart Data ends lines with CRLF. A lone non-empty cell is a series title;
        // tab-separated rows are points, except the "X" header row. "20\t9" gives (20, 9), and a
        // row whose last cell is "Ignored" gets y = 0.
        for (const QString& line : ReadText(path).split(QStringLiteral("\r\n"))) {
            const QStringList cells = line.split('\t');
            if (cells.size() == 1 && !line.isEmpty()) {
                title = line;
                // Creating the entry here means a titled series with no rows still exists, so
                // count() finds it and at() does not throw.
                out[title];
            } else if (cells.size() >= 2 && cells[0] != "X") {
                out[title].emplace_back(cells[0].toDouble(), cells.last() == "Ignored" ? 0 : cells[1].toDouble());
            }
        }
        return out;
    }
};

// Two head files of a 2 x 1 grid over three times: the second run differs in
// cell (1,1,1) at its second time and has no third time.
std::string HeadFile(const char* name, const std::vector<std::vector<double>>& records)
{
    // Record k becomes stress period k at total time 10·k, so records fall at times 10, 20, 30.
    // Each record holds two columns, and the first value is the cell titled (1,1,1).
    ArrayFileWriter w;
    int k = 0;
    for (const auto& values : records) {
        HeadHeader h;
        h.cols = 2;
        h.period = ++k;
        h.totalTime = 10.0 * k;
        h.periodTime = 10;
        w.Head(h, values);
    }
    return w.Save(name);
}

}  // namespace

TEST_F(Compare, TwoRunsAndMeasuredHeadsInOneHydrograph)
{
    // Base heads: (1,1,1) is 10, 11, 12 and (2,1,1) is 20, 21, 22 at times 10, 20, 30.
    const QString a = QString::fromStdString(HeadFile("base.hds", {{10, 20}, {11, 21}, {12, 22}}));
    const QString b = QString::fromStdString(HeadFile("scenario.hds", {{10, 20}, {9, 21}}));
    const QString measured = QString::fromStdString(
        TempText("wells.csv", "Layer,Row,Column,Time,Head\n1,1,1,15,11\n1,1,1,25,12\n1,1,2,10,20.5\n1,1,1,99,1\n"));
    const QString data = QString::fromStdString(TempText("data.txt", ""));
    const QString saved = QString::fromStdString(TempText("saved.txt", ""));
    QString errors;
    // Two data-point rows select the cells (1,1,1) and (2,1,1). CompareDifference adds the
    // "scenario − base" series for each cell.
    const int rc = Run({"--window",     "hydrographs",
                        "--set",        "rgProgramChoice=0",
                        "--set",        "dgDataPoints=rows:2",
                        "--set",        "dgDataPoints=1:1,1,1,Yes",
                        "--set",        "dgDataPoints=2:2,1,1,Yes",
                        "--open",       a,
                        "--add",        b,
                        "--set",        "CompareDifference=true",
                        "--measured",   measured,
                        "--chart-data", data,
                        "--save",       saved},
                       errors);
    // The second run's missing time is said (a warning: exit code 1), nothing else.
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(errors.contains("\"scenario.hds\" beside \"base.hds\": it has no value at 2 of the first file's times"))
        << errors.toStdString();
    // One newline means the missing-time warning is the only message.
    EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();

    const auto series = ChartData(data);
    using Points = std::vector<std::pair<double, double>>;
    EXPECT_EQ(series.at("base: (1,1,1)"), (Points{{10, 10}, {20, 11}, {30, 12}}));
    EXPECT_EQ(series.at("scenario: (1,1,1)"), (Points{{10, 10}, {20, 9}}));
    // Differences exist only where both runs have a time: at 10, 10 − 10 = 0; at 20, 9 − 11 = −2.
    // Time 30 is dropped because the scenario stops at 20.
    EXPECT_EQ(series.at("scenario − base: (1,1,1)"), (Points{{10, 0}, {20, -2}}));
    EXPECT_EQ(series.at("scenario − base: (2,1,1)"), (Points{{10, 0}, {20, 0}}));
    // Titles put the column first: the measured row "1,1,2" (layer 1, row 1, column 2) belongs to
    // (2,1,1). The time-99 measurement still appears on the chart even though the run ends at 30.
    EXPECT_EQ(series.at("Measured: (1,1,1)"), (Points{{15, 11}, {25, 12}, {99, 1}}));

    // Fit by hand: (1,1,1) at 15 simulated 10.5, residual 0.5; at 25, 11.5 and 0.5; 99 is after the run.
    // (2,1,1) at 10: 20.5 - 20 = 0.5.
    const QString table = ReadText(saved);
    // The saved table has one block per run: its label and path, then a row per time with both
    // cells' heads.
    EXPECT_TRUE(
        table.contains("\r\nFile\tscenario\t" + b + "\r\nTime\t(1,1,1)\t(2,1,1)\r\n10\t10\t20\r\n20\t9\t21\r\n"))
        << table.toStdString();
    // (1,1,1) counts 2 measurements, not 3, because the point at 99 lies outside the simulated
    // times.
    EXPECT_TRUE(
        table.contains("Series\tMeasurements\tMean error\tMean absolute error\tRoot-mean-square error\r\n"
                       "(1,1,1)\t2\t0.5\t0.5\t0.5\r\n(2,1,1)\t1\t0.5\t0.5\t0.5\r\n"))
        << table.toStdString();

    // A file to compare or a table that cannot be read: an error, and nothing written after it.
    for (const char* option : {"--add", "--measured"}) {
        SCOPED_TRACE(option);
        errors.clear();
        const QString after = QString::fromStdString(quillon::testing::TempPath("after.txt"));
        // A path that does not exist makes the --add or --measured command fail, and the exit code
        // is 1.
        EXPECT_EQ(Run({"--window", "hydrographs", "--open", a, option, a + ".missing", "--save", after}, errors), 1);
        EXPECT_TRUE(errors.contains("Error:")) << errors.toStdString();
        // The --save after the failing command never runs, so the file it names is not created.
        EXPECT_FALSE(QFile::exists(after));
    }

    // A table of wells no series is shown for: said.
    errors.clear();
    // The table is keyed by well name and not by cell, so no shown series matches MW-1. That is a
    // warning, with exit code 1.
    const QString names = QString::fromStdString(TempText("names.csv", "NAME,TIME,VALUE\nMW-1,10,3\n"));
    EXPECT_EQ(Run({"--window", "hydrographs", "--measured", names}, errors), 1);
    EXPECT_TRUE(errors.contains("no simulated series is shown for MW-1")) << errors.toStdString();
}

TEST_F(Compare, TwoRunsBudgetsInOneChart)
{
    const QString a = Example("flow_model.lst", "base.lst");
    // The second run stores 50 more in its first budget.
    const QString b = Example("flow_model.lst", "wet.lst",
                              "0             STORAGE =           0.0000                  STORAGE =           0.0000",
                              "0             STORAGE =          50.0000                  STORAGE =           0.0000");
    const QString data = QString::fromStdString(TempText("data.txt", ""));
    QString errors;
    // An --answer "DAYS" comes before both the --open and the --add, one for each listing read.
    // The expected exit code 0 means neither file raised a warning.
    ASSERT_EQ(Run({"--window", "budgets", "--set", "rgDataSource=AQUILEX", "--answer", "DAYS", "--open", a, "--set",
                   "rgPlotType=1", "--answer", "DAYS", "--add", b, "--chart-data", data},
                  errors),
              0)
        << errors.toStdString();
    const auto series = ChartData(data);
    using Points = std::vector<std::pair<double, double>>;
    // Both runs have budgets at times 10 and 25.5. Only the first differs, 0 in base against 50 in
    // the edited copy.
    EXPECT_EQ(series.at("base: In: STORAGE"), (Points{{10, 0}, {25.5, 5}}));
    EXPECT_EQ(series.at("wet: In: STORAGE"), (Points{{10, 50}, {25.5, 5}}));
    EXPECT_EQ(series.count("wet − base: In: STORAGE"), 0u);  // differences only when asked for
}

TEST_F(Compare, TwoLakeListingsInOneChart)
{
    const QString a = Example("lakes/lake_model.lst", "dry.lst");
    // The second run's lake 1 stands a metre higher at the first time.
    const QString b = Example("lakes/lake_model.lst", "wet.lst", "     1   100.0091     1.00183E+06",
                              "     1   101.0091     1.00183E+06");
    const QString data = QString::fromStdString(TempText("lakes.txt", ""));
    QString errors;
    // "RunLabel=wet=wetter" relabels the run whose file is wet.lst, so its series and the
    // difference are titled with "wetter".
    ASSERT_EQ(Run({"--window", "lakes", "--open", a, "--set", "comboGraphType=Stage vs. Time", "--add", b, "--set",
                   "CompareDifference=true", "--set", "RunLabel=wet=wetter", "--chart-data", data},
                  errors),
              0)
        << errors.toStdString();
    auto series = ChartData(data);
    // The run label edited names its series.
    EXPECT_EQ(series.count("wet: Lake 1"), 0u);
    ASSERT_EQ(series.count("wetter: Lake 1"), 1u);
    // Copying the relabelled series under the file-name titles lets the checks below use one set
    // of names. The ASSERT above guarantees that the source entry exists.
    series["wet: Lake 1"] = series["wetter: Lake 1"];
    series["wet − dry: Lake 1"] = series["wetter − dry: Lake 1"];
    EXPECT_EQ(series.at("dry: Lake 1").front(), std::make_pair(30.438, 100.0091));
    EXPECT_EQ(series.at("wet: Lake 1").front(), std::make_pair(30.438, 101.0091));
    const auto& difference = series.at("wet − dry: Lake 1");
    // A tolerance is used because 101.0091 − 100.0091 is not exactly 1 in floating point. The last
    // difference is 0 because only the first time was edited.
    EXPECT_NEAR(difference.front().second, 1.0, 1e-9);
    EXPECT_NEAR(difference.back().second, 0.0, 1e-9);
}

TEST_F(Compare, CellFlowsOfTwoBudgetFiles)
{
    const QString examples = QString::fromStdString(test::FixturesDir()) + "/../../examples/";
    QFile source(examples + "cellbudgets/model.cbc");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const std::string bytes = source.readAll().toStdString();
    // Both runs read identical bytes, so every difference must be zero.
    const QString a = QString::fromStdString(TempText("base.cbc", bytes));
    const QString b = QString::fromStdString(TempText("again.cbc", bytes));
    const QString data = QString::fromStdString(TempText("flows.txt", ""));
    QString errors;
    ASSERT_EQ(Run({"--window", "cellflows", "--open", a, "--set", "clbDataSets=Flow Right Face:true", "--set",
                   "dgCells=1:5,3,1,true", "--set", "btnUpdatePlot=true", "--add", b, "--set", "CompareDifference=true",
                   "--chart-data", data},
                  errors),
              0)
        << errors.toStdString();
    const auto series = ChartData(data);
    const auto& first = series.at("base: Flow Right Face (5,3,1)");
    // A non-empty series ensures that the equality check and the zero-difference loop below
    // compare real points.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(series.at("again: Flow Right Face (5,3,1)"), first);
    for (const auto& [time, difference] : series.at("again − base: Flow Right Face (5,3,1)")) EXPECT_EQ(difference, 0);
}
