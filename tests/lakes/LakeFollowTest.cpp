// "Follow File" in the lake window: the newest version's observation CSV
// written in pieces (cut inside numbers and lines) grows the chart; at the
// end it equals a read of the whole file.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTimer>
#include <fstream>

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

class LakeFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = frmLakePlot;
        w->FollowFile().follower().setPollInterval(20);
    }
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
    ScratchFolder folder;
};

TEST_F(LakeFollowTest, ObservationCsvGrowsToAWholeRead)
{
    std::string csv = "time,LAKE1STAGE,LAKE1VOL\n";
    for (int i = 1; i <= 25; ++i)
        csv += std::to_string(i * 1.5) + "," + std::to_string(10 + i * 0.125) + "," + std::to_string(i * 1000) + "\n";
    const std::size_t firstLines = csv.find('\n', csv.find('\n') + 1) + 1;
    const std::string path = folder.Write("lake.obs.csv", csv.substr(0, firstLines));
    w->comboDataSource->setCurrentIndex(lsObsCsv);
    w->comboDataSourceChange();
    w->ReadFile(QString::fromStdString(path));
    ASSERT_EQ(w->Gage().Times.size(), 1u);
    w->FollowFile().action()->setChecked(true);
    ASSERT_TRUE(w->FollowFile().following());

    std::size_t at = firstLines;
    QTimer writer;
    QObject::connect(&writer, &QTimer::timeout, [&] {
        std::ofstream(path, std::ios::binary | std::ios::app) << csv.substr(at, 7);
        at += 7;
        if (at >= csv.size()) writer.stop();
    });
    writer.start(5);
    EXPECT_TRUE(WaitUntil([&] { return !writer.isActive() && w->Gage().Times.size() == 25; }));
    EXPECT_EQ(w->FollowFile().records(), 25);
    const auto x = Points(true), y = Points(false);
    ASSERT_FALSE(x.empty());
    EXPECT_EQ(x.front().size(), 25u);

    w->ReadFile(QString::fromStdString(path));
    EXPECT_FALSE(w->FollowFile().following());
    EXPECT_EQ(Points(true), x);
    EXPECT_EQ(Points(false), y);
    EXPECT_FALSE(prompts.errorShown());
}

}  // namespace
