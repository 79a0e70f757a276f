// The host's selection tracker (tracking/selection_tracker.h) and what the
// selection trackers share of the host: the hit test of a layout view, the
// hand-over of a press to the move tracker, select-through, the marquee.
#include <algorithm>
#include <cmath>
#include <memory>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "tracking/move_tracker_data.h"
#include "tracking/selection_tracker.h"
#include "widgets/view_hit_test.h"
#include "tracking/interaction_tunables.h"

namespace {

// Half the side of the rectangle tested around a point without tolerance.
constexpr ZQReal kPointHalfSize = 0.001;

IDataBase* ViewDataBase(IZQUnknown* view) {
    InterfacePtr<IViewSelection> selection(view, IID_IVIEWSELECTION);
    return selection ? selection->GetDataBase() : nullptr;
}

// One walk of a handler over `items` (in the order given) at a pasteboard
// point of `view`: the hits the handler recorded.
UIDList Walk(IControlView* view, IDataBase* db, const UIDList& items, const ZQPoint& point, ClassID handlerClass,
             int32 tolerance, bool collectAll) {
    UIDList hits(db);
    if (!view || !db || handlerClass == ClassID{0}) return hits;
    InterfacePtr<IViewPort> port(qvh::gfx::CreateNonMarkingPort());
    InterfacePtr<IGraphicsPort> graphicsPort(port.get(), IID_IGRAPHICSPORT);
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> context(port.get(), view, nullptr);
    GraphicsData data;
    data.context = &context;
    data.graphicsPort = graphicsPort.get();
    data.controlView = view;
    data.contentToWindow = context.GetContentToViewTransform();
    data.drawEventDispatcher = dispatcher.get();

    InterfacePtr<IHitTestDriver> driver(CreateObject2<IHitTestDriver>(kHitTestDriverBoss));
    InterfacePtr<IBaseHandler> handler(CreateObject2<IBaseHandler>(handlerClass));
    InterfacePtr<IBaseSelectionHandlerData> area(handler.get(), IID_IBASESELECTIONHANDLERDATA);
    InterfacePtr<IUIDListData> result(handler.get(), IID_IUIDLISTDATA);
    if (!driver || !handler || !area || !result) return hits;
    const ZQPoint p = data.contentToWindow.Transform(point);
    const ZQReal half = tolerance > 0 ? static_cast<ZQReal>(tolerance) : kPointHalfSize;
    driver->Setup(db, handler.get(), collectAll ? kHitTestCollectAll : 0);
    area->SetHitRect({p.x - half, p.y - half, p.x + half, p.y + half});
    result->Set(UIDList(db));
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IShape> shape(static_cast<IShape*>(db->Instantiate(items.At(i), IID_ISHAPE)));
        InterfacePtr<IHitTestVisit> entry(shape.get(), IID_IHITTESTVISIT);
        if (!entry) continue;
        handler->InitHandler(&data, shape.get());
        const bool16 hit = entry->Visit(driver.get());
        handler->TerminateHandler();
        if (hit && !collectAll) break;
    }
    driver->Setup(nullptr, nullptr, 0);
    if (const UIDList* list = result->GetItemList()) hits = *list;
    return hits;
}

// The spread of the view's document under the point, as a one-item list
// (empty when none).
UIDList SpreadUnder(IControlView* view, IDataBase* db, const ZQPoint& point) {
    UIDList spread(db);
    Utils<ISpreadPointUtils> spreads;
    const UID uid = spreads && view ? spreads->GetSpreadUnderPoint(view, point) : kInvalidUID;
    if (uid != kInvalidUID) spread.Append(uid);
    return spread;
}

