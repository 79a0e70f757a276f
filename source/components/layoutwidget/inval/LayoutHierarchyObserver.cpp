/*
 * Turns messages about hierarchy changes into invalidated areas of one layout view. Update reads
 * the changing command and picks a path by change number and command state; each path ends in
 * page-item shapes being asked to invalidate themselves on drawing data built for that call.
 * Shapes outside the view's content bounds are filtered out on the way. The observer keeps no
 * fields of its own, so document preferences and the view's state are read afresh for each
 * message.
 */
#include "inval/LayoutHierarchyObserver.h"

#include <algorithm>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "inval/LayoutObserverDrawingData.h"
#include "om/utils.h"
#include "sel/reference_point.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "win/regions.h"
#include "win/windows.h"

QV_REGISTER_IMPLEMENTATION(CLayoutHierarchyObserver, kLayoutHierarchyObserverImpl)

namespace {

constexpr ZQIID kHierarchyProtocol{11306};
// Document preferences read here: whether items inside a parent are
// invalidated through the parent, and whether moved items are
// announced with a draw event (600).
constexpr ZQIID kInvalidateThroughParentPref{1333};
constexpr ZQIID kMovedItemsDrawEventPref{600};
// A command whose items-added message needs no invalidation.
constexpr ClassID kNoInvalidationCommand{3846};

// A yes/no preference of the document of `database`: its root object's
// interface `pref` as a boolean; false when the document has none.
bool DocumentPreference(IDataBase* database, ZQIID pref) {
    // Without a database the answer is no, which sends callers down the path that invalidates each
    // item through its own shape.
    if (!database) return false;
    InterfacePtr<IBoolData> value(static_cast<IBoolData*>(database->Instantiate(database->GetRootUID(), pref)));
    return value && value->GetBool();
}

// How the page-item type utility classifies a changed item for
// invalidation; without the utility, no to each.
bool InvalidatesInPlaceOfChildren(IShape* parent) {
    Utils<IPageItemTypeUtils> types;
    return types && types->InvalidatesInPlaceOfChildren(parent);
}
bool IsDrawnWithoutParent(IHierarchy* item) {
    Utils<IPageItemTypeUtils> types;
    return types && types->IsDrawnWithoutParent(item);
}
bool IsDrawnOffSpread(IHierarchy* item) {
    Utils<IPageItemTypeUtils> types;
    return types && types->IsDrawnOffSpread(item);
}
bool IsDrawnWithoutSpread(const UIDRef& item) {
    Utils<IPageItemTypeUtils> types;
    return types && types->IsDrawnWithoutSpread(item);
}

// The comparisons are strict, so rectangles that only share an edge do not intersect: spans 0 to
// 10 and 10 to 20 give 10 < 10, which is false. A rectangle without width or height meets nothing
// for the same reason.
bool Intersects(const ZQRect& a, const ZQRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The caller owns the returned pointer; both callers hand it straight to an InterfacePtr. A null
// database gives nil.
IHierarchy* QueryHierarchy(IDataBase* db, UID uid) {
    return db ? static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)) : nullptr;
}

// Asks by instantiating the interface and dropping it again. A null database or an invalid UID
// gives false, so callers may pass a spread UID they have not checked.
bool HasSpreadInterface(IDataBase* db, UID uid) {
    if (!db || uid == kInvalidUID) return false;
    InterfacePtr<IZQUnknown> spread(db->Instantiate(uid, IID_ISPREAD));
    return static_cast<bool>(spread);
}

// The cast is unchecked: the sender must have passed an ICommand pointer as changedBy, not a
// pointer to another interface of the same object.
ICommand* CommandOf(void* changedBy) { return static_cast<ICommand*>(changedBy); }

} // namespace

namespace layout_observers {

void InvalidateShapeIfVisible(const ZQRect& contentBounds, IShape* shape, GraphicsData* data,
                              const ClassID& changeClass, int32 flags) {
    if (!shape) return;
    // Empty content bounds are tested first because they would fail Intersects against every
    // shape, and then nothing would be invalidated.
    if (contentBounds.IsEmpty() || Intersects(shape->GetPaintedBounds(ZQMatrix{}), contentBounds))
        shape->Invalidate(data, changeClass, flags);
}

} // namespace layout_observers

