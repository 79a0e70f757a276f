#pragma once
// The drawing cache of a spread, master spread, page or page item (IID
// 5683): what the item's drawing recorded, kept so that the next draw of the
// item need not record it again.
//
// Only the purge operation is declared so far; the host has no drawing
// caches yet, so no item answers 5683 until the cached drawing path brings
// them (with their other operations: fetch, store, invalidate, sweep).
#include "ids/id_type.h"
#include "om/unknown.h"

constexpr ZQIID IID_IITEMDRAWINGCACHE{5683};

class IItemDrawingCache : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMDRAWINGCACHE;
    // s5 (its third own operation): drops what the cache holds, to free memory.
    virtual void Purge() = 0;
};
