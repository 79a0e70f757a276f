/*
 * Keeps a layout pane's activation in step with the session's active context, and hands the
 * context on when the pane goes away. AutoAttach subscribes to the context's subject and looks up
 * the layout widget that Update later compares with the context's view. Update turns each view
 * change into an activate or deactivate call on the panel. AutoDetach ends the subscription, then
 * picks a neighbouring layout view as successor.
 */
#include "window/LayoutPanelObserver.h"

#include <vector>

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "window/LayoutPanel.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "doc/document.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "session/active_context.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"
#include "win/document_window.h"

QV_REGISTER_IMPLEMENTATION(LayoutPanelObserver, kLayoutPanelObserverImpl)

namespace {

IActiveContext* SessionContext() {
    ISession* session = GetExecutionContextSession();
    return session ? session->GetActiveContext() : nullptr;
}

// The subject of the session's active context, a reference added.
ISubject* QueryContextSubject() {
    IActiveContext* context = SessionContext();
    return context ? static_cast<ISubject*>(context->QueryInterface(IID_ISUBJECT)) : nullptr;
}

} // namespace

LayoutPanelObserver::LayoutPanelObserver(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
LayoutPanelObserver::~LayoutPanelObserver() = default;

void LayoutPanelObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(QueryContextSubject());
    // The check keeps a repeated AutoAttach from adding a second attachment.
    if (subject && !subject->IsAttached(this, IID_IACTIVECONTEXT, IID_IOBSERVER))
        subject->AttachObserver(this, IID_IACTIVECONTEXT, IID_IOBSERVER, kImmediateAttachment);
    InterfacePtr<IPanelControlData> children(fBoss, IID_IPANELCONTROLDATA);
    fLayoutView = children ? children->FindWidget(kLayoutWidgetID, IPanelControlData::kAnyDepth) : nullptr;
}

void LayoutPanelObserver::Update(const ClassID&, ISubject*, const ZQIID& protocol, void* data) {
    if (protocol != IID_IACTIVECONTEXT) return;
    // The change data is read as the ID of the context part that changed; a null pointer or any
    // part other than the view is ignored.
    const auto* part = static_cast<const ZQIID*>(data);
    if (!part || *part != IID_ICONTROLVIEW) return;
    IActiveContext* context = SessionContext();
    if (!context) return;

    InterfacePtr<IControlView> contextView(static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)));
    InterfacePtr<IControlView> panelView(fBoss, IID_ICONTROLVIEW);
    if (panelView) {
        // Testing contextView first keeps a nil context view from matching a nil fLayoutView,
        // which would activate a pane without a layout widget.
        if (contextView && contextView.get() == fLayoutView) panelView->WindowActivated();
        else panelView->WindowDeactivated();
    }
    // Runs whether this pane was just activated or deactivated.
    InterfacePtr<IDocument> document(static_cast<IDocument*>(context->QueryContextInterface(IID_IDOCUMENT)));
    if (document) {
        Utils<IDocumentWindowUtils> windows;
        if (windows) windows->SetFrontDocument(document.get());
    }
}

void LayoutPanelObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(QueryContextSubject());
    // Detaching comes first, so a context change made further down no longer reaches this
    // observer's Update.
    if (subject && subject->IsAttached(this, IID_IACTIVECONTEXT, IID_IOBSERVER))
        subject->DetachObserver(this, IID_IACTIVECONTEXT, IID_IOBSERVER, kImmediateAttachment);

    // The pane goes: the window's other layout view (the one before it, or
    // the one after it when it is the first) becomes the context's view.
    InterfacePtr<IWidgetParent> parent(fBoss, IID_IWIDGETPARENT);
    InterfacePtr<IPresentationViews> window(
        parent ? static_cast<IPresentationViews*>(parent->QueryParentFor(IID_IPRESENTATIONVIEWS)) : nullptr);
    if (window && fLayoutView) {
        std::vector<IControlView*> views;
        window->GetLayoutViews(views);
        for (size_t i = 0; i < views.size(); ++i) {
            // With views A, B, C, detaching B picks A and detaching A picks B. A lone view has no
            // neighbour, so the size test also keeps `i + 1` in range.
            if (views[i] != fLayoutView || views.size() < 2) continue;
            IControlView* other = i > 0 ? views[i - 1] : views[i + 1];
            Utils<ISelectionUtils> selection;
            if (other && other->IsVisible(1) && selection) selection->MakeViewContextView(other);
            // Only that one neighbour is considered: if it is hidden, no view further along is
            // tried.
            break;
        }
    }
    fLayoutView = nullptr;
}