using layout_observers::InvalidateShapeIfVisible;

CLayoutHierarchyObserver::CLayoutHierarchyObserver(IZQUnknown* boss)
    : CObserver(boss, IID_ILAYOUTHIERARCHYOBSERVER) {}

// Invalidates a single item, judged by its own parent, whereas InvalidateItems lets the first item
// of a list decide whether the items are in a drawn spread. With the through-parent preference
// off, the parent is not looked at.
void CLayoutHierarchyObserver::InvalidateItemOrParent(IHierarchy* item, GraphicsData* data) {
    if (!item || !data || !data->controlView) return;
    const bool throughParent = DocumentPreference(GetDataBase(item), kInvalidateThroughParentPref);
    const ZQRect contentBounds = data->controlView->GetContentBounds_();
    InterfacePtr<IShape> shape(item, IID_ISHAPE);
    if (!throughParent) {
        InvalidateShapeIfVisible(contentBounds, shape.get(), data, ClassID{0}, 0);
        return;
    }
    InterfacePtr<IHierarchy> parent(item->QueryParent());
    InterfacePtr<IShape> parentShape(parent.get(), IID_ISHAPE);
    if (parentShape && InvalidatesInPlaceOfChildren(parentShape.get())) {
        // The parent's shape stands in for the child here, so the item's own shape is not asked as
        // well.
        InvalidateShapeIfVisible(contentBounds, parentShape.get(), data, ClassID{0}, 0);
        return;
    }
    // An item outside any parent is skipped unless the type utility says it is drawn on its own.
    if (item->GetParentUID() != kInvalidUID || IsDrawnWithoutParent(item))
        InvalidateShapeIfVisible(contentBounds, shape.get(), data, ClassID{0}, 0);
}

void CLayoutHierarchyObserver::InvalidateDeletedItem(IHierarchy* item) {
    // The drawing data is needed only for this call. A nil item is harmless, since
    // InvalidateItemOrParent returns on it.
    LayoutObserverDrawingData drawing(this);
    InvalidateItemOrParent(item, drawing.Get());
}

