/*
 * Tests the batch runner. ParseBatchArguments turns a command line into ordered steps or an error
 * text, and RunBatch performs the steps on the program's windows, writes problems to the given
 * stream and returns 0 or 1. The first two tests swap a window's batch commands for recording
 * lambdas under ProgramWindows, so the log shows call order and which prompt received each
 * --answer. The last test drives the real windows on generated and fixture files and checks the
 * message, the exit code and whether the output file appeared.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "FixturePaths.h"
#include "TestWindows.h"
#include "app/Batch.h"
#include "app/Windows.h"
#include "ui/MyForm.h"
#include "ui/Prompts.h"

using namespace quillon;
using quillon::testing::ProgramWindows;

TEST(BatchArguments, ParsedInOrderWithErrors)
{
    // Each option with its value is one step, --size included, so six options give six steps with
    // --image at index 5; "--answer=Days" yields the same value as a separate argument would.
    BatchPlan plan = ParseBatchArguments({"--window", "farm", "--set", "rgDataSource=AQUILEX", "--answer=Days",
                                          "--open", "a.lst", "--size", "800x600", "--image", "a.png"});
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    ASSERT_EQ(plan.steps.size(), 6u);
    EXPECT_EQ(plan.steps[0].kind, BatchStep::Window);
    EXPECT_EQ(plan.steps[1].value, "rgDataSource=AQUILEX");
    EXPECT_EQ(plan.steps[2].kind, BatchStep::Answer);
    EXPECT_EQ(plan.steps[2].value, "Days");
    EXPECT_EQ(plan.steps[5].kind, BatchStep::Image);

    // Each list fails by itself: an unknown option, --open without a file, a size not in WxH form,
    // and --set without '='.
    for (const QStringList& bad : {QStringList{"--frobnicate"}, QStringList{"--open"}, QStringList{"--size", "big"},
                                   QStringList{"--set", "cbInOut"}}) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        EXPECT_FALSE(ParseBatchArguments(bad).error.isEmpty());
    }
}

TEST(Batch, RunsTheWindowsCommandsInOrder)
{
    const ProgramWindows program;
    // This is the window that "--window farm" selects, so the Batch() entries replaced below are
    // what RunBatch calls.
    TMyForm* budgets = ChartWindowFor(ChartWindow::Farm);  // its commands replaced by recording ones
    budgets->Batch().save = nullptr;                       // a command the window does not have
    QStringList log;
    // A setter reports success with an empty string and failure with a text, which RunBatch must
    // print after "Cannot set".
    budgets->Batch().controls["cbInOut"] = [&](const QString& v) {
        log << "set:" + v;
        return v == "false" || v == "true" ? QString() : QStringLiteral("cbInOut takes true or false");
    };
    budgets->Batch().open = [&] {
        // The scripted prompts answer both dialogs; the expected log shows the file name from
        // --open reaching openFile and "yes" reaching question.
        FileChoice c = AppPrompts().openFile(budgets, "", "All|*.*", 1, "");
        bool yes = AppPrompts().question(budgets, "Continue?");
        log << "open:" + c.fileName + (yes ? ":yes" : ":no");
    };
    budgets->Batch().image = [&](QSize size) {
        FileChoice c = AppPrompts().saveFile(budgets, "", "png|*.png", 1, "", ".png");
        log << QStringLiteral("image:%1:%2x%3").arg(c.fileName).arg(size.width()).arg(size.height());
    };

    QString errors;
    QTextStream err(&errors);
    // The answer given before --open goes to the question, not to the file dialog.
    int code = RunBatch(ParseBatchArguments({"--window", "farm", "--answer", "yes", "--set", "cbInOut=false", "--open",
                                             "x.lst", "--size", "640x480", "--image", "c.png"}),
                        err);
    EXPECT_EQ(code, 0) << errors.toStdString();
    EXPECT_EQ(log, (QStringList{"set:false", "open:x.lst:yes", "image:c.png:640x480"}));
    // Running a batch on a window shows that window.
    EXPECT_TRUE(budgets->isVisible());

    log.clear();
    // Two faults in one run: the rejected value and the nulled save command each print an error,
    // and the exit code is 1.
    code = RunBatch(ParseBatchArguments({"--window", "farm", "--set", "cbInOut=maybe", "--save", "x.txt"}), err);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(errors.contains("Error: Cannot set \"cbInOut\": cbInOut takes true or false"));
    EXPECT_TRUE(errors.contains("has no such command"));

    // An unknown window name alone fails the run.
    EXPECT_EQ(RunBatch(ParseBatchArguments({"--window", "nowhere"}), err), 1);

    // An unknown window leaves no window in charge: the one named before it
    // runs none of the commands that follow, until a known one is named.
    log.clear();
    errors.clear();
    code = RunBatch(ParseBatchArguments({"--window", "farm", "--window", "nowhere", "--set", "cbInOut=true", "--open",
                                         "y.lst", "--image", "d.png", "--window", "farm", "--set", "cbInOut=false"}),
                    err);
    EXPECT_EQ(code, 1);
    // Only the --set after the second "--window farm" runs; --open and --image under the unknown
    // window never reach the lambdas.
    EXPECT_EQ(log, QStringList{"set:false"});
    EXPECT_TRUE(errors.contains("Error: Unknown window \"nowhere\".")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("Error: \"d.png\" was not done: the window named before it is unknown."))
        << errors.toStdString();
}

TEST(Batch, FailedOpensUnfitAnswersAndWarningsFailTheRun)
{
    const ProgramWindows program;
    TMyForm* farm = ChartWindowFor(ChartWindow::Farm);  // its commands replaced by recording ones
    QStringList log;
    // The chosen file name decides what the fake open reports: an error, a warning, a Yes/No
    // question, or nothing for good.lst.
    farm->Batch().open = [&] {
        const QString file = AppPrompts().openFile(farm, "", "All|*.*", 1, "").fileName;
        if (file == "bad.lst") AppPrompts().message(farm, MessageKind::Error, "Unreadable.");
        if (file == "empty.lst") AppPrompts().message(farm, MessageKind::Warning, "No budgets were found.");
        if (file == "ask.lst") AppPrompts().question(farm, "Read it?");
        log << "open:" + file;
    };
    farm->Batch().image = [&](QSize) { log << "image:" + AppPrompts().saveFile(farm, "", "", 1, "", "").fileName; };
    farm->Batch().save = [&] { log << "save:" + AppPrompts().saveFile(farm, "", "", 1, "", "").fileName; };

    // Each case's arguments run after "--window farm", added in the loop. An empty message means
    // standard error must stay empty; otherwise it must contain the message.
    struct Case {
        QStringList arguments;
        int code;
        QStringList log;
        QString message;
    } cases[] = {
        // After a failed Open nothing is written for that window, until an Open succeeds.
        {{"--open", "bad.lst", "--image", "a.png", "--save", "a.txt", "--open", "good.lst", "--image", "b.png"},
         1,
         {"open:bad.lst", "open:good.lst", "image:b.png"},
         "Error: \"a.png\" was not written: the file opened before could not be read."},
        // A warning about missing data leaves the chart to save but fails the run.
        {{"--open", "empty.lst", "--image", "c.png"}, 1, {"open:empty.lst", "image:c.png"}, "Warning: No budgets"},
        // An answer that fits no choice is an error, not a silent No.
        {{"--answer", "FORTNIGHTS", "--open", "ask.lst"},
         1,
         {"open:ask.lst"},
         "Error: The answer \"FORTNIGHTS\" fits none of the choices of the question \"Read it?\" (Yes or No)."},
        {{"--answer", "no", "--open", "ask.lst", "--image", "d.png"}, 0, {"open:ask.lst", "image:d.png"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        log.clear();
        QString errors;
        QTextStream err(&errors);
        // The same lambdas and window serve every case, so each case must hold whatever state an
        // earlier one left on the window.
        EXPECT_EQ(RunBatch(ParseBatchArguments(QStringList{"--window", "farm"} + c.arguments), err), c.code);
        EXPECT_EQ(log, c.log);
        if (c.message.isEmpty())
            EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        else
            EXPECT_TRUE(errors.contains(c.message)) << errors.toStdString();
    }
}

namespace {

// Fixtures live in tests/fixtures, so two levels up and into examples reaches the source tree's
// examples folder.
std::string Example(const std::string& relative)
{
    return quillon::test::FixturesDir() + "/../../examples/" + relative;
}

}  // namespace

// Failures of the real windows are failures: exit code 1, the message that
// names the problem, and no file written after them.
TEST(Batch, FailuresOfTheWindowsFailTheRunAndWriteNothing)
{
    // Real windows with their own batch commands, under whatever prompts are in use. The
    // DestroyWindows and ResetProgramEnding calls at the end restore global state for later tests.
    CreateWindows();
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    // Writes a generated input into the temporary folder and returns its path; a failed open is
    // recorded as a test failure, but the path is still returned.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    // Text with no lake data. It serves twice: as a listing to the lake window, and as a text file
    // given to a binary filter.
    const QString noLakes = write("no_lakes.lst", " A LISTING WITHOUT LAKES\r\n HEAD WILL BE SAVED\r\n");
    // Zero bytes, which the cell-flow window must refuse as holding no budget.
    const QString empty = write("empty.cbc", QByteArray());
    const QString noFarms = write("no_farms.txt", "garbage\r\n");
    const QString cbc = QString::fromStdString(Example("cellbudgets/model.cbc"));
    const QString heads = QString::fromStdString(quillon::test::FixturePath("hydrographs/heads.fhd"));
    const QString binaryHeads = QString::fromStdString(Example("hydrographs/heads.bhd"));
    const QString oneCase = QString::fromStdString(quillon::test::FixturePath("calibration/samp1._svd"));
    const QString twoCases = QString::fromStdString(quillon::test::FixturePath("calibration/samp3._svd"));

    // "written" is true for the greyed-out choice even though that run fails: the refused --set
    // does not stop --chart-data. The limit case asks for 2147483647 cells against the window's
    // stated 100000.
    struct Case {
        const char* what;
        QStringList arguments;
        int code;
        QString message;  // contained in standard error
        bool written;     // out.txt
    } cases[] = {
        {"a listing without lake data",
         {"--window", "lakes", "--set", "comboDataSource=1", "--open", noLakes, "--save", out},
         1,
         "Warning: No lake data were found in \"" + noLakes + "\".",
         false},
        {"a file without farm data",
         {"--window", "farm", "--open", noFarms, "--save", out},
         1,
         "Warning: No farm data were found in \"" + noFarms + "\".",
         false},
        {"an empty cell-by-cell budget file",
         {"--window", "cellflows", "--open", empty, "--save", out},
         1,
         "Error: \"" + empty + "\" is empty: it holds no budget.",
         false},
        {"the old-format choice on a new-format file",
         {"--window", "cellflows", "--set", "comboModelChoice=0", "--open", cbc, "--save", out},
         1,
         "Error: \"" + cbc + "\" cannot be read as a budget file of the chosen model.",
         false},
        {"cells that no record holds",
         {"--window", "hydrographs", "--set", "rgProgramChoice=0", "--set", "dgDataPoints=1:1,1,9,Yes", "--set",
          "dgDataPoints=2:1,1,1,Yes", "--open", heads},
         1,
         "Warning: No record of \"" + heads + "\" holds the cell (1,1,9) (column, row, layer): it has no value.",
         false},
        {"a choice that is greyed out",
         {"--window", "calibration", "--open", oneCase, "--set", "rgSvdCase=1", "--chart-data", out},
         1,
         "Error: Cannot set \"rgSvdCase\": it is disabled: the file holds one case only, none without prior "
         "information.",
         true},
        {"the second case of a file written with prior information",
         {"--window", "calibration", "--open", twoCases, "--set", "rgSvdCase=1", "--chart-data", out},
         0,
         "",
         true},
        {"a binary file through a formatted filter",
         {"--window", "hydrographs", "--set", "rgProgramChoice=0", "--set", "FilterIndex=6", "--open", binaryHeads,
          "--save", out},
         1,
         "Error: \"" + binaryHeads + "\" is not a formatted (text) array file.",
         false},
        {"a listing through a binary filter",
         {"--window", "hydrographs", "--set", "rgProgramChoice=0", "--set", "FilterIndex=7", "--open", noLakes,
          "--save", out},
         1,
         "Error: \"" + noLakes + "\" is not a binary head, drawdown or concentration file: it holds text.",
         false},
        {"a cell count past the limit",
         {"--window", "hydrographs", "--set", "adeCellCount=2147483647"},
         1,
         "Error: The number of cells 2147483647 is more than the 100000 cells the hydrograph window takes.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed before each run so that "written" reflects only this case.
        QFile::remove(out);
        QString errors;
        QTextStream err(&errors);
        EXPECT_EQ(RunBatch(ParseBatchArguments(c.arguments), err), c.code) << errors.toStdString();
        // Pushes everything RunBatch wrote through the stream into errors before the string is
        // searched.
        err.flush();
        if (c.message.isEmpty())
            EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        else
            EXPECT_TRUE(errors.contains(c.message)) << errors.toStdString();
        // A failure before --save or --chart-data must leave no out.txt behind.
        EXPECT_EQ(QFile::exists(out), c.written);
    }
    DestroyWindows();
    ResetProgramEnding();
}
