/*
 * Checks the two dialogs through scripted prompts and direct widget calls. The time-unit question
 * keeps its last choice between calls, and the discretization dialog only allows OK when "yes" is
 * chosen and the named file exists.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "TestWindows.h"
#include "app/Windows.h"
#include "budgets/ModelUnitsDialog.h"
#include "budgets/SelectDiscretizationDialog.h"
#include "ui/Prompts.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using quillon::testing::ProgramWindows;

TEST(ModelUnitsDialog, AnswerIsKeptBetweenUses)
{
    ProgramWindows program;
    ScriptedPrompts& prompts = program.prompts;
    // A queued answer is consumed by the next prompt.
    prompts.queueAnswer("Days");
    EXPECT_EQ(AskModelTimeUnit(nullptr), "DAYS");
    // No answer this time: the dialog closes with the choice it kept.
    EXPECT_EQ(AskModelTimeUnit(nullptr), "DAYS");
    // "0" gives an empty unit and "5" gives "YEARS"; each is kept for the following calls.
    prompts.queueAnswer("0");
    EXPECT_EQ(AskModelTimeUnit(nullptr), "");
    prompts.queueAnswer("5");
    EXPECT_EQ(AskModelTimeUnit(nullptr), "YEARS");
}

TEST(SelectDiscretizationDialog, OkNeedsYesAndAnExistingFile)
{
    QTemporaryDir dir;
    const QString dis = dir.filePath("model.dis");
    QFile f(dis);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    TfrmSelectDiscretization d;
    EXPECT_FALSE(d.btnOK->isEnabled());
    d.edFileName->setText(dir.filePath("missing.dis"));
    EXPECT_FALSE(d.btnOK->isEnabled());
    // A missing file turns the edit's base red as well as disabling OK.
    EXPECT_EQ(d.edFileName->palette().color(QPalette::Base), QColor(Qt::red));
    d.edFileName->setText(dis);
    EXPECT_TRUE(d.btnOK->isEnabled());
    // Choosing item 1 disables the file edit, Browse and OK together.
    d.rgChoose->SetItemIndex(1);
    EXPECT_FALSE(d.btnOK->isEnabled());
    EXPECT_FALSE(d.edFileName->isEnabled());
    EXPECT_FALSE(d.btnBrowse->isEnabled());

    // A scripted path is accepted; "No" is refused.
    EXPECT_TRUE(d.applyScriptedAnswer(dis));
    EXPECT_TRUE(d.ReadDiscretization());
    EXPECT_EQ(d.FileName(), dis);
    EXPECT_FALSE(d.applyScriptedAnswer("No"));
}
