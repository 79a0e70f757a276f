#pragma once
// The test kit's hooks into the host behind "doc/item_drawing_cache.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "doc/item_drawing_cache.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Called with the object each time Purge is called on one of the host's
// caches (nil: no one); lasts until changed. For tests that check who purges.
using ItemDrawingCachePurgeObserver = void (*)(const UIDRef& object);
__attribute__((visibility("default"))) void SetItemDrawingCachePurgeObserver(ItemDrawingCachePurgeObserver observer);
} // namespace qvh::test

QVHOST_PUBLIC_END
