#include "inval/LayoutPageItemObserver.h"

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "inval/LayoutObserverDrawingData.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command.h"
#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "tracking/tracking.h"
#include "utils/SelectionOfView.h"

QV_REGISTER_IMPLEMENTATION(CLayoutPageItemObserver, kLayoutPageItemObserverImpl)

namespace {

// Protocols this observer is never meant to get.
constexpr ZQIID kUnexpectedProtocols[] = {ZQIID{4108}, ZQIID{570}};
// Selection handles of the items changed (invalidated by the handle
// drawing) and the selection's own look changed.
constexpr ZQIID kHandlesProtocol{118795};
constexpr ZQIID kSelectionLookProtocol{5130};
// The items' lock state changed (only their lock adornments are invalidated).
constexpr ZQIID kAdornmentsProtocol{11289};
// Protocols whose items' spread must be shown to be worth invalidating.
constexpr ZQIID kShownOnlyProtocols[] = {ZQIID{708}, ZQIID{640}, ZQIID{578}};
constexpr ClassID kNoSelectionFlagChange{640};
constexpr ZQIID kNoSelectionFlagProtocol{578};
// The whole selection, as the selection manager's test takes it.
constexpr int32 kWholeSelectionScope = 2;

bool IsOneOf(const ZQIID& protocol, std::initializer_list<ZQIID> list) {
    for (const ZQIID& p : list)
        if (p == protocol) return true;
    return false;
}

// Whether an item outside any parent still invalidates its own shape, as the
// page-item type utility says; without the utility, no.
bool IsDrawnWithoutParent(IHierarchy* item) {
    Utils<IPageItemTypeUtils> types;
    return types && types->IsDrawnWithoutParent(item);
}

} // namespace

CLayoutPageItemObserver::CLayoutPageItemObserver(IZQUnknown* boss) : CObserver(boss, IID_ILAYOUTPAGEITEMOBSERVER) {}

bool CLayoutPageItemObserver::IsSpreadShown(IDataBase* db, UID spread) {
    if (!db || spread == kInvalidUID) return false;
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IZQUnknown> spreadObject(db->Instantiate(spread, IID_ISPREAD));
    Utils<ILayoutUIUtils> utils;
    return controlData && spreadObject && utils &&
           utils->GetItemVisibilityInView(controlData.get(), spreadObject.get()) != kItemNotVisible;
}

void CLayoutPageItemObserver::Update(const ClassID& change, ISubject* subject, const ZQIID& protocol,
                                     void* changedBy) {
    for (const ZQIID& p : kUnexpectedProtocols)
        if (protocol == p) QV_ASSERT_FAIL("Who attached me to this?");
    // The selection flag handed to the shapes: the state of the view's
    // selection (whether anything is selected), except for the changes that
    // never carry it.
    const bool16 selectionFlag =
        change == kNoSelectionFlagChange || protocol == kNoSelectionFlagProtocol ? 0 : SelectionFlag();

    InterfacePtr<IDocument> document(subject, IID_IDOCUMENT);
    if (document && changedBy)
        ItemsOfDocumentChanged(change, protocol, changedBy, selectionFlag);
    else if (!document)
        ItemChanged(change, subject, protocol, selectionFlag);
}

