/*
 * Repaints a layout view when a master item changes that the view shows only through its document
 * pages. One table drives the whole exchange: attaching and detaching both walk it, and Update
 * looks up its answer in it once the change ID has been checked. The answer is either a repaint of
 * the whole view, usually with the document's cached item data dropped as well, or a narrow
 * repaint of the places where the item appears. For the narrow one, the item's painted bounds
 * travel from the master spread through each page's placement to the pasteboard. Nothing is kept
 * between calls; interfaces are looked up on the view's boss each time.
 */
#include "masters/MasterPageObservers.h"

#include <algorithm>

#include "cmd/command.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/master_overrides.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "subj/subject.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(LayoutMasterPageObserver, kLayoutMasterPageObserverImpl)
QV_REGISTER_IMPLEMENTATION(MasterPageLayoutAction, kMasterPageLayoutActionImpl)
QV_REGISTER_IMPLEMENTATION(MasterPageLayoutActionService, kMasterPageLayoutActionServiceImpl)

namespace {

// What the observer watches on the document, and how it answers.
enum class Answer { kWholeViewWhenDone, kWholeViewUnlessShown, kOccurrences, kHierarchy };
// The protocol serves both as the key the observer attaches under and as the key Update searches
// by. The attachment kind sits in the row so that attaching and detaching pass the same value.
struct Watched {
    ZQIID protocol;
    Answer answer;
    AttachmentKind kind;
};
// A new row is attached, detached and answered with no other edit. Update takes the first row
// whose protocol matches, so a second row for the same protocol would be attached but its answer
// would not be reached.
constexpr Watched kWatched[] = {
    {kPageItemHierarchyProtocol, Answer::kHierarchy, kImmediateAttachment},
    {kPageItemTransformProtocol, Answer::kWholeViewUnlessShown, kImmediateAttachment},
    {ZQIID{5887}, Answer::kWholeViewUnlessShown, kImmediateAttachment},   // path geometry
    {ZQIID{11295}, Answer::kWholeViewUnlessShown, kImmediateAttachment},  // shape
    {ZQIID{570}, Answer::kOccurrences, kImmediateAttachment},
    {ZQIID{51730}, Answer::kOccurrences, kImmediateAttachment},
    {ZQIID{118787}, Answer::kOccurrences, kImmediateAttachment},
    {ZQIID{5837}, Answer::kOccurrences, kImmediateAttachment},
    {kPageItemGraphicsProtocol, Answer::kWholeViewUnlessShown, kImmediateAttachment},
    {ZQIID{35841}, Answer::kOccurrences, kImmediateAttachment},
    {ZQIID{11301}, Answer::kOccurrences, kImmediateAttachment},  // adornments
    {ZQIID{687}, Answer::kOccurrences, kImmediateAttachment},
    {ZQIID{5124}, Answer::kWholeViewWhenDone, kImmediateAttachment},  // overrides
    {ZQIID{5126}, Answer::kWholeViewWhenDone, kImmediateAttachment},  // master items shown or not
};

// The changes of the hierarchy protocol that reach master items' occurrences.
constexpr uint32 kOccurrenceChanges[] = {557,   1028,  1029,  1288,  1289,  1290,  1359,  3843,  5133,  5139, 5153,
                                         11265, 11380, 11381, 11382, 11383, 14087, 14088, 14089, 14094, 14095};
// Changes of a page's master, of a master item's overrides and of a page's
// master placement.
constexpr uint32 kMasterChanges[] = {5127, 5133, 5139};

// A null database or kInvalidUID gives an empty pointer, so callers may pass on an unchecked UID
// and test only the result.
template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id = T::kDefaultIID) {
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

// The master spread `uid` lies on, or kInvalidUID when it lies on none.
UID MasterSpreadOf(IDataBase* db, UID uid) {
    // An item on an ordinary document spread has a valid spread UID but another class, so it too
    // yields kInvalidUID, which callers read as "not a master item". A null `db` is caught by Get:
    // the hierarchy comes back empty, the spread stays kInvalidUID and GetClass is not reached.
    auto hierarchy = Get<IHierarchy>(db, uid);
    const UID spread = hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
    return spread != kInvalidUID && db->GetClass(spread) == kMasterSpreadBoss ? spread : kInvalidUID;
}

// Attaching and detaching share this loop, so each attachment has a detachment with identical
// arguments. The subject lives on the document and the observer on the boss of `controlData`; if
// either is missing, no row is processed.
void ForEachWatched(ILayoutControlData* controlData, const UIDRef& document, bool attach) {
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    InterfacePtr<IObserver> observer(controlData, IID_ILAYOUTMASTERPAGEOBSERVER);
    if (!subject || !observer) return;
    for (const Watched& w : kWatched) {
        if (attach) subject->AttachObserver(observer.get(), w.protocol, IID_ILAYOUTMASTERPAGEOBSERVER, w.kind);
        else subject->DetachObserver(observer.get(), w.protocol, IID_ILAYOUTMASTERPAGEOBSERVER, w.kind);
    }
}

} // namespace

