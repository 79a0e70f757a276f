/*
 * Connects drags over the layout view to the page-item helper and picks the page item, if there is
 * one, that should take the drag instead. CouldAcceptTypes records the verdict in fAccepted, which
 * then decides whether enter and leave are announced and whether a drop is processed; leaving
 * clears it. Pointer positions arrive in global units and are converted to window and then content
 * units before the helper or the item search uses them.
 */
#include "dnd/LayoutWidgetDDTarget.h"

#include <cmath>
#include <vector>

#include "dnd/DragSupport.h"
#include "doc/page_item.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "subj/subject.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(LayoutWidgetDDTarget, kLayoutWidgetDDTargetImpl)

namespace {
// How far outside the view's frame a drag still counts as over it.
constexpr LONG kHotAreaReach = 16;
// A pointer that moved this far or more (screen units) since the last look
// sweeps past the page items: the view keeps the drag.
constexpr double kInternalTargetReach = 15.99999999;

// All four edges count as inside, so an item of zero width or height can still be hit.
bool Contains(const ZQRect& r, const ZQPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The page items under `point` (pasteboard) among the children of `node`,
// topmost first, the content of each before the item itself.
void ItemsUnder(IHierarchy* node, IDataBase* db, const ZQPoint& point, std::vector<UIDRef>& out) {
    // Walks the children from last to first, since the last one lies on top. An item whose bounds
    // miss the point is skipped with its whole subtree, so content that reaches beyond its frame
    // is not found out there. For a frame holding a picture, both under the point, the picture is
    // added first and then the frame.
    for (int32 i = node->GetChildCount() - 1; i >= 0; --i) {
        InterfacePtr<IHierarchy> child(node->QueryChild(i));
        if (!child) continue;
        const UIDRef ref(db, node->GetChildUID(i));
        if (!Contains(dnd::ItemsBounds(UIDList(ref)), point)) continue;
        ItemsUnder(child.get(), db, point, out);
        out.push_back(ref);
    }
}
} // namespace

LayoutWidgetDDTarget::LayoutWidgetDDTarget(IZQUnknown* boss) : CZQUnknown(boss) {}

LayoutWidgetDDTarget::~LayoutWidgetDDTarget() = default;

IControlView* LayoutWidgetDDTarget::View() const {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    return view.get();  // the boss holds it
}

void LayoutWidgetDDTarget::Tell(ClassID message, ZQIID protocol) {
    InterfacePtr<ISubject> subject(GetBoss(), IID_ISUBJECT);
    if (subject) subject->Change(message, protocol, this);
}

void LayoutWidgetDDTarget::PrepareTargetForDrag() {
    fAccepted = false;
    fPageItems.PrepareHelperForDrag();
}

DragDrop::TargetResponse LayoutWidgetDDTarget::CouldAcceptTypes(IDragDropController* controller) {
    const DragDrop::TargetResponse response =
        fPageItems.CouldAcceptTypes(View(), controller, SameAsDragSource(controller) != 0);

    fAccepted = response.Accepts();
    return response;
}

// The helper enters first, so that observers told of the enter find its drag already set up.
void LayoutWidgetDDTarget::DoDragEnter(IDragDropController* controller) {
    fPageItems.DoDragEnter(View(), controller);
    if (fAccepted) Tell(kLayoutDDTargetEnterMessage, IID_ILAYOUTDDTARGETENTER);
}

void LayoutWidgetDDTarget::DoDragWithin(IDragDropController* controller, const POINT& global) {
    IControlView* view = View();
    if (!view) return;
    ZQPoint point = view->GlobalToWindow(ZQPoint{ZQReal(global.x), ZQReal(global.y)});
    view->WindowToContentTransform(point);
    fPageItems.DoDragWithin(view, controller, point);
}

// The reverse order of entering: observers hear of the leave before the helper ends its drag. The
// helper is called even for a refused drag.
void LayoutWidgetDDTarget::DoDragLeave(IDragDropController* controller) {
    if (fAccepted) Tell(kLayoutDDTargetLeaveMessage, IID_ILAYOUTDDTARGETLEAVE);
    fPageItems.DoDragLeave(View(), controller);
    fAccepted = false;
}

ErrorCode LayoutWidgetDDTarget::ProcessDragDropCommand(IDragDropController* controller, int32 command) {
    if (!fAccepted) return kFailure;
    return fPageItems.ProcessDragDropCommand(View(), controller, command);
}

bool16 LayoutWidgetDDTarget::HitTest_OutsideBounds(const POINT& global) {
    IControlView* view = View();
    if (!view) return 0;
    // The corners are converted to global units before the reach is added, so the reach is in
    // screen units. Left and top are inclusive, right and bottom exclusive: a frame from 100 to
    // 500 across takes x from 84 to 515.
    const RECT box = view->GetBBox();
    const ZQPoint topLeft = view->WindowToGlobal(ZQPoint{ZQReal(box.left), ZQReal(box.top)});
    const ZQPoint bottomRight = view->WindowToGlobal(ZQPoint{ZQReal(box.right), ZQReal(box.bottom)});
    return global.x >= topLeft.x - kHotAreaReach && global.x < bottomRight.x + kHotAreaReach &&
                   global.y >= topLeft.y - kHotAreaReach && global.y < bottomRight.y + kHotAreaReach
               ? 1
               : 0;
}

bool16 LayoutWidgetDDTarget::SameAsDragSource(IDragDropController* controller) {
    IDragDropSource* source = controller ? controller->GetSource() : nullptr;
    InterfacePtr<IDragDropSource> own(GetBoss(), IID_IDRAGDROPSOURCE);
    return source && own && own.get() == source ? 1 : 0;
}

IDragDropTarget* LayoutWidgetDDTarget::QueryInternalDropTarget(IDragDropController* controller, const POINT& global) {
    // The first look has nothing to compare with and counts as fast. A step of 9 by 12 is 15 units
    // long and counts as slow; 10 by 13 is about 16.4 and does not.
    const bool slow = fHasLastQuery && std::hypot(static_cast<double>(global.x - fLastQuery.x),
                                                  static_cast<double>(global.y - fLastQuery.y)) < kInternalTargetReach;
    // Stored before the early returns, so that each distance is measured from the latest look,
    // even one that found nothing.
    fLastQuery = global;
    fHasLastQuery = true;
    IControlView* view = View();
    if (!slow || !view || !controller) return nullptr;
    InterfacePtr<ILayoutControlData> data(view, IID_ILAYOUTCONTROLDATA);
    const UIDRef spread = data ? data->GetSpreadRef() : UIDRef{};
    InterfacePtr<IHierarchy> spreadNode(spread, IID_IHIERARCHY);
    if (!spreadNode) return nullptr;
    ZQPoint point = view->GlobalToWindow(ZQPoint{ZQReal(global.x), ZQReal(global.y)});
    view->WindowToContentTransform(point);
    // The spread's layers, the frontmost first, then their items.
    std::vector<UIDRef> under;
    for (int32 i = spreadNode->GetChildCount() - 1; i >= 0; --i) {
        InterfacePtr<IHierarchy> layer(spreadNode->QueryChild(i));
        if (layer) ItemsUnder(layer.get(), spread.GetDataBase(), point, under);
    }
    // The live items travel with the pointer and would otherwise be found under it as targets for
    // themselves.
    const UIDList excluded = fPageItems.GetMovedItems();
    for (const UIDRef& item : under) {
        // The map is keyed by UID alone, and the same UID can occur in another database, so the
        // full reference is compared before a target is reused.
        std::unique_ptr<PageItemDDTarget>& target = fItemTargets[item.GetUID().Get()];
        if (!target || !(target->GetItem() == item)) target = std::make_unique<PageItemDDTarget>(GetBoss(), item);
        target->SetExcluded(excluded);
        // A refusal passes the question to the next item below or around it, so a frame can take a
        // drag its content refused.
        if (!target->CouldAcceptTypes(controller).Accepts()) continue;
        target->AddRef();
        return target.get();
    }
    return nullptr;
}
