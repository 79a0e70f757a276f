#include "status/PageListWindow.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "public/includes/ZQRealHelpers.h"
#include "runtime/assert.h"

namespace page_list {

namespace {

// Adds pages from `current` towards one end of the section [lo, hi] by
// `step`, snapping to multiples of the step: at least `budget` new entries,
// then on until the page number is a multiple of five steps, so that the
// entries read evenly.
void StepPass(std::set<int32_t>& pages, int32_t current, int32_t step, int32_t lo, int32_t hi, int32_t budget) {
    int64_t number = static_cast<int64_t>(current) + 1;  // the page's number, counted from 1
    if ((number == lo && step < 0) || (number == hi && step > 0)) return;
    const int64_t every = std::llabs(5LL * step);
    const int64_t size = std::llabs(static_cast<int64_t>(step));
    int32_t added = 0;
    for (;;) {
        if (added >= budget && (number % every == 0 || number < 2 || number >= static_cast<int64_t>(hi) + 1)) return;
        number = (number + step) / size * size;
        if (step < 0 && number <= static_cast<int64_t>(lo) + 1) return;
        if (step > 0 && number >= hi) {
            pages.insert(hi);
            return;
        }
        if (pages.insert(static_cast<int32_t>(number - 1)).second) ++added;
    }
}

} // namespace

int32_t StepFor(int32_t remaining, int32_t span) {
    if (remaining >= span / 2) return 1;
    if (remaining >= span / 20) return 10;
    if (remaining >= span / 200) return 100;
    return 1000;
}

std::vector<int32_t> PagesToList(int32_t n, int32_t cur, const std::vector<Section>& sections, bool everyPage) {
    std::vector<int32_t> list;
    if (n <= 0) return list;
    if (n <= kFullListLimit || everyPage) {
        list.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) list.push_back(i);
        return list;
    }
    cur = std::clamp(cur, 0, n - 1);
    // The section that holds the current page (the last one's when none does).
    int32_t start = 0, end = n - 1;
    for (const Section& section : sections) {
        start = section.start;
        end = section.start + section.count - 1;
        if (start <= cur && cur <= end) break;
    }
    std::set<int32_t> pages = {0, n - 1, cur};
    for (const Section& section : sections)
        if (section.start >= 0 && section.start < n) pages.insert(section.start);
    for (int32_t k = 1; k <= 5; ++k) {
        if (cur - k >= 0) pages.insert(cur - k);
        if (cur + k <= n - 1) pages.insert(cur + k);
    }
    const int32_t span = end - start;
    const int32_t remaining = kFullListLimit - static_cast<int32_t>(pages.size());
    const int32_t step = StepFor(remaining, span);
    double fraction = 0.5;
    if (span == 0) {
        // A section of one page has no place within it: the window is
        // shared evenly between both sides.
        QV_ASSERT_FAIL("PageNavigateDDLEventHandler::PageLocationAsPercentage - Should not have been passed a start "
                       "and end that match.");
    } else {
        fraction = (cur - start) * (100.0 / span) * 0.01;
    }
    StepPass(pages, cur, -step, start, end, ZQRealToInt32(remaining * fraction));
    StepPass(pages, cur, +step, start, end, ZQRealToInt32(remaining * (1 - fraction)));
    if (remaining <= span && static_cast<int32_t>(pages.size()) < kFullListLimit) {
        const int32_t left = kFullListLimit - static_cast<int32_t>(pages.size());
        StepPass(pages, cur, -1, start, end, ZQRealToInt32(left * fraction));
        StepPass(pages, cur, +1, start, end, ZQRealToInt32(left * (1 - fraction)));
    }
    list.assign(pages.begin(), pages.end());
    return list;
}

} // namespace page_list
