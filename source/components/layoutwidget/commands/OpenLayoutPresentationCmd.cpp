#include "commands/OpenLayoutPresentationCmd.h"

#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/IOpenLayoutPresentationCmdData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "doc/database.h"
#include "doc/document.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/context_selection.h"
#include "sel/selection.h"
#include "session/active_context.h"
#include "session/usage_log.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "win/presentation.h"

QV_REGISTER_IMPLEMENTATION(OpenLayoutPresentationCmd, kOpenLayoutPresentationCmdImpl)

namespace {

// The sizes a layout window may take.
constexpr ZQReal kMinWindowWidth = 150.0;
constexpr ZQReal kMinWindowHeight = 80.0;
constexpr ZQReal kMaxWindowExtent = 10000.0;

IDocument* QueryFirstItemAsDocument(const UIDList* items) {
    if (!items || items->Length() == 0) return nullptr;
    return static_cast<IDocument*>(InstantiateRef(items->GetRef(0), IID_IDOCUMENT));
}

// Activation by the option bits: in the background, in front of its tab
// group, or active.
void ActivateByOptions(IDocumentPresentation* presentation, uint16 options) {
    if (options & PresentationOptions::kOpenInBackground) return;
    if (options & PresentationOptions::kFrontInTabGroup) {
        if ((options & 0xFF) != PresentationOptions::kNoActivationKind) presentation->MakeFrontmostInTabGroup();
        return;
    }
    presentation->MakeActive();
}

} // namespace

OpenLayoutPresentationCmd::OpenLayoutPresentationCmd(IZQUnknown* boss) : Command(boss) {
    SetUndoability(kUndoNotRequired);
}

OpenLayoutPresentationCmd::~OpenLayoutPresentationCmd() = default;

void OpenLayoutPresentationCmd::Do() {
    InterfacePtr<IOpenLayoutPresentationCmdData> data(this, IID_IOPENLAYOUTPRESENTATIONCMDDATA);
    InterfacePtr<IDocument> document(QueryFirstItemAsDocument(GetItemList()));
    QV_ASSERT_MSG(document, "doc != nil");
    if (!document) return;

    Utils<IDocumentWindowUtils> windowUtils;
    // A responder that refuses the opening cancels it quietly.
    if (windowUtils && windowUtils->SignalDocument(document.get(), nullptr, kBeforeOpenDocWindowSignal) != kSuccess)
        return;

    IDocumentPresentation* presentation = CreateNewLayoutPresentation(document.get(), data.get());
    if (data) data->SetPresentation(presentation);

    // Also after a failed opening: responders see the nil window.
    if (windowUtils) windowUtils->SignalDocument(document.get(), presentation, kOpenLayoutSignalResponderService);
    LogUsage();
}

void OpenLayoutPresentationCmd::DoNotify() {
    InterfacePtr<IDocument> document(QueryFirstItemAsDocument(GetItemList()));
    InterfacePtr<ISubject> subject(document.get(), IID_ISUBJECT);
    if (subject) subject->Change(kOpenLayoutPresentationCmdBoss, IID_IDOCUMENTWINDOWLIST, static_cast<ICommand*>(this));
}

IDocumentPresentation* OpenLayoutPresentationCmd::CreateNewLayoutPresentation(IDocument* document,
                                                                              IOpenLayoutPresentationCmdData* data) {
    IDocumentPresentation* base = nullptr;
    const PaletteRef* palette = nullptr;
    const uint16 options = data ? data->GetOpenOptions(&base, &palette) : 0;
    IDocumentPresentation* presentation =
        DocumentPresentation::Helper_CreateNewPresentation(kLayoutPresentationBoss, document, options, base, palette);
    if (!presentation) {
        QV_ASSERT_FAIL("OpenLayoutPresentationCmd::CreateNewLayoutPresentation - newPresentation != nil");
        return nullptr;
    }

    ISession* session = GetExecutionContextSession();
    IActiveContext* sessionContext = session ? session->GetActiveContext() : nullptr;
    InterfacePtr<IControlView> previousFront(
        sessionContext ? static_cast<IControlView*>(sessionContext->QueryContextInterface(IID_ICONTROLVIEW)) : nullptr);
    if (!presentation->CreatePresentationContent(document, this, previousFront.get())) {
        // A window without its content must not stay open.
        presentation->ClosePresentation(0);
        return nullptr;
    }

    InterfacePtr<IPanelControlData> panel(presentation, IID_IPANELCONTROLDATA);
    IControlView* layoutWidget = panel ? panel->FindWidget(kLayoutWidgetID, IPanelControlData::kAnyDepth) : nullptr;
    QV_ASSERT_MSG(layoutWidget, "layoutWidget");
    InterfacePtr<ILayoutController> controller(layoutWidget, IID_ILAYOUTCONTROLLER);

    // The session's value that widens the page navigation box (269), and
    // the utilities the window is handed to (133899, 78607), are not in
    // the host yet; without them those steps do nothing.

    if (layoutWidget) {
        InterfacePtr<IActiveContext> windowContext(presentation, IID_IACTIVECONTEXT);
        QV_ASSERT_MSG(windowContext, "windowContext");
        InterfacePtr<IViewSelection> viewSelection(layoutWidget, IID_IVIEWSELECTION);
        QV_ASSERT_MSG(viewSelection, "iViewSelection");
        InterfacePtr<ISelectionManager> selection(viewSelection ? viewSelection->QuerySelectionManager() : nullptr);
        if (windowContext) {
            InterfacePtr<IZQUnknown> workspace(document->GetDocWorkSpace(), IID_IWORKSPACE);
            windowContext->SetContextInterface(IID_IWORKSPACE, workspace.get());
            windowContext->SetContextInterface(IID_IDOCUMENT, document);
            windowContext->SetContextInterface(IID_ICONTROLVIEW, layoutWidget);
            windowContext->SetContextInterface(IID_ICONTEXTSELECTION, selection.get());
        }
    }

    Utils<IDocumentWindowUtils> windowUtils;
    if (windowUtils) windowUtils->UpdateDocumentWindows(document);

    presentation->ChangeWidthRange(kMinWindowWidth, kMaxWindowExtent);
    presentation->ChangeHeightRange(kMinWindowHeight, kMaxWindowExtent);
    ActivateByOptions(presentation, options);

    if (controller) controller->EnableUpdates(1);
    return presentation;
}

void OpenLayoutPresentationCmd::LogUsage() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IUsageLogService> usage(session, IID_IUSAGELOGSERVICE);
    if (!usage || !usage->IsLoggingOn()) return;
    // The colour books of the document's swatches are logged once the host
    // keeps colour books (its manager, 31769); until then there are none.
    // The name of the application's current workspace (its interface 91146)
    // is not kept by the host either: the event goes with an empty name.
    usage->Log("Workspace", "Workspace", std::string(), 0);
}
