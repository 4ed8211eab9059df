// The "Water Budgets" window on reads that fail, find nothing, or follow one
// another: the window stays usable and says what happened.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "FixturePaths.h"
#include "app/Windows.h"
#include "budgets/BudgetWindow.h"
#include "chart/ChartModel.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

using namespace quillon;

namespace {

const QString kFixtures = QString::fromStdString(quillon::test::FixturePath("budgets/"));

// A good file of every data source.
const char* const kGoodFiles[10] = {
    "sectab6.sxl", "aquilex.lst", "aquilex6_packages.lst", "pelix.out",  "velda_old.lst",
    "velda.lst",   "mt3d.mls",    "O.bal.korva",           "mareva.lst", "briska.lst"};

class BudgetWindowReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppPrompts(&prompts);
        CreateWindows();
        w = frmSectabReader;
    }
    void TearDown() override
    {
        DestroyWindows();
        ResetProgramEnding();
        SetAppPrompts(nullptr);
    }
    // Copies a fixture to the scratch folder (flow-model reads write beside it).
    QString Copy(const QString& fixture)
    {
        const QString to = dir.filePath(fixture);
        QFile::remove(to);
        QFile::copy(kFixtures + fixture, to);
        return to;
    }
    void Open(int source, const QString& path)
    {
        w->rgDataSource->SetItemIndex(source);
        prompts.queueFile(path);
        w->btnReadClick();
    }
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TfrmSectabReader* w = nullptr;
};

// Opens from deeper in the stack, over bytes that were overwritten: a
// progress object left behind by an earlier read is garbage by then.
__attribute__((noinline)) void OpenFromDeeper(TfrmSectabReader* w, ScriptedPrompts& prompts, const QString& path)
{
    volatile char scribble[64 * 1024];
    std::memset(const_cast<char*>(scribble), 0xA5, sizeof scribble);
    prompts.queueFile(path);
    guarded(w, [w] { w->btnReadClick(); });
    scribble[0] = scribble[1];
}

}  // namespace

TEST_F(BudgetWindowReadTest, AFailedReadLeavesNothingBehindForTheNextRead)
{
    for (int failing = 0; failing < 10; ++failing) {
        for (int next : {1, 2, 8, failing}) {
            SCOPED_TRACE(QStringLiteral("failing source %1, then source %2").arg(failing).arg(next).toStdString());
            // Fails: the file does not exist.
            w->rgDataSource->SetItemIndex(failing);
            prompts.queueAnswer("DAYS");
            OpenFromDeeper(w, prompts, dir.filePath("missing.lst"));
            EXPECT_EQ(w->File().LineReader.SearchFeedback(), nullptr);
            EXPECT_TRUE(w->Budgets().empty());

            prompts.clearShown();
            w->rgDataSource->SetItemIndex(next);
            prompts.queueAnswer("DAYS");
            OpenFromDeeper(w, prompts, Copy(kGoodFiles[next]));
            EXPECT_FALSE(prompts.errorShown());
            EXPECT_FALSE(w->Budgets().empty());
            EXPECT_EQ(w->File().LineReader.SearchFeedback(), nullptr);
        }
    }
}

TEST_F(BudgetWindowReadTest, AConversionErrorLeavesNothingBehindForTheNextRead)
{
    // Reads that stop on text that does not convert, each followed by a good read.
    const std::pair<int, const char*> failing[] = {{dsBriska, "briska_baddate.lst"}, {dsMareva, "mareva_badterm.lst"}};
    for (auto [source, fixture] : failing) {
        SCOPED_TRACE(fixture);
        prompts.clearShown();
        prompts.queueAnswer("DAYS");
        w->rgDataSource->SetItemIndex(source);
        OpenFromDeeper(w, prompts, Copy(fixture));
        EXPECT_TRUE(prompts.errorShown());
        EXPECT_EQ(w->File().LineReader.SearchFeedback(), nullptr);
        for (int next : {dsAquilex, dsAquilex6, dsMareva}) {
            prompts.clearShown();
            w->rgDataSource->SetItemIndex(next);
            prompts.queueAnswer("DAYS");
            OpenFromDeeper(w, prompts, Copy(kGoodFiles[next]));
            EXPECT_FALSE(prompts.errorShown());
            EXPECT_FALSE(w->Budgets().empty());
        }
    }
}
