// The page navigation buttons' rules: their enabling, whether a press steps
// by page or by spread, and where each press goes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "status/PageListWindow.h"
#include "status/PageNavigationRules.h"

namespace {

using page_navigation::Button;
using page_navigation::Enabling;

// The set is copied into the returned function, so a row's set may be gone before the rules call
// it. True means the page at that zero-based index is passed over, the opposite sense of the
// spread steps' predicate.
std::function<bool(int32_t)> Skipping(std::set<int32_t> skipped) {
    return [skipped](int32_t k) { return skipped.count(k) > 0; };
}

// A side is enabled when some page not skipped lies there. At index 2 of five with {3, 4} skipped,
// next and last are both off; with {3} alone, index 4 keeps both on. Right to left swaps the two
// pairs, and an index outside the document, such as 7 of 5, gives an empty Enabling.
TEST(PageNavigationRules, ButtonsAreEnabledWhereThereIsAPageToGoTo) {
    struct Case {
        const char* what;
        int32_t count, index;
        std::set<int32_t> skipped;
        bool reversed;
        Enabling expected;  // first, previous, next, last
    };
    const Case cases[] = {
        {"one page", 1, 0, {}, false, {false, false, false, false}},
        {"first of five", 5, 0, {}, false, {false, false, true, true}},
        {"middle of five", 5, 2, {}, false, {true, true, true, true}},
        {"last of five", 5, 4, {}, false, {true, true, false, false}},
        {"second page, the first skipped", 5, 1, {0}, false, {false, false, true, true}},
        {"next only over skipped pages", 5, 2, {3, 4}, false, {true, true, false, false}},
        {"a skipped page between still leads on", 5, 2, {3}, false, {true, true, true, true}},
        {"right to left: first of five", 5, 0, {}, true, {true, true, false, false}},
        {"right to left: last of five", 5, 4, {}, true, {false, false, true, true}},
        {"no pages", 0, 0, {}, false, {}},
        {"a page outside the document", 5, 7, {}, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_navigation::PageEnabling(c.count, c.index, Skipping(c.skipped), c.reversed), c.expected) << c.what;
}

// No skip predicate is passed, so position and direction alone decide, and a single master spread
// has nowhere to go.
TEST(PageNavigationRules, MasterSpreadsAreNeverSkipped) {
    EXPECT_EQ(page_navigation::MasterEnabling(2, 0, false), (Enabling{false, false, true, true}));
    EXPECT_EQ(page_navigation::MasterEnabling(2, 1, false), (Enabling{true, true, false, false}));
    EXPECT_EQ(page_navigation::MasterEnabling(2, 0, true), (Enabling{true, true, false, false}));
    EXPECT_EQ(page_navigation::MasterEnabling(1, 0, false), (Enabling{}));
}

// The rows fit one rule: a press steps by spread for a master spread, when exactly one of flag 1
// and the Command key is set, or when the content is no wider than the view. Flag 1 with Command
// falls through to the width, so 5000 gives pages and 400 gives spreads.
TEST(PageNavigationRules, PressesStepBySpreadOrByPage) {
    struct Case {
        const char* what;
        uint32_t flags;
        bool command, master;
        // Compared with the view width of 600 passed below. The limit is inclusive: 600 counts as
        // all in view, 600.001 does not.
        double contentWidth;
        bool bySpread;
    };
    const Case cases[] = {
        {"fit page, no Command key", 1, false, false, 5000, true},
        {"fit page, Command key, zoomed in", 1, true, false, 5000, false},
        {"fit page, Command key, all in view", 1, true, false, 400, true},
        {"no fit, zoomed in", 0, false, false, 5000, false},
        {"no fit, all in view", 0, false, false, 600, true},
        {"no fit, just wider than the view", 0, false, false, 600.001, false},
        {"no fit, Command key", 0, true, false, 5000, true},
        {"a master spread shown", 0, false, true, 5000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_navigation::StepsBySpread(c.flags, c.command, c.master, c.contentWidth, 600), c.bySpread)
            << c.what;
}

// Six pages are passed, so indices run from 0 to 5. Next from 1 with {2, 3} skipped lands on 4.
// When no page is found the answer is the starting index, not one outside the document.
TEST(PageNavigationRules, PageStepsGoToTheNearestPageNotSkipped) {
    struct Case {
        const char* what;
        Button pressed;
        bool reversed;
        int32_t index;
        std::set<int32_t> skipped;
        int32_t target;
    };
    const Case cases[] = {
        {"first", Button::kFirst, false, 3, {}, 0},
        {"last", Button::kLast, false, 3, {}, 5},
        {"next", Button::kNext, false, 3, {}, 4},
        {"previous", Button::kPrevious, false, 3, {}, 2},
        {"next over skipped pages", Button::kNext, false, 1, {2, 3}, 4},
        {"next with nothing after: stays", Button::kNext, false, 5, {}, 5},
        {"next when all later pages are skipped: stays", Button::kNext, false, 3, {4, 5}, 3},
        {"first when the first is skipped: stays", Button::kFirst, false, 1, {0}, 1},
        {"right to left: first goes to the last page", Button::kFirst, true, 3, {}, 5},
        {"right to left: next goes to the page before", Button::kNext, true, 3, {}, 2},
        {"right to left: last goes to the first page", Button::kLast, true, 3, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_navigation::PageTarget(c.pressed, c.reversed, 6, c.index, Skipping(c.skipped)), c.target)
            << c.what;
}

// The call passes 4 document spreads and 3 master spreads. First does not search inwards: with
// spread 0 hidden it stays at 2 although spread 1 may be shown. Next does search, from 1 over
// hidden 2 to 3.
TEST(PageNavigationRules, SpreadStepsGoToSpreadsThatMayBeShown) {
    struct Case {
        const char* what;
        Button pressed;
        bool reversed, master;
        // The master flag picks which of the two is the starting place. Next with spread 2 and
        // masterIndex 0 gives 1; from masterIndex 2 it gives 3, one past the last, so a master
        // target needs a range check before use.
        int32_t spread, masterIndex;
        std::set<int32_t> hidden;  // spreads that may not be shown
        int32_t target;
    };
    const Case cases[] = {
        {"first", Button::kFirst, false, false, 2, 0, {}, 0},
        {"last", Button::kLast, false, false, 2, 0, {}, 3},
        {"next", Button::kNext, false, false, 2, 0, {}, 3},
        {"next over a spread not shown", Button::kNext, false, false, 1, 0, {2}, 3},
        {"previous", Button::kPrevious, false, false, 2, 0, {}, 1},
        {"first not shown: stays", Button::kFirst, false, false, 2, 0, {0}, 2},
        {"right to left: first goes to the last spread", Button::kFirst, true, false, 1, 0, {}, 3},
        {"right to left: previous goes to the next spread", Button::kPrevious, true, false, 1, 0, {}, 2},
        // Master spreads: the master list's own ends, whatever the document
        // spreads allow.
        {"master: first", Button::kFirst, false, true, 2, 1, {0}, 0},
        {"master: last", Button::kLast, false, true, 2, 0, {3}, 2},
        {"master: next", Button::kNext, false, true, 2, 0, {}, 1},
        {"master: next past the last is outside", Button::kNext, false, true, 2, 2, {}, 3},
        {"master, right to left: last goes to the first", Button::kLast, true, true, 2, 2, {0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_navigation::SpreadTarget(c.pressed, c.reversed, c.master, 4, 3, c.spread, c.masterIndex,
                                                [&](int32_t k) { return c.hidden.count(k) == 0; }),
                  c.target)
            << c.what;
}

// 500 pages are still listed in full, 501 are not unless the last argument asks for the whole
// list.
TEST(PageListWindow, ShortDocumentsListEveryPage) {
    EXPECT_EQ(page_list::PagesToList(500, 250, {}, false).size(), 500u);
    EXPECT_EQ(page_list::PagesToList(501, 250, {}, true).size(), 501u);
    EXPECT_LT(page_list::PagesToList(501, 250, {}, false).size(), 501u);
    EXPECT_TRUE(page_list::PagesToList(0, 0, {}, false).empty());
}

TEST(PageListWindow, TheStepFollowsTheRoomLeft) {
    // A 2000-page section around page 1000 leaves 487 entries over 1999
    // pages: steps of 10; 20000 pages: steps of 100.
    EXPECT_EQ(page_list::StepFor(487, 1999), 10);
    // 19999 / 487 is about 41 and goes up to 100, while 900 / 487 is under 2 and keeps a step of
    // 1. A million pages over 10 entries still gives 1000, so the step does not keep growing with
    // the ratio.
    EXPECT_EQ(page_list::StepFor(487, 19999), 100);
    EXPECT_EQ(page_list::StepFor(487, 900), 1);
    EXPECT_EQ(page_list::StepFor(10, 1000000), 1000);
}

TEST(PageListWindow, ALongDocumentListsAWindowAroundTheCurrentPage) {
    for (int32_t pages : {2000, 20000, 100000}) {
        const std::vector<int32_t> list = page_list::PagesToList(pages, 999, {}, false);
        const std::set<int32_t> set(list.begin(), list.end());
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << pages;
        // Sorted and free of duplicates together mean strictly rising indices: a page wanted for
        // two reasons, such as an end that also falls on the step, is listed once.
        EXPECT_EQ(set.size(), list.size()) << pages;
        EXPECT_LE(list.size(), 520u) << pages;
        EXPECT_GE(list.size(), 400u) << pages;
        EXPECT_EQ(list.front(), 0) << pages;
        EXPECT_EQ(list.back(), pages - 1) << pages;
        for (int32_t k = 994; k <= 1004; ++k) EXPECT_TRUE(set.count(k)) << pages << " page index " << k;
    }
    // Away from the current page the entries thin out to the step.
    const std::vector<int32_t> list = page_list::PagesToList(2000, 999, {}, false);
    // Counts entries off the step. Indices are zero-based and page numbers one-based, so index
    // 1209 is page 1210 and passes, while index 1210 would be counted.
    int32_t far = 0;
    for (int32_t k : list)
        if (k > 1200 && k < 1990) far += (k + 1) % 10 == 0 ? 0 : 1;
    EXPECT_EQ(far, 0);
}

// A section reads as first index and page count: 0 + 999 = 999, 999 + 1 = 1000 and 1000 + 1000 =
// 2000, so the three cover the document without a gap.
TEST(PageListWindow, ASectionOfOnePageDoesNotDivideByZero) {
    // The current page alone in its section: the window still fills in.
    const std::vector<page_list::Section> sections = {{0, 999}, {999, 1}, {1000, 1000}};
    const std::vector<int32_t> list = page_list::PagesToList(2000, 999, sections, false);
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list.front(), 0);
    EXPECT_EQ(list.back(), 1999);
    EXPECT_TRUE(std::count(list.begin(), list.end(), 1000));
}

} // namespace
