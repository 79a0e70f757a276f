// The handler for items that carry event actions.
#include "hittest/SelectionHitTestHandler.h"

#include "public/includes/ZQRealHelpers.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "cmd/command_data.h"
#include "doc/page_item.h"
#include "gfx/graphics_port.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(PageItemActionHitTestHandler, kPageItemActionHitTestHandlerImpl)

namespace {

// Present on a page item that carries event actions.
constexpr ZQIID IID_IPAGEITEMEVENTACTION{11335};
constexpr const char* kSource = "source/components/layoutwidget/hittest/PIEventActionHitTestHandler";

} // namespace

bool16 PageItemActionHitTestHandler::HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    if (!StandardPageItemHandler(helper, visitor)) return StandardLeafNodeHandler(helper, visitor);
    InitAssociatedData();
    IUIDListData* data = ListData();
    const UIDList* list = data ? data->GetItemList() : nullptr;
    if (!list || list->IsEmpty()) return 1;
    InterfacePtr<IZQUnknown> actions(list->GetRef(0), IID_IPAGEITEMEVENTACTION);
    if (actions) return 1;
    UIDList kept = *list;
    kept.Remove(0);
    ReplaceHitList(kept);
    return StandardLeafNodeHandler(helper, visitor);
}

bool16 PageItemActionHitTestHandler::HandleMultiColumnFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    const bool16 answer = StandardPageItemHandler(helper, visitor);
    // The frame's two marker rectangles come from the host's text-frame and
    // marker-shape utilities (IID_IOWNERITEMUTILS, IID_IHANDLEDRAWINGUTILS), which it does not offer: no
    // press is on a marker. Nor does its multi-column frame tell the column
    // under a point, so the answer is the page-item handler's.
    return answer;
}

bool16 PageItemActionHitTestHandler::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InterfacePtr<IShape> shape = Guard(helper);
    if (!shape) return 0;
    InitAssociatedData();
    if (QuickReject(shape.get())) return 0;
    const UIDRef item = helper->GetNodeRef();
    PortScope port(this, shape.get());
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        RecordItemIfFirst(item, visitor);
        return 1;
    }
    const SplineFacts facts = ReadSplineFacts(helper);
    if (facts.path) {
        if (facts.childCount > 0) {
            if (const bool16 childHit = WalkChildrenInFill(helper, visitor, facts)) return childHit;
        }
        if ((facts.fillWanted && FillTest(facts)) || StrokeTest(facts) || SecondPathTest(facts)) {
            RecordItem(item);
            return 1;
        }
    }
    if (HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor)) {
        RecordItem(item);
        return 1;
    }
    return 0;
}

bool16 PageItemActionHitTestHandler::HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return PointerGroupTest(helper, visitor);
}

bool16 PageItemActionHitTestHandler::HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    InitAssociatedData();
    if (!fSavedShape) {
        qvh::ReportAssertionF(kSource, __LINE__, "Hack didn't work in saving IShape ptr!");
        return 0;
    }
    InterfacePtr<IMainItemTOPData> top(fSavedShape, IID_IMAINITEMTOPDATA);
    if (!top) qvh::ReportAssertionF(kSource, __LINE__, "Why isn't there a IMainItemTOPData interface on the shape?");
    // The marker rectangles of a text on path are the host's text-on-path markers,
    // which it does not offer: the marker test misses.
    return PointerTOPTest(helper, visitor, true);
}
