// BaseHitTestHandlerImpl: the host's standard operations of a hit-test
// handler, and the state of one walk.
#include <algorithm>
#include <cmath>

#include "cmd/command_data.h"
#include "doc/adornments.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"

namespace {

// A null helper gives an empty pointer, which callers test; the pointer takes over the reference
// that QueryInterface returns.
InterfacePtr<IShape> ShapeOf(IVisitorHelper* helper) {
    return InterfacePtr<IShape>(helper ? static_cast<IShape*>(helper->QueryInterface(IID_ISHAPE)) : nullptr);
}

template <typename T>
InterfacePtr<T> NodeInterface(IVisitorHelper* helper, ZQIID id = T::kDefaultIID) {
    return InterfacePtr<T>(helper ? static_cast<T*>(helper->QueryInterface(id)) : nullptr);
}

// Whether two boxes meet, edges included, `a` grown by `grow` on each side
// (so that a box of no height, a line, can still be met).
bool MeetsGrown(const ZQRect& a, const ZQRect& b, ZQReal grow) {
    return a.left - grow <= b.right && b.left <= a.right + grow && a.top - grow <= b.bottom &&
           b.top <= a.bottom + grow;
}

} // namespace

BaseHitTestHandlerImpl::BaseHitTestHandlerImpl(IZQUnknown* boss) : CZQUnknown(boss) {}

BaseHitTestHandlerImpl::~BaseHitTestHandlerImpl() {
    if (fSavedShape) fSavedShape->Release();
}

// The data is kept as a bare pointer and must outlive its use here, while the shape is counted.
// The new shape gets its reference before the old one loses its own, so passing the same shape
// again cannot destroy it in between.
void BaseHitTestHandlerImpl::InitHandler(GraphicsData* data, IShape* shape) {
    fGraphicsData = data;
    if (shape) shape->AddRef();
    if (fSavedShape) fSavedShape->Release();
    fSavedShape = shape;
    InitAssociatedData();
}

void BaseHitTestHandlerImpl::TerminateHandler() {}

// Reads the hit rectangle and the list from the boss again. The item tests call it before they use
// fHitRect, so a rectangle changed between two items is seen.
void BaseHitTestHandlerImpl::InitAssociatedData() {
    InterfacePtr<IBaseSelectionHandlerData> data(fBoss, IID_IBASESELECTIONHANDLERDATA);
    fHitRect = data ? data->GetHitRect() : ZQRect{};
    IUIDListData* list = ListData();
    fHitList = list ? list->GetItemList() : nullptr;
}

IUIDListData* BaseHitTestHandlerImpl::ListData() const {
    InterfacePtr<IUIDListData> list(fBoss, IID_IUIDLISTDATA);
    return list.get();  // the boss keeps it
}

// Adds the item to the list on the boss by copying the list, appending and setting it again. An
// item without a valid UID is ignored; duplicates are not looked for here.
void BaseHitTestHandlerImpl::RecordItem(const UIDRef& item) {
    IUIDListData* data = ListData();
    if (!data || item.GetUID() == kInvalidUID) return;
    const UIDList* current = data->GetItemList();
    // A list without a database cannot take the item's UID, so a new one is started on the item's
    // own database.
    UIDList list = current && current->GetDataBase() ? *current : UIDList(item.GetDataBase());
    list.Append(item.GetUID());
    data->Set(list);
    // Fetched again because Set may have replaced the list the old pointer led to.
    fHitList = data->GetItemList();
}

// With UID 12 already recorded, item 10 is added only when the visitor collects all; otherwise the
// list stays at 12. The caller reports a hit in both cases.
void BaseHitTestHandlerImpl::RecordItemIfFirst(const UIDRef& item, IBaseVisitor* visitor) {
    if ((visitor && visitor->IsCollectAll()) || HitCount() == 0) RecordItem(item);
}

