/*
 * Checks the prompt helpers the windows use. Pipe-separated file filters are turned into Qt's ";;"
 * form. Scripted prompts answer questions and file choices from a queue and record what was asked.
 * guarded reports an error through the prompts in use and still runs its cleanup. Dialogs are
 * widened so that their title fits.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

#include "TestWindows.h"
#include "common/Errors.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"

using namespace quillon;
using quillon::testing::PromptsInUse;

TEST(Prompts, FilterStringsBecomeQtFilters)
{
    // Each "label|pattern" pair keeps only its label, and the labels are joined with ";;".
    EXPECT_EQ(QtFilterFromPipes("text files (*.txt)|*.txt|All files (*.*)|*.*"), "text files (*.txt);;All files (*.*)");
    EXPECT_EQ(QtFilterFromPipes("Global flow balance (O.bal.*)|O.bal.*|All Files (*.*)|*.*"),
              "Global flow balance (O.bal.*);;All Files (*.*)");
    // A lone label followed by ";"-separated patterns gets those patterns in parentheses,
    // separated by spaces; the label's own trailing space leaves two spaces before the
    // parenthesis.
    EXPECT_EQ(QtFilterFromPipes("AQUILEX Listing files |*.lst;*.list;*.out;output.dat"),
              "AQUILEX Listing files  (*.lst *.list *.out output.dat)");
}

TEST(Prompts, ScriptedAnswersAndSaveFilterIndex)
{
    ScriptedPrompts p;
    p.queueAnswer("yes");
    p.queueAnswer("/tmp/chart.EMF");
    EXPECT_TRUE(static_cast<Prompts&>(p).question(nullptr, "Do you wish to print in Black and White?"));
    FileChoice c =
        p.saveFile(nullptr, "", "bmp files (*.bmp)|*.bmp|enhanced windows metafile (*.emf)|*.emf", 1, "", ".bmp");
    EXPECT_EQ(c.fileName, "/tmp/chart.EMF");
    EXPECT_EQ(c.filterIndex, 2);
    // An empty queue cancels.
    EXPECT_TRUE(p.saveFile(nullptr, "", "", 1, "", "").fileName.isEmpty());
    EXPECT_FALSE(static_cast<Prompts&>(p).question(nullptr, "again?"));
    // Both questions are recorded, including the one the empty queue answered with no.
    EXPECT_EQ(p.questions().size(), 2);
}

TEST(Guarded, ShowsTheErrorAndKeepsGoing)
{
    ScriptedPrompts p;
    const PromptsInUse inUse(p);
    bool cleaned = false;
    // The action throws, so guarded shows the exception's text as an Error through the prompts in
    // use, still runs the cleanup, and returns false.
    EXPECT_FALSE(guarded(
        nullptr, [] { throw EConvertError("'x' is not a valid floating point value"); }, [&] { cleaned = true; }));
    EXPECT_TRUE(cleaned);
    ASSERT_EQ(p.shown().size(), 1u);
    EXPECT_EQ(p.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(p.shown()[0].text, "'x' is not a valid floating point value");
    // A cancelled read is not an error.
    EXPECT_FALSE(guarded(nullptr, [] { throw ECancelled(); }));
    EXPECT_EQ(p.shown().size(), 1u);
    EXPECT_TRUE(guarded(nullptr, [] {}));
}

TEST(Prompts, ADialogIsWideEnoughForItsWholeTitle)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("What are the time units of the model?"));
    dialog.setMinimumWidth(120);
    // The minimum width is raised past the pixel width of the title text in the dialog's font.
    WidenToShowTitle(dialog);
    EXPECT_GT(dialog.minimumWidth(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()));
    // A dialog wider already keeps its width.
    dialog.setMinimumWidth(2000);
    WidenToShowTitle(dialog);
    EXPECT_EQ(dialog.minimumWidth(), 2000);
}