// Invalidates a list of items in three steps: give up early if there is nothing to mark, settle
// from the first item whether the list lies in a drawn spread, then choose the item's or the
// parent's shape item by item. `kind` matters only at the end, for the selection feedback.
void CLayoutHierarchyObserver::InvalidateItems(const UIDList* items, int32 kind) {
    if (!items) {
        QV_ASSERT_FAIL("items != nil");
        return;
    }
    // This must come before the first item is read with At(0) further down.
    if (items->IsEmpty()) return;
    LayoutObserverDrawingData drawing(this);
    GraphicsData* data = drawing.Get();
    // Get gives nil exactly when there is no view, so the view can be used below without a further
    // check.
    if (!data) return;
    IControlView* view = drawing.GetView();
    const RECT window = view->GetBBox();
    const ZQRect contentBounds = view->GetContentBounds_();

    // When the whole window is stale already, nothing more needs marking.
    if (ILayoutController* controller = drawing.GetController();
        controller && window.right > window.left && window.bottom > window.top) {
        // The controller hands out a copy, so both regions belong to this function and are deleted
        // before the early return, or GDI handles would leak. EqualRgn wants an exact match: with
        // a window of 0, 0, 800, 600, a content region of that same rectangle ends the call, while
        // one lacking a strip at the edge does not.
        HRGN content = controller->CopyContentRegion();
        HRGN whole = CreateRectRgn(window.left, window.top, window.right, window.bottom);
        const bool allStale = EqualRgn(content, whole);
        if (!DeleteObject(content)) QV_ASSERT_FAIL("The GDI object was not deleted. Error code: %d", GetLastError());
        if (!DeleteObject(whole)) QV_ASSERT_FAIL("The GDI object was not deleted. Error code: %d", GetLastError());
        if (allStale) return;
    }

    IDataBase* db = items->GetDataBase();
    const bool throughParent = DocumentPreference(db, kInvalidateThroughParentPref);

    // The first item speaks for the whole list. The flag stays false when that item has no
    // hierarchy or no parent, and then only items the type utility names as drawn on their own are
    // invalidated.
    bool context = false;
    {
        InterfacePtr<IHierarchy> first(QueryHierarchy(db, items->At(0)));
        if (first && first->GetParentUID() != kInvalidUID)
            context = IsDrawnOffSpread(first.get()) || HasSpreadInterface(db, first->GetSpreadUID());
    }

    for (int32 i = 0; i < items->Length(); ++i) {
        const UIDRef ref = items->GetRef(i);
        InterfacePtr<IShape> shape(ref, IID_ISHAPE);
        if (!throughParent) {
            if (context || IsDrawnWithoutSpread(ref)) InvalidateShapeIfVisible(contentBounds, shape.get(), data, ClassID{0}, 0);
            continue;
        }
        // The hierarchy may be nil. Within a spread the item then counts as having no parent and
        // its own shape is used; outside one it is skipped.
        InterfacePtr<IHierarchy> hierarchy(ref, IID_IHIERARCHY);
        if (context) {
            // The parent is looked up again for each item, so three children of a parent that
            // stands in for them invalidate that parent three times.
            InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
            InterfacePtr<IShape> parentShape(parent.get(), IID_ISHAPE);
            if (parentShape && InvalidatesInPlaceOfChildren(parentShape.get()))
                InvalidateShapeIfVisible(contentBounds, parentShape.get(), data, ClassID{0}, 0);
            else
                InvalidateShapeIfVisible(contentBounds, shape.get(), data, ClassID{0}, 0);
        } else if (hierarchy && IsDrawnWithoutParent(hierarchy.get())) {
            InvalidateShapeIfVisible(contentBounds, shape.get(), data, ClassID{0}, 0);
        }
    }
    // Moved items and the items of a done command take their selection
    // feedback along: it is marked in the overlay too.
    if (kind == kItemsMoved || kind == kItemsDone) drawing.InvalidateSelectionFeedback(*items);
}

// Sends the event only when the document's preference asks for it; it invalidates no item itself.
void CLayoutHierarchyObserver::NotifyMovedItemsDrawEvent(const UIDList* items) {
    if (!items || !DocumentPreference(items->GetDataBase(), kMovedItemsDrawEventPref)) return;
    // The event names the view's reference-point data, so that the symbol's
    // handler takes the symbol off where it stood; a view that keeps no
    // reference point has nothing to announce.
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    Utils<IReferencePointUtils> utils;
    InterfacePtr<IReferencePointData> point(controlData && utils ? utils->QueryReferencePointData(controlData.get())
                                                                 : nullptr);
    if (!point) return;
    LayoutObserverDrawingData drawing(this);
    GraphicsData* gd = drawing.Get();
    // The dispatcher comes from the session and may be missing, in which case no event is sent.
    if (gd && gd->drawEventDispatcher) gd->drawEventDispatcher->SendEvent(kMovedItemsDrawEvent, point.get(), gd, 0);
}