class LayoutViewHitTest final : public CZQUnknown<ILayoutViewHitTest>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IZQUnknown* QueryHitItem(const ZQPoint& point, ClassID handlerClass, const ZQIID& resultIID,
                             int32 tolerance) override {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        IDataBase* db = ViewDataBase(this);
        if (!view || !db) return nullptr;
        const UIDList hits = Walk(view.get(), db, SpreadUnder(view.get(), db, point), point, handlerClass, tolerance,
                                  false);
        // A first-hit walk records the item it settled on last.
        return hits.IsEmpty() ? nullptr : db->Instantiate(hits.At(hits.Length() - 1), resultIID);
    }
    IZQUnknown* QueryHitItemAt(const ZQPoint& point, ClassID handlerClass, const ZQIID& resultIID,
                               int32 flags) override {
        return QueryHitItem(point, handlerClass, resultIID, flags);
    }
    UIDList HitItems(const ZQPoint& point, ClassID handlerClass, int32 tolerance) override {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        IDataBase* db = ViewDataBase(this);
        if (!view || !db) return UIDList(db);
        return Walk(view.get(), db, SpreadUnder(view.get(), db, point), point, handlerClass, tolerance, true);
    }
};

void ContributeViewHitTest(qvh::detail::HostBossContribution&) {
    qvh::detail::RegisterHostImplementation<LayoutViewHitTest>(kHostLayoutViewHitTestImpl);
}
qvh::detail::HostBossContributorRegistrar gViewHitTest(&ContributeViewHitTest);

// The layout selection suite of the view's selection, a reference added.
ILayoutSelectionSuite* QueryViewSelectionSuite(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    return manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr;
}

// The items of the view's layout selection, when the view's selection can
// say (its selection data suite).
bool ViewSelectedItems(IControlView* view, UIDList& items) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionDataSuite> data(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    if (!data) return false;
    data->GetSelectedItems(items);
    return true;
}

// What a hit on `uid` selects: the text frame whose column was hit (its
// content stands for it), else the item itself.
UID SelectableItem(IDataBase* db, UID uid) {
    Utils<IPageItemTypeUtils> types;
    if (!types) return uid;
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
    for (InterfacePtr<IHierarchy> up(node ? node->QueryParent() : nullptr); up; up.reset(up->QueryParent()))
        if (types->ContentHitIsItemHit(up.get())) return ::GetUID(up.get());
    return uid;
}

// The members of the group `group` under the point, front to back, each
// group among them standing for its own members in turn; `group` itself
// when none of its members is hit.
void MembersUnder(IControlView* view, IDataBase* db, UID group, const ZQPoint& point, ClassID handlerClass,
                  int32 tolerance, UIDList& out) {
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(group, IID_IHIERARCHY)));
    InterfacePtr<IPageItemData> kind(static_cast<IPageItemData*>(db->Instantiate(group, IID_IPAGEITEMDATA)));
    // Only groups open up: a frame's content is not an item of its own here.
    const int32 count = node && kind && kind->GetKind() == "group" ? node->GetChildCount() : 0;
    bool any = false;
    for (int32 i = count - 1; i >= 0; --i) {
        UIDList child(db);
        child.Append(node->GetChildUID(i));
        if (Walk(view, db, child, point, handlerClass, tolerance, false).IsEmpty()) continue;
        any = true;
        MembersUnder(view, db, child.At(0), point, handlerClass, tolerance, out);
    }
    const UID selectable = SelectableItem(db, group);
    if (!any && !out.Contains(selectable)) out.Append(selectable);
}

} // namespace

bool16 CSelectionTracker::IsDifferentSelection(IZQUnknown* item, ILayoutSelectionSuite* suite) const {
    if (!suite || !item) return 1;
    return suite->IsItemSelected(::GetUID(item)) ? 0 : 1;
}

