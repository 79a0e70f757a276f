/*
 * Supplies the steps from which the hit-test handlers build their answers: filtering an item,
 * rejecting it by painted bounds, reading its facts and testing its path or children against the
 * hit rectangle. The path tests need the port in the item's coordinates, so a PortScope has to be
 * open before they run. The hit list is kept in the item-list data and shared by the whole walk,
 * so code that replaces it or walks children has to load the handler's data again before
 * recording.
 */
#include "hittest/HitTestHandlerCommon.h"

#include "cmd/command_data.h"
#include "doc/page_item.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "runtime/assert.h"

namespace {

// IID_ICONTAINERHITCLASS: a classification that makes an item a container whose child hits
// count as hits of the item itself. No host item carries it yet.
constexpr ZQIID IID_ICONTAINERHITCLASS{26163};

// A null helper gives an empty pointer, so callers need to test only the result.
template <typename T>
InterfacePtr<T> NodeInterface(IVisitorHelper* helper, ZQIID id = T::kDefaultIID) {
    return InterfacePtr<T>(helper ? static_cast<T*>(helper->QueryInterface(id)) : nullptr);
}

bool Meets(const ZQRect& a, const ZQRect& b) {
    // Edges included and grown by a pixel, so a line of no width still meets.
    return a.left - 1 <= b.right && b.left <= a.right + 1 && a.top - 1 <= b.bottom && b.top <= a.bottom + 1;
}

} // namespace

InterfacePtr<IShape> HitTestHandlerCommon::Guard(IVisitorHelper* helper, bool lockedHit) {
    InterfacePtr<IShape> shape(helper ? static_cast<IShape*>(helper->QueryInterface(IID_ISHAPE)) : nullptr);
    if (!shape) return shape;
    // Filtering is asked regardless of lockedHit, so that flag cannot bring a filtered item back.
    if (IsFilteredOut(shape.get())) return InterfacePtr<IShape>();
    if (!lockedHit && IsItemLocked(shape.get())) return InterfacePtr<IShape>();
    return shape;
}

bool HitTestHandlerCommon::QuickReject(IShape* shape) {
    InterfacePtr<IBoundsFirst> first(shape, IID_IBOUNDSFIRST);
    // An item without this interface, or one that answers no, is never rejected here and goes on
    // to the full tests.
    if (!first || !first->TestBoundsFirst()) return false;
    InitAssociatedData();
    return !Meets(PaintedWindowBounds(shape), fHitRect);
}

// A missing interface leaves the defaults in place: without a path the three path tests answer 0,
// and without frame data both hasContent and fillWanted stay false.
HitTestHandlerCommon::SplineFacts HitTestHandlerCommon::ReadSplineFacts(IVisitorHelper* helper) {
    SplineFacts facts;
    facts.path = NodeInterface<IPathHitTest>(helper);
    auto hierarchy = NodeInterface<IHierarchy>(helper);
    facts.childCount = hierarchy ? hierarchy->GetChildCount() : 0;
    if (auto frame = NodeInterface<IFrameData>(helper)) {
        facts.hasContent = frame->GetContentUID() != kInvalidUID;
        facts.fillWanted = frame->IsFillWanted() != 0;
    }
    // IID_ICONTAINERHITCLASS is only asked whether it is there; that is its answer.
    InterfacePtr<IZQUnknown> container(helper ? helper->QueryInterface(IID_ICONTAINERHITCLASS) : nullptr);
    facts.containerHitClass = container != nullptr;
    Utils<IPageItemTypeUtils> types;
    facts.contentHitIsItemHit = hierarchy && types && types->ContentHitIsItemHit(hierarchy.get());
    return facts;
}

bool16 HitTestHandlerCommon::StrokeTest(const SplineFacts& facts) {
    return facts.path && Port() ? facts.path->StrokeHitTest(Port(), fHitRect) : 0;
}

bool16 HitTestHandlerCommon::WalkChildrenInFill(IVisitorHelper* helper, IBaseVisitor* visitor,
                                                const SplineFacts& facts) {
    IGraphicsPort* graphicsPort = Port();
    if (graphicsPort) graphicsPort->Save();
    bool16 childHit = 0;
    if (facts.hasContent || FillTest(facts)) {
        // Gives the children an empty port path to start from.
        if (graphicsPort) graphicsPort->NewPath();
        childHit = visitor ? visitor->WalkChildren(helper) : 0;
    }
    if (graphicsPort) graphicsPort->Restore();
    // The children's walk can change the hit list, so the data is loaded again before the caller
    // records anything.
    InitAssociatedData();
    return childHit;
}

