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

#include "ui/ProgressFeedback.h"

using namespace quillon;

namespace {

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
        ProgressFeedback progress(w.open, "Reading");
        progress.keepLive(w.cancel);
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
        EXPECT_FALSE(w.CloseAccepted());
        progress.cancel();
        EXPECT_TRUE(progress.feedback()->cancelled());
    }
    EXPECT_EQ(ProgressFeedback::Current(), nullptr);
    // Afterwards the window works again.
    ReadingWindow::Click(w.open);
    EXPECT_EQ(w.opens, 1);
}