// The base receives the same interface ID that ForEachWatched attaches under, which ties notices
// to this observer on the view's boss.
LayoutMasterPageObserver::LayoutMasterPageObserver(IZQUnknown* boss)
    : CObserver(boss, IID_ILAYOUTMASTERPAGEOBSERVER) {}

// `changedBy` must be the command behind the change, since its state and item list steer the
// answer. The change ID is judged first, the protocol second. For example, change 5127 is settled
// in the first branch whatever the protocol, while 1028 arriving under kPageItemHierarchyProtocol
// passes on to the table, is found in kOccurrenceChanges and repaints each listed item's
// occurrences.
void LayoutMasterPageObserver::Update(const ClassID& change, ISubject*, const ZQIID& protocol, void* changedBy) {
    auto* command = static_cast<ICommand*>(changedBy);
    const UIDList* items = command ? command->GetItemList() : nullptr;
    const uint32 changeID = change.Get();
    // These changes need no item list, so they are answered before the null test on `items`. A
    // notice whose command is not yet done also returns here, leaving the repaint to the done
    // notice.
    if (std::find(std::begin(kMasterChanges), std::end(kMasterChanges), changeID) != std::end(kMasterChanges)) {
        if (command && command->GetCommandState() == ICommand::kDone) {
            InvalidateWholeView();
            InvalidateDocumentItemCaches();
        }
        return;
    }
    const auto watched = std::find_if(std::begin(kWatched), std::end(kWatched),
                                      [&](const Watched& w) { return w.protocol == protocol; });
    // A null command leaves `items` null as well, so this test is what lets the code below use
    // `command` unchecked.
    if (watched == std::end(kWatched) || !items) return;
    IDataBase* db = items->GetDataBase();
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    switch (watched->answer) {
        case Answer::kWholeViewWhenDone:
            if (command->GetCommandState() == ICommand::kDone) {
                InvalidateWholeView();
                InvalidateDocumentItemCaches();
            }
            return;
        case Answer::kWholeViewUnlessShown:
            // Items on no master spread are passed over. The first one on a master the view does
            // not show repaints everything and ends the loop, as one full repaint covers the
            // remaining items too. An item on the shown master only drops the caches, and the loop
            // goes on because a later item may lie on another master.
            for (int32 i = 0; i < items->Length(); ++i) {
                const UID master = MasterSpreadOf(db, items->At(i));
                if (master == kInvalidUID || !controlData) continue;
                const bool shown = controlData->GetSpreadRef().GetUID() == master;
                InvalidateDocumentItemCaches();
                if (!shown) {
                    InvalidateWholeView();
                    return;
                }
            }
            return;
        // The hierarchy protocol carries more changes than matter here, so it alone is filtered by
        // change ID; a listed change is then treated like those of the kOccurrences rows.
        case Answer::kHierarchy:
            if (std::find(std::begin(kOccurrenceChanges), std::end(kOccurrenceChanges), changeID) ==
                std::end(kOccurrenceChanges))
                return;
            [[fallthrough]];
        case Answer::kOccurrences:
            // The command's state is not consulted, so each notice repaints the area the item
            // covers at that moment.
            for (int32 i = 0; i < items->Length(); ++i) InvalidateMasterItemOccurrences(items->GetRef(i));
            return;
    }
}

// The null rectangle asks for the entire content, where InvalidateMasterItemOccurrences passes one
// rectangle per page.
void LayoutMasterPageObserver::InvalidateWholeView() {
    InterfacePtr<ILayoutController> controller(this, IID_ILAYOUTCONTROLLER);
    if (controller) controller->InvalidateContentRect(nullptr, true);
}

