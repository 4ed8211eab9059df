// One Open for every file: the window and data source a file opens in, the
// question where two fit, the error where none does, the start page's
// actions and the batch line's --open without --window.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

#include "FixturePaths.h"
#include "TestWindows.h"
#include "app/CommandLine.h"
#include "app/OpenAny.h"
#include "app/StartPage.h"
#include "budgets/BudgetWindow.h"
#include "calibration/CalibrationWindow.h"
#include "cellbudgets/CellFlowWindow.h"
#include "chart/ChartView.h"
#include "farm/FarmWindow.h"
#include "hydrographs/HydrographWindow.h"
#include "lakes/LakeWindow.h"
#include "piper/PiperWindow.h"
#include "ui/Settings.h"
#include "widgets/RadioGroup.h"

using namespace quillon;
using quillon::testing::ProgramWindows;

namespace {

QString Example(const QString& relative)
{
    return QString::fromStdString(quillon::test::FixturesDir()) + "/../../examples/" + relative;
}

QString Fixture(const QString& relative)
{
    return QString::fromStdString(quillon::test::FixturePath(relative.toStdString()));
}

struct SettingsOn {
    SettingsOn() { SetSettingsEnabled(true); }
    ~SettingsOn() { SetSettingsEnabled(false); }
};

void ExpectOnlyVisible(TMyForm* window)
{
    for (TMyForm* w : ChartWindowsInSwitchOrder())
        EXPECT_EQ(w->isVisible(), w == window) << w->objectName().toStdString();
}

}  // namespace

