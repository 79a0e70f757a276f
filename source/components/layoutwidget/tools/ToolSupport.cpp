/*
 * Carries out the steps a mouse press of the selection tools may need before or instead of a drag:
 * finding the view's selection suites, selecting a clicked item, switching the current spread,
 * settling adornments and passing the press to another tracker. The functions keep no state
 * between calls; what they change lives in the selection, the document and the view. Selecting
 * goes through one path that first narrows the active selection to the layout's. Most lookups may
 * yield nil, and a function then gives up or skips that step. MakeClickedSpreadCurrent may rewrite
 * the press point, so a caller must use the updated point for whatever follows it.
 */
#include "tools/ToolSupport.h"

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/adornment_objects.h"
#include "doc/arranger.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/lock_utils.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/scrap.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "tracking/tracking.h"

namespace tools {

// Fills the members in order of dependence: the manager comes first because every suite is asked
// through it. Without a view or manager the constructor stops early and the remaining members stay
// nil, so users must test each one they need.
PressContext::PressContext(IControlView* view) {
    Utils<ISelectionUtils> utils;
    if (!utils || !view) return;
    manager.reset(utils->QueryViewSelectionManager(view));
    if (!manager) return;
    layoutSuite.reset(static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(IID_ILAYOUTSELECTIONSUITE, manager.get())));
    pathSuite.reset(static_cast<IPathSelectionSuite*>(utils->QuerySuite(IID_IPATHSELECTIONSUITE, manager.get())));
    selectionBox.reset(static_cast<ISelectionBoxHandleShapeSuite*>(
        utils->QuerySuite(IID_ISELECTIONBOXHANDLESHAPESUITE, manager.get())));
    trackerAccess.reset(static_cast<ILayoutTrackerAccess*>(utils->QuerySuite(IID_ILAYOUTTRACKERACCESS, manager.get())));
    // The hit tests belong to the layout concrete selection itself.
    InterfacePtr<IConcreteSelection> layout(manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
    hitTest.reset(layout ? static_cast<ILayoutHitTestSuite*>(layout->QueryInterface(IID_ILAYOUTHITTESTSUITE))
                         : nullptr);
}

namespace {

// Only the layout selection of page items takes part from here on. Handing
// the list over deselects, so a selection that already works with that one
// class keeps what it has (a Shift-click adds to it).
void KeepOnlyLayoutSelection(ISelectionManager* manager) {
    const std::vector<ClassID> layoutOnly = {kConcreteLayoutSelectionBoss};
    // The comparison is with the exact list: a selection working with the layout class and one
    // more still gets narrowed.
    if (manager && manager->GetConcreteSelectionClasses() != layoutOnly)
        manager->SetConcreteSelectionClasses(layoutOnly);
}

ISelectionManager* QueryManagerOf(ILayoutSelectionSuite* suite) {
    // The manager is reached through the suite itself, so the selection changed is the one the
    // suite belongs to, whichever view is in front.
    return suite ? static_cast<ISelectionManager*>(suite->QueryInterface(IID_ISELECTIONMANAGER)) : nullptr;
}

void SelectOne(ILayoutSelectionSuite* suite, const UIDRef& item, bool16 shift) {
    const UIDList list(item.GetDataBase(), item.GetUID());
    if (!suite || list.IsEmpty() || item.GetUID() == kInvalidUID) return;
    InterfacePtr<ISelectionManager> manager(QueryManagerOf(suite));
    // Narrowing must come before selecting: it deselects, and done afterwards it could drop the
    // item just selected.
    KeepOnlyLayoutSelection(manager.get());
    suite->SelectPageItems(list, shift ? Selection::kAddTo : Selection::kReplace, Selection::kDontScroll);
}

} // namespace

void SelectClickedItem(ILayoutSelectionSuite* suite, const UIDRef& item, bool16 shift) {
    if (item.GetUID() == kInvalidUID) return;
    Utils<ILockUtils> lock;
    const UIDList one(item.GetDataBase(), item.GetUID());
    // Unlocking comes first, so the item is already unlocked when the selection changes. It is
    // tried only on an item that reports a lock, which spares other clicks a needless change.
    if (lock && lock->HasLockedItems(one)) lock->UnlockItems(one);
    SelectOne(suite, item, shift);
}

void ActivateAltTextIcon(ILayoutSelectionSuite* suite, const UIDRef& item, bool16 shift, bool16 option) {
    SelectOne(suite, item, shift);
    // The alt-text panel is the application's; this host has none, so an
    // Option-click selects and goes no further (no usage event either: the
    // panel was not brought up).
    (void)option;
}

bool16 AltTextMarkCoversItemMiddle(IControlView* view, const UIDRef& item) {
    Utils<ILayoutUIUtils> layoutUtils;
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    if (!view || !layoutUtils || !geometry || item.GetUID() == kInvalidUID) return 0;
    // The box centre is in the item's inner coordinates, while the hit test takes a pasteboard
    // point, hence the transform. A rotated or scaled item is thus tested at its true middle.
    const ZQPoint middle = InnerToPasteboardMatrix(transform.get()).Transform(geometry->GetPathBoundingBox().GetCenter());
    // Finding some mark is not enough: the mark of another item lying over this middle answers 0.
    return layoutUtils->FindAltTextItemAtPoint(view, middle, 0) == item ? 1 : 0;
}

bool16 LiesBelow(const UIDRef& below, const UIDRef& above) {
    // One UIDList holds items of a single database, so a pair from two databases cannot be put to
    // the arranger.
    if (below.GetUID() == kInvalidUID || above.GetUID() == kInvalidUID || below.GetDataBase() != above.GetDataBase())
        return 0;
    UIDList both(below.GetDataBase(), below.GetUID());
    both.Append(above.GetUID());
    // Less means lower in the stacking: for the pair A, B the answer is 1 when A is beneath B, and
    // 0 the other way round.
    return Arranger(both, 0).IsLessThan(below.GetUID(), above.GetUID());
}

// Changes the spread through a command rather than on the view directly. On every false return the
// caller's point is left as it was.
bool MakeClickedSpreadCurrent(ITracker* tracker, IControlView* view, IEvent* event, const UIDRef& item,
                              ZQPoint& start) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    if (!db || !tracker || !event) return false;
    UID spread = kInvalidUID;
    if (item.GetUID() != kInvalidUID) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        // The item decides even when the point lies over another spread. An item without a
        // hierarchy yields no spread, and the point is not tried instead.
        spread = hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
    } else {
        Utils<ISpreadPointUtils> spreads;
        spread = spreads ? spreads->GetSpreadUnderPoint(view, start) : kInvalidUID;
    }
    // A press on the spread that is already current runs no command, so ordinary clicks leave
    // nothing behind.
    if (spread == kInvalidUID || spread == controlData->GetSpreadRef().GetUID()) return false;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
    InterfacePtr<ILayoutCmdData> data(command.get(), IID_ILAYOUTCMDDATA);
    if (!command || !data) return false;
    data->Set(::GetUIDRef(document), controlData.get());
    command->SetItemList(UIDList(db, spread));
    CmdUtils::ProcessCommand(command.get());
    // The command may change how window points map to the pasteboard, so the point is worked out
    // again from the event's global position, which does not depend on the view.
    const POINT g = event->GlobalWhere();
    start = tracker->GlobalToPasteboard(ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)});
    return true;
}

