// "Follow File" in Water Budgets: a flow-model listing written in pieces
// (cut inside lines and inside budget tables) grows the budgets, lists and
// time-series chart one whole budget at a time; at the end they equal an
// Open of the whole listing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <map>

#include "FixturePaths.h"
#include "TestSupport.h"
#include "TestWindows.h"
#include "app/Windows.h"
#include "budgets/BudgetWindow.h"
#include "budgets/reading/AquilexReader.h"
#include "budgets/reading/ListingFilter.h"
#include "budgets/reading/ListingFollow.h"
#include "chart/ChartModel.h"
#include "common/FileAccess.h"
#include "ui/FileFollower.h"
#include "ui/FollowFileCommand.h"
#include "ui/ModalWatch.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

struct Shown {
    // Per title: time step, time and discrepancy of each budget, in order.
    std::map<std::string, std::vector<std::string>> budgets;
    // Title and time step of every budget, in the order of the list (and of
    // the saved table); the saved table itself.
    std::vector<std::string> order;
    std::string saved;
    QStringList steps, in, out;
    std::vector<std::vector<double>> x, y;
    std::vector<std::pair<double, QString>> periodLines;
};

class BudgetFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = frmSectabReader;
        w->FollowFile().follower().setPollInterval(20);
    }
    void Open(int source, const std::string& file)
    {
        w->rgDataSource->SetItemIndex(source);
        prompts.queueFile(QString::fromStdString(file));
        w->btnReadClick();
    }
    Shown Now()
    {
        Shown s;
        const std::string saved = folder.Path("saved.txt");
        prompts.queueFile(QString::fromStdString(saved));
        w->btnSaveClick();
        s.saved = ReadWholeFileText(saved);
        for (const auto& b : w->Budgets()) {
            s.budgets[b->Title].push_back(b->TimeStepCaption() + " | " + b->Time + " | " + b->PercentDiscrepancy);
            s.order.push_back(b->Title + " | " + b->TimeStepCaption());
        }
        for (int i = 0; i < w->comboTimeStep->count(); ++i) s.steps << w->comboTimeStep->itemText(i);
        for (int i = 0; i < w->clbIn->Count(); ++i) s.in << w->clbIn->Items(i);
        for (int i = 0; i < w->clbOut->Count(); ++i) s.out << w->clbOut->Items(i);
        for (const auto& line : w->chartSECTAB.bottomAxis().lines) s.periodLines.emplace_back(line.value, line.label);
        for (int i = 0; i < w->chartSECTAB.seriesCount(); ++i) {
            s.x.push_back(w->chartSECTAB.series(i).xValues());
            s.y.push_back(w->chartSECTAB.series(i).yValues());
        }
        return s;
    }
    ProgramWindows program;  // every window, answered by `prompts`
    ScriptedPrompts& prompts = program.prompts;
    TfrmSectabReader* w = nullptr;
    ScratchFolder folder;
};

