#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The drawing cache of a spread, master spread, page or page item (IID
// IID_IITEMDRAWINGCACHE): what the item's drawing recorded, kept so that the next draw of the
// item need not record it again.
//
// A cache keeps graphics of the graphics manager (imaging/zeb_procs.h) by a
// 64-bit draw-options word (low 32 bits the view draw flags, high 32 bits the
// view's draw-options set ID). A kept graphic is answered only while what it
// shows is unchanged: any change of the document's content since it was
// stored (an item moved, recoloured, added or deleted, undo and redo
// included) makes the cache answer nil. Invalidating a page item's cache
// invalidates its spread's too. Main thread only.
//
// "any change" is any write to the document's database (its
// content generation moves on with every write, new or deleted object, undo,
// redo and rollback), so a change anywhere in the document makes every
// entry of every cache of that document stale; a stale entry's graphic is
// let go when it is next asked for. A page item's own graphic, which the
// drawing manager keeps while it records a spread into a recording port
// that keeps item graphics (gfx/recording_port.h), is different: it stays
// valid until one of the objects its drawing read changes, so that a spread
// recorded again after one item changed takes the other items' graphics as
// they were. Invalidate, Purge and Sweep drop it with the rest. Pages invalidate their spread's cache
// as page items do. A cache's counts go with its object (document close).
#include <cstdint>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "imaging/imaging_procs.h"
#include "om/unknown.h"

constexpr ZQIID IID_IITEMDRAWINGCACHE{5683};
// Host-chosen: the host's implementation on spreads (master spreads
// inherit it), pages and page items; tests may replace it
// (qvh::test::ScopedImplementationOverride).
constexpr ImplementationID kItemDrawingCacheImpl{0xF010D1};

class IItemDrawingCache : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMDRAWINGCACHE;
    // The graphic kept for `drawOptions` (a count for
    // the caller), nil when none or when it is stale.
    virtual TYVObjectPtr GetCachedGraphic(uint64_t drawOptions) = 0;
    // Keeps `graphic` (its own count; nil drops the entry) for `drawOptions`.
    virtual void StoreCachedGraphic(uint64_t drawOptions, TYVObjectPtr graphic) = 0;
    // Drops what the cache holds, to free memory.
    virtual void Purge() = 0;
    // What the cache holds is stale (dropped); for a page item, its
    // spread's cache too.
    virtual void Invalidate() = 0;
    // The sweep of a view that changes how it draws (its GPU
    // resources go); drops what the cache holds.
    virtual void Sweep() = 0;
};

QVHOST_PUBLIC_END
