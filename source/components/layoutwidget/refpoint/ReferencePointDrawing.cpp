#include "refpoint/ReferencePointDrawing.h"

#include <algorithm>
#include <cmath>

#include "refpoint/ReferencePointSupport.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "gfx/graphics_data.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/interfaces/ILayoutControlData.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "sel/selection.h"
#include "tools/PointerToolMouseWatcher.h"
#include "widgets/control_view.h"
#include "widgets/selection_box.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(ReferencePointDrawService, kReferencePointDrawServiceImpl)
QV_REGISTER_IMPLEMENTATION(ReferencePointDrawHandler, kReferencePointDrawHandlerImpl)

namespace {

constexpr uint32 kEvents[] = {kSelectionEndDrawEvent, kMovedItemsDrawEvent, kSelectionBoundsDrawEvent,
                              kHoverFeedbackDrawEvent};

// The control data of the view a drawing is of, when it shows its reference point.
InterfacePtr<ILayoutControlData> ShowingView(IZQUnknown* viewObject) {
    InterfacePtr<ILayoutControlData> controlData(viewObject, IID_ILAYOUTCONTROLDATA);
    Utils<IReferencePointUtils> utils;
    if (!controlData || !utils || !utils->IsReferencePointShown(controlData.get())) return {};
    return controlData;
}

// The selection tool's hover watcher for `view`, when the view shows a
// layout and its selection's box is not hidden; nil otherwise.
InterfacePtr<IEventWatcher> HoverWatcher(IControlView* view, bool boxSuiteRequired) {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryTool(kPointerToolBoss) : nullptr);
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    if (!tool || !controlData) return {};
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections ? selections->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(
        manager ? static_cast<ISelectionBoxHandleShapeSuite*>(manager->QuerySuite(IID_ISELECTIONBOXHANDLESHAPESUITE))
                : nullptr);
    if (box ? box->IsSelectionBoxHidden() : boxSuiteRequired) return {};
    return InterfacePtr<IEventWatcher>(tool.get(), IID_IPOINTERTOOLMOUSEWATCHER);
}

// The hovered item whose feedback a drawing may have covered: the content
// first, else the frame, each only while it still exists.
InterfacePtr<IGeometry> HoveredItem(const PointerHoverState& hover) {
    for (const UIDRef& item : {hover.rolloverContent, hover.rolloverFrame}) {
        IDataBase* db = item.GetDataBase();
        if (!db || item.GetUID() == kInvalidUID || !db->IsValidUID(item.GetUID())) continue;
        InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
        if (geometry) return geometry;
    }
    return {};
}

// After the selection feedback is drawn: when the area drawn meets the
// hovered item, the hover watcher starts afresh (the feedback is drawn
// again at the pointer's next rest).
void RedrawHoverOver(GraphicsData* gd) {
    PointerHoverState& hover = PointerHoverState::Get();
    if (hover.drawingRollover || !gd || !gd->controlView) return;
    InterfacePtr<IEventWatcher> watcher = HoverWatcher(gd->controlView, true);
    if (!watcher) return;
    InterfacePtr<IGeometry> item = HoveredItem(hover);
    Utils<IGenericHandleDrawUtils> utils;
    if (!item || !utils) return;
    const ZQPolygon4 polygon = utils->GetContentRolloverPolygon(gd->controlView, item.get());
    if (polygon.IsEmpty()) return;
    // The area drawn, in pasteboard coordinates (all of the view without a
    // clip); the region is the drawing's own and stays with it.
    ZQRect drawn;
    if (gd->hasUpdateBox) {
        drawn = gd->updateBox;
    } else {
        const RECT box = gd->controlView->GetBBox();
        drawn = ZQRect{0, 0, static_cast<ZQReal>(box.right - box.left), static_cast<ZQReal>(box.bottom - box.top)};
    }
    if (std::fabs(gd->contentToWindow.Determinant()) < 1e-12) return;
    const ZQRect area = gd->contentToWindow.Inverse().Transform(drawn);
    ZQRect around{polygon.p[0].x, polygon.p[0].y, polygon.p[0].x, polygon.p[0].y};
    for (const ZQPoint& p : polygon.p)
        around = {std::min(around.left, p.x), std::min(around.top, p.y), std::max(around.right, p.x),
                  std::max(around.bottom, p.y)};
    if (!area.Intersects(around)) return;
    watcher->StopWatching();
    watcher->StartWatching();
}

} // namespace

ServiceID ReferencePointDrawService::GetServiceID() { return kDrawEventHandlerService; }

ReferencePointDrawHandler::ReferencePointDrawHandler(IZQUnknown* boss) : CZQUnknown(boss) {}

void ReferencePointDrawHandler::Register(IDrwEvtDispatcher* dispatcher) {
    if (!dispatcher) return;
    for (uint32 event : kEvents) dispatcher->RegisterHandler(event, this, 1);
}

void ReferencePointDrawHandler::UnRegister(IDrwEvtDispatcher* dispatcher) {
    if (!dispatcher) return;
    for (uint32 event : kEvents) dispatcher->UnRegisterHandler(event, this);
}

bool16 ReferencePointDrawHandler::HandleEvent(uint32 eventID, DrawEventData* data) {
    Utils<IReferencePointUtils> utils;
    Utils<IReferencePointDrawUtils> draw;
    if (!data || !utils || !draw) return 0;
    GraphicsData* gd = data->graphicsData;
    switch (eventID) {
        case kSelectionEndDrawEvent: {
            if (!gd || !gd->controlView) return 0;
            // Only the front view shows the point: a background window's
            // selection is not the one a transform would act on.
            Utils<ILayoutUIUtils> layout;
            InterfacePtr<IControlView> front(layout ? layout->QueryFrontView() : nullptr);
            if (!(data->flags & kReferencePointIgnoreEventFlag) && front.get() == gd->controlView) {
                InterfacePtr<ILayoutControlData> controlData = ShowingView(gd->controlView);
                if (controlData) draw->DrawReferencePoint(gd, utils->GetPoint(controlData.get()));
            }
            RedrawHoverOver(gd);
            return 0;
        }
        case kHoverFeedbackDrawEvent: {
            InterfacePtr<IControlView> view(data->object, IID_ICONTROLVIEW);
            if (InterfacePtr<IEventWatcher> watcher = HoverWatcher(view.get(), false)) watcher->StartWatching();
            return 0;
        }
        case kMovedItemsDrawEvent: {
            InterfacePtr<ILayoutControlData> controlData = ShowingView(data->object);
            if (controlData && gd) draw->InvalidateReferencePoint(gd, utils->GetPoint(controlData.get()), 1);
            return 0;
        }
        case kSelectionBoundsDrawEvent: {
            InterfacePtr<ILayoutControlData> controlData =
                ShowingView(data->object ? data->object : (gd ? gd->controlView : nullptr));
            if (controlData && gd && data->bounds)
                *data->bounds = data->bounds->Union(draw->GetReferencePointBounds(gd, utils->GetPoint(controlData.get())));
            return 0;
        }
        default:
            return 0;
    }
}