int32 BaseHitTestHandlerImpl::HitCount() const {
    IUIDListData* data = ListData();
    const UIDList* list = data ? data->GetItemList() : nullptr;
    return list ? list->Length() : 0;
}

IGraphicsPort* BaseHitTestHandlerImpl::Port() const { return fGraphicsData ? fGraphicsData->graphicsPort : nullptr; }

IHitTestQuery* BaseHitTestHandlerImpl::Query() const {
    InterfacePtr<IHitTestQuery> query(Port(), IID_IHITTESTQUERY);
    return query.get();  // the port's boss keeps it
}

// Sets the port up in the item's inner coordinates. During a walk the walk supplies the whole
// inner-to-window matrix; otherwise the item's own transform is applied first and contentToWindow
// after it. Without a shape contentToWindow is used alone.
void BaseHitTestHandlerImpl::SetupHitTestHandlerPort(IShape* shape) {
    ZQMatrix m = fGraphicsData ? fGraphicsData->contentToWindow : ZQMatrix{};
    if (fWalk && shape) {
        m = fWalk->GetInnerToWindowMatrix(shape);
    } else if (shape) {
        InterfacePtr<ITransform> transform(shape, IID_ITRANSFORM);
        if (transform) m = transform->GetInnerToPasteboardMatrix() * m;
    }
    SetupHitTestHandlerPort(m);
}

void BaseHitTestHandlerImpl::SetupHitTestHandlerPort(const ZQMatrix& innerToWindow) {
    IGraphicsPort* port = Port();
    // Counted even without a port, so that each setup still pairs with one cleanup. The depth
    // exceeds 1 when setups nest, since an item's setup stays open while its children are walked.
    ++fPortDepth;
    if (!port) return;
    port->Save();
    port->SetCurrentMatrix(innerToWindow);
    port->NewPath();
}

void BaseHitTestHandlerImpl::CleanupHitTestHandlerPort() {
    // A cleanup without a setup must not reach Restore, which would undo a state that somebody
    // else saved.
    if (fPortDepth == 0) return;
    --fPortDepth;
    if (IGraphicsPort* port = Port()) {
        port->NewPath();
        port->Restore();
    }
}

// Without a dispatcher nothing is filtered out.
bool16 BaseHitTestHandlerImpl::IsFilteredOut(IShape* shape) const {
    if (!fGraphicsData || !fGraphicsData->drawEventDispatcher) return 0;
    return fGraphicsData->drawEventDispatcher->FilterItem(shape, fGraphicsData, 0);
}

ZQRect BaseHitTestHandlerImpl::PaintedWindowBounds(IShape* shape) const {
    InterfacePtr<IGeometry> geometry(shape, IID_IGEOMETRY);
    if (!geometry) return {};
    ZQMatrix m = fGraphicsData ? fGraphicsData->contentToWindow : ZQMatrix{};
    if (fWalk) m = fWalk->GetInnerToWindowMatrix(shape);
    return m.Transform(geometry->GetStrokeBoundingBox());
}

// Tests the stroke bounding box as a path on the port. The box is in inner coordinates and the hit
// rectangle in window units, so the matrix from SetupHitTestHandlerPort must be current. The path
// is cleared before and after, to keep other outlines out of this test and this box out of the
// next one.
bool16 BaseHitTestHandlerImpl::BoundsHitTest(IShape* shape) const {
    InterfacePtr<IGeometry> geometry(shape, IID_IGEOMETRY);
    IGraphicsPort* port = Port();
    IHitTestQuery* query = Query();
    if (!geometry || !port || !query) return 0;
    port->NewPath();
    port->AddRectToPath(geometry->GetStrokeBoundingBox());
    const bool16 hit = query->RectPathHitTest(fHitRect);
    port->NewPath();
    return hit;
}

