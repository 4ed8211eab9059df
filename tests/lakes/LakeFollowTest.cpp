// "Follow File" in the lake window: the newest version's observation CSV,
// gage files and listings written in pieces (cut inside numbers and lines)
// grow the chart; at the end it equals a read of the whole file.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QStatusBar>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "app/Windows.h"
#include "chart/ChartModel.h"
#include "lakes/LakeWindow.h"
#include "ui/AppWindows.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/ModalWatch.h"
#include "ui/Prompts.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Tests the lake window's Follow File. A file is written in part, read, followed and grown by
// timed appends until it holds every record, and the result is then compared with a fresh read of
// the whole file.
class LakeFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = frmLakePlot;
        // A short poll interval of 20 lets the follower pick up appends quickly while WaitUntil
        // runs.
        w->FollowFile().follower().setPollInterval(20);
    }
    // The x or y values of every chart series, in series order, so a followed chart can be
    // compared with a whole read.
    std::vector<std::vector<double>> Points(bool x) const
    {
        std::vector<std::vector<double>> p;
        for (int i = 0; i < w->chrtLake.seriesCount(); ++i)
            p.push_back(x ? w->chrtLake.series(i).xValues() : w->chrtLake.series(i).yValues());
        return p;
    }
    ProgramWindows program;  // every window, answered by `prompts`
    ScriptedPrompts& prompts = program.prompts;
    TfrmLakePlot* w = nullptr;
    // Write saves a file in the scratch folder and returns its path.
    ScratchFolder folder;
};

TEST_F(LakeFollowTest, ObservationCsvGrowsToAWholeRead)
{
    std::string csv = "time,LAKE1STAGE,LAKE1VOL\n";
    for (int i = 1; i <= 25; ++i)
        csv += std::to_string(i * 1.5) + "," + std::to_string(10 + i * 0.125) + "," + std::to_string(i * 1000) + "\n";
    // The offset just past the second newline covers the header and the first data row, so one
    // time is held before following starts.
    const std::size_t firstLines = csv.find('\n', csv.find('\n') + 1) + 1;
    const std::string path = folder.Write("lake.obs.csv", csv.substr(0, firstLines));
    w->comboDataSource->setCurrentIndex(lsObsCsv);
    w->comboDataSourceChange();
    w->ReadFile(QString::fromStdString(path));
    ASSERT_EQ(w->Gage().Times.size(), 1u);
    // Checking the action starts following, and following() confirms it.
    w->FollowFile().action()->setChecked(true);
    ASSERT_TRUE(w->FollowFile().following());

    std::size_t at = firstLines;
    QTimer writer;
    // Each tick appends the next 7 bytes, so the pieces end inside numbers and lines.
    QObject::connect(&writer, &QTimer::timeout, [&] {
        std::ofstream(path, std::ios::binary | std::ios::app) << csv.substr(at, 7);
        at += 7;
        if (at >= csv.size()) writer.stop();
    });
    writer.start(5);
    // Waits until the last piece is written and all 25 times are held; records() counts the same
    // 25.
    EXPECT_TRUE(WaitUntil([&] { return !writer.isActive() && w->Gage().Times.size() == 25; }));
    EXPECT_EQ(w->FollowFile().records(), 25);
    const auto x = Points(true), y = Points(false);
    ASSERT_FALSE(x.empty());
    EXPECT_EQ(x.front().size(), 25u);

    // A plain ReadFile ends following and must give the same points.
    w->ReadFile(QString::fromStdString(path));
    EXPECT_FALSE(w->FollowFile().following());
    EXPECT_EQ(Points(true), x);
    EXPECT_EQ(Points(false), y);
    EXPECT_FALSE(prompts.errorShown());
}

// Equal values, gaps (NaN) in the same places.
void ExpectSameValues(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), b[i].size()) << i;
        for (std::size_t k = 0; k < a[i].size(); ++k) {
            // NaN never equals itself, so gaps are matched with isnan.
            const bool same = (std::isnan(a[i][k]) && std::isnan(b[i][k])) || a[i][k] == b[i][k];
            EXPECT_TRUE(same) << i << "," << k << ": " << a[i][k] << " and " << b[i][k];
        }
    }
}

