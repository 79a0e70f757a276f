/*
 * Works out the area a page item paints and has that area redrawn when the item changes.
 * Invalidate starts from the stroke bounds, widened by drop shadows in GetPaintedBounds and by
 * adornments in WithAdornments, then rounds outward to whole pixels and passes the rectangle to
 * the view. The shape keeps no state of its own: geometry, transform, transparency and adornments
 * are asked from its boss on each call, so the answer reflects the item at that moment. A change
 * that moves or shrinks an item therefore needs one call before it and one after.
 */
#include "doc/item_shape.h"
#include "doc/item_transparency.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/adornments.h"
#include "doc/page_item.h"
#include "gfx/graphics_data.h"
#include "widgets/control_view.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace {

class ItemShape : public CZQUnknown<IShape>, public qvh::HostAllocated {
public:
    explicit ItemShape(IZQUnknown* boss) : CZQUnknown(boss) {}
    ZQRect GetPaintedBounds(const ZQMatrix& pasteboardTo) const override {
        // Without geometry there is nothing to measure, and the empty result makes Invalidate stop
        // early.
        InterfacePtr<IGeometry> geometry(fBoss, IID_IGEOMETRY);
        if (!geometry) return {};
        InterfacePtr<ITransform> transform(fBoss, IID_ITRANSFORM);
        const ZQMatrix toPasteboard = transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
        // Matrices apply from left to right: inner space to pasteboard first, then on to the
        // caller's space.
        ZQRect painted = geometry->GetStrokeBoundingBox(toPasteboard * pasteboardTo);
        // Drop shadows paint the item again, offset in its own space.
        if (InterfacePtr<IItemTransparency> transparency(fBoss, IID_IITEMTRANSPARENCY); transparency && !transparency->IsPlain())
            for (int32 kind = 1; kind <= kTransparencyKindCount; ++kind)
                if (const ShadowEffect shadow = transparency->GetShadow(kind); shadow.on)
                    painted = painted.Union(geometry->GetStrokeBoundingBox(ZQMatrix::Translation(shadow.x, shadow.y) *
                                                                            toPasteboard * pasteboardTo));
        return painted;
    }
    ZQRect GetBoundsInSpace(int32_t spaceKind, const ZQMatrix& spaceTo) const override {
        // Only inner space is answered; other kinds get an empty rectangle. Shadows and adornments
        // are not included here.
        if (spaceKind != kInnerCoordinateSpace) return {};
        InterfacePtr<IGeometry> geometry(fBoss, IID_IGEOMETRY);
        return geometry ? geometry->GetStrokeBoundingBox(spaceTo) : ZQRect{};
    }
    void Invalidate(const GraphicsData* data, const ClassID& /*changeClass*/, int32_t /*flags*/) const override {
        if (!data) return;
        ZQRect painted = GetPaintedBounds(data->contentToWindow);
        if (painted.IsEmpty()) return;
        painted = WithAdornments(painted, data->contentToWindow);
        // A negative inset grows the rectangle, making room for the soft pixels at the edge.
        const ZQRect grown = painted.Inset(-kAntialiasingOutset, -kAntialiasingOutset);
        // Rounding outward keeps partly covered pixels in: 10.3 to 20.2 becomes 10 to 21. It also
        // matters for the LONG casts below, which cut towards zero and would turn -3.2 into -3
        // instead of -4.
        const ZQRect area{std::floor(grown.left), std::floor(grown.top), std::ceil(grown.right), std::ceil(grown.bottom)};
        // The invalidation target takes precedence over the control view; with neither, nothing is
        // redrawn.
        if (data->invalidationTarget) {
            data->invalidationTarget->InvalidateRect(&area, true);
        } else if (data->controlView) {
            const RECT r{static_cast<LONG>(area.left), static_cast<LONG>(area.top), static_cast<LONG>(area.right),
                         static_cast<LONG>(area.bottom)};
            data->controlView->InvalidateRect(&r);
        }
    }

private:
    // `painted` (the item's painted bounds in window space) with what its
    // adornments paint beyond it: a badge or a label outside the item must
    // go with the item when it changes or moves.
    ZQRect WithAdornments(const ZQRect& painted, const ZQMatrix& pasteboardToWindow) const {
        InterfacePtr<IPageItemAdornmentList> list(fBoss, IID_IPAGEITEMADORNMENTLIST);
        if (!list) return painted;
        InterfacePtr<ITransform> transform(fBoss, IID_ITRANSFORM);
        const ZQMatrix innerToWindow =
            (transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{}) * pasteboardToWindow;
        IShape* self = const_cast<ItemShape*>(this);
        ZQRect all = painted;
        for (int32 order : {kAdornmentOrderBeforeShape, kAdornmentOrderBeforeContent, kAdornmentOrderOverItem,
                            kAdornmentOrderOverSelection, kAdornmentOrderLast})
            for (ClassID cls : list->GetAdornments(order)) {
                InterfacePtr<IAdornmentShape> adornment(list->QueryAdornment(cls));
                if (!adornment) continue;
                // Each adornment is given the item's own bounds, not the growing union, so its
                // answer does not depend on those visited before it.
                const ZQRect r = adornment->GetPaintedAdornmentBounds(self, order, painted, innerToWindow);
                if (!r.IsEmpty()) all = all.Union(r);
            }
        return all;
    }
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<ItemShape>(kItemShapeImpl);
    // Master spreads inherit the spread's.
    contribution.addIns.push_back({kSpreadBoss, {{IID_ISHAPE, kItemShapeImpl}}});
    // Guides have a shape like the other items, since they too must be redrawn when they change.
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                      kTextFrameBoss, kGroupItemBoss, kGuideItemBoss})
        contribution.addIns.push_back({c, {{IID_ISHAPE, kItemShapeImpl}}});
    for (ClassID c : {kImageItemBoss, kMultiColumnItemBoss, kColumnFrameBoss})
        contribution.addIns.push_back({c, {{IID_ISHAPE, kItemShapeImpl}}});
}
qvh::detail::HostBossContributorRegistrar gItemShapeContributor(&Contribute);

} // namespace
