#pragma once
// Private: the page items' own graphics in their drawing caches, kept by the
// drawing manager while it records a spread, so that a spread recorded again
// after one item changed takes the other items' graphics as they were.
//
// An item's graphic is kept with what its drawing read (the objects asked
// for by UID: the item, its children, its story, its swatches...) and with
// its placement (the matrix from the item's parent space to the recording's
// space when it was recorded). It is answered only under the same placement
// and while none of those objects changed since (the database's change log);
// when the log no longer reaches back that far it is stale. Invalidate,
// Purge and Sweep of the cache drop it with the rest. A cache that is not the
// host's keeps no item graphics. Main thread only.
#include <cstdint>
#include <vector>

#include "doc/uid.h"
#include "imaging/imaging_procs.h"
#include "runtime/geometry.h"

class IDataBase;

namespace qvh::detail {

// The graphic of `item` kept for `drawOptions` under `placement`, with a
// count for the caller; nil when none is or it is stale.
TYVObjectPtr FindItemGraphic(IDataBase* database, UID item, uint64_t drawOptions, const ZQMatrix& placement);
// Keeps `graphic` (its own count) as the item's for `drawOptions`, recorded
// under `placement` from the objects `reads` (sorted).
void KeepItemGraphic(IDataBase* database, UID item, uint64_t drawOptions, TYVObjectPtr graphic,
                     const ZQMatrix& placement, std::vector<UID> reads);

} // namespace qvh::detail
