// Cursor providers, cursor regions and the application's cursor manager
// (widgets/cursors.h).
#include "widgets/cursors.h"
#include "cursor_dispatch.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "session/application.h"
#include "tracking/interaction_tunables.h"
#include "tracking/tracking.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_services.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"
#include "testkit/hooks/sel/selection.h"
#include "testkit/hooks/tracking/tracking.h"
#include "testkit/hooks/widgets/event_handler.h"
#include "testkit/hooks/widgets/input_state.h"
#include "testkit/host_hooks.h"

// Reads the keys as they are at the call, not as they were when some event was made.
int32 ICursorMgr::ModifiersNow() {
    return (IsCommandKeyPressed() ? kCommandModifier : 0) | (IsOptionAltKeyPressed() ? kOptionAltModifier : 0) |
           (IsSpaceKeyPressed() ? kSpaceModifier : 0);
}

// Gives the same cursor whatever the view, place or keys.
CursorSpec CCursorProvider::GetCursor(IControlView*, POINT, int32) { return CToolCursorProvider::Cursor(fSingle); }

CursorSpec CToolCursorProvider::Cursor(int32 cursorID) {
    CursorSpec spec;
    spec.cursorID = cursorID;
    return spec;
}

CursorSpec CToolCursorProvider::GetSelectionCursor(IControlView*, POINT, int32) { return Cursor(qvh::kArrowCursor); }

CursorSpec CToolCursorProvider::GetDirectSelectionCursor(IControlView*, POINT, int32) {
    return Cursor(qvh::kArrowCursor);
}

// Decides in order: keys first, then a handle of the selection box, then kNoCursor, which
// UpdateCursor shows as the arrow.
CursorSpec CToolCursorProvider::GetCursor(IControlView* view, POINT global, int32 modifiers) {
    // What a press with these keys would do, whatever the tool: the layout's
    // event handler lends Space the hand and Command+Space the zoom.
    const bool space = (modifiers & ICursorMgr::kSpaceModifier) != 0;
    const bool command = (modifiers & ICursorMgr::kCommandModifier) != 0;
    const bool option = (modifiers & ICursorMgr::kOptionAltModifier) != 0;
    // Tested before Space alone, which would match too. Option matters only with both keys down:
    // Space, Command and Option give zoom out, while Space and Option give the hand.
    if (space && command) return Cursor(option ? kCursorZoomOut : kCursorZoomIn);
    if (space) return Cursor(kCursorHandReady);
    // Over a handle of the selection box, with a selection tool, its cursor.
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    Utils<ISelectionUtils> utils;
    if (view && tool && tool->IsSelectionTool() && utils) {
        InterfacePtr<ISelectionManager> manager(utils->QueryViewSelectionManager(view));
        InterfacePtr<ISelectionBoxHandleShapeSuite> box(
            manager ? static_cast<ISelectionBoxHandleShapeSuite*>(
                          utils->QuerySuite(IID_ISELECTIONBOXHANDLESHAPESUITE, manager.get()))
                    : nullptr);
        if (box) {
            // The hit test works in the view's content coordinates, so the screen point goes
            // through the window's coordinates to reach them.
            ZQPoint point = view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)});
            view->WindowToContentTransform(point);
            PointSelector selector{};
            uint32 hit = 0;
            if (box->HitTest(view, point, &selector, &hit, nullptr, kSelectionBoxRotationReach,
                             kSelectionBoxLineHandleReach) &&
                hit != 0)
                return box->GetCursor(view, point, &selector, &hit);
        }
    }
    return Cursor(qvh::kNoCursor);
}

CCursorRegion::~CCursorRegion() {
    if (fProvider) fProvider->Release();
}

void CCursorRegion::SetCursorProvider(ICursorProvider* provider) {
    // The new provider is held before the old one is released. Setting the same provider again
    // could otherwise drop its last reference before it is stored.
    if (provider) provider->AddRef();
    if (fProvider) fProvider->Release();
    fProvider = provider;
}

namespace qvh::detail {
namespace {

// The manager also takes the pointer notices (counted, as before).
class HostCursorMgr final : public CZQUnknown<ICursorMgr>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void PointerMoved() override { ++fCounts.moved; }
    void PointerStill() override { ++fCounts.still; }
    CursorSpec GetCurrentCursor() const override { return CToolCursorProvider::Cursor(qvh::GetCurrentCursor()); }
    void UpdateCursor(IEvent* event, IControlView* widget) override;
    // The provider sits on the active tool's own boss, so the answer changes with the tool; null
    // when no tool is active or the tool has no provider.
    ICursorProvider* QueryToolCursorProvider() override {
        Utils<IToolboxUtils> toolbox;
        InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
        return tool ? static_cast<ICursorProvider*>(tool->QueryInterface(IID_ICURSORPROVIDER)) : nullptr;
    }
    qvh::test::PointerNotices Counts() const { return fCounts; }

private:
    qvh::test::PointerNotices fCounts;
};

// Sets the view's cursor from the provider of its cursor region. While a drag or tracker runs the
// cursor is left alone, and a view without a region or provider keeps what it has.
void HostCursorMgr::UpdateCursor(IEvent* event, IControlView* view) {
    if (IsDragOrTrackInProgress()) return;
    // Without an event: as the pointer and the keys stand now.
    const IEvent::EventType type = event ? event->GetType() : IEvent::kKeyUp;
    const bool key = type == IEvent::kKeyDown || type == IEvent::kKeyUp;
    // Key events pass even with a button down; of the others just a mouse move with no button down
    // does.
    if (!key && (type != IEvent::kMouseMove || IsMouseButtonDown())) return;
    InterfacePtr<ICursorRegion> region(view, IID_ICURSORREGION);
    ICursorProvider* provider = region ? region->GetCursorProvider() : nullptr;
    if (!provider) return;
    const POINT global = key || !event ? GetGlobalMouseLocation() : event->GlobalWhere();
    const CursorSpec spec = provider->GetCursor(view, global, ICursorMgr::ModifiersNow());
    const int32 id = spec.cursorID == qvh::kNoCursor ? qvh::kArrowCursor : spec.cursorID;
    // Both values are compared, because the cursor on the screen may have been changed elsewhere
    // while this view's own entry stayed the same. When both match, nothing is set again.
    if (qvh::GetViewCursor(view) != id || qvh::GetCurrentCursor() != id) qvh::SetViewCursor(view, id);
}

} // namespace

// Looks the manager up through the session's application on each call, and does nothing while
// there is no session, application or manager.
void UpdateCursorForEvent(IEvent* event, IControlView* widget) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<ICursorMgr> manager(application.get(), IID_ICURSORMGR);
    if (manager) manager->UpdateCursor(event, widget);
}

void ContributeCursorMgr(HostBossContribution& contribution) {
    RegisterHostImplementation<HostCursorMgr>(kHostCursorMgrImpl);
    // Added to the existing application boss, which is where UpdateCursorForEvent asks for the
    // manager.
    contribution.addIns.push_back({kApplicationBoss, {{IID_ICURSORMGR, kHostCursorMgrImpl}}});
}
HostBossContributorRegistrar gCursorMgr(&ContributeCursorMgr);

} // namespace qvh::detail

qvh::test::PointerNotices qvh::test::PointerNoticeCounts() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<ICursorMgr> manager(application.get(), IID_ICURSORMGR);
    // The counts are not part of ICursorMgr, so the concrete class is needed; a different manager,
    // or none, gives default counts.
    auto* host = dynamic_cast<qvh::detail::HostCursorMgr*>(manager.get());
    return host ? host->Counts() : PointerNotices{};
}
