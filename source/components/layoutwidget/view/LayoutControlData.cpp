/*
 * Keeps what a layout view shows (document, spread, active layer and cursor snap-to) and ties the
 * view to the document's database while it shows it. A spread change finds the document if none is
 * set, detaches the layout actions from the old spread and its masters, attaches them to the new
 * one and broadcasts the kind of change. Setting the document leaves the old database and enters
 * the new one, which creates the link and the two invalidation handlers that undo depends on.
 * Observers are attached and detached by separate calls that must mirror each other. Closing goes
 * through DetachFromDocument, and the destructor cleans up what is still held.
 */
#include "view/LayoutControlData.h"

#include <string>
#include <vector>

#include "public/interfaces/ILayoutAction.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "view/LayoutStateInvalHandler.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "view/SnapToInvalHandler.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/view_undo.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/stream.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "session/application.h"
#include "session/locale.h"
#include "session/service_registry.h"
#include "session/usage_log.h"
#include "subj/subject.h"
#include "widgets/control_view.h"

// Both hooks are static and cast the object they are handed straight to LayoutControlData, so they
// fit this implementation alone.
QV_REGISTER_IMPLEMENTATION_WITH(LayoutControlData, kLayoutControlDataImpl, nullptr, &LayoutControlData::StreamStateHook,
                                &LayoutControlData::ResetHook)

namespace {

// Host interfaces and protocols the view's observers are attached for.
constexpr ZQIID kHierarchyProtocol{11306};
// One table drives both the attaching and the detaching loop, so a protocol added here is paired
// without further edits. The same holds for the tables below.
constexpr ZQIID kPageItemProtocols[] = {
    ZQIID{11296}, ZQIID{5887},  ZQIID{11295}, ZQIID{708},   ZQIID{578},   ZQIID{640},   ZQIID{687},
    ZQIID{51730}, ZQIID{5130},  ZQIID{118787}, ZQIID{118795}, ZQIID{5837}, ZQIID{28194}, ZQIID{35841},
    ZQIID{11301}, ZQIID{11289}, ZQIID{11388}, ZQIID{11389}, ZQIID{11381},
};
// These are attached with the lazy kind, unlike the page item protocols above. The detaching loop
// has to pass the same kind.
constexpr ZQIID kReferencePointSpreadProtocols[] = {ZQIID{11296}, ZQIID{11295}, ZQIID{5887}, ZQIID{28194},
                                                    ZQIID{570}};
constexpr ZQIID kPathSelectionProtocol{5887};
// A session preference (transform settings) whose changes move the reference point.
constexpr ZQIID kTransformPrefsProtocol{1321};

// The workspace observers.
constexpr ZQIID kWorkspacePrefsObserverIID{581};
constexpr ZQIID kWorkspacePrefsProtocol{580};
// This table and the next go to the same observer in separate loops, and both loops pass the
// immediate kind.
constexpr ZQIID kInvalObserverImmediateProtocols[] = {ZQIID{332}, ZQIID{7944}};
constexpr ZQIID kInvalObserverKindZeroProtocols[] = {ZQIID{7961}, ZQIID{23045}};
constexpr ZQIID kSessionBadgesProtocol{91154};
constexpr ZQIID kDocWorkspaceProtocol{2124};

// The key under which the view's pending scroll-backs are registered.
const void* ScrollBackKey(const ILayoutControlData* controlData) { return controlData; }

// The interface comes with a reference added that the caller owns. Callers here hand it to an
// InterfacePtr, which releases it.
IZQUnknown* QuerySessionInterface(ZQIID iid) {
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryInterface(iid) : nullptr;
}

// The workspace is held just long enough to ask it for its subject. The subject's own reference
// passes to the caller.
ISubject* QuerySessionWorkspaceSubject() {
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    return workspace ? static_cast<ISubject*>(workspace->QueryInterface(IID_ISUBJECT)) : nullptr;
}

ISubject* QueryDocWorkspaceSubject(IDocument* document) {
    if (!document) return nullptr;
    return static_cast<ISubject*>(InstantiateRef(document->GetDocWorkSpace(), IID_ISUBJECT));
}

// A document is named by the root UID of its database. No document, or one without a database,
// gives the null reference.
UIDRef DocumentRef(IDocument* document) {
    IDataBase* database = document ? document->GetDataBase() : nullptr;
    return database ? UIDRef(database, database->GetRootUID()) : UIDRef::gNull;
}

// Tests the form of the reference and does not ask the database whether the UID still exists.
// IsCurrentSpreadValid asks that too.
bool HasDataBaseAndUID(const UIDRef& ref) { return ref.GetDataBase() && ref.GetUID() != kInvalidUID; }

// A spread is a master when its boss carries IID_IMASTERSPREAD. A null reference answers false, so
// going to no spread at all counts as going to a document spread when SetSpread works out the
// kind.
bool IsMasterSpread(const UIDRef& spread) {
    if (!HasDataBaseAndUID(spread)) return false;
    InterfacePtr<IZQUnknown> master(spread, IID_IMASTERSPREAD);
    return static_cast<bool>(master);
}

// The locales whose feature set also watches the session workspace's preferences.
bool WatchesSessionWorkspacePrefs() {
    // The mask keeps the high byte of the locale word: 0x0203 becomes 0x0200 and matches, 0x0103
    // becomes 0x0100 and does not.
    uint16 featureSet = WLocaleSetting::GetLocale().GetLocaleWord() & 0xff00;
    return featureSet == 0xff00 || featureSet == 0x200;
}

// The view's observer `iid` on its boss, a reference added, or nil.
IObserver* QueryObserver(IZQUnknown* boss, ZQIID iid) {
    return boss ? static_cast<IObserver*>(boss->QueryInterface(iid)) : nullptr;
}

// A nil subject or observer makes this a no-op, so callers pass on the result of a query without
// checking it. Detach below follows the same rule.
void Attach(ISubject* subject, IObserver* observer, ZQIID protocol, ZQIID observerIID, AttachmentKind kind) {
    if (subject && observer) subject->AttachObserver(observer, protocol, observerIID, kind);
}
void Detach(ISubject* subject, IObserver* observer, ZQIID protocol, ZQIID observerIID, AttachmentKind kind) {
    if (subject && observer) subject->DetachObserver(observer, protocol, observerIID, kind);
}

// The providers of the layout action service that carry ILayoutAction, from
// the last to the first, each with a reference added.
std::vector<ILayoutAction*> QueryLayoutActions() {
    // The vector holds plain pointers that own a reference, so whoever calls this must end with
    // ReleaseAll. With three providers the order is 2, 1, 0; providers without ILayoutAction are
    // left out.
    std::vector<ILayoutAction*> actions;
    InterfacePtr<IServiceRegistry> registry(static_cast<IServiceRegistry*>(QuerySessionInterface(IID_ISERVICEREGISTRY)));
    if (!registry) return actions;
    for (int32 n = registry->GetServiceProviderCount(kLayoutActionService) - 1; n >= 0; --n) {
        InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(kLayoutActionService, n));
        if (!provider) continue;
        if (auto* action = static_cast<ILayoutAction*>(provider->QueryInterface(IID_ILAYOUTACTION)))
            actions.push_back(action);
    }
    return actions;
}

