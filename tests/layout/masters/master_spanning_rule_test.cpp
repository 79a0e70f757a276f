// Which master items span pages of their master spread: only the left and
// right edges against the pages in order, with the real-number tolerance.
#include <gtest/gtest.h>

#include <vector>

#include "masters/MasterSpanningRule.h"

namespace {

TEST(MasterSpanningRule, AnItemSpansWhenItCoversOrCrossesAPageEdge) {
    const std::vector<ZQRect> two = {{0, 0, 612, 792}, {612, 0, 1224, 792}};
    const std::vector<ZQRect> one = {{0, 0, 612, 792}};
    struct Case {
        const char* name;
        ZQRect item;
        std::vector<ZQRect> pages;
        bool spans;
    };
    const Case cases[] = {
        {"inside the left page", {36, 36, 300, 200}, two, false},
        {"inside the right page", {700, 36, 900, 200}, two, false},
        {"across the middle edge", {500, 36, 700, 200}, two, true},
        {"across both pages' width", {-10, 0, 1300, 20}, two, true},
        {"wider than a single page", {-10, 0, 700, 20}, one, true},
        {"flush with the left page's edges: not inside, reaching the next", {0, 0, 612, 20}, two, true},
        {"a single page, flush with its edges", {0, 0, 612, 20}, one, false},
        {"within the tolerance of the edge: still inside", {1e-9, 0, 611.999999999, 20}, one, false},
        {"no pages", {0, 0, 10, 10}, {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(masters::ItemSpansPages(c.item, c.pages), c.spans) << c.name;
}

} // namespace
