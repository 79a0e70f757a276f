#pragma once
// What the icon adornments (lock, missing font) and the content-service
// badge share: the drawing-flag test, the lock questions of an item, the
// active selection tool, and the size of an icon kept per process.
#include "doc/adornments.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "tracking/interaction_tunables.h"

namespace adornments {

constexpr ZQReal kTolerance = kZQRealTolerance;

// Icon adornments draw in a view's screen drawing only: 0x800 set, 0x200
// and 0x1000 clear.
inline bool DrawsOnScreenOnly(int32 flags) { return (flags & kAdornmentIconMask) == kAdornmentShowFlag; }
// Invalidation acts for the screen drawing, unless it is also a print.
inline bool InvalidatesScreen(int32 flags) {
    return (flags & kAdornmentShowFlag) != 0 && (flags & kAdornmentNoPillFlag) == 0;
}

// Whether the item's own lock state answers locked. An item without a lock
// state (what cannot be locked) is not locked.
bool IsItemLocked(IZQUnknown* item);
// Whether a page item around `item` (a group, or the frame of placed
// content) is locked: then only that outer item shows the lock.
bool HasLockedEnclosingItem(IZQUnknown* item);
// The lock icon's kind of `item`: true for a group or another container.
bool IsContainerKind(IZQUnknown* item);

// Whether the active tool is one of the two selection tools; `noTool` is
// what to answer when there is no active tool.
bool SelectionToolActive(bool noTool);

// An icon size in window units, measured once for the process.
struct IconSizeCache {
    ZQReal height = 0;
    ZQReal width = 0;
    // Grows the cache to `bounds` when it is still empty.
    void Fill(const ZQRect& bounds);
};

// `bounds` widened by half the icon's width plus 1 on both sides, and made
// at least as tall as the icon (keeping its top).
ZQRect WidenByIcon(const ZQRect& bounds, const IconSizeCache& icon);

} // namespace adornments
