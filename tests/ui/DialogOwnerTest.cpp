// Dialogs and questions stand in front of the window that asked, and the
// progress box of a read steps aside while they are shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <chrono>

#include "ModalWatch.h"
#include "ui/ProgressFeedback.h"
#include "ui/Prompts.h"

using namespace quillon;
using quillon::testing::OnModal;
using quillon::testing::WaitUntil;

TEST(DialogOwner, ADialogMadeAtStartBelongsToTheAskingWindowWhileShown)
{
    QMainWindow window;
    window.resize(400, 300);
    window.show();
    QDialog dialog;  // made once at start, without parent
    dialog.setWindowTitle("What are the time units of the model?");
    ProgressFeedback progress(&window, "Reading", std::chrono::milliseconds(0));
    // The read goes on until its progress box has shown itself.
    ASSERT_TRUE(WaitUntil([&] {
        progress.feedback()->progress(500, 1000);
        return progress.dialogVisible();
    }));

    struct Seen {
        QWidget* parent = nullptr;
        bool progressVisible = true;
        bool dialogVisible = false;
    } seen;
    QTimer::singleShot(50, &dialog, [&] {
        seen.parent = dialog.parentWidget();
        seen.dialogVisible = dialog.isVisible();
        seen.progressVisible = progress.dialogVisible();
        dialog.reject();
    });
    DesktopPrompts desktop;
    EXPECT_EQ(desktop.execDialog(dialog), QDialog::Rejected);
    EXPECT_TRUE(seen.dialogVisible);
    EXPECT_EQ(seen.parent, &window);
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_FALSE(seen.progressVisible);
    // Afterwards the dialog is on its own again and the progress box is back.
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_TRUE(progress.dialogVisible());
}

TEST(DialogOwner, MessagesWithoutParentGoToTheReadingWindow)
{
    QMainWindow window;
    window.show();
    QMainWindow other;  // another window, active or not, does not own them
    other.show();
    ProgressFeedback progress(&window, "Reading");
    EXPECT_EQ(AskingWindow(nullptr), &window);
    QWidget child(&other);
    EXPECT_EQ(AskingWindow(&child), &other);  // a given parent wins

    QWidget* boxParent = nullptr;
    OnModal<QMessageBox>(&window, [&](QMessageBox* box) {
        boxParent = box->parentWidget();
        box->done(QMessageBox::No);
    });
    DesktopPrompts desktop;
    desktop.question(nullptr, "Do you wish to print in Black and White?", MessageKind::Information);
    EXPECT_EQ(boxParent, &window);
}
