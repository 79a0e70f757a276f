// The layout utility service: the object, its life, and the operations on
// windows, views and documents. The operations whose features are not built
// yet answer neutrally at the end of this file.
#include "utils/LayoutUIUtilsImpl.h"

#include <boost/variant/get.hpp>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "utils/ILayoutViewUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_drawing_cache.h"
#include "doc/spread.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/action_manager.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/session_data.h"
#include "session/view_mode.h"
#include "session/workspace.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"
#include "win/document_window.h"

QV_REGISTER_IMPLEMENTATION(LayoutUIUtilsImpl, kLayoutUIUtilsImpl)

namespace {

// Session data key: while it holds 1, item caches are not invalidated.
constexpr QuorvaneSessionDataStoreKeyType kSkipItemCacheInvalidationKey = 16;

// The session's active context (the session keeps it), nil without a session.
IActiveContext* SessionContext() {
    ISession* session = GetExecutionContextSession();
    return session ? session->GetActiveContext() : nullptr;
}

// The application's list of open documents, nil without one.
InterfacePtr<IDocumentList> OpenDocumentList() {
    ISession* session = GetExecutionContextSession();
    if (!session) return {};
    InterfacePtr<IApplication> application(session->QueryApplication());
    return InterfacePtr<IDocumentList>(application.get(), IID_IDOCUMENTLIST);
}

// The layout widget of the pane `paneID` found at any depth below `panel`.
IControlView* FindLayoutWidgetOfPane(IPanelControlData* panel, const WidgetID& paneID) {
    IControlView* pane = panel->FindWidget(paneID, IPanelControlData::kAnyDepth);
    InterfacePtr<IPanelControlData> paneChildren(pane, IID_IPANELCONTROLDATA);
    return paneChildren ? paneChildren->FindWidget(kLayoutWidgetID, IPanelControlData::kAnyDepth) : nullptr;
}

// Whether two interfaces belong to one boss (both nil counts as not).
bool SameBoss(IZQUnknown* a, IZQUnknown* b) {
    if (!a || !b) return false;
    InterfacePtr<IZQUnknown> bossA(a, IID_IZQUNKNOWN);
    InterfacePtr<IZQUnknown> bossB(b, IID_IZQUNKNOWN);
    return bossA.get() == bossB.get();
}

} // namespace

// --- The object ---------------------------------------------------------

LayoutUIUtilsImpl::LayoutUIUtilsImpl(IZQUnknown* boss) : CZQUnknown(boss) {}

LayoutUIUtilsImpl::~LayoutUIUtilsImpl() {
    if (fTimer) {
        QV_ASSERT_FAIL("Timer never cleaned up?");
        StopMousePollTimer();
    }
}

// --- Free functions ---------------------------------------------------------

IDocument* GetDocumentFromView(IControlView* view) {
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    if (!parent) {
        QV_ASSERT_FAIL("LayoutUIUtils::GetDocumentFromView - iParent is nil");
        return nullptr;
    }
    InterfacePtr<IActiveContext> context(static_cast<IActiveContext*>(parent->QueryParentFor(IID_IACTIVECONTEXT)));
    if (!context) {
        QV_ASSERT_FAIL("LayoutUIUtils::GetDocumentFromView - iActiveContext is nil");
        return nullptr;
    }
    // Borrowed: the context holds every part it answers.
    InterfacePtr<IDocument> document(static_cast<IDocument*>(context->QueryContextInterface(IID_IDOCUMENT)));
    return document.get();
}

uint16 GetSessionDataU16(uint32 key, const uint16& defaultValue) {
    QuorvaneSessionDataValue value = QuorvaneSessionDataManager::Instance().GetValue(key);
    try {
        return boost::get<uint16>(value);
    } catch (const boost::bad_get&) {
        return defaultValue;  // absent, or a value of another kind
    }
}

// --- Front objects ------------------------------------------------------------

ILayoutControlData* LayoutUIUtilsImpl::QueryFrontLayoutControlData() {
    IActiveContext* context = SessionContext();
    if (!context) return nullptr;
    InterfacePtr<IControlView> view(static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)));
    if (!view) return nullptr;
    return static_cast<ILayoutControlData*>(view->QueryInterface(IID_ILAYOUTCONTROLDATA));
}

IControlView* LayoutUIUtilsImpl::QueryFrontView() {
    // Only layout views qualify: the control data exists only on them.
    InterfacePtr<ILayoutControlData> controlData(QueryFrontLayoutControlData());
    if (!controlData) return nullptr;
    return static_cast<IControlView*>(controlData->QueryInterface(IID_ICONTROLVIEW));
}

IDocument* LayoutUIUtilsImpl::QueryFrontDocument() {
    InterfacePtr<IDocumentList> documents = OpenDocumentList();
    if (!documents || documents->GetDocCount(0) < 1) return nullptr;
    IActiveContext* context = SessionContext();
    return context ? static_cast<IDocument*>(context->QueryContextInterface(IID_IDOCUMENT)) : nullptr;
}

