// While a window reads a file it accepts nothing but Cancel.

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <chrono>
#include <optional>

#include "common/Errors.h"
#include "ui/ProgressFeedback.h"
#include "ui/Prompts.h"

using namespace quillon;

namespace {

// A shown main window with Open and Cancel buttons whose clicks are counted, so a test can tell
// which clicks got through to the window and which were held back.
struct ReadingWindow {
    QMainWindow window;
    QPushButton* open;
    QPushButton* cancel;
    int opens = 0;
    int cancels = 0;
    ReadingWindow()
    {
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        open = new QPushButton("Open", central);
        cancel = new QPushButton("Cancel", central);
        layout->addWidget(open);
        layout->addWidget(cancel);
        window.setCentralWidget(central);
        QObject::connect(open, &QPushButton::clicked, [this] { ++opens; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancels; });
        window.resize(300, 200);
        window.show();
    }
    // The press and release go straight to the widget's centre through sendEvent, so the click
    // does not depend on where the window sits on screen or on which window has focus.
    static void Click(QWidget* w)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
    // A QCloseEvent starts out accepted, so false here means something on the way ignored the
    // close.
    bool CloseAccepted()
    {
        QCloseEvent close;
        QCoreApplication::sendEvent(&window, &close);
        return close.isAccepted();
    }
};

}  // namespace

TEST(ProgressFeedback, TheReadingWindowTakesNothingButCancel)
{
    ReadingWindow w;
    ReadingWindow other;  // another window is not held
    {
        // The progress is tied to a button inside the window, yet the whole window is held, as the
        // close attempt below shows.
        ProgressFeedback progress(w.open, "Reading");
        // The cancel button is exempted from the hold; without this call the click on it would be
        // swallowed and cancels would stay 0.
        progress.keepLive(w.cancel);
        // Current is the feedback alive at the moment; once the scope ends it is null again.
        EXPECT_EQ(ProgressFeedback::Current(), &progress);
        ReadingWindow::Click(w.open);
        EXPECT_EQ(w.opens, 0);
        ReadingWindow::Click(w.cancel);
        EXPECT_EQ(w.cancels, 1);
        ReadingWindow::Click(other.open);
        EXPECT_EQ(other.opens, 1);
        // The progress callback turns the event loop: still nothing gets in.
        progress.feedback()->progress(1, 2);
        ReadingWindow::Click(w.open);
        EXPECT_EQ(w.opens, 0);
        // Closing the window is refused while the read goes on.
        EXPECT_FALSE(w.CloseAccepted());
        progress.cancel();
        EXPECT_TRUE(progress.feedback()->cancelled());
    }
    EXPECT_EQ(ProgressFeedback::Current(), nullptr);
    // Afterwards the window works again.
    ReadingWindow::Click(w.open);
    EXPECT_EQ(w.opens, 1);
}

TEST(ProgressFeedback, TheBoxAppearsOnlyWhenAskedAndNothingStandsAgainstIt)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        bool windowShown;
        milliseconds showAfter;
        bool reported;  // the read reports progress
        bool question;  // a question is shown meanwhile
        bool seen;
    } cases[] = {
        {"a read that reports progress after the moment", true, milliseconds(0), true, false, true},
        {"a read that reports nothing", true, milliseconds(0), false, false, false},
        {"a read still within its first moment", true, std::chrono::hours(1), true, false, false},
        {"a window not on screen", false, milliseconds(0), true, false, false},
        {"while a question is shown", true, milliseconds(0), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow window;
        if (c.windowShown) window.show();
        // The third argument is how long the read must run before the box may show: 0 lets the
        // first report show it, an hour keeps it hidden for the whole test.
        ProgressFeedback progress(&window, "Reading", c.showAfter);
        {
            std::optional<ModalScope> question;
            // The ModalScope stands for a question shown over the window; it lives only inside
            // this block, so leaving the block ends the question.
            if (c.question) question.emplace(nullptr, &window);
            if (c.reported) progress.feedback()->progress(1, 2);
            // Pending events are handled first, so a box that was going to appear has done so
            // before the check.
            QCoreApplication::processEvents();
            EXPECT_EQ(progress.dialogVisible(), c.seen);
        }
        // After the question the next report brings the box.
        if (c.question) {
            // The question is gone now, so this report alone brings the box up, without turning
            // the event loop.
            progress.feedback()->progress(2, 2);
            EXPECT_TRUE(progress.dialogVisible());
        }
    }
}

TEST(ProgressFeedback, CancelOnTheBoxCancelsTheRead)
{
    QMainWindow window;
    window.show();
    ProgressFeedback progress(&window, "Reading", std::chrono::milliseconds(0));
    progress.feedback()->progress(1, 4);
    ASSERT_TRUE(progress.dialogVisible());
    EXPECT_FALSE(progress.feedback()->cancelled());
    // Until cancelled this does nothing; afterwards it throws ECancelled.
    EXPECT_NO_THROW(progress.throwIfCancelled());
    // The button is found through the feedback itself; the cast checks that it is a real push
    // button.
    auto* cancel = qobject_cast<QPushButton*>(progress.cancelButton());
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(progress.feedback()->cancelled());
    EXPECT_FALSE(progress.dialogVisible());
    // A read that ends all the same is not taken, and the box stays away.
    EXPECT_THROW(progress.throwIfCancelled(), ECancelled);
    // Once cancelled, later reports no longer bring the box back.
    progress.feedback()->progress(2, 4);
    EXPECT_FALSE(progress.dialogVisible());
}