void ReleaseAll(std::vector<ILayoutAction*>& actions) {
    // The vector is emptied after the releases so that no pointer without a reference stays in it.
    for (ILayoutAction* action : actions) action->Release();
    actions.clear();
}

} // namespace

LayoutControlData::LayoutControlData(IZQUnknown* boss) : CViewInterface<ILayoutControlData>(boss) {}

LayoutControlData::~LayoutControlData() {
    // DetachFromDocument clears the spread and the snap-to, and leaving the database clears both
    // handlers. These four checks report a view that is destroyed without having gone through
    // that.
    if (HasDataBaseAndUID(fSpreadRef))
        QV_ASSERT_FAIL(
            "The Layout contol data is destructing while holding onto a fSpreadRef reference in the document "
            "database.");
    if (fCursorSnapTo)
        QV_ASSERT_FAIL(
            "The Layout contol data is destructing while holding onto a fCursorSnapTo reference in the document "
            "database.");
    if (fLayoutStateInvalHandler) QV_ASSERT_FAIL("Layout State Inval Handler must have been detached by now");
    if (fSnapToInvalHandler) QV_ASSERT_FAIL("Snap To Inval Handler must have been detached by now");

    // A view that closes without having left its document (its spread was
    // never set, or the window forgot to detach) must not leave anything in
    // the document's database that reaches this object or its view again:
    // the handlers, their cookies and the pending scroll-backs. The boss is
    // being destroyed, so nothing here may query it.
    if (fDocument) LeaveDataBase(fDocument->GetDataBase(), /*bossAlive*/ false);
    // Comes after LeaveDataBase because the handlers deleted there were built on this link.
    SeverLink();
    ReleaseCursorSnapTo();
}

// The registration's hooks.

void LayoutControlData::StreamStateHook(IZQUnknown* object, IZQStream* stream) {
    if (object && stream) static_cast<LayoutControlData*>(object)->StreamState(stream);
}

void LayoutControlData::ResetHook(IZQUnknown* object, IZQUnknown* /*binding*/) {
    if (object) static_cast<LayoutControlData*>(object)->ResetFromDocument();
}

void LayoutControlData::StreamState(IZQStream* stream) {
    // The values travel through locals, so a read that fails leaves the fields as they were. Layer
    // first, then spread, is the order of the stream and must stay the same for reading and
    // writing.
    UID layer = fActiveLayer;
    UID spread = fSpreadRef.GetUID();
    stream->XferReference(layer);
    stream->XferReference(spread);
    // A write is finished once both references are transferred; what follows applies a successful
    // read.
    if (!stream->IsReading() || stream->Failed()) return;
    fActiveLayer = layer;
    if (!fDocument) return;  // the spread read belongs to no document the view knows
    IDataBase* database = fDocument->GetDataBase();
    // The stream carries just the spread's UID, and the database half of the reference comes from
    // the document shown. A snap-to cached for the earlier state is dropped with it.
    fSpreadRef = spread != kInvalidUID ? UIDRef(database, spread) : UIDRef::gNull;
    ReleaseCursorSnapTo();
}