TEST_F(BudgetFollowTest, ListingWrittenInPiecesEndsAsAnOpenOfTheWhole)
{
    struct Case {
        const char* fixture;
        int source;
        std::size_t periodLines;  // stress periods started by the listing's budgets
    } cases[] = {{"aquilex.lst", 1, 2}, {"flow6.lst", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string listing = ReadWholeFileText(quillon::test::FixturePath(std::string("budgets/") + c.fixture));
        const std::string path = folder.Path(std::string("run_") + c.fixture);
        // The first budget whole and the next one begun, cut inside a line.
        const std::size_t firstEnd = listing.find('\n', listing.find("TOTAL TIME")) + 1;
        const std::size_t begun = firstEnd + (listing.size() - firstEnd) / 2 + 3;
        folder.Write(std::string("run_") + c.fixture, listing.substr(0, begun));
        w->rgPlotType->SetItemIndex(1);  // the whole run: time series that grow
        Open(c.source, path);
        w->FollowFile().action()->setChecked(true);
        ASSERT_TRUE(w->FollowFile().following());
        // Only the first time step's budgets: the second is not whole yet.
        EXPECT_EQ(w->comboTimeStep->count(), 1);
        EXPECT_EQ(w->FollowFile().records(), static_cast<long long>(w->Budgets().size()));
        EXPECT_EQ(w->FollowFile().statusText().section(QStringLiteral(", "), 1),
                  QStringLiteral("%1 budgets").arg(w->Budgets().size()));
        EXPECT_TRUE(w->FollowFile().statusText().startsWith(QStringLiteral("Following \u2014 last update ")));

        std::size_t at = begun;
        QTimer writer;
        QObject::connect(&writer, &QTimer::timeout, [&] {
            AppendToFile(path, listing.substr(at, 97));
            at += 97;
            if (at >= listing.size()) writer.stop();
        });
        writer.start(5);
        EXPECT_TRUE(WaitUntil([&] { return !writer.isActive() && w->comboTimeStep->count() == 2; }));
        const Shown followed = Now();
        const long long records = w->FollowFile().records();

        // The same listing opened whole.
        Open(c.source, path);
        EXPECT_FALSE(w->FollowFile().following());
        const Shown whole = Now();
        EXPECT_EQ(records, static_cast<long long>(w->Budgets().size()));
        EXPECT_EQ(followed.budgets, whole.budgets);
        EXPECT_EQ(followed.order, whole.order);
        EXPECT_EQ(followed.saved, whole.saved);
        EXPECT_EQ(followed.steps, whole.steps);
        EXPECT_EQ(followed.in, whole.in);
        EXPECT_EQ(followed.out, whole.out);
        EXPECT_EQ(followed.x, whole.x);
        EXPECT_EQ(followed.y, whole.y);
        // A stress period's line comes with its budgets.
        EXPECT_EQ(followed.periodLines, whole.periodLines);
        EXPECT_EQ(whole.periodLines.size(), c.periodLines);
        EXPECT_FALSE(prompts.errorShown());
    }
}

// Opened when its last budget was whole and nothing was begun after it, a
// listing is followed from there on: it is not read again, and the chart
// keeps the user's zoom.
TEST_F(BudgetFollowTest, SwitchedOnAfterAnOpenOfWholeBudgetsGoesOnFromIt)
{
    for (const char* fixture : {"aquilex.lst", "flow6.lst"}) {
        SCOPED_TRACE(fixture);
        const int source = std::string(fixture) == "aquilex.lst" ? 1 : 2;
        const std::string listing = ReadWholeFileText(quillon::test::FixturePath(std::string("budgets/") + fixture));
        const std::string path = folder.Path(std::string("whole_") + fixture);
        const std::size_t firstEnd = listing.find('\n', listing.find("TOTAL TIME")) + 1;
        folder.Write(std::string("whole_") + fixture, listing.substr(0, firstEnd));
        w->rgPlotType->SetItemIndex(1);
        Open(source, path);
        ASSERT_FALSE(w->Budgets().empty());
        const std::size_t opened = w->Budgets().size();
        w->chartSECTAB.bottomAxis().setMinMax(-5, 5);
        w->FollowFile().action()->setChecked(true);
        ASSERT_TRUE(w->FollowFile().following());
        EXPECT_EQ(w->FollowFile().records(), static_cast<long long>(opened));
        EXPECT_FALSE(w->chartSECTAB.bottomAxis().automatic);
        EXPECT_EQ(w->chartSECTAB.bottomAxis().minimum, -5);
        EXPECT_EQ(w->chartSECTAB.bottomAxis().maximum, 5);

        std::size_t at = firstEnd;
        QTimer writer;
        QObject::connect(&writer, &QTimer::timeout, [&] {
            AppendToFile(path, listing.substr(at, 89));
            at += 89;
            if (at >= listing.size()) writer.stop();
        });
        writer.start(3);
        EXPECT_TRUE(WaitUntil([&] { return !writer.isActive() && w->comboTimeStep->count() == 2; }));
        EXPECT_EQ(w->chartSECTAB.bottomAxis().maximum, 5);
        const Shown followed = Now();
        const long long records = w->FollowFile().records();
        Open(source, path);
        const Shown whole = Now();
        EXPECT_EQ(records, static_cast<long long>(w->Budgets().size()));
        EXPECT_EQ(followed.order, whole.order);
        EXPECT_EQ(followed.budgets, whole.budgets);
        EXPECT_EQ(followed.saved, whole.saved);
        EXPECT_EQ(followed.y, whole.y);
        EXPECT_FALSE(prompts.errorShown());
    }
}

// The newest flow model's budget file: one row per time step, so a whole
// row is a whole budget; a row being written waits.
TEST_F(BudgetFollowTest, BudgetFileRowsWrittenInPiecesEndAsAnOpenOfTheWhole)
{
    const std::string fixture = ReadWholeFileText(quillon::test::FixturePath("budgets/flow6.lak.bud.csv"));
    std::string csv = fixture.substr(0, fixture.find('\n') + 1);
    const int columns = static_cast<int>(std::count(csv.begin(), csv.end(), ','));
    for (int step = 1; step <= 12; ++step) {
        std::string row = std::to_string(step * 1.25);
        for (int c = 1; c <= columns; ++c) row += "," + std::to_string(c == columns ? 0.01 * step : c + 0.5 * step);
        csv += row + "\n";
    }
    const std::size_t twoRows = csv.find('\n', csv.find('\n', csv.find('\n') + 1) + 1) + 1;
    const std::string path = folder.Write("run.lak.bud.csv", csv.substr(0, twoRows));
    w->rgPlotType->SetItemIndex(1);
    Open(dsAquilex6, path);
    ASSERT_EQ(w->Budgets().size(), 2u);
    w->FollowFile().action()->setChecked(true);
    ASSERT_TRUE(w->FollowFile().following());
    EXPECT_EQ(w->FollowFile().records(), 2);

    // Half a row: nothing added yet.
    const std::size_t half = twoRows + (csv.find('\n', twoRows) - twoRows) / 2;
    AppendToFile(path, csv.substr(twoRows, half - twoRows));
    w->FollowFile().follower().check();
    EXPECT_EQ(w->Budgets().size(), 2u);

    std::size_t at = half;
    QTimer writer;
    QObject::connect(&writer, &QTimer::timeout, [&] {
        AppendToFile(path, csv.substr(at, 41));
        at += 41;
        if (at >= csv.size()) writer.stop();
    });
    writer.start(3);
    EXPECT_TRUE(WaitUntil([&] { return !writer.isActive() && w->comboTimeStep->count() == 12; }));
    const Shown followed = Now();
    EXPECT_EQ(w->FollowFile().records(), 12);
    ASSERT_FALSE(followed.y.empty());

    Open(dsAquilex6, path);
    const Shown whole = Now();
    EXPECT_EQ(followed.budgets, whole.budgets);
    EXPECT_EQ(followed.steps, whole.steps);
    EXPECT_EQ(followed.in, whole.in);
    EXPECT_EQ(followed.out, whole.out);
    EXPECT_EQ(followed.x, whole.x);
    EXPECT_EQ(followed.y, whole.y);
    EXPECT_FALSE(prompts.errorShown());
}

// The cut falls after the last time summary, wherever the pieces end.
TEST(ListingFollow, WholeBudgetsEndAfterTheLastTimeSummary)
{
    ScratchFolder folder;
    const std::string text =
        "HEADER\n BUDGET FOR X\n  IN 1\n TOTAL TIME 5\n BUDGET FOR X\n  IN 2\n TOTAL TIME 9\n BUDG";
    const std::int64_t first = static_cast<std::int64_t>(text.find("TOTAL TIME 5\n") + 13);
    const std::int64_t second = static_cast<std::int64_t>(text.find("TOTAL TIME 9\n") + 13);
    struct Case {
        std::size_t written;
        std::int64_t from, expected;
    } cases[] = {
        {text.size(), 0, second},
        {static_cast<std::size_t>(second) - 2, 0, first},  // the second summary's line not yet ended
        {static_cast<std::size_t>(second) - 2, first, first},
        {text.size(), first, second},
        {10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string path = folder.Write("run.lst", text.substr(0, c.written));
        EXPECT_EQ(WholeBudgetsEnd(path, c.from), c.expected);
    }
}

// A whole read took whole budgets only when nothing after the last time
// summary begins a budget block.
TEST(ListingFollow, WholeReadEndsAfterWholeBudgetsOnly)
{
    ScratchFolder folder;
    const std::string head =
        "HEADER\n VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP 1\n  IN 1\n"
        " TOTAL TIME 5\n";
    const auto end = static_cast<std::int64_t>(head.size());
    struct Case {
        const char* name;
        std::string after;
        std::int64_t expected;
    } cases[] = {
        {"nothing after", "", end},
        {"heads printed after", "\n HEAD IN LAYER 1 AT END OF TIME STEP 2\n 1.0 2.0\n", end},
        {"a budget begun", "\n VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF TIME STEP 2\n  IN", -1},
        {"a package's budget begun", "\n LAK-1 BUDGET FOR ENTIRE MODEL AT END OF TIME STEP 2\n", -1},
        {"a stream table begun", std::string("\n ") + std::string(kStreamFlowHeader) + "\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("run.lst", head + c.after);
        EXPECT_EQ(WholeReadEnd(path, kAquilexMarker), c.expected);
    }
}

}  // namespace