ITracker* CSelectionTracker::CreateMoveTracker(IZQUnknown* item, const ZQPoint& start, int32 flags, bool16 flag,
                                               std::unique_ptr<UIDList> second) {
    const UIDRef ref = item ? ::GetUIDRef(item) : UIDRef::gNull;
    if (!fView || !ref.GetDataBase() || ref.GetUID() == kInvalidUID) return nullptr;
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    // A guide has a drag of its own (the guide context's), which chooses what
    // it moves and selects itself: it is told the pressed guide only.
    if (ref.GetDataBase()->GetClass(ref.GetUID()) == kGuideItemBoss) {
        InterfacePtr<ITracker> guides(factory ? factory->QueryTracker(kGuideItemBoss, kItemDragTrackerType) : nullptr);
        InterfacePtr<IMoveTrackerData> data(fView, IID_IMOVETRACKERDATA);
        if (guides && data) {
            data->Set(std::make_unique<UIDList>(ref), start, flags, flag, std::move(second));
            guides->SetupTracker(fView, fSnapTo, fItemContext);
            return guides.forget();
        }
    }
    InterfacePtr<ITracker> tracker(factory ? factory->QueryTracker(::GetClass(fView), kMoveTrackerType) : nullptr);
    if (!tracker) return nullptr;

    InterfacePtr<ILayoutSelectionSuite> suite(QueryViewSelectionSuite(fView));
    if (!flag && suite && !suite->IsItemSelected(ref.GetUID())) {
        UIDList one(ref.GetDataBase());
        one.Append(ref.GetUID());
        suite->SelectPageItems(one, IsShiftKeyPressed() ? Selection::kAddTo : Selection::kReplace,
                               Selection::kDontScroll);
    }
    auto items = std::make_unique<UIDList>(ref.GetDataBase());
    if (!ViewSelectedItems(fView, *items) || items->IsEmpty() || !items->Contains(ref.GetUID())) {
        // A press that left the item out of the selection (a Shift-press on
        // a selected item takes it out on release) still moves what is selected.
        if (items->IsEmpty()) items->Append(ref.GetUID());
    }
    InterfacePtr<IMoveTrackerData> data(fView, IID_IMOVETRACKERDATA);
    if (data) data->Set(std::move(items), start, flags, flag, std::move(second));
    tracker->SetupTracker(fView, fSnapTo, fItemContext);
    return tracker.forget();
}

ITracker* CSelectionTracker::SelectThrough(IEvent*, const ZQPoint& start, ILayoutSelectionSuite* suite,
                                           int32 flags) {
    InterfacePtr<ILayoutViewHitTest> hitTest(fView, IID_ILAYOUTVIEWHITTEST);
    IDataBase* db = ViewDataBase(fView);
    if (!suite || !hitTest || !db) return nullptr;
    const ClassID handlerClass = GetHitTestHandlerBossClass();
    UIDList candidates(db);
    const UIDList hits = hitTest->HitItems(start, handlerClass, kPressTolerance);
    for (int32 i = 0; i < hits.Length(); ++i) {
        if (candidates.Contains(hits.At(i))) continue;
        MembersUnder(fView, db, hits.At(i), start, handlerClass, kPressTolerance, candidates);
    }
    if (candidates.IsEmpty()) return nullptr;
    int32 next = 0;
    for (int32 i = 0; i < candidates.Length(); ++i)
        if (suite->IsItemSelected(candidates.At(i))) {
            next = (i + 1) % candidates.Length();
            break;
        }
    UIDList chosen(db);
    chosen.Append(candidates.At(next));
    suite->SelectPageItems(chosen, Selection::kReplace, Selection::kDontScroll);
    InterfacePtr<IZQUnknown> item(db->Instantiate(chosen.At(0), IID_IHIERARCHY));
    return CreateMoveTracker(item.get(), start, flags, 1, nullptr);
}

// --- The selection tracker ------------------------------------------------------