void LayoutControlData::ResetFromDocument() {
    // Sets the fields directly, not through SetSpread or SetActiveLayer, so a reset broadcasts
    // nothing, opens no undo sequence and calls no layout action. Without a document, spread and
    // layer both become null.
    IDataBase* database = fDocument ? fDocument->GetDataBase() : nullptr;
    UID spread = kInvalidUID;
    UID layer = kInvalidUID;
    if (fDocument) {
        InterfacePtr<ICurrentSpread> current(fDocument, IID_ICURRENTSPREAD);
        if (current) spread = current->GetCurrentSpreadUID();
        InterfacePtr<IActiveLayer> active(fDocument, IID_IACTIVELAYER);
        if (active) layer = active->GetActiveLayerUID();
    }
    fSpreadRef = database && spread != kInvalidUID ? UIDRef(database, spread) : UIDRef::gNull;
    fActiveLayer = layer;
    ReleaseCursorSnapTo();
}

// The current spread.

bool LayoutControlData::IsCurrentSpreadValid() const {
    // The database is asked as well, since a spread can be deleted while the view still names it.
    IDataBase* database = fSpreadRef.GetDataBase();
    return database && fSpreadRef.GetUID() != kInvalidUID && database->IsValidUID(fSpreadRef.GetUID());
}

void LayoutControlData::SetSpread(const UIDRef& spread, bool16 resetSelection, bool16 markKind) {
    // Setting the spread already shown does nothing at all: no broadcast, and no selection reset
    // even if one was asked for.
    if (spread == fSpreadRef) return;

    if (HasDataBaseAndUID(spread)) {
        IDataBase* database = spread.GetDataBase();
        // The document is found from the spread itself, as the root object of the spread's
        // database. A view that has no document yet takes this one, before anything below relies
        // on fDocument.
        InterfacePtr<IDocument> computedDocument(
            static_cast<IDocument*>(database->Instantiate(database->GetRootUID(), IID_IDOCUMENT)));
        if (!computedDocument) {
            QV_ASSERT_FAIL("computedDocument");
        } else if (!fDocument) {
            SetDocument(computedDocument.get());
        } else if (fDocument != computedDocument.get()) {
            QV_ASSERT_FAIL("fDocument == computedDocument");
        }
    }
    // Reached without a document when the spread is null or its database yields none. The first
    // open document then stands in, so that there is a database for the undo sequence and the
    // broadcast.
    if (!fDocument) TakeFirstOpenDocument();

    IDataBase* docDataBase = fDocument ? fDocument->GetDataBase() : nullptr;
    // The sequence object lives to the end of the method, so the selection reset, the hooks and
    // the broadcast all fall within it. Without a document it is null.
    CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr sequence(
        docDataBase ? CmdPrivateUtils::BeginUndoWithPreviousRedoWithNextSequence(docDataBase) : nullptr);
    // Called before the spread changes, as SetActiveLayer does before the layer changes.
    PreDirtyView();

    // Taken while fSpreadRef still names the old spread. The answer decides both the kind of
    // change and whether the old spread's hooks are called.
    const bool previousValid = IsCurrentSpreadValid();
    int32 kind = kActiveSpreadChangeFromNothing;
    if (previousValid) {
        // From a document spread to a master gives kActiveSpreadChangeDocAndMaster, and so does
        // the way back; between two masters it is kActiveSpreadChangeMasterToMaster. The mark is
        // added on top, and just when there was a valid spread before: a first spread keeps
        // kActiveSpreadChangeFromNothing even with markKind set.
        const bool wasMaster = IsMasterSpread(fSpreadRef);
        const bool isMaster = IsMasterSpread(spread);
        kind = wasMaster != isMaster ? kActiveSpreadChangeDocAndMaster
                                     : (isMaster ? kActiveSpreadChangeMasterToMaster : kActiveSpreadChangeDocToDoc);
        if (markKind) kind += kActiveSpreadChangeMarked;
    }

    // The comparison is with 1 exactly, so another non-zero value does not reset the selection.
    if (resetSelection == 1) ResetViewSelection(kind);
    // Must run before fSpreadRef is assigned, because NotifyViewServices reads the spread to
    // detach from out of that field.
    if (previousValid) NotifyViewServices();

    // A half-filled reference is stored as the null one, so later tests meet one form of "no
    // spread".
    fSpreadRef = HasDataBaseAndUID(spread) ? spread : UIDRef::gNull;
    if (HasDataBaseAndUID(fSpreadRef)) NotifyViewServicesForSpread(fSpreadRef);

    if (fDocument) {
        InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
        if (subject)
            subject->BroadcastLazy(docDataBase, kActiveSpreadChangedMsg, IID_IACTIVESPREADPROTOCOL, nullptr,
                                   new ListLazyNotificationData<int32>(kind));
    }
    // The step that holds this change puts the view back on its spread when
    // it is undone or redone.
    if (fLayoutStateInvalHandler) fLayoutStateInvalHandler->StartRecording();
}

std::vector<ClassID> LayoutControlData::ConcreteSelectionsAfterSpreadChange(int32 kind) {
    // The layout selection is in the list for each kind of change; the spread selection joins it
    // when the kind has none of the bits of kActiveSpreadChangeDocToDoc.
    std::vector<ClassID> selections{kConcreteLayoutSelectionBoss};
    // Pages stay selectable only when the change involves a master spread.
    if ((kind & kActiveSpreadChangeDocToDoc) == 0) selections.push_back(kConcreteSpreadSelectionBoss);
    return selections;
}

