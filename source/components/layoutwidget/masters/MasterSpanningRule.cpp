#include "masters/MasterSpanningRule.h"

#include "tracking/interaction_tunables.h"

namespace masters {

bool ItemSpansPages(const ZQRect& item, const std::vector<ZQRect>& pages) {
    constexpr ZQReal e = kZQRealTolerance;
    for (size_t i = 0; i < pages.size(); ++i) {
        const ZQRect& page = pages[i];
        // Inside one page: its own.
        if (page.left < item.left - e && page.right > item.right + e) return false;
        // Across a page's whole width.
        if (item.left < page.left - e && item.right > page.right + e) return true;
        // Over this page's edge into the next one.
        if (i + 1 < pages.size() && item.left < page.right - e && item.right > page.left + e) return true;
    }
    return false;
}

} // namespace masters
