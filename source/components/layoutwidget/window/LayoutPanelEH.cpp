/*
 * Routes clicks and wheel turns in a layout pane by asking whether that pane is the current one. A
 * click first makes the pane's layout widget the session's context view, and then either ends here
 * or is announced on the widget's subject. A wheel turn is handed directly to the layout widget's
 * own handler unless the panel reports itself active.
 */
#include "window/LayoutPanelEH.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "window/LayoutPanel.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "session/active_context.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"

QV_REGISTER_IMPLEMENTATION(LayoutPanelEH, kLayoutPanelEHImpl)

namespace {

// The pane's layout widget (borrowed), nil when it has none.
IControlView* LayoutWidgetOf(IZQUnknown* paneBoss) {
    InterfacePtr<IPanelControlData> children(paneBoss, IID_IPANELCONTROLDATA);
    return children ? children->FindWidget(kLayoutWidgetID, IPanelControlData::kAnyDepth) : nullptr;
}

} // namespace

LayoutPanelEH::LayoutPanelEH(IZQUnknown* boss) : QLControlEventHandler(boss) {}
LayoutPanelEH::~LayoutPanelEH() = default;

bool16 LayoutPanelEH::LButtonDn(IEvent* e) {
    IControlView* layoutWidget = LayoutWidgetOf(fBoss);
    if (!layoutWidget) return 0;
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    if (!context) return 0;

    // The view that was current before this click.
    InterfacePtr<IControlView> previous(static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)));
    Utils<ISelectionUtils> selection;
    // Comes after `previous` is fetched, because the test below needs the view from before the
    // switch.
    context->SetContextDelegate(selection ? selection->MakeViewContextView(layoutWidget) : nullptr);

    // Only a switch from a different layout widget consumes the click. With no previous view, or
    // one of another class, the same click both switches and is announced.
    if (previous && GetClass(previous.get()) == kLayoutWidgetBoss && previous.get() != layoutWidget)
        return 1;  // the click only moved to this pane
    InterfacePtr<ISubject> subject(layoutWidget, IID_ISUBJECT);
    if (subject) subject->Change(kLayoutWidgetClickMsg, IID_ILAYOUTCLICKPROTOCOL, e);
    return 0;
}

bool16 LayoutPanelEH::MouseWheel(IEvent* e) {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    auto* panel = dynamic_cast<LayoutPanel*>(view.get());
    // States -1 (never activated) and 0 (deactivated) both go on to the forwarding below.
    if (panel && panel->GetActiveState() == 1) return 0;
    IControlView* layoutWidget = LayoutWidgetOf(fBoss);
    InterfacePtr<IEventHandler> handler(layoutWidget, IID_IEVENTHANDLER);
    return handler ? handler->MouseWheel(e) : 0;
}
