// The overview's rules of the hand: the zoom it goes out to for a view, a
// spread and its items, and the frames between two tick counts that time
// its animations.
#include <gtest/gtest.h>

#include "hand/GrabberHandTracker.h"

namespace {

TEST(GrabberHandOverview, TheOverviewZoomShowsTheSpreadWithinTheLimits) {
    struct Case {
        const char* what;
        ZQReal scale, viewWidth, viewHeight;
        int32 pages;
        ZQReal pageWidth, itemsHeight;
        ZQReal expected;
    } const cases[] = {
        {"a spread wider than the view: as wide as the view", 4.0, 200, 150, 2, 612, 500, 200.0 / 1296 * 4},
        {"never below 5 %", 1.0, 10, 10, 10, 612, 10, 0.05},
        {"never below a twentieth of the zoom", 40.0, 10, 10, 10, 612, 10, 2.0},
        {"hardly zooms out, the items fit: just below the zoom", 0.931, 1066, 700, 1, 612, 500, 0.931 / 1.02},
        {"hardly zooms out, the items are taller: 60 %", 0.931, 1066, 700, 1, 612, 800, 0.931 * 0.6},
        {"60 % below 5 %: 5 %", 0.06, 1066, 700, 1, 612, 800, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(hand::OverviewScale(c.scale, c.viewWidth, c.viewHeight, c.pages, c.pageWidth, c.itemsHeight),
                    c.expected, 1e-9);
    }
}

TEST(GrabberHandOverview, FramesAreSixtiethsOfASecondAcrossTheTickCountsWrap) {
    EXPECT_EQ(hand::FramesBetween(1000, 1000), 0);
    EXPECT_EQ(hand::FramesBetween(0, 16), 0);
    EXPECT_EQ(hand::FramesBetween(0, 17), 1);
    EXPECT_EQ(hand::FramesBetween(0, 1000), 60);
    EXPECT_EQ(hand::FramesBetween(0xFFFFFFF0u, 0x00000100u), 16) << "the tick count wraps";
}

} // namespace
