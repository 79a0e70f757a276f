/*
 * Builds the content of a layout window, opens and closes such windows through utilities and
 * commands, and tells the caller which windows count as alike. Creating content loads the panel,
 * binds its two panes to the document, puts the panel into the window, and then settles the
 * initial scale, scroll position and spread. Binding also enters each pane's layout widget in the
 * list of selectable views, which is later searched to get from a selection manager back to its
 * view. The two predicates made here compare windows by class alone, or by class and document.
 */
#include "window/LayoutPresentation.h"

#include <algorithm>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/interfaces/IOpenLayoutPresentationCmdData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "session/active_context.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "widgets/view_resource.h"
#include "win/layout_window_state.h"

QV_REGISTER_IMPLEMENTATION(LayoutPresentation, kLayoutPresentationImpl)

namespace {

// The layout panel of a layout window.
constexpr RsrcID kLayoutPanelViewRsrcID{1300};

// Names the document by its database's root UID; a nil document or one without a database gives
// the null reference.
UIDRef DocumentRef(IDocument* document) {
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
}

} // namespace

LayoutPresentation::LayoutPresentation(IZQUnknown* boss) : DocumentPresentation(boss) {}

LayoutPresentation::~LayoutPresentation() {
    // Views unregister themselves when their window closes; one still listed
    // outlives the window it pointed into.
    if (!fSelectableViews.empty())
        QV_ASSERT_FAIL("The Document Window interface is being destructed but there are still selectable views registered.");
}

// --- Opening and closing ---------------------------------------------------------

IDocumentPresentation* LayoutPresentation::OpenPresentationForDocument(IDocument* document, IZQUnknown*,
                                                                       uint16 options) {
    Utils<ILayoutUIUtils> utils;
    if (!utils || !document) return nullptr;
    return utils->OpenLayoutPresentation(document->GetDataBase(), options, this);
}

IDocumentPresentation* LayoutPresentation::OpenAnotherPresentation(IZQUnknown* context, uint16 options) {
    // The context is passed along but OpenPresentationForDocument does not use it, so the new
    // window depends only on this presentation's document and the options.
    return OpenPresentationForDocument(GetDocument(), context, options);
}

// Only prepares the command with this presentation and the flag as its data; nothing here
// processes it.
ICommand* LayoutPresentation::CreateCloseCommand(bool16 flag) {
    ICommand* command = CmdUtils::CreateCommand(kCloseLayoutCmdBoss);
    if (!command) {
        QV_ASSERT_FAIL("LayoutPresentation::CreateCloseCommand failed to create kCloseLayoutCmdBoss");
        return nullptr;
    }
    InterfacePtr<IPresentationCmdData> data(command, IID_IPRESENTATIONCMDDATA);
    if (!data)
        QV_ASSERT_FAIL("LayoutPresentation::CreateCloseCommand kCloseLayoutCmdBoss has no IPresentationCmdData interface");
    else
        data->Set(this, flag);
    return command;
}

// --- Content ---------------------------------------------------------------------

bool16 LayoutPresentation::CreatePresentationContent(IDocument* document, ICommand* openCommand,
                                                     IControlView* previousFront) {
    const UIDRef documentRef = DocumentRef(document);
    RsrcSpec spec;
    spec.plugin = kLayoutUIPluginID;
    spec.type = kViewRsrcType;
    spec.id = kLayoutPanelViewRsrcID;
    InterfacePtr<IControlView> panel(static_cast<IControlView*>(CreateObject(nullptr, spec, IID_ICONTROLVIEW)));
    if (!panel) {
        // Without its panel the window has nothing to show.
        QV_ASSERT_FAIL("LayoutPresentation::CreatePresentationContent - the layout panel could not be made");
        return 0;
    }
    // Binding precedes TakeInitialViewState because both may set the spread: BindPane gives the
    // first pane the document's spread, and a previous view of the same document may then replace
    // it. In the other order the document's spread would win.
    BindPane(panel.get(), documentRef, kDocStatusPanelWidgetID);
    BindPane(panel.get(), documentRef, kSecondLayoutPaneWidgetID);
    // The panel has to be in the window before the next step, which looks up the layout control
    // data through the window's boss.
    Helper_ReparentContent(panel.get());
    TakeInitialViewState(document, openCommand, previousFront);
    panel->DoPostCreate();
    return 1;
}