// A file of each window, whose data source differs from the one the window
// starts with: it opens in its window, with its source, and is read.
TEST(OpenAny, EachFileOpensInItsWindowWithItsSource)
{
    ProgramWindows program;
    struct Case {
        QString file;
        std::function<TMyForm*()> window;
        std::function<int()> source;
        int expected;
    };
    const Case cases[] = {
        {Example("flow_model.lst"), []() -> TMyForm* { return frmSectabReader.get(); },
         [] { return frmSectabReader->rgDataSource->ItemIndex(); }, 1},
        {Example("hydrographs/observations.mto"), []() -> TMyForm* { return frmExtract.get(); },
         [] { return frmExtract->rgProgramChoice->ItemIndex(); }, 1},
        {Example("lakes/stream_reach.ggo"), []() -> TMyForm* { return frmLakePlot.get(); },
         [] { return frmLakePlot->comboDataSource->currentIndex(); }, 2},
        {Example("cellbudgets/old.bud"), []() -> TMyForm* { return frmCellFlows.get(); },
         [] { return frmCellFlows->comboModelChoice->currentIndex(); }, 0},
        {Example("farm/FDS.OUT"), []() -> TMyForm* { return frmFarm.get(); }, [] { return frmFarm->openFilterIndex; },
         2},
        {Example("calibration/run1._os"), []() -> TMyForm* { return frmModChart.get(); }, [] { return -1; }, -1},
        {Example("piper/water_types.pgr"), []() -> TMyForm* { return frmPiperGraph.get(); }, [] { return -1; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        program.prompts.clearShown();
        const OpenedModelOutput opened = OpenModelOutput(c.file, nullptr);
        EXPECT_EQ(opened.window, c.window());
        EXPECT_TRUE(opened.opened);
        EXPECT_FALSE(program.prompts.errorShown());
        EXPECT_EQ(c.source(), c.expected);
        ExpectOnlyVisible(c.window());
    }
    EXPECT_TRUE(program.prompts.questions().isEmpty());

    // "Open Any Model Output…" in another window's File menu does the same.
    QAction* openAny = frmPiperGraph->OpenAnyAction();
    EXPECT_EQ(openAny->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_EQ(frmPiperGraph->FileMenu()->actions().value(0), openAny);
    program.prompts.queueFile(Example("transport.mls"));
    openAny->trigger();
    ExpectOnlyVisible(frmSectabReader.get());
    EXPECT_EQ(frmSectabReader->rgDataSource->ItemIndex(), 6);
    EXPECT_FALSE(program.prompts.errorShown());
}

// Two readings: asked once, naming both; the answer picks the window. Dropped
// on a window that reads it, the file opens there without a question.
TEST(OpenAny, TwoReadingsAskOnceAndADropPrefersItsWindow)
{
    ProgramWindows program;
    const QString listing = Fixture("app/lakes_and_budgets.lst");
    program.prompts.queueAnswer("Lakes");
    const OpenedModelOutput opened = OpenModelOutput(listing, nullptr);
    ASSERT_EQ(program.prompts.questions().size(), 1);
    EXPECT_EQ(program.prompts.questions().first(),
              "This listing holds volumetric budgets and lake budgets: open it in Water Budgets or in Lakes?");
    EXPECT_EQ(opened.window, frmLakePlot.get());
    EXPECT_TRUE(opened.opened);
    ExpectOnlyVisible(frmLakePlot.get());

    // Cancelled: nothing is opened, no window changes.
    EXPECT_FALSE(OpenModelOutput(listing, nullptr).chosen);
    ExpectOnlyVisible(frmLakePlot.get());

    FormChoiceClick(ChartTypeAction(ChartWindow::WaterBudgets));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(listing)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frmSectabReader.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frmSectabReader.get(), &drop);
    EXPECT_EQ(program.prompts.questions().size(), 2);  // the cancelled one, and no more
    EXPECT_EQ(frmSectabReader->rgDataSource->ItemIndex(), 1);
    EXPECT_TRUE(frmSectabReader->windowTitle().contains("lakes_and_budgets.lst"));
    ExpectOnlyVisible(frmSectabReader.get());
    EXPECT_FALSE(program.prompts.errorShown());
}

// A file no window reads is an error saying what it looks like, and the
// window shown stays; so does a file given on the command line.
TEST(OpenAny, AForeignFileIsAnErrorSayingWhatItLooksLike)
{
    ProgramWindows program;
    QTemporaryDir dir;
    const QString picture = dir.filePath("chart.png");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    file.close();
    FormChoiceClick(ChartTypeAction(ChartWindow::Hydrographs));
    RunStartupCommand(ParseCommandLine({picture}));
    ASSERT_EQ(program.prompts.shown().size(), 1u);
    EXPECT_EQ(program.prompts.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(program.prompts.shown()[0].text.toStdString(),
              "\"" + QDir::toNativeSeparators(picture).toStdString() +
                  "\" is not a kind of file Quillon reads (it looks like a PNG image).");
    ExpectOnlyVisible(frmExtract.get());

    // A listing on the command line opens in its window.
    program.prompts.clearShown();
    RunStartupCommand(ParseCommandLine({Example("transport.mls")}));
    EXPECT_FALSE(program.prompts.errorShown());
    EXPECT_EQ(frmSectabReader->rgDataSource->ItemIndex(), 6);
    ExpectOnlyVisible(frmSectabReader.get());
}

// The start page: its Open button, a recent file opened in the window it was
// opened in, a window's line switching to it; a file opened in the
// calibration window takes the page's place.
TEST(OpenAny, StartPageActions)
{
    SettingsOn on;
    WriteSetting("recentFilesOfAllWindows", QStringList());
    ProgramWindows program;
    ShowStartPage();
    FormChoiceClick(ChartTypeAction(ChartWindow::Calibration));
    auto* page = qobject_cast<TStartPage*>(frmModChart->StartPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    ASSERT_EQ(page->lstWindows->count(), 8);
    EXPECT_TRUE(page->lstWindows->item(6)->text().startsWith("Farm Budgets — "));

    // Open a model output…
    program.prompts.queueFile(Example("hydrographs/heads.bhd"));
    page->btnOpenModelOutput->click();
    ExpectOnlyVisible(frmExtract.get());
    EXPECT_FALSE(program.prompts.errorShown());

    // The recent files name their windows; a click opens the file there.
    FormChoiceClick(ChartTypeAction(ChartWindow::Calibration));
    page->FillRecentFiles();
    ASSERT_EQ(page->lstRecentFiles->count(), 1);
    EXPECT_EQ(page->lstRecentFiles->item(0)->text(), "heads.bhd — Hydrographs");
    frmExtract->rgProgramChoice->SetItemIndex(2);
    emit page->lstRecentFiles->itemClicked(page->lstRecentFiles->item(0));
    ExpectOnlyVisible(frmExtract.get());
    EXPECT_EQ(frmExtract->rgProgramChoice->ItemIndex(), 0);

    // A window's line shows the window.
    FormChoiceClick(ChartTypeAction(ChartWindow::Calibration));
    emit page->lstWindows->itemClicked(page->lstWindows->item(6));
    ExpectOnlyVisible(frmFarm.get());

    // A calibration file opened: the chart takes the page's place.
    OpenModelOutput(Example("calibration/run1._os"), nullptr);
    ExpectOnlyVisible(frmModChart.get());
    EXPECT_EQ(frmModChart->StartPage(), nullptr);
    EXPECT_TRUE(frmModChart->chartView->isVisible());
    EXPECT_FALSE(program.prompts.errorShown());
}

// The batch line: --open before any --window picks the window, says which
// on standard output, and the commands after it run there; two readings
// need an --answer.
TEST(OpenAny, BatchOpenWithoutWindowPicksAndSaysWhich)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto run = [&](const QStringList& arguments, QString& out, QString& err) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath("config"));
        QProcess quillon;
        quillon.setProcessEnvironment(env);
        quillon.start(QStringLiteral(QUILLON_PROGRAM), QStringList{"--batch"} + arguments);
        EXPECT_TRUE(quillon.waitForFinished(120000));
        out = QString::fromLocal8Bit(quillon.readAllStandardOutput());
        err = QString::fromLocal8Bit(quillon.readAllStandardError());
        return quillon.exitCode();
    };
    const QString listing = Example("transport.mls"), data = dir.filePath("transport.txt");
    QString out, err;
    EXPECT_EQ(run({"--open", listing, "--chart-data", data}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out.toStdString(),
              "Opened \"" + listing.toStdString() + "\" in Water Budgets (--window budgets), as \"MT3D\".\n");
    QFile written(data);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("TOTAL"));

    const QString both = Fixture("app/lakes_and_budgets.lst"), lakeData = dir.filePath("lakes.txt");
    EXPECT_EQ(run({"--answer", "lakes", "--open", both, "--chart-data", lakeData}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out.toStdString(), "Opened \"" + both.toStdString() + "\" in Lakes (--window lakes), as \"AQUILEX\".\n");
    EXPECT_TRUE(QFileInfo(lakeData).size() > 0);

    // Unanswered: nothing opened, nothing written, the run fails and says why.
    const QString none = dir.filePath("none.txt");
    EXPECT_EQ(run({"--open", both, "--chart-data", none}, out, err), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.contains("open it in Water Budgets or in Lakes?")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(none));
}
