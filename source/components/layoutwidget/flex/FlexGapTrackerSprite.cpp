/*
 * Draws the strip or gap being dragged as a translucent box with an opaque outline. The strip
 * comes as two corner points in the boss's path geometry; StripInWindow maps them to the window,
 * and both the bounds and the drawing rest on its answer. Without a view or a path of two points
 * nothing is drawn and the bounds are empty.
 */
#include "flex/FlexGapTrackerSprite.h"

#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(FlexGapTrackerSprite, kFlexGapTrackerSpriteImpl)

namespace {
constexpr ZQReal kBoundsOutset = 4.0;
}

FlexGapTrackerSprite::~FlexGapTrackerSprite() {
    // There is no context here to find a view to invalidate, so the base is called directly, and
    // only while a sprite still exists.
    if (ValidSprite()) CSprite::DestroySprite(nullptr);
}

void FlexGapTrackerSprite::DestroySprite(IGraphicsContext* context) {
    IControlView* view = context ? context->GetView() : nullptr;
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    if (controller) {
        ZQRect bounds;
        // The area is worked out and invalidated before the base destroys the sprite, so the view
        // repaints what the strip covered.
        GetTrackerBounds(bounds, context, 0);
        if (!bounds.IsEmpty()) {
            // The controller takes content coordinates.
            const ZQRect content = view->GetContentToWindowMatrix().Inverse().Transform(bounds);
            controller->InvalidateContentRect(&content, true);
        }
    }
    CSprite::DestroySprite(context);
}

bool FlexGapTrackerSprite::StripInWindow(IGraphicsContext* context, ZQRect* strip) const {
    InterfacePtr<IPathGeometry> path(const_cast<FlexGapTrackerSprite*>(this), IID_IPATHGEOMETRY);
    IControlView* view = context ? context->GetView() : nullptr;
    if (!path || !view || path->GetNumPaths() < 1 || path->GetNumPoints(0) < 2) return false;
    const ZQPoint a = path->GetPathPoint(0, 0).anchor, b = path->GetPathPoint(0, 1).anchor;
    *strip = view->GetContentToWindowMatrix().Transform(ZQRect{a.x, a.y, b.x, b.y});
    return true;
}

void FlexGapTrackerSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32) {
    ZQRect strip;
    // The outset also serves an inset of 0: a strip of no width still gives bounds 8 wide, so
    // DestroySprite does not take them for empty.
    bounds = StripInWindow(context, &strip) ? ZQRect{strip.left - kBoundsOutset, strip.top - kBoundsOutset,
                                                     strip.right + kBoundsOutset, strip.bottom + kBoundsOutset}
                                            : ZQRect{};
}

void FlexGapTrackerSprite::DrawTrackerExtra(IGraphicsContext* context, uint32) {
    if (!context) return;
    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    ZQRect strip;
    if (!port || !StripInWindow(context, &strip)) return;
    port->Save();
    // The strip is already in window coordinates; under the port's own matrix it would be mapped a
    // second time.
    port->SetCurrentMatrix(ZQMatrix{});
    port->SetOpacity(0.35, 0);
    port->SetRGBColor(0.85, 0.2, 0.6);
    port->FillRect(strip);
    port->SetOpacity(1, 0);
    port->SetLineWidth(1);
    port->FrameRect(strip);
    port->Restore();
}