// Climbs from the item through its parents, and one locked ancestor is enough. For item 30 in
// group 20 on spread layer 10 it asks 30, 20 and 10, then stops. The document layer's lock is a
// separate matter, tested in DoHandleSpreadLayer.
bool16 BaseHitTestHandlerImpl::IsItemLocked(IShape* shape) const {
    const UIDRef ref = GetUIDRef(shape);
    IDataBase* db = ref.GetDataBase();
    for (UID at = ref.GetUID(); db && at != kInvalidUID;) {
        InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(at, IID_IPAGEITEMDATA)));
        InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(at, IID_IHIERARCHY)));
        if (data && data->IsLocked()) return 1;
        // Comes after the lock test, so the spread layer itself is still asked before the climb
        // ends.
        if (!hierarchy || db->GetClass(at) == kSpreadLayerBoss) break;
        at = hierarchy->GetParentUID();
    }
    return 0;
}

// ---- spreads and layers

bool16 BaseHitTestHandlerImpl::HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return visitor ? visitor->WalkChildren(helper) : 0;
}

bool16 BaseHitTestHandlerImpl::HandleSpreadOMP(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return visitor ? visitor->WalkChildren(helper) : 0;
}

bool16 BaseHitTestHandlerImpl::HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSpreadLayer(helper, visitor, kMasterItemsNotHit, kLockedLayersSkipped);
}

// Decides whether a layer's children are walked at all; a skipped layer returns 0 and records
// nothing. When no document layer is found, the layer counts as visible and unlocked.
bool16 BaseHitTestHandlerImpl::DoHandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor,
                                                   int32 masterTreatment, int32 lockedLayerTreatment) {
    if (!helper || !visitor) return 0;
    auto layer = NodeInterface<ISpreadLayer>(helper);
    if (!layer) return 0;
    InterfacePtr<IDocumentLayer> docLayer(helper->GetNodeRef().GetDataBase()
                                              ? static_cast<IDocumentLayer*>(helper->GetNodeRef().GetDataBase()->Instantiate(
                                                    layer->GetDocLayerUID(), IID_IDOCUMENTLAYER))
                                              : nullptr);
    if (docLayer && !docLayer->IsVisible()) return 0;
    if (helper->IsMasterNode()) {
        if (masterTreatment == kMasterItemsNotHit) return 0;
        // A treatment other than the two named ones lets master items be hit only while the master
        // spread itself is walked.
        if (masterTreatment != kMasterItemsHit && !helper->IsOnMasterSpread()) return 0;
    }
    if (docLayer && docLayer->IsLocked() && lockedLayerTreatment != kLockedLayersHit) return 0;
    return visitor->WalkChildren(helper);
}

// ---- items

bool16 BaseHitTestHandlerImpl::WalkChildrenIfAny(IVisitorHelper* helper, IBaseVisitor* visitor) {
    auto hierarchy = NodeInterface<IHierarchy>(helper);
    if (!hierarchy || hierarchy->GetChildCount() == 0 || !visitor) return 0;
    return visitor->WalkChildren(helper);
}

bool16 BaseHitTestHandlerImpl::HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return DoHandleSplineItem(helper, visitor, kLockedItemsSkipped);
}