void LayoutControlData::ResetViewSelection(int32 kind) {
    // The view's own selection starts over with the concrete selections that
    // make sense on the new spread. A view without a selection has none to reset.
    Utils<ISelectionUtils> selectionUtils;
    if (!selectionUtils) return;
    InterfacePtr<ISelectionManager> manager(
        selectionUtils->QueryViewSelectionManager(static_cast<ILayoutControlData*>(this)));
    if (manager) manager->SetConcreteSelectionClasses(ConcreteSelectionsAfterSpreadChange(kind));
}

void LayoutControlData::TakeFirstOpenDocument() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDocumentList> documents(application.get(), IID_IDOCUMENTLIST);
    // Takes the first document in the application's list, which need not be the one in front. If
    // the list is empty the view stays without a document, and the log entry below records which
    // of the two happened.
    if (documents && documents->GetDocCount() > 0) {
        IZQUnknown* first = documents->GetNthDoc(0);
        InterfacePtr<IDocument> document(first, IID_IDOCUMENT);
        SetDocument(document.get());
    }
    InterfacePtr<IUsageLogService> usageLog(static_cast<IUsageLogService*>(QuerySessionInterface(IID_IUSAGELOGSERVICE)));
    if (usageLog)
        usageLog->Log("LayoutControlData", "NoDocFoundFromSpread",
                      std::string("SetDocFromDocList:") + (fDocument ? "true" : "false"), 0);
}

void LayoutControlData::GetVisiblePage(UID& page) {
    // The answer is cleared first, so the caller reads kInvalidUID whenever the spread, the view
    // or the utility cannot be had.
    page = kInvalidUID;
    if (!HasDataBaseAndUID(fSpreadRef)) return;
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<ISpread> spread(fSpreadRef, IID_ISPREAD);
    if (utils && view && spread) page = utils->GetVisiblePageUID(view.get(), spread.get());
}

// The active layer.

void LayoutControlData::SetActiveLayer(UID layer) {
    // An invalid UID is accepted as "no active layer". Setting the layer already active causes
    // neither a broadcast nor an undo sequence.
    if (layer == fActiveLayer) return;
    IDataBase* docDataBase = fDocument ? fDocument->GetDataBase() : nullptr;
    CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr sequence(
        docDataBase ? CmdPrivateUtils::BeginUndoWithPreviousRedoWithNextSequence(docDataBase) : nullptr);
    PreDirtyView();
    fActiveLayer = layer;
    InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
    // The layer is stored even without a document, but the change is then not broadcast.
    if (subject && fDocument)
        subject->BroadcastLazy(docDataBase, kActiveLayerChangedMsg, IID_IACTIVELAYER,
                               static_cast<ILayoutControlData*>(this), new ListLazyNotificationData<UID>(layer));
}

void LayoutControlData::FindSpreadLayer(UID& spreadLayer, bool16 wantFlag, UID layer) {
    spreadLayer = kInvalidUID;
    // An active layer is required even when the caller names another one in `layer`; without it
    // the answer stays kInvalidUID.
    if (!HasDataBaseAndUID(fSpreadRef) || fActiveLayer == kInvalidUID) return;
    const UID target = layer != kInvalidUID ? layer : fActiveLayer;
    IDataBase* database = fSpreadRef.GetDataBase();
    InterfacePtr<IHierarchy> spread(fSpreadRef, IID_IHIERARCHY);
    if (!spread) return;
    // Walks the spread's children from last to first and stops at the first match. With children
    // A, A guide, B, B guide and target A, it passes over 3 and 2, then takes index 1 if guides
    // are wanted, else index 0.
    for (int32 i = spread->GetChildCount() - 1; i >= 0; --i) {
        UID child = spread->GetChildUID(i);
        InterfacePtr<ISpreadLayer> candidate(static_cast<ISpreadLayer*>(database->Instantiate(child, IID_ISPREADLAYER)));
        // Both flags are compared as "not zero", so two different non-zero values still count as
        // equal.
        if (candidate && candidate->GetDocLayerUID() == target && (candidate->IsGuideLayer() != 0) == (wantFlag != 0)) {
            spreadLayer = child;
            return;
        }
    }
}

IDocumentLayer* LayoutControlData::QueryActiveLayer() {
    IDataBase* database = fSpreadRef.GetDataBase();
    if (!HasDataBaseAndUID(fSpreadRef) || fActiveLayer == kInvalidUID) return nullptr;
    // The layer's UID can outlive its object, for example after the layer is deleted. A class of
    // zero is taken to mean there is nothing to instantiate.
    if (database->GetClass(fActiveLayer) == ClassID{0}) return nullptr;
    return static_cast<IDocumentLayer*>(database->Instantiate(fActiveLayer, IID_IDOCUMENTLAYER));
}

IHierarchy* LayoutControlData::QueryActiveSpreadLayer(bool16 wantFlag) {
    // Finds the active layer's own part of the current spread, the guide part if wantFlag is set.
    // The caller owns the reference returned.
    UID spreadLayer = kInvalidUID;
    FindSpreadLayer(spreadLayer, wantFlag, kInvalidUID);
    if (spreadLayer == kInvalidUID || !HasDataBaseAndUID(fSpreadRef)) return nullptr;
    return static_cast<IHierarchy*>(fSpreadRef.GetDataBase()->Instantiate(spreadLayer, IID_IHIERARCHY));
}

