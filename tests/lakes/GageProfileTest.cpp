// Profile gages whose printed depths shift a little from time to time: the
// depth list holds the profile's levels, not every printed depth, and the
// first level shown draws a whole curve.

#include <gtest/gtest.h>

#include <cmath>

#include "FixturePaths.h"
#include "lakes/reading/LakeExport.h"
#include "lakes/reading/LakeListing.h"

using namespace quillon;

TEST(GageProfile, ShiftingDepthsMakeOneLevelPerRow)
{
    TGageFile g;
    ReadGageFile(test::FixturePath("lakes/uzf_shifting.uzf1"), g);
    ASSERT_EQ(g.Times.size(), 3u);
    const std::vector<double> levels = GageDepths(g);
    ASSERT_EQ(levels.size(), 4u);  // not the 12 depths printed
    const double expected[] = {0.51, 1.01, 1.51, 2.01};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(levels[size_t(i)], expected[i], 1e-12);
    // 0.51 lies above the third time's profile (0.52): the first level
    // inside every time's profile is shown first, with a value at each time.
    const int pick = GageDefaultDepth(g, levels);
    EXPECT_EQ(pick, 1);
    for (const TGageLakeTime& t : g.Times) {
        const double v = GageValueAtDepth(g, t, 3, levels[size_t(pick)]);
        EXPECT_TRUE(std::isfinite(v)) << t.Time;
    }
    // "at Depth" keeps its linear interpolation: 1.01 at the first time lies
    // between 1.0 (0.30) and 1.5 (0.29).
    EXPECT_NEAR(GageValueAtDepth(g, g.Times[0], 3, 1.01), 0.30 - 0.01 * 0.01 / 0.5, 1e-12);
}

TEST(GageProfile, ProfilesPrintedAtFixedDepthsKeepThem)
{
    TGageFile g;
    ReadGageFile(test::FixturePath("lakes/uzf_profile.uzf1"), g);
    EXPECT_EQ(GageDepths(g), (std::vector<double>{0.5, 1.0, 2.0}));
    EXPECT_EQ(GageDefaultDepth(g, GageDepths(g)), 0);
}
