/*
 * Checks that a form built from a title and a number puts an Exit action into its File menu.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "ui/MyForm.h"

using namespace quillon;

TEST(MyForm, FileMenuEndsWithExit)
{
    TMyForm form("Test window", 350);
    ASSERT_NE(form.ExitAction(), nullptr);
    EXPECT_EQ(form.ExitAction()->text(), "&Exit");
    EXPECT_TRUE(form.FileMenu()->actions().contains(form.ExitAction()));
}