void CLayoutPageItemObserver::ItemsOfDocumentChanged(const ClassID& change, const ZQIID& protocol, void* changedBy,
                                                     bool16 selectionFlag) {
    LayoutObserverDrawingData drawing(this);
    const UIDList* items = static_cast<ICommand*>(changedBy)->GetItemList();
    if (!items) return;
    if (protocol == kHandlesProtocol) {
        // The items' handles changed: drawn again unless a drag draws them now.
        Utils<IGenericHandleDrawUtils> handles;
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (handles && view && !IsDragOrTrackInProgress()) handles->InvalItemHandles(view.get(), *items, ClassID{0}, 0, 0);
        drawing.InvalidateSelectionFeedback(*items);
        return;
    }
    if (protocol == kSelectionLookProtocol) {
        // The selection's look changed: all it paints in the view.
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        InterfacePtr<ISelectionDataSuite> selection =
            layoutselection::QuerySuiteOfView<ISelectionDataSuite>(view.get());
        if (selection) drawing.InvalidateOverlay(selection->GetSelectionViewRegion(view.get()));
        drawing.InvalidateSelectionFeedback(*items);
        return;
    }
    GraphicsData* data = drawing.Get();
    IDataBase* db = items->GetDataBase();
    Utils<ILayoutUIUtils> utils;
    for (int32 i = items->Length() - 1; i >= 0; --i) {
        const UIDRef ref = items->GetRef(i);
        InterfacePtr<IHierarchy> hierarchy(ref, IID_IHIERARCHY);
        if (!hierarchy) continue;
        InterfacePtr<IShape> shape(hierarchy.get(), IID_ISHAPE);
        if (IsSpreadShown(db, hierarchy->GetSpreadUID()) && shape && data) {
            if (protocol == kAdornmentsProtocol)
                InvalidateLockAdornment(shape.get(), data);
            else
                shape->Invalidate(data, change, selectionFlag);
        }
        if (utils && shape) utils->InvalidateItemCache(shape.get());
    }
    InvalidateSelectedHandles(change, *items);
    drawing.InvalidateSelectionFeedback(*items);
}

bool16 CLayoutPageItemObserver::SelectionFlag() {
    InterfacePtr<ISelectionManager> manager = layoutselection::OfView(this);
    return manager && manager->SelectionExists(ClassID{0}, kWholeSelectionScope) ? 1 : 0;
}

// A lock change shows or hides the item's lock: only what the lock paints
// (the item's lock adornment, drawn over the item) is drawn again.
void CLayoutPageItemObserver::InvalidateLockAdornment(IShape* shape, GraphicsData* data) {
    InterfacePtr<IPageItemAdornmentList> list(shape, IID_IPAGEITEMADORNMENTLIST);
    if (!list) return;
    for (ClassID cls : list->GetAdornments(kAdornmentOrderOverItem)) {
        if (cls != kLockAdornmentBoss) continue;
        InterfacePtr<IAdornmentShape> adornment(list->QueryAdornment(cls));
        if (adornment) adornment->Inval(shape, kAdornmentOrderOverItem, data, kLockAdornmentBoss, kAdornmentShowFlag);
    }
}

// The handles of the changed items that this view shows selected follow
// them: where they were (told before the change) and where they are
// (after) is drawn again, or a moved item would leave its handles behind.
void CLayoutPageItemObserver::InvalidateSelectedHandles(const ClassID& change, const UIDList& items) {
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ISelectionDataSuite> selection = layoutselection::QuerySuiteOfView<ISelectionDataSuite>(view.get());
    Utils<IGenericHandleDrawUtils> handles;
    if (!selection || !handles || selection->GetSelectionCount() == 0) return;
    UIDList selected(items.GetDataBase());
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IZQUnknown> item(items.GetRef(i), IID_IHIERARCHY);
        if (item && selection->IsItemSelected(item.get())) selected.Append(items.At(i));
    }
    if (selected.IsEmpty()) return;
    // Both forms: the box with its handles and the path form.
    handles->InvalItemHandles(view.get(), selected, change, 0, 0);
    handles->InvalItemHandles(view.get(), selected, change, 0, 1);
}

void CLayoutPageItemObserver::ItemChanged(const ClassID& change, ISubject* subject, const ZQIID& protocol,
                                          bool16 selectionFlag) {
    InterfacePtr<IHierarchy> hierarchy(subject, IID_IHIERARCHY);
    InterfacePtr<IShape> shape(subject, IID_ISHAPE);
    if (!hierarchy || !shape) return;
    if (hierarchy->GetParentUID() == kInvalidUID && !IsDrawnWithoutParent(hierarchy.get())) return;
    if (IsOneOf(protocol, {kShownOnlyProtocols[0], kShownOnlyProtocols[1], kShownOnlyProtocols[2]}) &&
        !IsSpreadShown(GetDataBase(subject), hierarchy->GetSpreadUID())) {
        Utils<ILayoutUIUtils> utils;
        if (utils) utils->InvalidateItemCache(shape.get());
        return;
    }
    LayoutObserverDrawingData drawing(this);
    if (GraphicsData* data = drawing.Get()) shape->Invalidate(data, change, selectionFlag);
}
