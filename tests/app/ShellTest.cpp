/*
 * Drives the window shell in-process: window creation and captions, the shared chart-type menu
 * that switches among the eight chart windows, closing, help topics, the about box, remembered
 * window state, command-line parsing, startup commands and on-demand window creation. The fixture
 * installs scripted prompts before it creates the windows. TearDown destroys the windows, then
 * resets the program-ending flag, the help handler and the prompts, so each test starts with
 * ProgramEnding false. The CommandLine test uses no fixture and makes only its own files in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/Batch.h"
#include "app/CommandLine.h"
#include "app/Windows.h"
#include "calibration/CalibrationWindow.h"
#include "cellbudgets/ConvertWindow.h"
#include "common/Errors.h"
#include "ui/HelpBrowser.h"
#include "ui/MyForm.h"
#include "ui/Prompts.h"

using namespace quillon;

namespace {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The prompts are installed before the windows are created.
        SetAppPrompts(&prompts);
        CreateWindows();
    }
    void TearDown() override
    {
        // The windows go first; the ending flag, the help handler and the prompts are cleared
        // afterwards so the next test starts from a clean state.
        DestroyWindows();
        ResetProgramEnding();
        SetHelpHandler(nullptr);
        SetAppPrompts(nullptr);
    }
    // The scripted prompts answer in place of a user; the about-box test queues its answer here.
    ScriptedPrompts prompts;
};

// The eight chart windows, in the same order as the entries of the shared chart-type menu checked
// below.
const ChartWindow kAll[] = {ChartWindow::Calibration, ChartWindow::WaterBudgets, ChartWindow::Hydrographs,
                            ChartWindow::Lakes,       ChartWindow::Piper,        ChartWindow::CellFlows,
                            ChartWindow::Farm,        ChartWindow::Convert};

}  // namespace

TEST_F(ShellTest, WindowsAreCreatedInOrderWithTheirCaptions)
{
    // There are fifteen captions: the eight chart windows and the dialogs that belong to them, in
    // creation order, all hidden at the start.
    const char* captions[] = {
        "Quillon Calibration Plots: A Graphing Tool for Model Analysis",
        "About",
        "Format Chart",
        "Quillon Water Budgets: Water and solute budgets for numerical models",
        "Quillon Lake and Gage Plot: Lake and stream output from numerical models",
        "Quillon Hydrograph Extractor: Plots of model output through time",
        "Quillon Piper Graph: Visual display of chemical composition",
        "Format Piper Diagram",
        "Calculate [CO3]",
        "Flow Rates vs. Time",
        "Convert Flows or Zeta Files",
        "Budget Precision",
        "Farm Budgets",
        "Farm File Type",
        "What are the time units of the model?",
    };
    std::vector<QWidget*> windows = AllWindows();
    ASSERT_EQ(windows.size(), std::size(captions));
    for (size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(windows[i]->windowTitle(), QString::fromUtf8(captions[i]));
        EXPECT_FALSE(windows[i]->isVisible());
    }
    QStringList entries;
    for (QAction* a : SharedChartTypeMenu()->actions()) entries << a->text();
    EXPECT_EQ(entries, (QStringList{"Calibration Plots", "Water Budgets", "Hydrographs", "Lake, Gage, and UZF Plots",
                                    "Piper Diagram", "Cell Water Budgets or Zeta", "Farm Budgets",
                                    "Convert Cell Budgets or Zeta"}));
}

TEST_F(ShellTest, EveryEntryFromEveryWindowShowsOnlyItsTarget)
{
    // Every ordered pair of windows, including a window switched to itself, gives 64 switches in
    // all. Each one starts from `from`, checks that only the target is visible and that its menu
    // bar begins with File and then Chart Type/Convert, and then switches back to `from`.
    for (ChartWindow from : kAll) {
        FormChoiceClick(ChartTypeAction(from));
        for (ChartWindow to : kAll) {
            // Chosen from the menu bar of the window now showing.
            TMyForm* shown = ChartWindowFor(from);
            ASSERT_TRUE(shown->isVisible());
            FormChoiceClick(ChartTypeAction(to));
            TMyForm* target = ChartWindowFor(to);
            for (TMyForm* w : ChartWindowsInSwitchOrder()) EXPECT_EQ(w->isVisible(), w == target);
            QList<QAction*> bar = target->menuBar()->actions();
            ASSERT_GE(bar.size(), 3);
            EXPECT_EQ(bar[0]->text(), "&File");
            EXPECT_EQ(bar[1]->text(), "Chart Type/Convert");
            FormChoiceClick(ChartTypeAction(from));
        }
    }
    // Switching hides windows without ever setting the program-ending flag.
    EXPECT_FALSE(ProgramEnding());
}

TEST_F(ShellTest, AnEntryThatIsNoneOfTheEightIsAnInternalError)
{
    QAction stray(QStringLiteral("stray"));
    // An action that is not one of the menu's eight entries raises EAssertionFailed rather than
    // being ignored.
    EXPECT_THROW(FormChoiceClick(&stray), EAssertionFailed);
}

TEST_F(ShellTest, ClosingTheVisibleWindowEndsTheProgramAHiddenOneDoesNot)
{
    FormChoiceClick(ChartTypeAction(ChartWindow::WaterBudgets));
    // With Water Budgets showing, closing the hidden Farm window neither ends the program nor
    // hides the visible one.
    ChartWindowFor(ChartWindow::Farm)->close();
    EXPECT_FALSE(ProgramEnding());
    EXPECT_TRUE(ChartWindowFor(ChartWindow::WaterBudgets)->isVisible());
    ChartWindowFor(ChartWindow::WaterBudgets)->close();
    EXPECT_TRUE(ProgramEnding());
    for (TMyForm* w : ChartWindowsInSwitchOrder()) EXPECT_FALSE(w->isVisible());
}

TEST_F(ShellTest, HelpOpensEachWindowsTopic)
{
    std::vector<int> asked;
    // The handler records each context it is asked for instead of opening a topic.
    SetHelpHandler([&](int context) { asked.push_back(context); });
    std::vector<int> expected;
    for (ChartWindow w : kAll) {
        ChartWindowFor(w)->Help2Click();
        expected.push_back(ChartWindowFor(w)->HelpContext());
    }
    // The contexts come in kAll order, and each one equals that window's own HelpContext.
    EXPECT_EQ(asked, (std::vector<int>{100, 350, 400, 500, 600, 635, 645, 640}));
    EXPECT_EQ(asked, expected);
    // Every listed context, including some that no chart window uses, maps to a topic file that
    // has an h1 heading.
    for (int context : {100, 350, 400, 500, 600, 610, 620, 630, 635, 640, 645, 20, 0}) {
        SCOPED_TRACE(context);
        QFile topic(HelpTopicPath(context));
        ASSERT_TRUE(topic.open(QIODevice::ReadOnly));
        EXPECT_TRUE(topic.readAll().contains("<h1>"));
    }
}

TEST_F(ShellTest, AboutBoxIsModalAndShowsTheVersion)
{
    // The queued answer closes the modal about box, so AboutClick returns and the dialog's result
    // is Accepted.
    prompts.queueAnswer(QStringLiteral("ok"));
    ChartWindowFor(ChartWindow::Hydrographs)->AboutClick();
    auto* about = qobject_cast<QDialog*>(frmAbout);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->result(), QDialog::Accepted);
    bool versionShown = false;
    // The version is looked up on the child named lblVersion.
    for (QObject* child : about->children())
        if (child->objectName() == "lblVersion")
            versionShown = child->property("text").toString().contains(QStringLiteral(QUILLON_VERSION));
    EXPECT_TRUE(versionShown);
}

TEST_F(ShellTest, MinimizingAWindowRestoresItsStateAfterwards)
{
    TMyForm* w = ChartWindowFor(ChartWindow::Hydrographs);
    FormChoiceClick(ChartTypeAction(ChartWindow::Hydrographs));
    w->setWindowState(Qt::WindowMaximized);
    // The maximized state is remembered while the window is minimized, so restoring it with no
    // state, as the task bar does, brings it back maximized.
    EXPECT_TRUE(w->RememberedState() & Qt::WindowMaximized);
    w->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(w->RememberedState() & Qt::WindowMaximized);
    w->setWindowState(Qt::WindowNoState);  // restored from the task bar
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

TEST(CommandLine, ConvertSwitchAndFiles)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.cbc"), b = dir.filePath("b.zta"), run = dir.filePath("run1._os");
    for (const QString& name : {a, b, run}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString missing = dir.filePath("missing.cbc");

    // The switch is matched in any case. Files are trimmed of surrounding spaces, a file that does
    // not exist is dropped, and the rest keep their order, leaving a and b.
    StartupCommand c = ParseCommandLine({"-CONVERT", "  " + a + " ", missing, b});
    EXPECT_TRUE(c.convert);
    EXPECT_EQ(c.convertFiles, (QStringList{a, b}));

    c = ParseCommandLine({"-Convert"});
    EXPECT_TRUE(c.convert);
    EXPECT_TRUE(c.convertFiles.isEmpty());

    // Only as the first argument.
    c = ParseCommandLine({a, "-convert", b});
    EXPECT_FALSE(c.convert);
    EXPECT_TRUE(c.calibrationFile.isEmpty());

    // An existing run file becomes the calibration file; run2._os does not exist and gives an
    // empty one.
    c = ParseCommandLine({run});
    EXPECT_FALSE(c.convert);
    EXPECT_EQ(c.calibrationFile, run);

    EXPECT_TRUE(ParseCommandLine({dir.filePath("run2._os")}).calibrationFile.isEmpty());
    EXPECT_FALSE(ParseCommandLine({}).convert);
}

TEST_F(ShellTest, ConvertRunShowsTheConverterAndEnds)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.cbc");
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The converter receives only the file that exists, and the program ends after an unattended
    // conversion.
    RunStartupCommand(ParseCommandLine({"-convert", a, dir.filePath("nothing.cbc")}));
    EXPECT_EQ(frmConvertFlows->UnattendedFiles(), QStringList{a});
    EXPECT_TRUE(ProgramEnding());
}

TEST_F(ShellTest, CalibrationFileIsHandedToTheCalibrationWindow)
{
    QTemporaryDir dir;
    const QString run = dir.filePath("run1._sc");
    QFile f(run);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A calibration file is handed to the calibration window, and the program keeps running.
    RunStartupCommand(ParseCommandLine({run}));
    EXPECT_EQ(frmModChart->CommandLineFile(), run);
    EXPECT_FALSE(ProgramEnding());
}

TEST_F(ShellTest, WindowsAreMadeWhenFirstReachedAndTheirBatchNamesAgree)
{
    // No window is made before the first switch; MadeWindows lists the windows in the order they
    // were made.
    EXPECT_TRUE(MadeWindows().empty());
    // Switching makes the chosen window only.
    FormChoiceClick(ChartTypeAction(ChartWindow::Lakes));
    ASSERT_EQ(MadeWindows().size(), 1u);
    EXPECT_EQ(MadeWindows()[0], ChartWindowFor(ChartWindow::Lakes));
    EXPECT_TRUE(MadeWindows()[0]->isVisible());
    // Another switch hides the one made before.
    FormChoiceClick(ChartTypeAction(ChartWindow::Farm));
    EXPECT_FALSE(ChartWindowFor(ChartWindow::Lakes)->isVisible());
    EXPECT_EQ(MadeWindows().size(), 2u);

    // Each window's batch name agrees with ChartWindowBatchName, and looking up that name in upper
    // case finds the window; budget matches none.
    for (ChartWindow w : kAll) {
        const QString name = ChartWindowBatchName(w);
        EXPECT_EQ(ChartWindowFor(w)->BatchName(), name);
        EXPECT_EQ(ChartWindowNamed(name.toUpper()), w);
    }
    EXPECT_FALSE(ChartWindowNamed("budget").has_value());
}

TEST_F(ShellTest, ABatchRunMakesOnlyTheWindowItRuns)
{
    QString errors;
    QTextStream err(&errors);
    // A batch run of the hydrograph window succeeds and makes only that window, frmExtract.
    const int code = RunBatch(ParseBatchArguments({"--window", "hydrographs", "--set", "TimeAxis=days"}), err);
    EXPECT_EQ(code, 0) << errors.toStdString();
    ASSERT_EQ(MadeWindows().size(), 1u);
    EXPECT_EQ(MadeWindows()[0]->objectName(), "frmExtract");
}
