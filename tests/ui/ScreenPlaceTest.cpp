// A window's place after the screens changed: wholly on the screen it is
// mostly on, or on the primary one when its screen is gone.

#include <gtest/gtest.h>

#include "ui/ScreenPlace.h"

using namespace quillon;

TEST(ScreenPlace, AWindowEndsWhollyOnTheScreenItIsMostlyOn)
{
    // A 1920x1080 primary screen with a panel along the bottom, and a
    // 1366x768 one to its right.
    const QRect wide(0, 0, 1920, 1040), small(1920, 0, 1366, 768);
    struct Case {
        const char* what;
        QRect frame;
        QList<QRect> rooms;
        QRect expected;
    };
    const Case cases[] = {
        {"inside: unchanged", {100, 50, 1000, 700}, {wide, small}, {100, 50, 1000, 700}},
        {"over the panel: moved up", {100, 500, 1000, 700}, {wide, small}, {100, 340, 1000, 700}},
        {"left of the screen: moved right", {-300, 20, 1000, 700}, {wide, small}, {0, 20, 1000, 700}},
        {"mostly on the small one: moved in there and shrunk",
         {1800, 100, 1600, 1000},
         {wide, small},
         {1920, 0, 1366, 768}},
        {"its screen unplugged: onto the primary", {2100, 30, 1000, 700}, {wide}, {920, 30, 1000, 700}},
        {"larger than the only screen: as large as it", {50, 50, 2500, 1300}, {small}, small},
        {"above a screen: moved down", {2000, -200, 800, 600}, {wide, small}, {2000, 0, 800, 600}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceOnScreens(c.frame, c.rooms), c.expected) << c.what;
}
