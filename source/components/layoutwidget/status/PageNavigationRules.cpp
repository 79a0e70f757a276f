/*
 * Works out which navigation buttons are enabled and where a press leads, from counts, indexes and
 * callbacks alone, without touching a document or a widget. RoleOf first turns the pressed button
 * into a role, so that the index arithmetic can stay in document order whichever way the document
 * is bound. PageEnabling and PageTarget apply the same tests to skipped pages, so a button enabled
 * by the one has a page to go to in the other.
 */
#include "status/PageNavigationRules.h"

#include "public/ids/LayoutUIWidgetIDs.h"

namespace page_navigation {

namespace {

constexpr ZQReal kWidthTolerance = 1e-8;

// The nearest index from `from` (exclusive) in `direction` for which `ok`
// holds, or nothing.
std::optional<int32_t> Nearest(int32_t from, int32_t direction, int32_t count,
                               const std::function<bool(int32_t)>& ok) {
    // The start itself is not tried, and direction has to be +1 or -1. From index 2 of 6 going up,
    // with 3 skipped, k is 3 and then 4, and 4 is returned; from index 5 the loop does not run.
    for (int32_t k = from + direction; k >= 0 && k < count; k += direction)
        if (ok(k)) return k;
    return std::nullopt;
}

} // namespace

std::optional<Button> ButtonOfWidget(const WidgetID& widget) {
    if (widget == kFirstPageButtonWidgetID) return Button::kFirst;
    if (widget == kPreviousPageButtonWidgetID) return Button::kPrevious;
    if (widget == kNextPageButtonWidgetID) return Button::kNext;
    if (widget == kLastPageButtonWidgetID) return Button::kLast;
    return std::nullopt;
}

// The swap is its own inverse, so the same call maps a button to its role and a role to its
// button.
Button RoleOf(Button pressed, bool reversed) {
    if (!reversed) return pressed;
    switch (pressed) {
        case Button::kFirst: return Button::kLast;
        case Button::kLast: return Button::kFirst;
        case Button::kPrevious: return Button::kNext;
        case Button::kNext: return Button::kPrevious;
    }
    return pressed;
}

namespace {

// Takes what is possible in document order. On the first of three pages, none skipped, only later
// and towardsEnd hold; reversed, that enables first and previous and leaves next and last off.
Enabling Arrange(bool towardsStart, bool earlier, bool later, bool towardsEnd, bool reversed) {
    Enabling e;
    // What each button's role may do, then given to the button that plays it.
    e.first = RoleOf(Button::kFirst, reversed) == Button::kFirst ? towardsStart : towardsEnd;
    e.last = RoleOf(Button::kLast, reversed) == Button::kLast ? towardsEnd : towardsStart;
    e.previous = RoleOf(Button::kPrevious, reversed) == Button::kPrevious ? earlier : later;
    e.next = RoleOf(Button::kNext, reversed) == Button::kNext ? later : earlier;
    return e;
}

} // namespace

Enabling PageEnabling(int32_t count, int32_t index, const std::function<bool(int32_t)>& isSkipped, bool reversed) {
    // This also keeps isSkipped from being asked about page 0 or count - 1 of an empty document.
    if (count <= 0 || index < 0 || index >= count) return {};
    const auto notSkipped = [&](int32_t k) { return !isSkipped(k); };
    // The end buttons look at the very first and very last page only. At index 2, with page 0
    // skipped and page 1 not, first is off while previous is on.
    const bool firstSkipped = isSkipped(0), lastSkipped = isSkipped(count - 1);
    const bool earlier = index != 0 && Nearest(index, -1, count, notSkipped).has_value();
    const bool later = index + 1 != count && Nearest(index, +1, count, notSkipped).has_value();
    return Arrange(index != 0 && !firstSkipped, earlier, later, index + 1 != count && !lastSkipped, reversed);
}

Enabling MasterEnabling(int32_t count, int32_t index, bool reversed) {
    if (count <= 0 || index < 0 || index >= count) return {};
    return Arrange(index != 0, index != 0, index + 1 != count, index + 1 != count, reversed);
}

bool StepsBySpread(uint32_t viewFlags, bool commandKey, bool masterShown, ZQReal contentWidthOnScreen,
                   ZQReal viewWidth) {
    // The key reverses the choice the flags make. Where that choice is to step by page, the two
    // tests below can still make it a spread.
    if (viewFlags == 1 ? !commandKey : commandKey) return true;
    if (masterShown) return true;
    // The tolerance keeps rounding from turning an exact fit into an overflow: in a view 800 wide,
    // content of 800 steps by spread and content of 801 by page. Because the comparison is
    // negated, a width that is not a number counts as fitting.
    return !(contentWidthOnScreen > viewWidth + kWidthTolerance);
}

int32_t PageTarget(Button pressed, bool reversed, int32_t count, int32_t index,
                   const std::function<bool(int32_t)>& isSkipped) {
    if (count <= 0) return index;
    const auto notSkipped = [&](int32_t k) { return !isSkipped(k); };
    // No neighbour stands in for a skipped end page: the press stays on the current page, in line
    // with PageEnabling.
    const auto endPage = [&](int32_t k) { return k >= 0 && k < count && !isSkipped(k) ? k : index; };
    switch (RoleOf(pressed, reversed)) {
        case Button::kFirst: return endPage(0);
        case Button::kLast: return endPage(count - 1);
        case Button::kNext: return Nearest(index, +1, count, notSkipped).value_or(index);
        case Button::kPrevious: return Nearest(index, -1, count, notSkipped).value_or(index);
    }
    return index;
}

int32_t SpreadTarget(Button pressed, bool reversed, bool masterShown, int32_t spreadCount, int32_t masterCount,
                     int32_t spreadIndex, int32_t masterIndex, const std::function<bool(int32_t)>& canShow) {
    const Button role = RoleOf(pressed, reversed);
    if (masterShown) {
        // Master spreads are always there to be shown: the ends are the
        // master list's own.
        switch (role) {
            // These answers are not clamped. With three master spreads, next from index 2 gives 3
            // and previous from index 0 gives -1, so the caller has to check the range before
            // using the answer.
            case Button::kFirst: return 0;
            case Button::kLast: return masterCount - 1;
            case Button::kNext: return masterIndex + 1;
            case Button::kPrevious: return masterIndex - 1;
        }
        return masterIndex;
    }
    // Unlike the master branch, this one answers with either spreadIndex itself or an index in the
    // list that canShow has accepted.
    const auto endSpread = [&](int32_t k) { return k >= 0 && k < spreadCount && canShow(k) ? k : spreadIndex; };
    switch (role) {
        case Button::kFirst: return endSpread(0);
        case Button::kLast: return endSpread(spreadCount - 1);
        case Button::kNext: return Nearest(spreadIndex, +1, spreadCount, canShow).value_or(spreadIndex);
        case Button::kPrevious: return Nearest(spreadIndex, -1, spreadCount, canShow).value_or(spreadIndex);
    }
    return spreadIndex;
}

} // namespace page_navigation
