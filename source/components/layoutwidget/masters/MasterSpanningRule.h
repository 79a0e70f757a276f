#pragma once
// Whether a master item spans pages of its master spread: an item that lies
// inside one page shows on the document pages of that page only; one that
// covers a page's whole width, or reaches across a page's edge into the
// next, shows on several, so that an override made on one page leaves it
// out only where the override's transform puts it. Only the left and right
// edges count (a spread's pages stand side by side), with the tolerance of
// real comparisons.
#include <vector>

#include "runtime/geometry.h"

namespace masters {

// `item`: the item's bounds; `pages`: its spread's pages' bounds in their
// order, all in the same coordinates.
bool ItemSpansPages(const ZQRect& item, const std::vector<ZQRect>& pages);

} // namespace masters