// Ties one pane's layout widget to the document's database. A missing pane, widget or selection
// interface asserts and leaves that pane unbound, while the other pane is still handled.
void LayoutPresentation::BindPane(IControlView* panel, const UIDRef& documentRef, const WidgetID& paneID) {
    InterfacePtr<IDocument> document(documentRef, IID_IDOCUMENT);
    InterfacePtr<IPanelControlData> panelData(panel, IID_IPANELCONTROLDATA);
    IControlView* pane = panelData ? panelData->FindWidget(paneID, IPanelControlData::kAnyDepth) : nullptr;
    QV_ASSERT_MSG(pane, "layoutPanel");
    if (!pane) return;
    InterfacePtr<IPanelControlData> paneData(pane, IID_IPANELCONTROLDATA);
    IControlView* layoutWidget = paneData ? paneData->FindWidget(kLayoutWidgetID, IPanelControlData::kAnyDepth) : nullptr;
    QV_ASSERT_MSG(layoutWidget, "lw");
    if (!layoutWidget) return;
    InterfacePtr<IViewSelection> viewSelection(layoutWidget, IID_IVIEWSELECTION);
    QV_ASSERT_MSG(viewSelection, "iViewSelection");
    if (!viewSelection) return;

    // Both panes are registered, the second one even before it has a spread, so
    // FindViewOfSelection can find either.
    RegisterSelectableView(layoutWidget);
    viewSelection->SetDataBase(documentRef.GetDataBase());
    if (paneID != kDocStatusPanelWidgetID) return;
    // The first pane shows the document's spread from the start; the second
    // gets its spread when the window is split.
    Utils<ISpreadUtils> spreads;
    InterfacePtr<ILayoutControlData> controlData(layoutWidget, IID_ILAYOUTCONTROLDATA);
    if (spreads && controlData && document) controlData->SetSpread(spreads->GetDocumentSpreadRef(document.get()), 1, 0);
}

// Settles the view state in order of precedence: built-in defaults, then the open command's
// values, then those of a previous view on the same document. Without the command data it stops at
// once and the window state is left as it was.
void LayoutPresentation::TakeInitialViewState(IDocument* document, ICommand* openCommand, IControlView* previousFront) {
    InterfacePtr<IOpenLayoutPresentationCmdData> data(openCommand, IID_IOPENLAYOUTPRESENTATIONCMDDATA);
    QV_ASSERT_MSG(data, "cmdData");
    if (!data) return;
    ZQReal xScale = 1.0, yScale = 1.0;
    ZQPoint scrollPoint;
    uint32 fitMode = 0;
    data->GetInitialViewState(xScale, yScale, scrollPoint, fitMode);

    // A window opened from a view of the same document starts where that
    // view stands.
    InterfacePtr<ILayoutControlData> previous(previousFront, IID_ILAYOUTCONTROLDATA);
    // A previous view of another document is disregarded, so the command's values stand.
    if (previous && document && previous->GetDocument() == document) {
        Utils<ILayoutUIUtils> utils;
        InterfacePtr<ILayoutControlData> controlData(utils ? utils->QueryLayoutControlDataOfWindow(fBoss) : nullptr);
        InterfacePtr<IPanorama> panorama(controlData.get(), IID_IPANORAMA);
        InterfacePtr<IPanorama> previousPanorama(previousFront, IID_IPANORAMA);
        if (controlData && panorama && previousPanorama) {
            xScale = previousPanorama->GetXScaleFactor(1);
            yScale = previousPanorama->GetYScaleFactor(1);
            scrollPoint = previousPanorama->GetScrollOffset_neg();
            fitMode = previous->GetViewFlags();
            // The scroll offset was read at the previous view's scale, so that scale is applied
            // before scrolling.
            panorama->ScalePanorama(xScale, yScale);
            panorama->ScrollTo_neg(scrollPoint, 1, nullptr);
            controlData->SetSpread(previous->GetSpreadRef(), 1, 0);
            // The previous view's flags serve twice: here for the new view and below as the window
            // state's fit mode.
            controlData->SetViewFlags(fitMode);
        }
    }

    InterfacePtr<ILayoutWindowState> state(document ? document->GetDocWorkSpace() : UIDRef::gNull,
                                           IID_ILAYOUTWINDOWSTATE);
    // Without a window state, whatever was applied to the panorama above remains but is not
    // recorded.
    if (!state) return;
    state->SetXScale(xScale);
    state->SetYScale(yScale);
    state->SetScrollPoint(scrollPoint);
    state->SetFitMode(fitMode);
}

// --- Grouping ----------------------------------------------------------------------