void SettleAdornmentObject(IControlView* view, const ZQPoint& start) {
    Utils<ILayoutUIUtils> layoutUtils;
    InterfacePtr<IDocument> document(layoutUtils ? layoutUtils->QueryFrontDocument() : nullptr);
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    if (!db) return;
    InterfacePtr<ICurrentAdornmentObject> current(document.get(), IID_ICURRENTADORNMENTOBJECT);
    Utils<IAdornmentObjectHitTest> hits;
    Utils<IAdornmentObjectActivation> activation;
    // Answers whether the object has a view under that interface, which the last step below uses
    // to choose between the two.
    auto refresh = [db](UID object, ZQIID iid) {
        InterfacePtr<IAdornmentObjectView> shown(static_cast<IAdornmentObjectView*>(db->Instantiate(object, iid)));
        if (shown) shown->Refresh();
        return static_cast<bool>(shown);
    };
    UID object = kInvalidUID, pageItem = kInvalidUID;
    if (hits && hits->HitTest(&object, view, start, &pageItem)) {
        if (pageItem == kInvalidUID)
            QV_ASSERT_FAIL("How can you hit an adornment without a page item being associated. Is this on shape "
                           "other than IShape (Like on a page?\?\?)");
        Utils<IVisibilityUtils> visibility;
        // A hit on a hidden item leaves everything alone: nothing is activated, and the current
        // object is not cleared either.
        if (visibility && visibility->IsHidden(UIDRef(db, pageItem))) return;
        if (activation) activation->ObjectActivated(UIDRef(db, object));
        // The root is set before the test for a change, so pressing the object that is already
        // current renews it too.
        for (ZQIID iid : {IID_IADORNMENTOBJECTDRAWING, IID_IADORNMENTOBJECTOVERLAY}) {
            InterfacePtr<IAdornmentObjectView> shown(static_cast<IAdornmentObjectView*>(db->Instantiate(object, iid)));
            if (shown) shown->SetRoot(db->GetRootUID());
        }
        const UID previous = current ? current->GetCurrentObject() : kInvalidUID;
        if (!current || previous == object) return;
        // The new object is recorded before the refreshes, so views that ask for the current one
        // while redrawing see the new state. Going from object 5 to 8, both views of 5 are
        // refreshed first, then those of 8.
        current->SetCurrentObject(object);
        if (previous != kInvalidUID) {
            refresh(previous, IID_IADORNMENTOBJECTDRAWING);
            refresh(previous, IID_IADORNMENTOBJECTOVERLAY);
        }
        refresh(object, IID_IADORNMENTOBJECTDRAWING);
        refresh(object, IID_IADORNMENTOBJECTOVERLAY);
        return;
    }
    // The invalid UID tells the service that no object is active now, and is sent even when the
    // document keeps no current object.
    if (activation) activation->ObjectActivated(UIDRef(db, kInvalidUID));
    if (!current) return;
    const UID previous = current->GetCurrentObject();
    current->SetCurrentObject(kInvalidUID);
    // The overlay is refreshed only when the object has no drawing view, whereas a change to
    // another object refreshes both.
    if (previous != kInvalidUID && !refresh(previous, IID_IADORNMENTOBJECTDRAWING))
        refresh(previous, IID_IADORNMENTOBJECTOVERLAY);
}