// Tests in a fixed order and stops at the first hit: adornments before the item, stroke, content,
// fill, adornments after. The order decides what is recorded, the frame or something inside it.
bool16 BaseHitTestHandlerImpl::DoHandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor,
                                                  int32 lockedItemTreatment) {
    auto shape = ShapeOf(helper);
    if (!shape || IsFilteredOut(shape.get())) return 0;
    // Another treatment lets locked items be hit, but the filter above still applies.
    if (lockedItemTreatment == kLockedItemsSkipped && IsItemLocked(shape.get())) return 0;
    InitAssociatedData();
    InterfacePtr<IBoundsFirst> boundsFirst(shape.get(), IID_IBOUNDSFIRST);
    // An early way out for items that ask for it, before the port is touched. The margin is one
    // window unit: a box ending at x = 50 still meets a hit rectangle starting at 50.5, but not
    // one starting at 51.5.
    if (boundsFirst && boundsFirst->TestBoundsFirst() && !MeetsGrown(PaintedWindowBounds(shape.get()), fHitRect, 1.0))
        return 0;
    const UIDRef item = helper->GetNodeRef();
    // From here on there must be no early return: the cleanup at the end balances this save.
    SetupHitTestHandlerPort(shape.get());
    bool16 result = 0;
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        RecordItemIfFirst(item, visitor);
        result = 1;
    } else if (auto path = NodeInterface<IPathHitTest>(helper)) {
        auto frame = NodeInterface<IFrameData>(helper);
        const bool hasContent = frame && frame->GetContentUID() != kInvalidUID;
        const bool fillWanted = frame && frame->IsFillWanted();
        // The stroke comes before the content, so a hit on a frame's edge records the frame even
        // where content lies under it.
        if (path->StrokeHitTest(Port(), fHitRect)) {
            RecordItem(item);
            result = 1;
        } else if (hasContent && (result = WalkChildrenIfAny(helper, visitor)) != 0) {
            // the content stays recorded
        } else {
            IGraphicsPort* port = Port();
            IHitTestQuery* query = Query();
            // Reached only when stroke and content both missed. The whole path counts as filled if
            // the frame wants that; if not, or if that test misses, the painted fill is still
            // asked.
            bool16 filled = 0;
            if (fillWanted && port && query) {
                port->NewPath();
                path->PutPathIntoPort(port);
                filled = query->FillHitTest(fHitRect);
                port->NewPath();
            }
            if (filled || path->PaintedFillHitTest(Port(), fHitRect)) {
                RecordItem(item);
                result = 1;
            }
        }
    }
    // Also reached by an item without IPathHitTest, which can be hit through its adornments only.
    if (!result && HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor)) {
        RecordItem(item);
        result = 1;
    }
    CleanupHitTestHandlerPort();
    return result;
}

bool16 BaseHitTestHandlerImpl::StandardPageItemHandler(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return StandardItemTest(helper, visitor, true);
}

bool16 BaseHitTestHandlerImpl::StandardLeafNodeHandler(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return StandardItemTest(helper, visitor, false);
}

// Adornments before; then an item with children (when they count) through
// them, any other by its bounds; adornments after.
bool16 BaseHitTestHandlerImpl::StandardItemTest(IVisitorHelper* helper, IBaseVisitor* visitor, bool throughChildren) {
    // Unlike DoHandleSplineItem, this has no treatment to choose: a locked item is always passed
    // over.
    auto shape = ShapeOf(helper);
    if (!shape || IsFilteredOut(shape.get()) || IsItemLocked(shape.get())) return 0;
    InitAssociatedData();
    const UIDRef item = helper->GetNodeRef();
    SetupHitTestHandlerPort(shape.get());
    bool16 result = 0;
    // Left empty for a leaf, so that even one with children is tested by its bounds.
    auto hierarchy = throughChildren ? NodeInterface<IHierarchy>(helper) : InterfacePtr<IHierarchy>();
    if (HandleAdornments(kAdornmentDrawOrderBeforeItem, helper, visitor)) {
        RecordItemIfFirst(item, visitor);
        result = 1;
    } else if (hierarchy && hierarchy->GetChildCount() > 0) {
        // The children alone decide, and the item is not recorded here. With children at x 0 to 10
        // and 90 to 100, a click at 50 misses although the item's bounds cover it.
        result = visitor ? visitor->WalkChildren(helper) : 0;
    } else if (BoundsHitTest(shape.get())) {
        RecordItem(item);
        result = 1;
    }
    if (!result && HandleAdornments(kAdornmentDrawOrderAfterItem, helper, visitor)) {
        RecordItem(item);
        result = 1;
    }
    CleanupHitTestHandlerPort();
    return result;
}

