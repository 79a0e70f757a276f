#include "flex/FlexDDSprite.h"

#include <cmath>

#include "doc/container_utils.h"
#include "doc/flex.h"
#include "doc/page_item.h"
#include "flex/FlexDropBar.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(FlexDDSprite, kFlexDDSpriteImpl)

namespace {
// The bar's colour.
constexpr ZQReal kBarRed = 1.0, kBarGreen = 56.0f / 255.0f, kBarBlue = 1.0;
} // namespace

// The container under the bar does not move with the drag: the host's sprite
// takes its point as the offset of its outline, so the outline is drawn
// where the container is, and the point the caller gives serves only the
// insertion geometry and the bar.
void FlexDDSprite::CreateSprite(IGraphicsContext* context, const UIDList* items, const ZQPoint& offset, bool16 flag) {
    NoHandleSprite::CreateSprite(context, items, ZQPoint{0, 0}, flag);
    fInsertionSlots.clear();
    Utils<IContainerUtils> containers;
    if (containers && items && !items->IsEmpty()) fInsertionSlots = containers->GetInsertionSlots(items->GetRef(0), offset);
}

void FlexDDSprite::Show(IGraphicsContext* context, const ZQPoint& point, uint32 flags, const ZQMatrix* matrix) {
    // The overlay is drawn when the window paints, after Show returns: the
    // bar stays with the sprite until it is hidden.
    fShowing = true;
    fDragPoint = point;
    InvalidateBBox();
    NoHandleSprite::Show(context, ZQPoint{0, 0}, flags, matrix);
}

void FlexDDSprite::Hide(IGraphicsContext* context, bool16 flag, const ZQMatrix* matrix) {
    NoHandleSprite::Hide(context, flag, matrix);
    fShowing = false;
    fDragPoint = ZQPoint{0, 0};
}

bool FlexDDSprite::BarFor(const ZQPoint& dragPoint, ZQRect* bar) const {
    if (!HasItemList() || GetItemList().IsEmpty() || !bar) return false;
    const UIDRef container = GetItemList().GetRef(0);
    InterfacePtr<IFlexSettings> settings(container, IID_IFLEXSETTINGS);
    InterfacePtr<IGeometry> geometry(container, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(container, IID_ITRANSFORM);
    if (!settings || !settings->IsContainer() || !geometry) return false;
    const FlexSettingsRecord record = settings->GetFlexSettings();
    const ZQMatrix m = InnerToPasteboardMatrix(transform.get());
    const ZQPoint p = std::abs(m.Determinant()) >= 1e-8 ? m.Inverse().Transform(dragPoint) : dragPoint;
    const ZQRect bounds = geometry->GetPathBoundingBox();
    Utils<IContainerUtils> containers;
    ZQRect marker;
    const bool places = !fInsertionSlots.empty() && containers;
    if (places) marker = containers->GetInsertionMarker(fInsertionSlots, p, record, UIDList(container.GetDataBase()));
    *bar = flex::FlexDropBar(places ? &marker : nullptr, record.direction > 1, bounds);
    return true;
}

void FlexDDSprite::DrawTrackerExtra(IGraphicsContext* context, uint32 flags) {
    NoHandleSprite::DrawTrackerExtra(context, flags);
    ZQRect bar;
    if (!context || !fShowing || !BarFor(fDragPoint, &bar)) return;
    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    InterfacePtr<ITransform> transform(GetItemList().GetRef(0), IID_ITRANSFORM);
    if (!port) return;
    port->Save();
    // The host port's line width; the bar is filled, the width is for
    // whatever a later drawing strokes on this state.
    port->SetLineWidth(0.5);
    port->Concat(InnerToPasteboardMatrix(transform.get()));
    port->SetRGBColor(kBarRed, kBarGreen, kBarBlue);
    port->FillRect(bar);
    port->Restore();
}

void FlexDDSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) {
    NoHandleSprite::GetTrackerBounds(bounds, context, flags);
    ZQRect bar;
    IControlView* view = context ? context->GetView() : nullptr;
    if (!view || !fShowing || !BarFor(fDragPoint, &bar)) return;
    InterfacePtr<ITransform> transform(GetItemList().GetRef(0), IID_ITRANSFORM);
    const ZQRect onWindow =
        (InnerToPasteboardMatrix(transform.get()) * view->GetContentToWindowMatrix()).Transform(bar);
    bounds = bounds.IsEmpty() ? onWindow : bounds.Union(onWindow);
}