bool HandleAdornmentClick(IControlView* view, const ZQPoint& start, ILayoutSelectionSuite* suite, bool16 shift,
                          bool16 option, bool* altHandled) {
    // Cleared before any return, so the caller can read it whatever the outcome.
    if (altHandled) *altHandled = false;
    Utils<ILayoutUIUtils> layoutUtils;
    if (!layoutUtils || !view) return false;
    const UIDRef adorned = layoutUtils->FindAdornedItemAtPoint(view, start);
    Utils<IAdornmentClickHandler> handler(IID_IADORNMENTCLICKHANDLER);
    if (handler && adorned.GetUID() != kInvalidUID) {
        handler->HandleClick(suite, adorned, shift, option);
        // The first adornment wins: where both lie under the point, the second is not looked up.
        return true;
    }
    const UIDRef alt = layoutUtils->FindAdornedItemAtPointAlt(view, start);
    Utils<IAdornmentClickHandler> altHandler(IID_IADORNMENTCLICKHANDLERALT);
    if (altHandler && alt.GetUID() != kInvalidUID) {
        altHandler->HandleClick(suite, alt, shift, option);
        if (altHandled) *altHandled = true;
    }
    // Handling the second adornment also ends in false, so the press goes on; only altHandled
    // tells the caller about it.
    return false;
}

void HandOver(CTracker* owner, ITracker* sub, IEvent* event) {
    if (!sub) return;
    InterfacePtr<IControlView> view(sub->QueryControlView());
    // A sub-tracker that already has a view keeps its own setup. Otherwise it needs the owner's
    // before it begins, since tracking works in a view's coordinates.
    if (!view && owner) {
        InterfacePtr<IControlView> own(owner->QueryControlView());
        sub->SetupTracker(own.get(), owner->GetSnapTo(), owner->GetItemContext());
    }
    // A sub-tracker that begins belongs to the tracking machinery from then
    // on (it keeps the reference); one that does not is let go.
    if (!sub->BeginTracking(event)) sub->Release();
}

IGeometry* QueryOuterItemToMove(ITracker* tracker, ISelectionManager* manager, IGeometry* item) {
    Utils<IPageItemTypeUtils> types;
    if (!item || !types || !types->IsNestedItem(item)) return nullptr;
    Utils<ISelectionUtils> utils;
    InterfacePtr<ILayoutTrackerAccess> access(
        utils && manager ? static_cast<ILayoutTrackerAccess*>(utils->QuerySuite(IID_ILAYOUTTRACKERACCESS, manager))
                         : nullptr);
    // Without tracker access the list stays empty, and the outer item is looked up as for an empty
    // selection.
    UIDList selected(::GetDataBase(item));
    if (access) access->GetUIDList(selected, tracker, nullptr, nullptr);
    // Only a single selected inner item stops the search: with one the answer is nil, with two, or
    // with one that is not nested, the outer item is still returned.
    if (selected.Length() == 1) {
        InterfacePtr<IZQUnknown> only(selected.GetRef(0), IID_ICONTROLLINGUNKNOWN);
        if (only && types->IsNestedItem(only.get())) return nullptr;
    }
    Utils<IOwnerItemUtils> owners;
    InterfacePtr<IHierarchy> node(item, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> moved(owners && node ? owners->QueryItemToMove(node.get()) : nullptr);
    // The interface queried here carries the reference the caller must release; the local pointers
    // let go of theirs on return.
    return moved ? static_cast<IGeometry*>(moved->QueryInterface(IID_IGEOMETRY)) : nullptr;
}

} // namespace tools