void LayoutControlData::ShowActiveLayer() {
    if (!fDocument) return;
    UID layer = kInvalidUID;
    // The document's active layer wins, and the first in its layer list is the fallback. With
    // neither, the view's layer is still set to kInvalidUID below, and no command is processed.
    InterfacePtr<IActiveLayer> active(fDocument, IID_IACTIVELAYER);
    if (active) layer = active->GetActiveLayerUID();
    if (layer == kInvalidUID) {
        InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
        if (layers && layers->GetCount() > 0) layer = layers->GetNthLayerUID(0);
    }
    SetActiveLayer(layer);
    if (layer == kInvalidUID) return;

    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kShowActiveLayerCmdBoss));
    if (!command) return;
    // The command works on the layer as its item and learns the document from the layout data, so
    // the view's own state must already be set by SetActiveLayer above.
    command->SetItemList(UIDList(fDocument->GetDataBase(), layer));
    InterfacePtr<ILayoutCmdData> data(command.get(), IID_ILAYOUTCMDDATA);
    if (data) data->Set(DocumentRef(fDocument), nullptr);
    CmdUtils::ProcessCommand(command.get());
}

// Spreads and their masters.

void LayoutControlData::CollectSpreadAndMasters(UID spread, UIDList& list) {
    // The spread goes into the list before its masters are looked at, so that the Contains test
    // ends the recursion even if masters refer back to each other. A spread whose two pages both
    // use master A, itself based on B, gives spread, A, B: the second page finds A listed already.
    list.Append(spread);
    IDataBase* database = list.GetDataBase();
    if (!database) return;
    InterfacePtr<ISpread> pages(static_cast<ISpread*>(database->Instantiate(spread, IID_ISPREAD)));
    if (!pages) return;
    for (int32 i = 0, n = pages->GetNumPages(); i < n; ++i) {
        InterfacePtr<IAppliedMaster> applied(
            static_cast<IAppliedMaster*>(database->Instantiate(pages->GetNthPageUID(i), IID_IAPPLIEDMASTER)));
        // Pages without a master are passed over. The walk goes through the pages, so two pages of
        // one spread may bring in different masters.
        if (!applied || !applied->HasMaster()) continue;
        UID master = applied->GetMasterSpreadUID();
        if (master != kInvalidUID && !list.Contains(master)) CollectSpreadAndMasters(master, list);
    }
}

void LayoutControlData::CallItemHooks(const UIDRef& spread, Hook hook) {
    // The list is complete before the first hook runs, so a hook that changes masters does not
    // alter which items this round visits.
    UIDList items(spread.GetDataBase());
    CollectSpreadAndMasters(spread.GetUID(), items);
    // The providers are queried once and their references kept until all items are done. For each
    // item they run from the last registered to the first.
    std::vector<ILayoutAction*> actions = QueryLayoutActions();
    for (int32 i = 0; i < items.Length(); ++i) {
        UIDRef item = items.GetRef(i);
        for (ILayoutAction* action : actions) {
            if (hook == Hook::kAttach)
                action->AttachToItem(this, item);
            else
                action->DetachFromItem(this, item);
        }
    }
    ReleaseAll(actions);
}

void LayoutControlData::NotifyViewServicesForSpread(const UIDRef& spread) { CallItemHooks(spread, Hook::kAttach); }

void LayoutControlData::NotifyViewServices() {
    // A spread that has gone from its database is skipped, since its pages and masters can no
    // longer be read.
    if (IsCurrentSpreadValid()) CallItemHooks(fSpreadRef, Hook::kDetach);
}

// The document.

void LayoutControlData::SetDocument(IDocument* document) {
    // Allowed changes are from none to a document and from a document to none. Going directly from
    // one to another is reported here.
    if (fDocument && document && fDocument != document)
        QV_ASSERT_FAIL("fDocument == doc || (fDocument && !doc) || (doc && !fDocument)");
    if (document == fDocument) return;

    // The old database has to be fetched now, because fDocument is overwritten before the view
    // leaves it.
    IDataBase* oldDataBase = fDocument ? fDocument->GetDataBase() : nullptr;
    // The document changes before the view leaves the old database: leaving
    // unbinds the view-state undo support, which resets the view's state from
    // its document, and the view must not read the state of a document it no
    // longer shows.
    fDocument = document;
    if (oldDataBase) LeaveDataBase(oldDataBase, /*bossAlive*/ true);
    // The handlers that were built on the link are gone by now, and EnterDataBase makes a new link
    // without looking at the old one.
    SeverLink();
    EnterDataBase(fDocument ? fDocument->GetDataBase() : nullptr);

    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    // Comes last, when the new document, the link and the handlers are in place. It is also called
    // when the document has become nil.
    if (controller) controller->AttachToDocument();
}