IWorkspace* LayoutUIUtilsImpl::GetFrontWorkspace() {
    InterfacePtr<IDocument> document(QueryFrontDocument());
    if (document) {
        // Borrowed: the document's database keeps its workspace alive.
        InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), IID_IWORKSPACE);
        return workspace.get();
    }
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    // Borrowed: the session keeps its workspace.
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    return workspace.get();
}

ILayoutControlData* LayoutUIUtilsImpl::QueryLayoutControlDataOfWindow(IZQUnknown* window) {
    if (!window) return nullptr;
    InterfacePtr<IPanelControlData> panel(window, IID_IPANELCONTROLDATA);
    if (panel) {
        IControlView* firstPane = FindLayoutWidgetOfPane(panel.get(), kDocStatusPanelWidgetID);
        IControlView* secondPane = FindLayoutWidgetOfPane(panel.get(), kSecondLayoutPaneWidgetID);
        InterfacePtr<IActiveContext> context(
            static_cast<IActiveContext*>(QueryInterfaceOrParent(window, IID_IACTIVECONTEXT)));
        InterfacePtr<IControlView> activeView(
            context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)) : nullptr);
        // The second pane only when it holds the focus; the first otherwise.
        IControlView* chosen = SameBoss(activeView.get(), secondPane) ? secondPane : firstPane;
        if (chosen) {
            if (auto* controlData = static_cast<ILayoutControlData*>(chosen->QueryInterface(IID_ILAYOUTCONTROLDATA)))
                return controlData;
        }
    }
    return static_cast<ILayoutControlData*>(window->QueryInterface(IID_ILAYOUTCONTROLDATA));
}

bool16 LayoutUIUtilsImpl::IsLayoutPresentation(IZQUnknown* object) {
    return object && GetClass(object) == kLayoutPresentationBoss ? 1 : 0;
}

bool16 LayoutUIUtilsImpl::IsSpecialViewMode(IZQUnknown* object) {
    InterfacePtr<IPreviewPrefs> viewMode(object, IID_IPREVIEWPREFS);
    return viewMode && viewMode->GetViewMode() != IPreviewPrefs::kNormal ? 1 : 0;
}

// --- Windows and documents ---------------------------------------------------

uint16 LayoutUIUtilsImpl::CountDocumentWindows() {
    InterfacePtr<IDocumentList> documents = OpenDocumentList();
    if (!documents) return 0;
    uint32 count = 0;
    for (int32 i = 0; i < documents->GetDocCount(0); ++i) {
        InterfacePtr<IDocumentWindowList> windows(documents->GetNthDoc(i), IID_IDOCUMENTWINDOWLIST);
        if (windows && windows->GetWindowCount() > 0) count += static_cast<uint32>(windows->GetWindowCount());
    }
    // Saturated: a sum that wrapped round to 0 would claim there are no windows.
    return count > 0xFFFF ? uint16{0xFFFF} : static_cast<uint16>(count);
}

bool16 LayoutUIUtilsImpl::HasNoDocumentWindows() { return CountDocumentWindows() == 0 ? 1 : 0; }

ICommand* LayoutUIUtilsImpl::CreateOpenLayoutPresentationCmd(IDataBase* database) {
    ICommand* command = CmdUtils::CreateCommand(kOpenLayoutPresentationCmdBoss);
    if (!command || !database) return command;
    InterfacePtr<IDocument> document(UIDRef(database, database->GetRootUID()), IID_IDOCUMENT);
    QV_ASSERT_MSG(document, "whichDoc");
    if (document) command->SetItemList(UIDList(GetUIDRef(document.get())));
    return command;
}

// --- General -------------------------------------------------------------------

IZQUnknown* LayoutUIUtilsImpl::QueryInterfaceOrParent(IZQUnknown* object, const ZQIID& id) {
    if (!object) return nullptr;
    if (IZQUnknown* own = object->QueryInterface(id)) return own;
    InterfacePtr<IWidgetParent> parent(object, IID_IWIDGETPARENT);
    return parent ? parent->QueryParentFor(id) : nullptr;
}

void LayoutUIUtilsImpl::PerformActionIfEnabled(ActionID action) {
    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<IApplication> application(session->QueryApplication());
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    if (!actions) return;
    // Updated and performed with no mouse location and no widget.
    IActiveContext* context = session->GetActiveContext();
    ActionStateList states;
    states.AddAction(action);
    actions->UpdateActionStates(context, states, kNoActionPoint, nullptr);
    if (states.GetNthActionState(0) & kActionEnabled) actions->PerformAction(context, action, kNoActionPoint, nullptr);
}

// --- Updates and invalidation ----------------------------------------------------

void LayoutUIUtilsImpl::SetAllLayoutUpdatesEnabled(bool16 enabled) {
    InterfacePtr<IDocumentList> documents = OpenDocumentList();
    if (!documents) return;
    for (int32 i = 0; i < documents->GetDocCount(0); ++i) {
        InterfacePtr<IDocumentWindowList> windows(documents->GetNthDoc(i), IID_IDOCUMENTWINDOWLIST);
        if (!windows) continue;
        for (int32 w = 0; w < windows->GetWindowCount(); ++w) {
            InterfacePtr<IZQUnknown> window(windows->QueryNthWindow(w));
            Utils<ILayoutUIUtils> utils;
            InterfacePtr<ILayoutControlData> controlData(
                utils ? utils->QueryLayoutControlDataOfWindow(window.get()) : nullptr);
            InterfacePtr<ILayoutController> controller(controlData.get(), IID_ILAYOUTCONTROLLER);
            if (controller) controller->EnableUpdates(enabled);
        }
    }
}

