#include "masters/MasterSpanningRule.h"

#include "doc/master_overrides.h"

namespace masters {

// The host's walks leave overridden items out by the same rule.
bool ItemSpansPages(const ZQRect& item, const std::vector<ZQRect>& pages) {
    return qvh::overrides::ItemSpansPages(item, pages);
}

} // namespace masters
