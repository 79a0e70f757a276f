#pragma once
// The adornments of the items a view shows (badges, labels) drawn over the
// selection in the view's foreground: every redraw of a foreground area
// draws them again, so that neither the selection nor the hover feedback
// covers them and no redraw wipes them off.
#include <optional>
#include <vector>

#include "doc/uid.h"

#include "runtime/geometry.h"

class IControlView;
class IDataBase;
class IGraphicsContext;
class IShape;

namespace handles {

// What an adornment of this plug-in tells the index of adorned items a
// paint draws from. The index keeps an item for a badge only while the
// badge may draw for it, and finds it by area when the badge tells how far
// it paints past the item; an adornment that does not tell (no
// IndexedBadge) is kept for every item that lists it and drawn whatever the
// area, so a badge class added later is never left out.
class IndexedBadge {
public:
    // Whether the badge could draw for `item` as the item's document now
    // stands. Answered from what the item and the document's objects that
    // are not page items hold (its lock, its field, its story): a change of
    // the item files it again and a change of such an object gathers the
    // index again, so false means the badge draws nothing for the item until
    // then.
    virtual bool MayDrawFor(IShape* item) = 0;
    // How far, in window pixels whatever the zoom, the badge can paint past
    // the item's painted bounds; nothing when it cannot tell.
    virtual std::optional<ZQReal> WindowReach() = 0;
    // For a badge drawn in the pasteboard's units (growing with the zoom):
    // the pasteboard area it can paint into for `item` beyond the item's
    // painted bounds and the window reach, answered from what the document
    // holds alone as MayDrawFor is; empty when there is none, nothing when
    // it cannot tell. Asked only when MayDrawFor answered true.
    virtual std::optional<ZQRect> PasteboardAreaFor(IShape*) { return ZQRect{}; }
    // Whether MayDrawFor (or the area) for `item` follows how the item's
    // text flows, which a change of other items may alter (their text wrap,
    // the frames the text runs through). The index files again only the
    // items a change touched unless some badge of the spread answers true.
    virtual bool FollowsTextLayout(IShape*) { return false; }

protected:
    ~IndexedBadge() = default;
};

// The reach of an icon badge (lock, missing font, alt text): half an icon
// and a few pixels of growth on each side, the anchor a little inside the
// item's corner. Icons are at most 20 pixels; this leaves room.
constexpr ZQReal kIconBadgeReach = 64.0;

// The flags a view's adornments draw with: shown (0x800) while the
// document's adornment preference is on, and preview (0x1000) in a preview
// view mode.
int32 ViewAdornmentFlags(IControlView* view);

// Draws, at the draw orders over the item and over the selection, the
// adornments of every visible item of the spreads the context's view shows
// (groups' members too), each under its item's inner-to-view transform.
// `windowArea` (view units) bounds what needs drawing; the context's clip
// holds the rest.
void DrawViewAdornments(IGraphicsContext* context, const ZQRect& windowArea);

// Whether some item the view shows has an adornment that would draw now
// (its WillDraw answers true with the view's flags).
bool ViewShowsAdornments(IControlView* view);

// One adorned item as the index of a spread's adorned items files it: found
// by area (1, with the box it is found by, pasteboard coordinates), drawn
// whatever the area (2) or not drawn (0).
struct FiledBadgeItem {
    UID item;
    int32 where = 0;
    ZQRect box;
    bool operator==(const FiledBadgeItem&) const = default;
};
// What the index holds for `spread`, in drawing order: as the paints keep
// it (brought up to date with the document), or gathered afresh. Read from
// the index's own search structures, so that the two compare what a paint
// would find.
std::vector<FiledBadgeItem> FiledBadgeItems(IDataBase* db, UID spread, bool afresh);

} // namespace handles
