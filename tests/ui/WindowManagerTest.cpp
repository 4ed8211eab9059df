// Under a real window manager (scripts/wm-test runs these on a virtual X
// display with openbox): questions and dialogs come up in front of the
// window that asked and take the focus, while a read's progress box steps
// aside. Elsewhere (offscreen) there is no stacking to look at: skipped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <chrono>

#include "ModalWatch.h"
#include "ui/ProgressFeedback.h"
#include "ui/Prompts.h"

using namespace quillon;

namespace {

bool UnderWindowManager()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && qEnvironmentVariableIsSet("QUILLON_WM_TEST");
}

// The managed windows from bottom to top, as the window manager keeps them.
QList<WId> Stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    const int hash = out.indexOf('#');
    if (hash < 0) return ids;
    for (const QString& part : out.mid(hash + 1).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const WId id = part.trimmed().toULongLong(&ok, 16);
        if (ok) ids << id;
    }
    return ids;
}

// Lets the window manager and Qt settle until `done` holds (or `limit` ms pass).
void WaitFor(const std::function<bool()>& done, int limit = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

struct Seen {
    bool active = false;       // the dialog had the focus
    bool onTop = false;        // and stood above every other window
    bool aboveWindow = false;  // in particular above the window that asked
    bool staysAbove = false;   // also when the user brings that window forward
    bool progressVisible = true;
};

void Look(QWidget* dialog, QWidget& window, const ProgressFeedback& progress, Seen& seen)
{
    WaitFor([&] { return QApplication::activeWindow() == dialog; });
    seen.active = QApplication::activeWindow() == dialog;
    const QList<WId> stack = Stacking();
    seen.onTop = !stack.isEmpty() && stack.last() == dialog->winId();
    seen.aboveWindow = stack.indexOf(dialog->winId()) > stack.indexOf(window.winId());
    seen.progressVisible = progress.dialogVisible();
    // A click on the window behind: a dialog that belongs to it stays in front.
    window.raise();
    window.activateWindow();
    QList<WId> after;
    WaitFor([&] {
        after = Stacking();
        return after.indexOf(window.winId()) > after.indexOf(dialog->winId());
    });
    seen.staysAbove = after.indexOf(dialog->winId()) > after.indexOf(window.winId());
}

// The window that reads, on screen with the focus as the user's would be.
void ShowWithFocus(QMainWindow& window)
{
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    WaitFor([&] { return QApplication::activeWindow() == &window; });
}

}  // namespace

TEST(WindowManager, QuestionsDuringAReadStandInFrontOfTheWindowWithTheFocus)
{
    if (!UnderWindowManager()) GTEST_SKIP() << "needs an X display with a window manager (scripts/wm-test)";
    QMainWindow window;
    ShowWithFocus(window);
    ASSERT_EQ(QApplication::activeWindow(), &window);

    ProgressFeedback progress(&window, "Reading", std::chrono::milliseconds(0));
    // The read goes on until its progress box has shown itself.
    ASSERT_TRUE(quillon::testing::WaitUntil([&] {
        progress.feedback()->progress(500, 1000);
        return progress.dialogVisible();
    }));

    // A question asked without parent, as the readers' callbacks do.
    Seen question;
    quillon::testing::OnModal<QMessageBox>(&window, [&](QMessageBox* box) {
        Look(box, window, progress, question);
        box->done(QMessageBox::No);
    });
    DesktopPrompts desktop;
    desktop.question(nullptr, "Do you wish to print in Black and White?", MessageKind::Information);
    EXPECT_TRUE(question.active);
    EXPECT_TRUE(question.onTop);
    EXPECT_TRUE(question.aboveWindow);
    EXPECT_TRUE(question.staysAbove);
    EXPECT_FALSE(question.progressVisible);
    EXPECT_TRUE(progress.dialogVisible());  // back after the question

    // A dialog made once at start without parent (the time-unit question).
    QDialog dialog;
    dialog.setWindowTitle("What are the time units of the model?");
    dialog.resize(300, 120);
    Seen units;
    QTimer::singleShot(100, &dialog, [&] {
        Look(&dialog, window, progress, units);
        dialog.reject();
    });
    desktop.execDialog(dialog);
    EXPECT_TRUE(units.active);
    EXPECT_TRUE(units.onTop);
    EXPECT_TRUE(units.aboveWindow);
    EXPECT_TRUE(units.staysAbove);
    EXPECT_FALSE(units.progressVisible);
    // Afterwards the progress box is back.
    EXPECT_TRUE(progress.dialogVisible());
}

TEST(WindowManager, AQuestionAskedBeforeTheProgressBoxAppearsIsNeverCoveredByIt)
{
    if (!UnderWindowManager()) GTEST_SKIP() << "needs an X display with a window manager (scripts/wm-test)";
    QMainWindow window;
    ShowWithFocus(window);
    ASSERT_EQ(QApplication::activeWindow(), &window);

    // The read asks for the time unit at once, before its box first appears.
    const auto showAfter = std::chrono::milliseconds(300);
    ProgressFeedback progress(&window, "Reading", showAfter);
    QDialog dialog;
    dialog.setWindowTitle("What are the time units of the model?");
    dialog.resize(300, 120);
    Seen units;
    bool boxAppeared = true;
    QTimer::singleShot(0, &dialog, [&] {
        // Well past the moment the box would show, with progress reported
        // and events going round, the box stays away from the question.
        QElapsedTimer clock;
        clock.start();
        WaitFor(
            [&] {
                progress.feedback()->progress(500, 1000);
                return progress.dialogVisible();
            },
            int(showAfter.count()) * 4);
        boxAppeared = progress.dialogVisible() || clock.elapsed() < showAfter.count();
        Look(&dialog, window, progress, units);
        dialog.accept();
    });
    DesktopPrompts desktop;
    EXPECT_EQ(desktop.execDialog(dialog), QDialog::Accepted);
    EXPECT_FALSE(boxAppeared);
    EXPECT_TRUE(units.active);
    EXPECT_TRUE(units.onTop);
    EXPECT_TRUE(units.aboveWindow);
    EXPECT_TRUE(units.staysAbove);
    EXPECT_FALSE(units.progressVisible);

    // Answered: the box comes with the next progress, and its Cancel cancels.
    progress.feedback()->progress(600, 1000);
    WaitFor(
        [&] { return progress.dialogVisible() && QApplication::activeWindow() == progress.cancelButton()->window(); });
    ASSERT_TRUE(progress.dialogVisible());
    EXPECT_FALSE(progress.feedback()->cancelled());
    auto* cancel = qobject_cast<QPushButton*>(progress.cancelButton());
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(progress.feedback()->cancelled());
    EXPECT_FALSE(progress.dialogVisible());
    progress.feedback()->progress(700, 1000);
    EXPECT_FALSE(progress.dialogVisible());
}
