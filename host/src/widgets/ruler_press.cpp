// Presses on the rulers and on the box where they meet start a guide-creation
// tracker for the layout view the rulers measure (tracking/guide_tracking.h).
#include <utility>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "tracking/guide_tracking.h"
#include "tracking/tracking.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/panel_control_data.h"
#include "widgets/ruler.h"
#include "widgets/snap_to.h"
#include "widgets/widget_parent.h"

namespace {

constexpr WidgetID kHorizontalRulerWidget{118788};

// Starts the guide tracker of `context` for the view `view` with `press`,
// its guides of `type`. True when a tracker took the press.
bool16 StartGuideTracker(IControlView* view, ClassID context, int32 type, IEvent* press) {
    if (!view || !press || IsDragOrTrackInProgress()) return 0;
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> tracker(factory ? factory->QueryTracker(context, kGuideCreationTrackerType) : nullptr);
    if (!tracker) return 0;
    const POINT g = press->GlobalWhere();
    ZQPoint where = view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)});
    view->WindowToContentTransform(where);
    Utils<ISnapToUtils> snapUtils;
    InterfacePtr<IItemContext> itemContext(snapUtils ? snapUtils->QueryItemContext(view, where) : nullptr);
    InterfacePtr<ISnapTo> snapTo(snapUtils ? snapUtils->QuerySnapTo(itemContext.get()) : nullptr);
    tracker->SetupTracker(view, snapTo.get(), itemContext.get());
    InterfacePtr<IGuideTrackerData> guides(tracker.get(), IID_IGUIDETRACKERDATA);
    if (guides) guides->SetGuideType(type);
    if (!tracker->BeginTracking(press)) {
        if (tracker->IsEnabled()) tracker->AbortTracking(press);
        return 0;
    }
    // The running tracker keeps the reference.
    tracker.forget();
    return 1;
}

// A ruler's: a horizontal guide out of the horizontal ruler, a vertical one
// out of the vertical ruler.
class RulerPressHandler : public CEventHandler {
public:
    using CEventHandler::CEventHandler;
    bool16 LButtonDn(IEvent* e) override {
        InterfacePtr<IRulerLayoutWidget> link(fBoss, IID_IRULERLAYOUTWIDGET);
        if (!link) return 0;
        const bool horizontal = ::GetClass(fBoss) == kHostHorizontalRulerBoss;
        return StartGuideTracker(link->GetLayoutWidget(),
                                 horizontal ? kHorizontalRulerTrackerContext : kVerticalRulerTrackerContext,
                                 horizontal ? IGuideTrackerData::kHorizontalGuide : IGuideTrackerData::kVerticalGuide, e);
    }
    // A press soon after another at the same place drags a guide too.
    bool16 ButtonDblClk(IEvent* e) override { return LButtonDn(e); }
};

// The box's: one guide of each through the same point, for the view its
// neighbouring ruler measures.
class RulerCornerPressHandler : public CEventHandler {
public:
    using CEventHandler::CEventHandler;
    bool16 LButtonDn(IEvent* e) override {
        InterfacePtr<IWidgetParent> parent(fBoss, IID_IWIDGETPARENT);
        InterfacePtr<IPanelControlData> panel(
            parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
        IControlView* ruler = panel ? panel->FindWidget(kHorizontalRulerWidget) : nullptr;
        InterfacePtr<IRulerLayoutWidget> link(ruler, IID_IRULERLAYOUTWIDGET);
        if (!link) return 0;
        return StartGuideTracker(link->GetLayoutWidget(), kHorizontalRulerTrackerContext, IGuideTrackerData::kBothGuides, e);
    }
    bool16 ButtonDblClk(IEvent* e) override { return LButtonDn(e); }
};

void Contribute(qvh::detail::HostBossContribution&) {
    qvh::detail::RegisterHostImplementation<RulerPressHandler>(kHostRulerPressHandlerImpl);
    qvh::detail::RegisterHostImplementation<RulerCornerPressHandler>(kHostRulerCornerPressHandlerImpl);
}
qvh::detail::HostBossContributorRegistrar gRulerPress(&Contribute);

} // namespace