LayoutPresentation::ContentKey LayoutPresentation::ContentKeyOf(IDocumentPresentation* presentation) {
    // The key is filled step by step and returned early when a part is missing. A presentation
    // whose current view has no layout control data therefore gets a key without a document, even
    // if its context has one.
    ContentKey key;
    InterfacePtr<IPresentationViews> views(presentation, IID_IPRESENTATIONVIEWS);
    InterfacePtr<IZQUnknown> boss(views.get(), IID_IZQUNKNOWN);
    if (boss) key.classID = GetClass(boss.get());
    InterfacePtr<IActiveContext> context(presentation, IID_IACTIVECONTEXT);
    if (!context) return key;
    InterfacePtr<IControlView> view(static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)));
    InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
    if (!controlData) return key;
    InterfacePtr<IDocument> document(static_cast<IDocument*>(context->QueryContextInterface(IID_IDOCUMENT)));
    key.document = document.get();  // only compared, never dereferenced
    return key;
}

LayoutPresentation::IsLayoutPresentationKind::IsLayoutPresentationKind(IDocumentPresentation* maker) : fMaker(maker) {
    // The predicate holds a reference on its maker until it is destroyed, though the test itself
    // never consults it.
    if (fMaker) fMaker->AddRef();
}
LayoutPresentation::IsLayoutPresentationKind::~IsLayoutPresentationKind() {
    if (fMaker) fMaker->Release();
}
bool LayoutPresentation::IsLayoutPresentationKind::operator()(IDocumentPresentation* candidate) const {
    return candidate && GetClass(candidate) == kLayoutPresentationBoss;
}

// The maker's key is taken once, here, while a candidate's key is worked out at each call. If the
// maker's current view changes later, the predicate still compares with the earlier key.
LayoutPresentation::LayoutOfSameDoc::LayoutOfSameDoc(IDocumentPresentation* maker)
    : fKey(ContentKeyOf(maker)), fMaker(maker) {
    if (fMaker) fMaker->AddRef();
}
LayoutPresentation::LayoutOfSameDoc::~LayoutOfSameDoc() {
    if (fMaker) fMaker->Release();
}
bool LayoutPresentation::LayoutOfSameDoc::operator()(IDocumentPresentation* candidate) const {
    return candidate && ContentKeyOf(candidate) == fKey;
}

IDocumentPresentation::SamePresentationKind* LayoutPresentation::CreateSameKindPredicate() {
    // The new predicate is kept nowhere in this class, so the caller has to dispose of it.
    return new IsLayoutPresentationKind(this);
}

IDocumentPresentation::SamePresentationContent* LayoutPresentation::CreateSameContentPredicate() {
    return new LayoutOfSameDoc(this);
}

// --- Selectable views ----------------------------------------------------------------

IControlView* LayoutPresentation::FindViewOfSelection(ISelectionManager* selection) {
    // A nil selection must be turned away here: a view without a selection manager also yields nil
    // in the loop and would count as a match.
    if (!selection) return nullptr;
    for (IZQUnknown* view : fSelectableViews) {
        InterfacePtr<IViewSelection> viewSelection(view, IID_IVIEWSELECTION);
        InterfacePtr<ISelectionManager> manager(viewSelection ? viewSelection->QuerySelectionManager() : nullptr);
        if (manager.get() != selection) continue;
        InterfacePtr<IControlView> control(view, IID_ICONTROLVIEW);
        return control.get();  // the window's widget tree keeps it
    }
    return nullptr;
}

// Ignores nil and views already listed, so a single unregister is enough: adding A twice and
// removing it once leaves no A. The list adds no references.
void LayoutPresentation::RegisterSelectableView(IZQUnknown* view) {
    if (view && std::find(fSelectableViews.begin(), fSelectableViews.end(), view) == fSelectableViews.end())
        fSelectableViews.push_back(view);
}

void LayoutPresentation::UnregisterSelectableView(IZQUnknown* view) {
    auto it = std::find(fSelectableViews.begin(), fSelectableViews.end(), view);
    // A view that was never registered, or is already gone, is passed over without complaint.
    if (it != fSelectableViews.end()) fSelectableViews.erase(it);
}

void LayoutPresentation::GetSelectableViews(std::vector<IZQUnknown*>& views) const {
    // Appends to the caller's vector instead of replacing it: three entries already there and two
    // registered views give five.
    views.insert(views.end(), fSelectableViews.begin(), fSelectableViews.end());
}
