#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The shapes of spreads and page items as a view shows them.
//
// IShape: where the object lies in a view, for invalidating it. Every
// spread, master spread and page item carries it.
// IHandleShape: the object has selection handles of its own, that is
// it is a page item a user can select and change (not a spread, a page, a
// layer or an item inside another's content). Its operations and the bases
// that implement them are in widgets/handle_shape.h.
//
// The shape's bounds are the stroke bounds of the object's
// geometry (IGeometry), taken through its inner-to-pasteboard matrix and then
// the given matrix; an object without geometry has empty bounds.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "widgets/handle_shape.h"

struct GraphicsData;

constexpr ZQIID IID_ISHAPE{5834};

class IShape : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISHAPE;
    // The object's bounds with `pasteboardTo` applied after its own
    // inner-to-pasteboard matrix (a view's content-to-window matrix gives
    // window pixels).
    virtual ZQRect GetPaintedBounds(const ZQMatrix& pasteboardTo) const = 0;
    // Bounds in a coordinate space: the same stroke bounds taken in space
    // `spaceKind` and then through `spaceTo`. Kind 3
    // (kInnerCoordinateSpace) is the object's own space; the other kinds
    // come with their first callers and answer the empty rectangle.
    static constexpr int32_t kInnerCoordinateSpace = 3;
    virtual ZQRect GetBoundsInSpace(int32_t spaceKind, const ZQMatrix& spaceTo) const = 0;
    // Marks the object's area in the view of `data` for painting again: its
    // painted bounds under the data's content-to-window matrix, grown by
    // kAntialiasingOutset window pixels on every side (the antialiased edge
    // of a stroke reaches past the geometry) and rounded outwards, sent to
    // the data's invalidation target (else to its view) with redraw true.
    // Nothing for a nil `data`, nothing for empty bounds.
    // `changeClass` and `flags` (what changed; 2048 an adornment) are
    // accepted and do not change the area.
    static constexpr ZQReal kAntialiasingOutset = 1.0;
    virtual void Invalidate(const GraphicsData* data, const ClassID& changeClass, int32_t flags) const = 0;
};


// Host-chosen (documents area).
constexpr ImplementationID kItemShapeImpl{0xF010C1};
QVHOST_PUBLIC_END