bool16 HitTestHandlerCommon::FillTest(const SplineFacts& facts) {
    IGraphicsPort* port = Port();
    IHitTestQuery* query = Query();
    if (!facts.path || !port || !query) return 0;
    // Cleared before, so that only this item's outline is filled, and cleared after the test, so
    // that the outline does not leak into the next one.
    port->NewPath();
    facts.path->PutPathIntoPort(port);
    const bool16 hit = query->FillHitTest(fHitRect);
    port->NewPath();
    return hit;
}

bool16 HitTestHandlerCommon::SecondPathTest(const SplineFacts& facts) {
    return facts.path && Port() ? facts.path->PaintedFillHitTest(Port(), fHitRect) : 0;
}

bool16 HitTestHandlerCommon::GeometryBoundsTest(IShape* shape) { return BoundsHitTest(shape); }

// The answer is a copy by value, which is what lets WalkChildrenInto keep it while the stored list
// is replaced.
UIDList HitTestHandlerCommon::CopyHitList(IDataBase* db) const {
    IUIDListData* data = ListData();
    const UIDList* list = data ? data->GetItemList() : nullptr;
    return list && list->GetDataBase() ? *list : UIDList(db);
}

void HitTestHandlerCommon::ReplaceHitList(const UIDList& list) {
    if (IUIDListData* data = ListData()) data->Set(list);
    InitAssociatedData();
}

// With [A] recorded and a child B hit, the children start from an empty list, childrenHit receives
// [B] and the hit list ends as [A] again. What stands for B is left to the caller.
bool16 HitTestHandlerCommon::WalkChildrenInto(IVisitorHelper* helper, IBaseVisitor* visitor, UIDList* childrenHit) {
    IDataBase* db = helper ? helper->GetNodeRef().GetDataBase() : nullptr;
    const UIDList kept = CopyHitList(db);
    ReplaceHitList(UIDList(db));
    fHitList = nullptr;
    const bool16 hit = visitor ? visitor->WalkChildren(helper) : 0;
    // Has to precede the restore below, or the caller would receive the kept entries instead of
    // the children's.
    if (childrenHit) *childrenHit = CopyHitList(db);
    ReplaceHitList(kept);
    return hit;
}

HitTestHandlerCommon::PortScope::PortScope(HitTestHandlerCommon* handler, IShape* shape) : fHandler(handler) {
    fHandler->AddRef();
    fHandler->SetupHitTestHandlerPort(shape);
}

HitTestHandlerCommon::PortScope::PortScope(HitTestHandlerCommon* handler, const ZQMatrix& innerToWindow)
    : fHandler(handler) {
    fHandler->AddRef();
    fHandler->SetupHitTestHandlerPort(innerToWindow);
}

// The port is cleaned up before Release, because Release may give up the last reference to the
// handler.
HitTestHandlerCommon::PortScope::~PortScope() {
    fHandler->CleanupHitTestHandlerPort();
    fHandler->Release();
}

// The answer can still be nil after the assertion, so each caller has to test it.
IShape* HitTestHandlerCommon::SavedShapeOrAssert() {
    if (!fSavedShape)
        qvh::ReportAssertionF("source/components/layoutwidget/hittest/PtrHitTestHandler", __LINE__,
                              "Hack didn't work in saving IShape ptr!");
    return fSavedShape;
}

UID HitTestHandlerCommon::TextOnPathOf(IShape* shape) const {
    InterfacePtr<IMainItemTOPData> top(shape, IID_IMAINITEMTOPDATA);
    return top ? top->GetTOPUID() : kInvalidUID;
}

bool16 HitTestHandlerCommon::WalkTextOnPath(IShape* shape, IBaseVisitor* visitor) {
    const UID topUID = TextOnPathOf(shape);
    IDataBase* db = GetUIDRef(shape).GetDataBase();
    if (topUID == kInvalidUID || !db || !visitor) return 0;
    InterfacePtr<IShape> topShape(static_cast<IShape*>(db->Instantiate(topUID, IID_ISHAPE)));
    InterfacePtr<IHierarchy> topHierarchy(topShape.get(), IID_IHIERARCHY);
    if (!topShape || !topHierarchy) return 0;
    InterfacePtr<IShape> parent(static_cast<IShape*>(db->Instantiate(topHierarchy->GetParentUID(), IID_ISHAPE)));
    InterfacePtr<ITransform> parentTransform(parent.get(), IID_ITRANSFORM);
    if (!parent || !parentTransform) return 0;
    // The port is set for the parent, not for the text on path, since the item is visited in its
    // parent's coordinates.
    PortScope scope(this, parent.get());
    InterfacePtr<IHitTestVisit> entry(topShape.get(), IID_IHITTESTVISIT);
    return entry ? entry->Visit(visitor) : 0;
}
