// The bar that marks where items dropped into a flex container would go:
// its length kept between 16 and 48, 2 across, centred on the place and
// kept inside the container.
#include <gtest/gtest.h>

#include "flex/FlexDropBar.h"

namespace {

// Gives the function a marker or none, a direction and a container, and compares the four edges of
// the bar it returns, so that each limit, the centring and the push back inside are seen in
// numbers.
TEST(FlexDropBar, TheBarTakesThePlaceWithinItsLimitsInsideTheContainer) {
    const ZQRect container{0, 0, 300, 200};
    struct Case {
        const char* name;
        // When false, a null marker is passed and the rectangle in the row is not used.
        bool hasMarker;
        ZQRect marker;
        bool column;
        ZQRect bar;
    };
    // In the last row the place runs from 195 to 205, centre 200. Raised to 16 it would be 192 to
    // 208, so it moves up by 8 to end at the container's 200.
    const Case cases[] = {
        {"a row's place 100 high: 48 high, 2 wide", true, {99, 50, 101, 150}, false, {99, 76, 101, 124}},
        {"a place 10 high: 16", true, {99, 95, 101, 105}, false, {99, 92, 101, 108}},
        {"a place 30 high keeps 30", true, {99, 85, 101, 115}, false, {99, 85, 101, 115}},
        {"a column's place 100 wide: 48 wide, 2 high", true, {50, 99, 150, 101}, true, {76, 99, 124, 101}},
        {"no places: at the centre, 2 by 16 in a row", false, {}, false, {149, 92, 151, 108}},
        {"no places: 16 by 2 in a column", false, {}, true, {142, 99, 158, 101}},
        {"a place at the container's edge: pushed back inside", true, {-1, 0, 1, 10}, false, {0, 0, 2, 16}},
        {"a place past the bottom: moved up", true, {200, 195, 202, 205}, false, {200, 184, 202, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZQRect bar = flex::FlexDropBar(c.hasMarker ? &c.marker : nullptr, c.column, container);
        EXPECT_DOUBLE_EQ(bar.left, c.bar.left);
        EXPECT_DOUBLE_EQ(bar.top, c.bar.top);
        EXPECT_DOUBLE_EQ(bar.right, c.bar.right);
        EXPECT_DOUBLE_EQ(bar.bottom, c.bar.bottom);
    }
}

} // namespace