void LayoutControlData::LeaveDataBase(IDataBase* database, bool bossAlive) {
    // Tells InvalHandlerDestroyed that handlers going away now are the view's own doing and not a
    // database closing under it.
    fLeavingDataBase = true;
    IZQUnknown* undoSupport = database->KeepsUndo() ? database->GetUndoSupport() : nullptr;
    if (undoSupport) {
        if (fLayoutStateInvalHandler) {
            // Pending scroll-backs are registered under this object's address, so they are dropped
            // before the address can become stale.
            InterfacePtr<ISecondPhaseUndoRegistry> secondPhase(undoSupport, IID_ISECONDPHASEUNDOREGISTRY);
            if (secondPhase) secondPhase->DropSecondPhaseActions(ScrollBackKey(this));
        }
        // The history forgets the view states it recorded for the boss. While
        // the boss is being destroyed it cannot be handed on (a query on it
        // then would destroy it a second time); its view-state undo support
        // makes the history forget it when it goes.
        InterfacePtr<IUndoSupportViewLink> viewLink(undoSupport, IID_IUNDOSUPPORTVIEWLINK);
        if (viewLink && bossAlive) {
            // A boss that has a UID in a database is named by that reference, other bosses by
            // their pointer.
            UIDRef bossRef = GetUIDRef(fBoss);
            if (HasDataBaseAndUID(bossRef))
                viewLink->ViewLeaving(bossRef);
            else
                viewLink->ViewLeaving(fBoss);
        }
    }
    // Detached handlers come back to their owner, which destroys them.
    if (LayoutStateInvalHandler* handler = fLayoutStateInvalHandler) {
        // The field is cleared before the handler is detached and deleted, so a notice about it
        // that arrives meanwhile no longer matches. The second handler is treated alike.
        fLayoutStateInvalHandler = nullptr;
        DBUtils::DetachInvalHandler(database, handler);
        delete handler;
    }
    if (SnapToInvalHandler* handler = fSnapToInvalHandler) {
        fSnapToInvalHandler = nullptr;
        DBUtils::DetachInvalHandler(database, handler);
        delete handler;
    }
    if (bossAlive) {
        InterfacePtr<IViewUndoSupport> viewUndo(fBoss, IID_IVIEWUNDOSUPPORT);
        if (viewUndo) viewUndo->BindToDataBase(nullptr);
    }
    fLeavingDataBase = false;
}

void LayoutControlData::EnterDataBase(IDataBase* database) {
    // A database that keeps no undo gets neither link nor handlers, and the view is just bound to
    // it.
    if (database && database->KeepsUndo()) {
        InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
        // fLink must be nil here, or the reference it holds would be lost; SetDocument sees to
        // that with SeverLink. Both handlers share this one link.
        fLink = new LayoutViewLink(view.get(), this, database);
        if (!fLayoutStateInvalHandler) {
            fLayoutStateInvalHandler = new LayoutStateInvalHandler(fLink);
            DBUtils::AttachInvalHandler(database, fLayoutStateInvalHandler, kLayoutStateInvalHandlerID);
        }
        if (!fSnapToInvalHandler) {
            fSnapToInvalHandler = new SnapToInvalHandler(fLink);
            DBUtils::AttachInvalHandler(database, fSnapToInvalHandler, kSnapToInvalHandlerID);
        }
    }
    // Also runs for a nil database, which leaves the view's undo support bound to none.
    InterfacePtr<IViewUndoSupport> viewUndo(fBoss, IID_IVIEWUNDOSUPPORT);
    if (viewUndo) viewUndo->BindToDataBase(database);
}

void LayoutControlData::SeverLink() {
    if (!fLink) return;
    // Severed before it is released, because the release may destroy the link. If something else
    // still holds it, it stays alive but cut off from the view.
    fLink->Sever();
    fLink->Release();
    fLink = nullptr;
}

void LayoutControlData::InvalHandlerDestroyed(IInvalHandler* handler) {
    // Worked out before the fields are cleared, since afterwards the comparison could no longer
    // succeed.
    const bool ours = handler == fLayoutStateInvalHandler || handler == fSnapToInvalHandler;
    if (handler == fLayoutStateInvalHandler) fLayoutStateInvalHandler = nullptr;
    if (handler == fSnapToInvalHandler) fSnapToInvalHandler = nullptr;
    // Goes on just when the database itself destroyed one of the handlers. Suppose the state
    // handler goes first: the snap-to field is cleared below as well, so a later notice for that
    // handler matches nothing and ends here.
    if (!ours || fLeavingDataBase) return;
    // The database destroyed a handler it still held: it is closing under
    // the view. Everything the view knows of it goes, without touching it.
    if (fLayoutStateInvalHandler || fSnapToInvalHandler) {
        // The other handler goes with the same database; it must not be
        // detached from it later.
        fLayoutStateInvalHandler = nullptr;
        fSnapToInvalHandler = nullptr;
    }
    // With spread and document both cleared, DetachFromDocument and the destructor find nothing
    // left to detach from the closed database.
    fSpreadRef = UIDRef::gNull;
    fDocument = nullptr;
    SeverLink();
    // Unbinding from a database that is gone touches nothing of it; it keeps
    // the binding from naming a database whose address a new one may reuse.
    InterfacePtr<IViewUndoSupport> viewUndo(fBoss, IID_IVIEWUNDOSUPPORT);
    if (viewUndo) viewUndo->BindToDataBase(nullptr);
}

// Observers.