namespace {

// The marquee's outline: a one-pixel dashed line in window pixels, dark on
// the light page and pasteboard.
constexpr ZQReal kMarqueeDash = 3.0;
constexpr ZQReal kMarqueeGray = 0.15;
// How far the marquee's invalidation reaches past its outline (window pixels).
constexpr LONG kMarqueeInvalMargin = 2;

ZQRect Normalized(const ZQPoint& a, const ZQPoint& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

ISelectionManager* QueryViewSelection(IControlView* view) {
    Utils<ISelectionUtils> utils;
    return utils && view ? utils->QueryViewSelectionManager(view) : nullptr;
}

} // namespace

ILayoutSelectionSuite* CSelectionTracker::QueryLayoutSelectionSuite() const {
    InterfacePtr<ISelectionManager> manager(QueryViewSelection(fView));
    Utils<ISelectionUtils> utils;
    if (!manager || !utils) return nullptr;
    return static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(IID_ILAYOUTSELECTIONSUITE, manager.get()));
}

UIDRef CSelectionTracker::HitItemAt(const ZQPoint& point, ClassID handlerClass) const {
    if (!fView || handlerClass == ClassID{0}) return {};
    InterfacePtr<ILayoutViewHitTest> hitTest(fView, IID_ILAYOUTVIEWHITTEST);
    if (!hitTest) return {};
    InterfacePtr<IZQUnknown> hit(hitTest->QueryHitItem(point, handlerClass, IID_IGEOMETRY, kPressTolerance));
    return hit ? ::GetUIDRef(hit.get()) : UIDRef{};
}

bool16 CSelectionTracker::DoBeginTracking(IEvent* event) {
    Initialize();
    fStartPoint = GlobalToPasteboard(GetBeginGlobal());
    fCurrent = fStartPoint;
    fMarquee = 0;
    fShift = event && event->ShiftKeyDown() ? 1 : 0;
    fOption = event && event->OptionAltKeyDown() ? 1 : 0;
    fHitItem = HitItemAt(fStartPoint, GetHitTestHandlerBossClass());
    if (fHitItem.GetUID() == kInvalidUID) return CLayoutTracker::DoBeginTracking(event);
    InterfacePtr<ILayoutSelectionSuite> suite(QueryLayoutSelectionSuite());
    fHitWasSelected = suite && suite->IsItemSelected(fHitItem.GetUID()) ? 1 : 0;
    if (suite) {
        const UIDList one(fHitItem.GetDataBase(), fHitItem.GetUID());
        if (fShift && fHitWasSelected)
            suite->DeselectPageItems(one);
        else if (fShift)
            suite->SelectPageItems(one, Selection::kAddTo, Selection::kDontScroll);
        else if (!fHitWasSelected)
            suite->SelectPageItems(one, Selection::kReplace, Selection::kDontScroll);
    }
    return CLayoutTracker::DoBeginTracking(event);
}

CSelectionTracker::CSelectionTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
    UseFeedback(std::make_unique<OverlayFeedback>(
        *this, [this] { return MarqueePixels(); }, [this](GraphicsData* gd) { StrokeMarquee(gd); }));
}

void CSelectionTracker::DragStarted() {
    if (fHitItem.GetUID() == kInvalidUID) {
        // The marquee follows the pointer itself, not a snapped point.
        fMarquee = 1;
        fCurrent = GetLastPasteboard();
        Feedback().Show();
        return;
    }
    // A drag from an item moves what is selected: the move tracker takes the
    // press from here (its start ends this tracker).
    InterfacePtr<IZQUnknown> item(fHitItem, IID_IGEOMETRY);
    if (!item) return;
    InterfacePtr<ITracker> mover(CreateMoveTracker(item.get(), fStartPoint, GetHitTestFlags(), fHitWasSelected,
                                                   nullptr));
    if (!mover) return;
    const POINT begin{static_cast<LONG>(std::lround(GetBeginGlobal().x)),
                      static_cast<LONG>(std::lround(GetBeginGlobal().y))};
    // The mover's start ends this tracker, which may be the last hold on it.
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    QLEvent press(IEvent::kLButtonDn, begin);
    press.shift = fShift;
    press.optionAlt = fOption;
    press.buttons = IEvent::kLeftButton;
    if (mover->BeginTracking(&press)) mover.forget();  // the machinery holds it now
}

