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
#include <memory>
#include <vector>

#include "doc/uid.h"
#include "imaging/imaging_procs.h"
#include "runtime/geometry.h"

class IDataBase;

namespace qvh::detail {

// The graphic of `item` kept for `drawOptions` under `placement`, with a
// count for the caller; nil when none is or it is stale. `reads` (when
// given) receives what its drawing read.
TYVObjectPtr FindItemGraphic(IDataBase* database, UID item, uint64_t drawOptions, const ZQMatrix& placement,
                             std::vector<UID>* reads = nullptr);
// Keeps `graphic` (its own count) as the item's for `drawOptions`, recorded
// under `placement` from the objects `reads` (sorted).
void KeepItemGraphic(IDataBase* database, UID item, uint64_t drawOptions, TYVObjectPtr graphic,
                     const ZQMatrix& placement, std::vector<UID> reads);

// A spread's last recording made while its items kept their graphics, kept
// in the spread's cache with what the recording port needs to record it
// again from its changed items alone (`index`, the port's own). Unlike the
// cache's entries it outlives a change of the document: the port asks the
// change log what changed since. Invalidate of one of the spread's page
// items notes the item (`invalidated` receives the items noted since the
// recording was kept); Invalidate, Purge and Sweep of the spread drop it.
void KeepSpreadRecording(IDataBase* database, UID spread, uint64_t drawOptions, TYVObjectPtr recording,
                         std::shared_ptr<void> index);
// The recording (a count for the caller) and its index; nil when none.
TYVObjectPtr FindSpreadRecording(IDataBase* database, UID spread, uint64_t drawOptions, std::shared_ptr<void>* index,
                                 std::vector<UID>* invalidated);

} // namespace qvh::detail