void LayoutControlData::AttachDocumentObservers(IDocument* document) {
    // What is attached here must be matched in DetachDocumentObservers with the same protocol,
    // observer IID and kind; a change to one method needs the same change in the other.
    InterfacePtr<ISubject> docSubject(document, IID_ISUBJECT);
    if (docSubject) {
        InterfacePtr<IObserver> hierarchy(QueryObserver(fBoss, IID_ILAYOUTHIERARCHYOBSERVER));
        Attach(docSubject.get(), hierarchy.get(), kHierarchyProtocol, IID_ILAYOUTHIERARCHYOBSERVER,
               kImmediateAttachment);
        InterfacePtr<IObserver> pageItems(QueryObserver(fBoss, IID_ILAYOUTPAGEITEMOBSERVER));
        for (ZQIID protocol : kPageItemProtocols)
            Attach(docSubject.get(), pageItems.get(), protocol, IID_ILAYOUTPAGEITEMOBSERVER, kImmediateAttachment);
        InterfacePtr<IObserver> referencePoint(QueryObserver(fBoss, IID_IREFERENCEPOINTSPREADOBSERVER));
        for (ZQIID protocol : kReferencePointSpreadProtocols)
            Attach(docSubject.get(), referencePoint.get(), protocol, IID_IREFERENCEPOINTSPREADOBSERVER,
                   kLazyAttachment);
        InterfacePtr<IObserver> pathSelection(QueryObserver(fBoss, IID_IPATHSELECTIONDOCOBSERVER));
        Attach(docSubject.get(), pathSelection.get(), kPathSelectionProtocol, IID_IPATHSELECTIONDOCOBSERVER,
               kImmediateAttachment);
    }
    {
        // Stands outside the test of the document's subject, as the session workspace is a subject
        // of its own.
        InterfacePtr<ISubject> sessionWorkspace(QuerySessionWorkspaceSubject());
        InterfacePtr<IObserver> referencePoint(QueryObserver(fBoss, IID_IREFERENCEPOINTSPREADOBSERVER));
        Attach(sessionWorkspace.get(), referencePoint.get(), kTransformPrefsProtocol, IID_IREFERENCEPOINTSPREADOBSERVER,
               kLazyAttachment);
    }
    // The layout actions hear of the document as a whole here. Their hooks for single spreads are
    // called separately, when the spread changes.
    const UIDRef documentRef = DocumentRef(document);
    std::vector<ILayoutAction*> actions = QueryLayoutActions();
    for (ILayoutAction* action : actions) action->Attach(this, documentRef);
    ReleaseAll(actions);
}

void LayoutControlData::DetachDocumentObservers(IDocument* document) {
    if (!document) {
        QV_ASSERT_FAIL("Why is there no doc to detach from?");
        return;
    }
    // Mirrors AttachDocumentObservers step by step. The observers are queried again from the boss,
    // so it must still be alive when this runs.
    InterfacePtr<ISubject> docSubject(document, IID_ISUBJECT);
    if (docSubject) {
        InterfacePtr<IObserver> hierarchy(QueryObserver(fBoss, IID_ILAYOUTHIERARCHYOBSERVER));
        Detach(docSubject.get(), hierarchy.get(), kHierarchyProtocol, IID_ILAYOUTHIERARCHYOBSERVER,
               kImmediateAttachment);
        InterfacePtr<IObserver> pageItems(QueryObserver(fBoss, IID_ILAYOUTPAGEITEMOBSERVER));
        for (ZQIID protocol : kPageItemProtocols)
            Detach(docSubject.get(), pageItems.get(), protocol, IID_ILAYOUTPAGEITEMOBSERVER, kImmediateAttachment);
        InterfacePtr<IObserver> referencePoint(QueryObserver(fBoss, IID_IREFERENCEPOINTSPREADOBSERVER));
        for (ZQIID protocol : kReferencePointSpreadProtocols)
            Detach(docSubject.get(), referencePoint.get(), protocol, IID_IREFERENCEPOINTSPREADOBSERVER,
                   kLazyAttachment);
        InterfacePtr<IObserver> pathSelection(QueryObserver(fBoss, IID_IPATHSELECTIONDOCOBSERVER));
        Detach(docSubject.get(), pathSelection.get(), kPathSelectionProtocol, IID_IPATHSELECTIONDOCOBSERVER,
               kImmediateAttachment);
    }
    {
        InterfacePtr<ISubject> sessionWorkspace(QuerySessionWorkspaceSubject());
        InterfacePtr<IObserver> referencePoint(QueryObserver(fBoss, IID_IREFERENCEPOINTSPREADOBSERVER));
        Detach(sessionWorkspace.get(), referencePoint.get(), kTransformPrefsProtocol, IID_IREFERENCEPOINTSPREADOBSERVER,
               kLazyAttachment);
    }
    // The actions are detached in the order they were attached, from the last provider to the
    // first, not in reverse.
    const UIDRef documentRef = DocumentRef(document);
    std::vector<ILayoutAction*> actions = QueryLayoutActions();
    for (ILayoutAction* action : actions) action->Detach(this, documentRef);
    ReleaseAll(actions);
}

