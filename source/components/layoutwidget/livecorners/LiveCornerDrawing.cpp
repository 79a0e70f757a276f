/*
 * Finds the one selected frame that takes live corners, draws its mode switch and corner diamonds,
 * and tells which of them a press hits. The draw handler and HitTestAdornments share FindAdorned,
 * SwitchCentre and LiveCornerDiamondSize, so a change of condition, place or size made there
 * reaches both. Whether the diamonds show is read from the active tool's live shape data. The
 * switch is placed and sized in window pixels, which keeps it the same size at any zoom.
 */
#include "livecorners/LiveCornerDrawing.h"

#include <cmath>
#include <vector>

#include "doc/corners.h"
#include "doc/page_item.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "ids/host_class_ids.h"
#include "livecorners/LiveCornerAdornmentSprite.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/ILiveShapeData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "widgets/control_view.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(LiveCornerDrawService, kLiveCornerDrawServiceImpl)
QV_REGISTER_IMPLEMENTATION(LiveCornerDrawHandler, kLiveCornerDrawHandlerImpl)

namespace {

// The switch: a square of this side, its centre this far in from the
// frame's top right corner along the top side and down from it (window
// pixels), clear of the corner's diamond and of the side's handle.
constexpr ZQReal kSwitchSize = 7.0;
constexpr ZQPoint kSwitchOffset{-26.0, 7.0};

// The one selected frame of `view` that takes live corners, with the
// selection tool's live shape data; nothing otherwise.
struct Adorned {
    UIDRef item;
    InterfacePtr<IGeometry> geometry;
    InterfacePtr<ILiveShapeData> live;
};
// `out` is to be used only on true: item and geometry are already filled when the tool turns out
// to have no live shape data.
bool FindAdorned(IControlView* view, Adorned* out) {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    if (!tool || ::GetClass(tool.get()) != kPointerToolBoss || !view) return false;
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<IConcreteSelection> concrete(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                      : nullptr);
    InterfacePtr<ILayoutTarget> target(concrete.get(), IID_ILAYOUTTARGET);
    if (!target) return false;
    const UIDList items = target->GetItemList(0, 0);
    if (items.Length() != 1) return false;
    Utils<ICornerUtils> corners;
    InterfacePtr<IGeometry> geometry(items.GetRef(0), IID_IGEOMETRY);
    InterfacePtr<IPageItemData> data(items.GetRef(0), IID_IPAGEITEMDATA);
    // A locked frame is left out; an item without page item data counts as not locked.
    if (!corners || !geometry || !corners->CanHaveLiveCorners(geometry.get()) || (data && data->IsLocked()))
        return false;
    out->item = items.GetRef(0);
    out->geometry = std::move(geometry);
    out->live.reset(static_cast<ILiveShapeData*>(tool->QueryInterface(IID_ILIVESHAPEDATA)));
    return out->live != nullptr;
}

ZQMatrix InnerToWindow(IGeometry* geometry, IControlView* view) {
    InterfacePtr<ITransform> transform(geometry, IID_ITRANSFORM);
    // The product reads left to right: from the item's own coordinates to the pasteboard, then to
    // the window.
    return InnerToPasteboardMatrix(transform.get()) * view->GetContentToWindowMatrix();
}

// The switch's centre (window pixels): by the frame's second corner.
ZQPoint SwitchCentre(IGeometry* geometry, IControlView* view) {
    const std::vector<ZQPoint> corners = qvh::corners::ItemCorners(::GetUIDRef(geometry));
    if (corners.size() < 2) return {0, 0};
    const ZQMatrix m = InnerToWindow(geometry, view);
    const ZQPoint c = m.Transform(corners[1]);
    // A corner at (300, 100) in the window puts the centre at (274, 107).
    return {c.x + kSwitchOffset.x, c.y + kSwitchOffset.y};
}

} // namespace

ServiceID LiveCornerDrawService::GetServiceID() { return kDrawEventHandlerService; }

void LiveCornerDrawHandler::Register(IDrwEvtDispatcher* dispatcher) {
    // The event named here, in UnRegister and in the test of HandleEvent must stay the same one,
    // or the handler ignores its calls or is not taken off.
    if (dispatcher) dispatcher->RegisterHandler(kSelectionEndDrawEvent, this, 1);
}
void LiveCornerDrawHandler::UnRegister(IDrwEvtDispatcher* dispatcher) {
    if (dispatcher) dispatcher->UnRegisterHandler(kSelectionEndDrawEvent, this);
}

bool16 LiveCornerDrawHandler::HandleEvent(uint32 eventID, DrawEventData* data) {
    GraphicsData* gd = data ? data->graphicsData : nullptr;
    if (eventID != kSelectionEndDrawEvent || !gd || !gd->controlView || !gd->graphicsPort) return 0;
    Adorned adorned;
    if (!FindAdorned(gd->controlView, &adorned)) return 0;
    IGraphicsPort* port = gd->graphicsPort;
    const ZQPoint s = SwitchCentre(adorned.geometry.get(), gd->controlView);
    const ZQReal h = kSwitchSize / 2;
    // Save and Restore keep the matrix, colours and line width set here from reaching whatever
    // draws next.
    port->Save();
    // The centre is already in window pixels, so the identity matrix keeps it from being
    // transformed a second time.
    port->SetCurrentMatrix(ZQMatrix{});
    port->SetRGBColor(1, 0.9, 0);
    // Filled first so that the frame lies on top. For a centre of (274, 107) the square runs from
    // 270.5 to 277.5 across and from 103.5 to 110.5 down.
    port->FillRect(ZQRect{s.x - h, s.y - h, s.x + h, s.y + h});
    port->SetRGBColor(0, 0, 1);
    port->SetLineWidth(1);
    port->FrameRect(ZQRect{s.x - h, s.y - h, s.x + h, s.y + h});
    port->Restore();
    if (adorned.live->GetMode()) {
        Utils<ICornerUtils> corners;
        // The drag sprite passes the same two colours the other way round.
        const std::vector<ZQReal> fill{1, 0.9, 0}, frame{0, 0, 1};
        if (corners)
            corners->DrawLiveCornerAdornments(gd, adorned.geometry.get(), fill, frame, 1, 1, LiveCornerDiamondSize());
    }
    return 0;
}

namespace livecorners {

bool HitTestAdornments(IControlView* view, const ZQPoint& pasteboard, AdornmentHit* hit) {
    Adorned adorned;
    if (!hit || !FindAdorned(view, &adorned)) return false;
    const ZQPoint w = view->GetContentToWindowMatrix().Transform(pasteboard);
    Utils<ICornerUtils> corners;
    if (adorned.live->GetMode() && corners) {
        // Diamonds are tried before the switch and win where both would match; a negative value
        // means that none was hit.
        const int32 value = corners->HitTestLiveCorner(adorned.geometry.get(),
                                                       InnerToWindow(adorned.geometry.get(), view), w,
                                                       LiveCornerDiamondSize());
        if (value >= 0) {
            *hit = AdornmentHit{adorned.item, value, false};
            return true;
        }
    }
    const ZQPoint s = SwitchCentre(adorned.geometry.get(), view);
    // One pixel more than is drawn: 4.5 each way, so a centre at x 274 takes presses from 269.5 to
    // 278.5, ends included.
    const ZQReal reach = kSwitchSize / 2 + 1;
    if (std::abs(w.x - s.x) <= reach && std::abs(w.y - s.y) <= reach) {
        *hit = AdornmentHit{adorned.item, -1, true};
        return true;
    }
    return false;
}

} // namespace livecorners
