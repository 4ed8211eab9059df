/*
 * Drives the budget precision window through BudgetPrecisionPrompt with scripted answers. ask maps
 * the queued button text to a choice. With nothing queued it returns DontKnow, because that option
 * is selected afresh each time. inform shows one Information message whose text ends with
 * kBudgetPrecisionGuess.
 */
#include <gtest/gtest.h>

#include "TestWindows.h"
#include "app/Windows.h"
#include "cellbudgets/BudgetPrecisionDialog.h"
#include "ui/Prompts.h"

using namespace quillon;
using quillon::testing::ProgramWindows;

TEST(BudgetPrecisionDialog, AnswersAndNotices)
{
    ProgramWindows program;
    ScriptedPrompts& prompts = program.prompts;
    EXPECT_EQ(frmBudgetPrecisionQuery->windowTitle(), "Budget Precision");
    const TBudgetPrecisionPrompt prompt = BudgetPrecisionPrompt(nullptr);

    prompts.queueAnswer("Double");
    EXPECT_EQ(prompt.ask(), TBudgetPrecisionChoice::Double);
    // Closed without a choice: "I don't know" is selected at first every time.
    EXPECT_EQ(prompt.ask(), TBudgetPrecisionChoice::DontKnow);
    prompts.queueAnswer("Huh? What does this mean?");
    EXPECT_EQ(prompt.ask(), TBudgetPrecisionChoice::Huh);

    prompt.inform(BudgetPrecisionNotice(TBudgetPrecisionChoice::Huh));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, MessageKind::Information);
    EXPECT_TRUE(prompts.shown()[0].text.endsWith(QString::fromUtf8(kBudgetPrecisionGuess.data())));
    EXPECT_TRUE(prompts.shown()[0].text.contains("double precision format.Usually"));
}