// Does nothing while the control data holds no document, since the caches belong to a document and
// not to the view.
void LayoutMasterPageObserver::InvalidateDocumentItemCaches() {
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    Utils<ILayoutUIUtils> utils;
    if (utils && controlData && controlData->GetDocument()) utils->InvalidateDocumentItemCaches(controlData->GetDocument());
}

// Repaints one rectangle for each page in view that shows the item. Coordinates change three times
// on the way: the item's bounds are taken in the master spread, placed in the page's spread and
// clipped there, and finally moved to the pasteboard, which InvalidateContentRect is given.
void LayoutMasterPageObserver::InvalidateMasterItemOccurrences(const UIDRef& item) {
    IDataBase* db = item.GetDataBase();
    const UID master = MasterSpreadOf(db, item.GetUID());
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    InterfacePtr<ILayoutController> controller(this, IID_ILAYOUTCONTROLLER);
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    // Not a master item, or the view shows its master spread: the view's
    // own page-item observers answer.
    if (master == kInvalidUID || !controlData || !controller || !view || !utils ||
        controlData->GetSpreadRef().GetUID() == master)
        return;
    // The inverse of the master's inner-to-pasteboard matrix brings the painted bounds back from
    // the pasteboard into the master spread. They are computed once, before the loops, because
    // they are the same for each page.
    auto shape = Get<IShape>(db, item.GetUID());
    auto masterTransform = Get<ITransform>(db, master);
    if (!shape || !masterTransform) return;
    // The item's painted area in its master spread's coordinates.
    const ZQRect inMaster = shape->GetPaintedBounds(masterTransform->GetInnerToPasteboardMatrix().Inverse());
    const UIDList spreads = utils->GetSpreadsInView(view.get());
    for (int32 s = 0; s < spreads.Length(); ++s) {
        auto spread = Get<ISpread>(db, spreads.At(s));
        auto spreadTransform = Get<ITransform>(db, spreads.At(s));
        // The null tests sit in the loop condition, so a spread lacking either interface is passed
        // over without visiting a page.
        for (int32 p = 0; spread && spreadTransform && p < spread->GetNumPages(); ++p) {
            const UID page = spread->GetNthPageUID(p);
            ZQMatrix placement;
            // The placement test must come first: it fills `placement`, which is used below only
            // when the call succeeded. It also drops the pages on which this master has no
            // placement.
            if (!qvh::overrides::MasterToPageMatrix(db, page, master, &placement) ||
                qvh::overrides::IsLeftOutOn(db, item.GetUID(), page))
                continue;
            auto pageGeometry = Get<IGeometry>(db, page);
            auto pageTransform = Get<ITransform>(db, page);
            if (!pageGeometry || !pageTransform) continue;
            // Clipped to the page, in the spread's coordinates, then the pasteboard's.
            const ZQRect pageBox = pageTransform->GetInnerToSpreadMatrix().Transform(pageGeometry->GetPathBoundingBox());
            ZQRect shown = placement.Transform(inMaster);
            // Intersects the two boxes edge by edge. With a page from 0 to 200, an item from 100
            // to 300 is cut to 100 to 200; an item from 250 to 300 comes out as left 250, right
            // 200, which the IsEmpty test is there to drop.
            shown = {std::max(shown.left, pageBox.left), std::max(shown.top, pageBox.top),
                     std::min(shown.right, pageBox.right), std::min(shown.bottom, pageBox.bottom)};
            if (shown.IsEmpty()) continue;
            const ZQRect onPasteboard = spreadTransform->GetInnerToPasteboardMatrix().Transform(shown);
            controller->InvalidateContentRect(&onPasteboard, true);
        }
    }
}

// Must be balanced by Detach with the same view and document, which undoes the same table rows.
void MasterPageLayoutAction::Attach(ILayoutControlData* controlData, const UIDRef& document) {
    ForEachWatched(controlData, document, true);
}

void MasterPageLayoutAction::Detach(ILayoutControlData* controlData, const UIDRef& document) {
    ForEachWatched(controlData, document, false);
}

void MasterPageLayoutActionService::GetName(std::string* name) {
    if (name) *name = "MasterPageLayoutActionService";
}

ServiceID MasterPageLayoutActionService::GetServiceID() { return kLayoutActionService; }
