// Where a paste puts the scrap's items: in place where they lay, else where
// the view shows them, and beside what already lies exactly there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sel/scrap.h"

namespace {

// Runs one table of pastes through the offset calculation, which works on plain rectangles and
// needs no document. An in-place paste always gets offset 0. Otherwise items wholly in view keep
// their place, and others are centred in the view. If an item would then land exactly on an
// occupied rectangle, the offset grows by (12, 12) until it does not.
TEST(PasteOffsetTest, APasteLandsWhereTheViewShowsItAndNeverExactlyOnAnItem) {
    const ZQRect item{100, 100, 200, 150};
    // Spread x 400 becomes pasteboard x 100, so the visible area has to be mapped back by +300
    // before centring.
    const ZQMatrix shifted = ZQMatrix::Translation(-300, 0);  // spread to pasteboard
    struct Case {
        std::string what;
        std::vector<ZQRect> landing;
        ZQMatrix spreadToPasteboard;
        ZQRect visible;
        std::vector<ZQRect> occupied;
        bool inPlace;
        ZQPoint offset;
    };
    // Centring rounds to whole points: a view from 0.25 to 100.5 has its centre at 50.375, less
    // the box's 150 gives -99.625, which becomes -100. Occupied rectangles count only on an exact
    // match, so the small one in the two-step case changes nothing.
    const std::vector<Case> cases = {
        {"in view, the place free: where it lay", {item}, {}, {0, 0, 600, 400}, {}, false, {0, 0}},
        {"in view, over its original: one step beside", {item}, {}, {0, 0, 600, 400}, {item}, false, {12, 12}},
        {"in view, over the original and a paste: two steps",
         {item},
         {},
         {0, 0, 600, 400},
         {item, item.MoveRel(12, 12), {0, 0, 10, 10}},
         false,
         {24, 24}},
        {"in place: where it lay, over the original", {item}, {}, {0, 0, 600, 400}, {item}, true, {0, 0}},
        {"in place out of view", {item}, {}, {1000, 1000, 1200, 1200}, {item}, true, {0, 0}},
        // The view's centre (1100, 1100) less the box's (150, 125).
        {"out of view: centred", {item}, {}, {1000, 1000, 1200, 1200}, {item}, false, {950, 975}},
        {"partly in view: centred", {item}, {}, {150, 0, 650, 400}, {item}, false, {250, 75}},
        {"centred over an earlier centred paste: a step beside",
         {item},
         {},
         {1000, 1000, 1200, 1200},
         {item.MoveRel(950, 975)},
         false,
         {962, 987}},
        {"centred on whole points", {item}, {}, {0.25, 500, 100.5, 700}, {}, false, {-100, 475}},
        // In the spread's coordinates the view's centre is (400, 200).
        {"a spread placed apart: centred in the spread's coordinates", {item}, shifted, {0, 0, 200, 400}, {}, false,
         {250, 75}},
        {"in view on a spread placed apart", {item}, shifted, {-250, 0, 0, 400}, {}, false, {0, 0}},
        {"several items: their common box, any of them over an item",
         {item, {300, 100, 350, 150}},
         {},
         {0, 0, 600, 400},
         {{300, 100, 350, 150}},
         false,
         {12, 12}},
        {"nothing to paste", {}, {}, {0, 0, 600, 400}, {}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZQPoint offset = qvh::Scrap::PasteOffset(c.landing, c.spreadToPasteboard, c.visible, c.occupied, c.inPlace);
        EXPECT_DOUBLE_EQ(offset.x, c.offset.x);
        EXPECT_DOUBLE_EQ(offset.y, c.offset.y);
    }
}

} // namespace