void LayoutUIUtilsImpl::EnableLayoutUpdates() { SetAllLayoutUpdatesEnabled(1); }
void LayoutUIUtilsImpl::DisableLayoutUpdates() { SetAllLayoutUpdatesEnabled(0); }

void LayoutUIUtilsImpl::InvalidateItemCache(IZQUnknown* item) {
    InterfacePtr<IItemDrawingCache> cache(item, IID_IITEMDRAWINGCACHE);
    if (cache) cache->Invalidate();
}

void LayoutUIUtilsImpl::InvalidateDocumentItemCaches(IDocument* document) {
    // Whoever sets the key is rebuilding the caches itself.
    if (!document || GetSessionDataU16(kSkipItemCacheInvalidationKey, 0) == 1) return;
    IDataBase* database = document->GetDataBase();
    auto invalidate = [&](UID uid) {
        InterfacePtr<IZQUnknown> object(UIDRef(database, uid), IID_IZQUNKNOWN);
        if (object) InvalidateItemCache(object.get());
    };
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) invalidate(spreads->GetNthSpreadUID(i));
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    for (int32 i = 0; pages && i < pages->GetPageCount(); ++i) invalidate(pages->GetNthPageUID(i));
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i) {
        const UID master = masters->GetNthMasterSpreadUID(i);
        invalidate(master);
        InterfacePtr<ISpread> masterPages(UIDRef(database, master), IID_ISPREAD);
        for (int32 p = 0; masterPages && p < masterPages->GetNumPages(); ++p) invalidate(masterPages->GetNthPageUID(p));
    }
}

// Every layout view of the document's windows (as the view utilities list
// them) redraws its whole content; then the item caches go.
void LayoutUIUtilsImpl::InvalidateDocumentViews(IDocument* document) {
    std::vector<IControlView*> views;
    Utils<ILayoutViewUtils> viewUtils;
    if (viewUtils && document) viewUtils->GetLayoutViewsOfDocument(views, nullptr, document);
    for (IControlView* view : views) {
        InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
        if (controller) controller->InvalidateContentRect(nullptr, true);
    }
    InvalidateDocumentItemCaches(document);
}

void LayoutUIUtilsImpl::InvalidateAllDocumentViews() {
    InterfacePtr<IDocumentList> documents = OpenDocumentList();
    if (!documents) return;
    const int32 count = documents->GetDocCount(0);
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IDocument> document(documents->GetNthDoc(i), IID_IDOCUMENT);
        if (document) InvalidateDocumentViews(document.get());
    }
}

// --- Waiting for the host ------------------------------------------------------
// These operations belong to windows and documents, but what they call is not
// there yet; each answers neutrally until it is.

// Needs the host's interface 1709, which comes with the page navigation widgets.
void LayoutUIUtilsImpl::SetWidgetUIDValue(IZQUnknown* object, UID value) {}



// The focus goes back to the window only when its holder lies in the front
// document window: a widget of a dialog or of another window keeps it as it is.
void LayoutUIUtilsImpl::ActivateFrontWindowKeyFocus() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    if (!application) return;
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    InterfacePtr<IWindow> front(dialogs ? dialogs->QueryFrontDocumentWindow() : nullptr);
    InterfacePtr<IKeyFocusHandler> focus(application.get(), IID_IKEYFOCUSHANDLER);
    if (!front || !focus) return;
    InterfacePtr<IEventHandler> handler(focus->GetKeyFocusWidget(), IID_IEVENTHANDLER);
    InterfacePtr<IControlView> widget(handler.get(), IID_ICONTROLVIEW);
    InterfacePtr<IWidgetParent> parent(widget.get(), IID_IWIDGETPARENT);
    if (!parent) return;
    InterfacePtr<IWindow> window(static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)));
    if (window.get() != front.get()) return;
    InterfacePtr<IWindowControl> control(static_cast<IWindowControl*>(parent->QueryParentFor(IID_IWINDOWCONTROL)));
    if (control) control->ActivateKeyFocus();
}

bool16 LayoutUIUtilsImpl::IsGPURenderingActive(IControlView* view) {
    InterfacePtr<ILayoutRenderer> renderer(view, IID_ILAYOUTRENDERER);
    return renderer && renderer->IsGPUActive() ? 1 : 0;
}

// --- Operations that come with their features -------------------------------
// The selection questions. Until each is built it answers neutrally: no
// change. Items under a point and the adornment searches are in
// LayoutUIUtilsImplHitTest.cpp. Presentation mode, the mouse-poll timer and themed
// drawing are in LayoutUIUtilsImplPresentation.cpp.