// The list must not be null; Update checks that before calling. Items whose spread is listed in
// the document are invalidated before the draw event goes out, others after it and only if they do
// not lie on a different spread from the one the view shows. An empty list invalidates nothing but
// still reaches the event.
void CLayoutHierarchyObserver::InvalidateMovedItems(const UIDList* items) {
    IDataBase* db = items->GetDataBase();
    bool invalidated = false;
    UID spreadUID = kInvalidUID;
    if (!items->IsEmpty()) {
        InterfacePtr<IHierarchy> first(QueryHierarchy(db, items->At(0)));
        spreadUID = first ? first->GetSpreadUID() : kInvalidUID;
        InterfacePtr<IDocument> document(db ? static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT))
                                            : nullptr);
        // Whether the spread is a master decides which list is searched, and an index of -1 means
        // it was not found there.
        InterfacePtr<IZQUnknown> master(spreadUID != kInvalidUID ? db->Instantiate(spreadUID, IID_IMASTERSPREAD)
                                                                 : nullptr);
        int32 index = -1;
        if (master) {
            InterfacePtr<IMasterSpreadList> masters(document.get(), IID_IMASTERSPREADLIST);
            index = masters ? masters->GetMasterSpreadIndex(spreadUID) : -1;
        } else {
            InterfacePtr<ISpreadList> spreads(document.get(), IID_ISPREADLIST);
            index = spreads ? spreads->GetSpreadIndex(spreadUID) : -1;
        }
        if (index >= 0) {
            invalidated = true;
            InvalidateItems(items, kItemsMoved);
        }
    }
    NotifyMovedItemsDrawEvent(items);
    if (invalidated || items->IsEmpty()) return;
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    // A spread UID that is invalid or names no spread does not count as another spread, so such
    // items are still invalidated.
    const bool otherSpread = HasSpreadInterface(db, spreadUID) && controlData &&
                             controlData->GetSpreadRef() != UIDRef(db, spreadUID);
    if (!otherSpread) InvalidateItems(items, kItemsMoved);
}

// Clears the view's snap-to target, so that it does not go on naming something the hierarchy
// change has affected.
void CLayoutHierarchyObserver::ResetCursorSnapTo() {
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    if (controlData) controlData->SetCursorSnapTo(nullptr);
}

void CLayoutHierarchyObserver::Update(const ClassID& change, ISubject* /*subject*/, const ZQIID& protocol,
                                      void* changedBy) {
    if (protocol != kHierarchyProtocol) QV_ASSERT_FAIL("CLayoutHierarchyObserver - wrong protocol");
    ICommand* command = CommandOf(changedBy);
    if (!command) return;
    switch (change.Get()) {
        case 11289:
        case 11265:
        case 14087:
        case 14108:
            // Change 11265 from command class 3846 skips the invalidation, but the snap-to is
            // reset all the same, as it is when the command is not done.
            if (command->IsDone() && !(change == ClassID{11265} && GetClass(command) == kNoInvalidationCommand))
                InvalidateItems(command->GetItemList(), kItemsChanged);
            ResetCursorSnapTo();
            break;
        case 3843:
        case 11290:
        case 14088:
        case 14095:
            // Moves are handled while the command is still not done. The snap-to reset below does
            // not depend on the state, only on there being a list.
            if (command->GetCommandState() == ICommand::kNotDone && command->GetItemList())
                InvalidateMovedItems(command->GetItemList());
            if (command->GetItemList()) ResetCursorSnapTo();
            break;
        case 14089:
        case 14094: {
            const UIDList* items = command->GetItemList();
            if (!items) break;
            // One set of drawing data serves all items of the loop. The command's state is not
            // asked for these changes.
            LayoutObserverDrawingData drawing(this);
            for (int32 i = 0; i < items->Length(); ++i) {
                InterfacePtr<IHierarchy> item(items->GetRef(i), IID_IHIERARCHY);
                InvalidateItemOrParent(item.get(), drawing.Get());
            }
            break;
        }
        case 3848: {
            const UIDList* items = command->GetItemList();
            if (!items || items->IsEmpty()) break;
            if (items->Length() != 1) QV_ASSERT_FAIL("Only one delete inside at at time");
            // Only the first item is invalidated, whatever the length of the list.
            InterfacePtr<IHierarchy> item(items->GetRef(0), IID_IHIERARCHY);
            InvalidateDeletedItem(item.get());
            break;
        }
        case 11380:
        case 11381:
        case 11382:
        case 11383:
            // kItemsDone makes the selection feedback go stale along with the items, which
            // kItemsChanged, used for 3845 below, does not.
            if (command->GetCommandState() == ICommand::kDone) InvalidateItems(command->GetItemList(), kItemsDone);
            break;
        case 3845:
            if (command->IsDone()) InvalidateItems(command->GetItemList(), kItemsChanged);
            break;
        default:
            break;
    }
}
