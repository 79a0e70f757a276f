#pragma once
// Private: moves stop where a document file stops holding items.
#include <algorithm>
#include <cmath>
#include <vector>

#include "files/document_file.h"
#include "runtime/geometry.h"

namespace qvh::detail {

// The items' matrices before and after a move that only translates them:
// the share of the move (0 to 1, the same for every item, so that they keep
// their places to each other) that keeps every translation within the
// format's largest coordinate, as a layout application stops a drag at the
// pasteboard's edge; `after` is moved back by the rest.
inline void KeepMoveWithinFormat(const std::vector<ZQMatrix>& before, std::vector<ZQMatrix*>& after) {
    const double limit = kMaxDocumentCoordinate;
    double share = 1;
    auto limitShare = [&](double from, double to) {
        if (std::abs(from) > limit || std::abs(to) <= limit || to == from) return;
        share = std::min(share, ((to > 0 ? limit : -limit) - from) / (to - from));
    };
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        limitShare(before[i].tx, after[i]->tx);
        limitShare(before[i].ty, after[i]->ty);
    }
    if (share >= 1) return;
    share = std::max(0.0, share);
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        after[i]->tx = before[i].tx + share * (after[i]->tx - before[i].tx);
        after[i]->ty = before[i].ty + share * (after[i]->ty - before[i].ty);
    }
}

} // namespace qvh::detail
