#pragma once
// Adornments for tests that press on or draw adornments of page items.
#include "doc/adornments.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "runtime/alloc.h"
#include "widgets/control_view.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

// An adornment over its item that covers the item's whole stroke bounds:
// a hit rectangle (window coordinates of `view`) that meets those bounds
// hits it.
class CoveringAdornment : public CAdornmentShape<>, public qvh::HostAllocated {
public:
    using CAdornmentShape::CAdornmentShape;
    int32 GetDrawOrderFlags() const override { return kAdornmentOrderOverItem; }
    bool16 HitTest(IShape* shape, int32, IControlView* view, const ZQRect& rect) override {
        InterfacePtr<IGeometry> geometry(shape, IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(shape, IID_ITRANSFORM);
        if (!geometry || !transform || !view) return 0;
        const ZQRect r = (transform->GetInnerToPasteboardMatrix() * view->GetContentToWindowMatrix())
                             .Transform(geometry->GetStrokeBoundingBox());
        return r.left <= rect.right && rect.left <= r.right && r.top <= rect.bottom && rect.top <= r.bottom;
    }
};

} // namespace qvh::test