ZQRect CSelectionTracker::GetMarqueeRect() const { return fMarquee ? Normalized(fStartPoint, fCurrent) : ZQRect{}; }

RECT CSelectionTracker::MarqueePixels() const {
    if (!fMarquee || !fView) return RECT{0, 0, 0, 0};
    ZQRect window = GetMarqueeRect();
    ZQPoint a{window.left, window.top}, b{window.right, window.bottom};
    fView->ContentToWindowTransform(a);
    fView->ContentToWindowTransform(b);
    window = Normalized(a, b);
    return RECT{static_cast<LONG>(std::floor(window.left)) - kMarqueeInvalMargin,
                static_cast<LONG>(std::floor(window.top)) - kMarqueeInvalMargin,
                static_cast<LONG>(std::ceil(window.right)) + kMarqueeInvalMargin + 1,
                static_cast<LONG>(std::ceil(window.bottom)) + kMarqueeInvalMargin + 1};
}

void CSelectionTracker::ContinueDrag(const ZQPoint& where, bool16) {
    if (!fMarquee || !IsTracking()) return;
    // The marquee follows the pointer itself, not a snapped point.
    fCurrent = GetLastPasteboard();
    (void)where;
    Feedback().Refresh();
}

void CSelectionTracker::StrokeMarquee(GraphicsData* gd) const {
    IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
    if (!port || !fMarquee) return;
    const ZQRect r = GetMarqueeRect();
    ZQPoint a{r.left, r.top}, b{r.right, r.bottom};
    a = gd->contentToWindow.Transform(a);
    b = gd->contentToWindow.Transform(b);
    const ZQRect w = Normalized(a, b);
    // On the pixel centres, so that the one-pixel line is crisp. A corner on
    // a pixel's edge stays on that pixel whichever way the view's matrix was
    // multiplied out (the GPU's drawing is offset by the view's origin).
    const auto pixel = [](ZQReal v) { return std::floor(v + 1e-6) + 0.5; };
    const ZQRect line{pixel(w.left), pixel(w.top), pixel(w.right), pixel(w.bottom)};
    port->SetCurrentMatrix(ZQMatrix{});
    port->SetGray(kMarqueeGray);
    port->SetLineWidth(1.0);
    const ZQReal dash[2] = {kMarqueeDash, kMarqueeDash};
    port->SetDash(2, dash, 0);
    port->NewPath();
    port->RectanglePath(line);
    port->Stroke();
}

bool16 CSelectionTracker::StopDrag(const ZQPoint&) {
    InterfacePtr<ILayoutSelectionSuite> suite(QueryLayoutSelectionSuite());
    if (fMarquee) {
        fCurrent = GetLastPasteboard();
        const ZQRect rect = GetMarqueeRect();
        // The outline goes before the selection shows.
        Feedback().Hide();
        fMarquee = 0;
        // The keys held as the marquee is let go decide what it does.
        const bool shift = IsShiftKeyPressed() || fShift, option = IsOptionAltKeyPressed() || fOption;
        const uint32_t flags = static_cast<uint32_t>(GetHitTestFlags());
        int32_t action = shift ? Selection::kAddTo : Selection::kReplace;
        if (option && (flags & 2)) action |= 4;
        if (suite) suite->SelectItemsInRect(fView, rect, action, flags, shift ? 1 : 0, Selection::kDontScroll);
        return 1;
    }
    if (fHitItem.GetUID() == kInvalidUID && !IsDragStarted() && !fShift && suite && !suite->IsSelectionEmpty())
        suite->DeselectAll();
    return 1;
}

void CSelectionTracker::AbortTracking(IEvent* event) {
    // Escape or deactivation: the marquee goes (the base hides it) and
    // selects nothing.
    fMarquee = 0;
    CLayoutTracker::AbortTracking(event);
}