// Tests a guide by its path box in window units, without the port and without adornments.
bool16 BaseHitTestHandlerImpl::HandleGuideItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    auto shape = ShapeOf(helper);
    if (!shape || IsFilteredOut(shape.get()) || IsItemLocked(shape.get())) return 0;
    InitAssociatedData();
    InterfacePtr<IGeometry> geometry(shape.get(), IID_IGEOMETRY);
    if (!geometry) return 0;
    ZQMatrix m = fGraphicsData ? fGraphicsData->contentToWindow : ZQMatrix{};
    if (fWalk) m = fWalk->GetInnerToWindowMatrix(shape.get());
    const ZQRect line = m.Transform(geometry->GetPathBoundingBox());
    // The box is already in window units, so the reach around a guide stays the same at every
    // zoom.
    if (!MeetsGrown(line, fHitRect, kGuideHitDistance)) return 0;
    RecordItem(helper->GetNodeRef());
    return 1;
}

bool16 BaseHitTestHandlerImpl::HandleMultiColumnFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return StandardPageItemHandler(helper, visitor);
}
bool16 BaseHitTestHandlerImpl::HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return StandardPageItemHandler(helper, visitor);
}
bool16 BaseHitTestHandlerImpl::HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) {
    return StandardPageItemHandler(helper, visitor);
}

// The operations below take the leaf handler: adornments and the stroke bounding box decide, and
// children are not walked.
#define QV_LEAF(Operation) \
    bool16 BaseHitTestHandlerImpl::Operation(IVisitorHelper* helper, IBaseVisitor* visitor) { \
        return StandardLeafNodeHandler(helper, visitor); \
    }
QV_LEAF(HandleInlineItem)
QV_LEAF(HandlePage)
QV_LEAF(HandleImageItem)
QV_LEAF(HandleHTMLItem)
QV_LEAF(HandleEPSTextItem)
QV_LEAF(HandleEPSItem)
QV_LEAF(HandlePICTItem)
QV_LEAF(HandleWMFItem)
QV_LEAF(HandlePDFItem)
QV_LEAF(HandleParcelItem)
QV_LEAF(HandleUnknownItem)
#undef QV_LEAF

bool16 BaseHitTestHandlerImpl::HandleTOPItem(IVisitorHelper*, IBaseVisitor*) { return 0; }
// Reports a miss without looking at the item, so neither its bounds nor its adornments can be hit
// through here.
bool16 BaseHitTestHandlerImpl::HandleOwnedItem(IVisitorHelper*, IBaseVisitor*) { return 0; }
bool16 BaseHitTestHandlerImpl::HandleWaxAnchoredElementItem(IVisitorHelper*, IBaseVisitor*) { return 0; }
bool16 BaseHitTestHandlerImpl::HitTestTextOnPath(IShape*, int32, GraphicsData*, const ZQRect&) const { return 0; }

// The item's adornments drawn at `drawOrder`, each asked whether the hit
// rectangle meets it as the view shows the item; the first that does hits.
bool16 BaseHitTestHandlerImpl::HandleAdornments(int32 drawOrder, IVisitorHelper* helper, IBaseVisitor*) {
    auto shape = ShapeOf(helper);
    auto list = NodeInterface<IPageItemAdornmentList>(helper);
    if (!shape || !list) return 0;
    // The list's order decides which adornment answers first. Recording is left to the caller,
    // which knows whether the item may join earlier hits.
    for (ClassID adornmentClass : list->GetAdornments(drawOrder)) {
        InterfacePtr<IAdornmentShape> adornment(list->QueryAdornment(adornmentClass));
        // A class for which the list gives no adornment is skipped. The view passed along is null
        // when there is no graphics data.
        if (adornment &&
            adornment->HitTest(shape.get(), drawOrder, fGraphicsData ? fGraphicsData->controlView : nullptr, fHitRect))
            return 1;
    }
    return 0;
}