std::string FixtureText(const std::string& name)
{
    // Binary mode keeps the line ends, so offsets found in this text match the bytes written.
    std::ifstream in(quillon::test::FixturePath("lakes/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gage files and the lake tables of listings are read whole again as they
// grow by whole lines; a line being written waits.
TEST_F(LakeFollowTest, GageFilesAndListingsGrowToAWholeRead)
{
    struct Case {
        const char* file;
        int source;
        std::size_t piece;
    };
    const std::vector<Case> cases = {
        {"lake1.lakg", lsGage, 11},
        {"uzf_profile.uzf1", lsGage, 13},
        {"lakes.lst", lsAquilex, 37},
        {"pelix.out", lsPelix, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = FixtureText(c.file);
        ASSERT_FALSE(text.empty());
        TLakeListing listing;
        std::vector<TPelixLakeTime> pelix;
        TGageFile gage;
        // Reading the whole fixture first gives the number of times the followed read must reach.
        ReadLakeSource(c.source, quillon::test::FixturePath("lakes/") + c.file, listing, pelix, gage);
        const std::size_t times = c.source == lsAquilex ? listing.Times.size()
                                  : c.source == lsPelix ? pelix.size()
                                                        : gage.Times.size();
        ASSERT_GE(times, 2u);
        auto held = [&] {
            return c.source == lsAquilex ? w->Listing().Times.size()
                   : c.source == lsPelix ? w->PelixTimes().size()
                                         : w->Gage().Times.size();
        };

        // The model had written a little over half of it when the file was opened.
        const std::size_t opened = text.find('\n', text.size() / 2) + 1;
        const std::string path = folder.Write(c.file, text.substr(0, opened));
        w->comboDataSource->setCurrentIndex(c.source);
        w->comboDataSourceChange();
        w->ReadFile(QString::fromStdString(path));
        // The half-written file holds fewer times than the whole one.
        ASSERT_LT(held(), times);
        // A graph over time.
        for (int i = 0; i < w->comboGraphType->count(); ++i)
            if (w->comboGraphType->itemText(i).endsWith(QStringLiteral("Time"))) {
                w->comboGraphType->setCurrentIndex(i);
                break;
            }
        w->comboGraphTypeChange();
        w->FollowFile().action()->setChecked(true);
        ASSERT_TRUE(w->FollowFile().following());
        // Following starts by counting the records already held.
        EXPECT_EQ(w->FollowFile().records(), static_cast<long long>(held()));

        // Half a line: nothing read yet.
        const std::size_t before = held();
        // Cuts halfway into the next line; the forced check reads nothing because that line is not
        // complete.
        const std::size_t half = opened + (text.find('\n', opened) - opened) / 2;
        std::ofstream(path, std::ios::binary | std::ios::app) << text.substr(opened, half - opened);
        w->FollowFile().follower().check();
        EXPECT_EQ(held(), before);

        std::size_t at = half;
        QTimer writer;
        // Appends pieces of c.piece bytes on each timer tick, with the piece size varying from
        // case to case.
        QObject::connect(&writer, &QTimer::timeout, [&] {
            std::ofstream(path, std::ios::binary | std::ios::app) << text.substr(at, c.piece);
            at += c.piece;
            if (at >= text.size()) writer.stop();
        });
        writer.start(2);
        EXPECT_TRUE(WaitUntil([&] { return !writer.isActive() && held() == times; }));
        EXPECT_EQ(w->FollowFile().records(), static_cast<long long>(times));
        const auto x = Points(true), y = Points(false);
        ASSERT_FALSE(x.empty());

        // A fresh read, the same graph shown.
        const QString graph = w->comboGraphType->currentText();
        w->ReadFile(QString::fromStdString(path));
        EXPECT_FALSE(w->FollowFile().following());
        w->comboGraphType->setCurrentIndex(w->comboGraphType->findText(graph));
        w->comboGraphTypeChange();
        ExpectSameValues(Points(true), x);
        ExpectSameValues(Points(false), y);
        EXPECT_FALSE(prompts.errorShown());
        // Only this case's file is removed, and the folder stays for the next case.
        std::filesystem::remove(path);
    }
}

}  // namespace