void LayoutControlData::AttachWorkspaceObservers(IDocument* document) {
    // Two subjects take part: the document's workspace and the session's. Either may be nil, and
    // its attachments are then skipped.
    InterfacePtr<ISubject> workspace(QueryDocWorkspaceSubject(document));
    InterfacePtr<ISubject> sessionWorkspace(QuerySessionWorkspaceSubject());

    InterfacePtr<IObserver> prefs(QueryObserver(fBoss, kWorkspacePrefsObserverIID));
    Attach(workspace.get(), prefs.get(), kWorkspacePrefsProtocol, kWorkspacePrefsObserverIID, kImmediateAttachment);
    // The detaching method asks the same question again, so the pair matches as long as the locale
    // gives the same answer both times.
    if (WatchesSessionWorkspacePrefs())
        Attach(sessionWorkspace.get(), prefs.get(), kWorkspacePrefsProtocol, kWorkspacePrefsObserverIID,
               kImmediateAttachment);

    InterfacePtr<IObserver> inval(QueryObserver(fBoss, IID_ILAYOUTINVALOBSERVER));
    for (ZQIID protocol : kInvalObserverImmediateProtocols)
        Attach(workspace.get(), inval.get(), protocol, IID_ILAYOUTINVALOBSERVER, kImmediateAttachment);
    for (ZQIID protocol : kInvalObserverKindZeroProtocols)
        Attach(workspace.get(), inval.get(), protocol, IID_ILAYOUTINVALOBSERVER, kImmediateAttachment);
    // This protocol and the document workspace one below are attached after asking IsAttached, so
    // a repeated call does not attach them twice. The attachments above have no such test and
    // count on one call per detach.
    if (sessionWorkspace && inval &&
        !sessionWorkspace->IsAttached(inval.get(), kSessionBadgesProtocol, IID_ILAYOUTINVALOBSERVER))
        Attach(sessionWorkspace.get(), inval.get(), kSessionBadgesProtocol, IID_ILAYOUTINVALOBSERVER,
               kImmediateAttachment);
    if (workspace && inval && !workspace->IsAttached(inval.get(), kDocWorkspaceProtocol, IID_ILAYOUTINVALOBSERVER))
        Attach(workspace.get(), inval.get(), kDocWorkspaceProtocol, IID_ILAYOUTINVALOBSERVER, kImmediateAttachment);
}

void LayoutControlData::DetachWorkspaceObservers(IDocument* document) {
    if (!document) {
        QV_ASSERT_FAIL("Why is there no doc to detach from?");
        return;
    }
    InterfacePtr<ISubject> workspace(QueryDocWorkspaceSubject(document));
    InterfacePtr<ISubject> sessionWorkspace(QuerySessionWorkspaceSubject());

    InterfacePtr<IObserver> prefs(QueryObserver(fBoss, kWorkspacePrefsObserverIID));
    Detach(workspace.get(), prefs.get(), kWorkspacePrefsProtocol, kWorkspacePrefsObserverIID, kImmediateAttachment);
    if (WatchesSessionWorkspacePrefs())
        Detach(sessionWorkspace.get(), prefs.get(), kWorkspacePrefsProtocol, kWorkspacePrefsObserverIID,
               kImmediateAttachment);

    InterfacePtr<IObserver> inval(QueryObserver(fBoss, IID_ILAYOUTINVALOBSERVER));
    for (ZQIID protocol : kInvalObserverImmediateProtocols)
        Detach(workspace.get(), inval.get(), protocol, IID_ILAYOUTINVALOBSERVER, kImmediateAttachment);
    for (ZQIID protocol : kInvalObserverKindZeroProtocols)
        Detach(workspace.get(), inval.get(), protocol, IID_ILAYOUTINVALOBSERVER, kImmediateAttachment);
    // Detached without the IsAttached test used for attaching; a nil subject or observer is still
    // skipped.
    Detach(sessionWorkspace.get(), inval.get(), kSessionBadgesProtocol, IID_ILAYOUTINVALOBSERVER,
           kImmediateAttachment);
    Detach(workspace.get(), inval.get(), kDocWorkspaceProtocol, IID_ILAYOUTINVALOBSERVER, kImmediateAttachment);
}

// Closing.

void LayoutControlData::DetachFromDocument() {
    // The order matters: the hooks need fSpreadRef, the observers need fDocument, and both are
    // cleared after that. A view without a spread drops just its snap-to here and keeps its
    // document, which the destructor then leaves.
    if (HasDataBaseAndUID(fSpreadRef)) {
        NotifyViewServices();
        DetachDocumentObservers(fDocument);
        DetachWorkspaceObservers(fDocument);
        fSpreadRef = UIDRef::gNull;
        SetDocument(nullptr);
    }
    ReleaseCursorSnapTo();
}

void LayoutControlData::SetCursorSnapTo(IZQUnknown* snapTo) {
    // Without this test, setting the same object again would release it before adding a reference,
    // and that release could destroy it.
    if (snapTo == fCursorSnapTo) return;
    ReleaseCursorSnapTo();
    fCursorSnapTo = snapTo;
    if (fCursorSnapTo) fCursorSnapTo->AddRef();
}

void LayoutControlData::ReleaseCursorSnapTo() {
    // The field is cleared before the release, so code that runs while the object is destroyed
    // finds nil here and cannot release it a second time.
    IZQUnknown* snapTo = fCursorSnapTo;
    fCursorSnapTo = nullptr;
    if (snapTo) snapTo->Release();
}
