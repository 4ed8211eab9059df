// Every time-series window's default chart of the bundled examples, read
// back through --chart-layout at the two usual sizes: every point inside the
// frame, neighbouring tick labels distinct, every entry in the legend or the
// "… and N more" line, no flag value inside an axis range, every used axis
// titled.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

#include "FixturePaths.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "ui/MyForm.h"

using namespace quillon;

namespace {

QString Example(const char* relative)
{
    return QString::fromStdString(test::FixturesDir()) + "/../../examples/" + relative;
}

// Fresh windows and temporary folder per test; TearDown restores global state so later tests can
// create windows.
class ChartLayoutExamples : public ::testing::Test {
protected:
    void SetUp() override { CreateWindows(); }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
    }
    QTemporaryDir dir;
};

// Example paths are relative to the examples folder; "after" holds the settings that need the
// file's data.
struct Case {
    const char* name;
    QStringList before;  // window and controls before --open
    const char* file;
    QStringList after;  // controls after --open
};

}  // namespace

TEST_F(ChartLayoutExamples, DefaultChartsAreWholeAndReadable)
{
    const Case cases[] = {
        {"budgets bars",
         {"--window", "budgets", "--set", "rgDataSource=AQUILEX", "--answer", "DAYS"},
         "flow_model.lst",
         {"--set", "rgPlotType=0"}},
        {"budgets series",
         {"--window", "budgets", "--set", "rgDataSource=AQUILEX", "--answer", "DAYS"},
         "flow_model.lst",
         {"--set", "rgPlotType=1"}},
        {"heads",
         {"--window", "hydrographs", "--set", "rgProgramChoice=0", "--set", "dgDataPoints=1:3,2,1,Yes", "--set",
          "dgDataPoints=2:5,4,2,Yes"},
         "hydrographs/heads.bhd",
         {}},
        {"concentrations",
         {"--window", "hydrographs", "--set", "rgProgramChoice=2", "--set", "dgDataPoints=rows:1", "--set",
          "dgDataPoints=1:3,2,1,Yes"},
         "hydrographs/concentration.ucn",
         {}},
        {"cell flows",
         {"--window", "cellflows"},
         "cellbudgets/model.cbc",
         {"--set", "clbDataSets=Flow Right Face:true", "--set", "dgCells=1:5,3,1,true", "--set", "dgCells=2:6,3,1,true",
          "--set", "btnUpdatePlot=true"}},
        {"lake stage", {"--window", "lakes"}, "lakes/lake_model.lst", {"--set", "comboGraphType=Stage vs. Time"}},
        {"farm", {"--window", "farm"}, "farm/FB_DETAILS.OUT", {"--set", "cbFarmAggregates=true"}},
    };
    // Each case runs at both sizes, each with its own layout file, e.g. "budgets bars" at 640x480
    // writes budgets_bars_640x480.json.
    for (const Case& c : cases)
        for (const char* size : {"1000x700", "640x480"}) {
            SCOPED_TRACE(std::string(c.name) + " at " + size);
            const QString out = dir.filePath(QStringLiteral("%1_%2.json").arg(c.name, size).replace(' ', '_'));
            QStringList args = c.before;
            args << "--open" << Example(c.file) << c.after << "--size" << size << "--chart-layout" << out;
            QString errors;
            QTextStream err(&errors);
            ASSERT_EQ(RunBatch(ParseBatchArguments(args), err), 0) << errors.toStdString();
            QFile file(out);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();

            int drawnSeries = 0;
            for (const QJsonValue& v : layout["series"].toArray()) {
                const QJsonObject s = v.toObject();
                // Hidden series are skipped; a visible one passes only when its "inside" count
                // equals its "points" count.
                if (!s["visible"].toBool()) continue;
                ++drawnSeries;
                EXPECT_EQ(s["inside"].toInt(), s["points"].toInt()) << s["title"].toString().toStdString();
            }
            // At least one drawn series, so an empty chart cannot pass the checks above by having
            // nothing to check.
            EXPECT_GT(drawnSeries, 0);
            for (const QJsonValue& v : layout["axes"].toArray()) {
                const QJsonObject a = v.toObject();
                const std::string side = a["side"].toString().toStdString();
                EXPECT_FALSE(a["title"].toString().trimmed().isEmpty()) << side;
                // Any axis end of magnitude 1e29 or more fails.
                EXPECT_LT(std::fabs(a["min"].toDouble()), 1e29) << side;
                EXPECT_LT(std::fabs(a["max"].toDouble()), 1e29) << side;
                const QJsonArray ticks = a["ticks"].toArray();
                // Only neighbouring labels are compared, so equal labels further apart pass.
                for (int i = 1; i < ticks.size(); ++i) EXPECT_NE(ticks[i].toString(), ticks[i - 1].toString()) << side;
            }
            const QJsonObject legend = layout["legend"].toObject();
            // Either every entry is drawn, or the layout says a "more" line covers the rest.
            EXPECT_TRUE(legend["drawn"].toInt() == legend["total"].toInt() || legend["more"].toBool());
            // A legend stands beside the plot, not over it.
            const QJsonObject frame = layout["frame"].toObject();
            // Checked only for a legend with width: its left edge must lie at or right of the
            // frame's right edge.
            if (legend["width"].toInt() > 0) {
                EXPECT_GE(legend["left"].toInt(), frame["left"].toInt() + frame["width"].toInt());
            }
        }
}
