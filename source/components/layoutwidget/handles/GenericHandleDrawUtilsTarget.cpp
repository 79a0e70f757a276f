// The item over which the pointer counts as resting, the frame and content
// the rollover feedback belongs to, and the tracker a press on a rollover
// starts.
#include <algorithm>
#include <cmath>

#include "handles/GenericHandleDrawUtils.h"
#include "handles/HandleDrawing.h"
#include "handles/RolloverSupport.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "utils/LayoutRectConversions.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "doc/database.h"
#include "doc/frame_content_utils.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "doc/item_shape.h"
#include "cmd/command_data.h"
#include "om/object_model.h"
#include "public/includes/ZQRealHelpers.h"
#include "doc/spread.h"
#include "gfx/hit_test.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/guide_suite.h"
#include "sel/selection.h"
#include "handles/HandleTrackerTable.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/handle_shape.h"
#include "tracking/move_tracker_data.h"
#include "widgets/rollover_state.h"
#include "tracking/tracking.h"
#include "utils/SelectionOfView.h"

using namespace rollover;
using handles::kTolerance;

namespace {

// The drag source suite of a selection: its presence lets a selected item
// that is pressed be dragged with the selection.
constexpr ZQIID IID_IDRAGDROPSOURCESUITE{417};
constexpr int16 kPressHitFlags = 6;

// Both halves must be empty: a ref that names a database but no item does not count as nil here.
bool IsNilRef(const UIDRef& r) { return !r.GetDataBase() && r.GetUID() == kInvalidUID; }

// The chain from the item up to (not including) its spread layer, the item first.
std::vector<UID> ChainOf(const UIDRef& item) {
    // A nil ref or a spread layer itself gives an empty chain. An item without a hierarchy still
    // goes in, and the walk ends with it.
    std::vector<UID> chain;
    IDataBase* db = item.GetDataBase();
    for (UID at = item.GetUID(); db && at != kInvalidUID;) {
        InterfacePtr<ISpreadLayer> layer(UIDRef(db, at), IID_ISPREADLAYER);
        if (layer) break;
        chain.push_back(at);
        InterfacePtr<IHierarchy> hierarchy(UIDRef(db, at), IID_IHIERARCHY);
        at = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
    }
    return chain;
}

// Whether `above` lies above `below` in the stacking order (both under one
// top-level item): at the first parent they share, the child that holds
// `above` comes later.
bool LiesAbove(const UIDRef& below, const UIDRef& above) {
    // The chains start at the item, so they are reversed to compare from the top-level item down;
    // i then counts the shared ancestors.
    std::vector<UID> a = ChainOf(below), b = ChainOf(above);
    std::reverse(a.begin(), a.end());
    std::reverse(b.begin(), b.end());
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // Without two diverging children there is no order to look up. Equal chains answer true; if
    // one item contains the other, or nothing is shared, the answer is false. A candidate nested
    // in the current item therefore does not count as above it.
    if (i == 0 || i >= a.size() || i >= b.size()) return i < b.size() && i >= a.size() ? false : i == a.size();
    // With chains G, H, x and G, H, y, i stops at 2: the parent is H, and y lies above x if its
    // child index in H is larger.
    InterfacePtr<IHierarchy> parent(UIDRef(below.GetDataBase(), a[i - 1]), IID_IHIERARCHY);
    return parent && parent->GetChildIndex(b[i]) > parent->GetChildIndex(a[i]);
}

// The last chain entry is the ancestor directly under the spread layer. An empty chain gives
// kInvalidUID, so two items without a chain compare as having the same root.
UID RootOf(const UIDRef& item) {
    const std::vector<UID> chain = ChainOf(item);
    return chain.empty() ? kInvalidUID : chain.back();
}

ZQPoint ContentPoint(IControlView* view, const POINT& where) {
    Utils<ILayoutUIUtils> layout;
    return layout ? layout->GlobalToContentPoint(where, view) : ZQPoint{};
}

InterfacePtr<ISelectionManager> SelectionOf(IControlView* view) { return layoutselection::OfView(view); }

// Returns a raw pointer that the callers hand straight to an InterfacePtr. They also cast it
// statically to the suite's type, so the id asked for and the type of the cast must be changed
// together.
IZQUnknown* QuerySuiteOf(IControlView* view, ZQIID suite) {
    InterfacePtr<ISelectionManager> manager = SelectionOf(view);
    return manager ? manager->QuerySuite(suite) : nullptr;
}

// The list is empty when the view has no selection manager or the selection offers no data suite,
// so callers can loop over it without a check.
UIDList SelectedItems(IControlView* view) {
    InterfacePtr<ISelectionDataSuite> data(
        static_cast<ISelectionDataSuite*>(QuerySuiteOf(view, IID_ISELECTIONDATASUITE)));
    UIDList items;
    if (data) data->GetSelectedItems(items);
    return items;
}

// Inner coordinates differ from item to item; boxes have to be brought to the pasteboard before
// they can be intersected or compared.
ZQRect PasteboardBounds(IZQUnknown* item) {
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    return geometry ? InnerToPasteboardOf(item).Transform(geometry->GetStrokeBoundingBox()) : ZQRect{};
}

// Takes over the caller's reference to `value` without adding one and releases what the slot held.
// The slot must therefore hold null or an owned pointer on entry, never an uninitialised one. A
// null value clears it.
void Replace(IGeometry** slot, IGeometry* value) {
    if (!slot) return;
    if (*slot) (*slot)->Release();
    *slot = value;
}

// A ref that is not live gives null, so the UID of a failed search can be passed in unchecked. The
// caller owns the result.
IGeometry* GeometryOf(const UIDRef& ref) {
    return IsLive(ref) ? static_cast<IGeometry*>(ref.GetDataBase()->Instantiate(ref.GetUID(), IID_IGEOMETRY))
                       : nullptr;
}

// The point must lie in the bounding box of the four corners and also in a circle around their
// centre. For a square from (0,0) to (40,40) the radius is 20 + kTolerance around (20,20). The
// point (1,1) is in the box but about 26.9 from the centre, so it counts only if the tolerance
// covers the difference. The box test comes first, so the tolerance never reaches beyond the box.
bool InGrabCircle(const ZQPolygon4& polygon, const ZQPoint& point) {
    if (polygon.IsEmpty()) return false;
    ZQRect r{polygon.p[0].x, polygon.p[0].y, polygon.p[0].x, polygon.p[0].y};
    for (const ZQPoint& q : polygon.p)
        r = {std::min(r.left, q.x), std::min(r.top, q.y), std::max(r.right, q.x), std::max(r.bottom, q.y)};
    if (!r.PointIn(point)) return false;
    // Opposite corners are averaged, which keeps the centre right when the polygon is rotated.
    const ZQPoint mid{(polygon.p[0].x + polygon.p[2].x) / 2, (polygon.p[0].y + polygon.p[2].y) / 2};
    return std::hypot(point.x - mid.x, point.y - mid.y) <= r.Width() / 2 + kTolerance;
}

} // namespace

namespace rollover {
bool IsInGrabCircle(const ZQPolygon4& polygon, const ZQPoint& point) { return InGrabCircle(polygon, point); }
} // namespace rollover

// Settles whether the pointer stays with the view's current rollover item or passes to the one hit
// now. The return value must be tested before `item` is used: when the pointer has left the
// current item and hits nothing, the result is 0 although `item` still names the old one. With the
// rollover flag off, `item` comes back nil.
bool16 GenericHandleDrawUtils::HitTestRolloverItem(IControlView* view, const POINT& where, const int16&,
                                                   const bool16& requireItem, UIDRef& item) {
    item = UIDRef{};
    InterfacePtr<IRolloverState> state(view, IID_IROLLOVERSTATE);
    if (!state || !*state->GetRolloverFlag()) return 0;
    const UIDRef current = *state->GetRolloverItem();
    item = current;
    // This splits the two cases below: off the current item any hit takes over, while on it a hit
    // has to win against it.
    const bool on = HitTestItemFrame(view, where, current, kStickyDistance) != 0;
    const ZQPoint p = ContentPoint(view, where);
    // On a master spread only the handles' hit test finds the item.
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IMasterSpread> master(controlData ? controlData->GetSpreadRef() : UIDRef{}, IID_IMASTERSPREAD);
    InterfacePtr<IGeometry> hit(QueryViewHit(view, p, master ? kHandleDrawHitTestHandlerBoss : kDirSelHitTestHandlerBoss));
    const UIDRef cand = hit ? GetUIDRef(hit.get()) : UIDRef{};
    Utils<IPageItemTypeUtils> types;
    bool16 result = 0;
    if (!on) {
        if (!IsNilRef(cand)) {
            item = cand;
            result = 1;
        }
    } else {
        // A guide never takes over while the pointer is still on the current item; a nil candidate
        // leaves it in place too.
        if (!IsNilRef(current) && !IsNilRef(cand) && !(types && types->IsGuideItem(GetUIDRef(hit.get())))) {
            InterfacePtr<IShape> currentShape(current, IID_ISHAPE);
            const bool candOwn = types && types->HasOwnRolloverTracker(hit.get());
            const bool currentOwn = types && currentShape && types->HasOwnRolloverTracker(currentShape.get());
            // Items with their own rollover tracker go before the stacking order: such a candidate
            // wins at once, and such a current item yields to no ordinary candidate.
            if (candOwn || currentOwn) {
                if (candOwn) item = cand;
            } else if (RootOf(current) == RootOf(cand)) {
                if (LiesAbove(current, cand)) item = cand;
            } else {
                item = cand;
            }
        }
        // Without `requireItem` the result is 1 even for a nil item, so those callers have to test
        // the ref themselves.
        result = requireItem ? (IsNilRef(item) ? 0 : 1) : 1;
    }
    // A frame taken whole: the pointer over its content rests on the frame.
    if (result && IsLive(item)) {
        InterfacePtr<IShape> shape(item, IID_ISHAPE);
        const UIDList frames = AncestorsCarrying(shape.get(), IID_IFRAMEDATA);
        if (!frames.IsEmpty()) {
            // Just the last frame in the ancestor list is considered. It replaces the item if it
            // is taken whole and its stroke bounds contain the pointer.
            const UIDRef outer = frames.GetRef(frames.Length() - 1);
            InterfacePtr<IGeometry> outerGeometry(outer, IID_IGEOMETRY);
            if (IsLive(outer) && types && outerGeometry && types->IsWholeRolloverFrame(outerGeometry.get()) &&
                PasteboardBounds(outerGeometry.get()).PointIn(p))
                item = outer;
        }
    }
    return result;
}

// Works in stages, each tried while no tracker has been found: settle the item, then the lock,
// then the item's handles, then a general move. `item` is read and written, so on success it names
// what the tracker acts on. The caller owns the tracker returned; null means that the press starts
// nothing.
ITracker* GenericHandleDrawUtils::QueryRolloverTracker(IEvent* event, IControlView* view, UIDRef& item,
                                                       const UIDRef& other, const ClassID& context,
                                                       const ClassID& trackerType) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    if (!controlData || !event) return nullptr;
    const POINT where = event->GlobalWhere();
    Utils<IPageItemTypeUtils> types;
    const int16 flags = kPressHitFlags;
    const bool16 requireAll = 1, requireNone = 0;
    if (IsNilRef(item)) {
        if (!HitTestRolloverItem(view, where, flags, requireAll, item)) return nullptr;
    } else {
        InterfacePtr<IShape> shape(item, IID_ISHAPE);
        const bool guide = types && shape && types->IsGuideItem(GetUIDRef(shape.get()));
        if (!guide) {
            if (!HitTestRolloverItem(view, where, flags, requireNone, item)) return nullptr;
        } else {
            // HitTestRolloverItem clears its output first. Testing into a scratch ref keeps the
            // guide that was passed in when the test succeeds without naming an item.
            UIDRef scratch;
            if (!HitTestRolloverItem(view, where, flags, requireNone, scratch)) return nullptr;
            if (!IsNilRef(scratch)) item = scratch;
        }
    }
    // Needed because the tests run with `requireNone` can succeed with a nil item.
    if (IsNilRef(item)) return nullptr;
    // The handle hit tests below take graphics data, which this context supplies.
    NonMarkingZEBGraphicsContext scratchContext(view);
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    if (!factory) return nullptr;

    InterfacePtr<ITracker> tracker;
    auto query = [&](handles::HandleKind kind) {
        const handles::HandleTracker pair = handles::TrackerForHandle(kind, false);
        return factory->QueryTracker(pair.context, pair.type);
    };
    // A locked item moves nowhere: the press goes to the lock's tracker.
    InterfacePtr<ILockState> lock(item, IID_ILOCKSTATE);
    if (lock && lock->IsLocked()) tracker.reset(query(handles::HandleKind::kLockedItem));

    // The lock is tested again so that a locked item skips its handles even when the factory had
    // no tracker for it.
    if (!tracker && !(lock && lock->IsLocked())) {
        PointSelector selector{-1, -1, 1, 0};
        // A hit counts if it names a point and leaves `extra` at 0. A negative path with point 1
        // is the overset handle, and a path of 0 or more is a path point. Other hits leave the
        // tracker empty and end in the general move.
        if (HitTestItemHandles(item, scratchContext.GetGraphicsData(), where, &selector) && selector.point >= 0 &&
            selector.extra == 0) {
            Utils<IPathUtils> paths;
            if (selector.path < 0 && selector.point == 1) {
                // The overset handle: the item's own handle shape, tested
                // with a generous square, hands out its tracker (none: the
                // general press).
                const ZQPoint q = ContentPoint(view, where);
                // The square is built in window coordinates, so its reach on screen does not
                // change with the zoom. The tracker itself still gets the content point `q`.
                const ZQPoint w = view->GetContentToWindowMatrix().Transform(q);
                const ZQRect R{w.x - kSpecialHandleReach, w.y - kSpecialHandleReach, w.x + kSpecialHandleReach,
                               w.y + kSpecialHandleReach};
                InterfacePtr<IHandleShape> shape(paths ? paths->QueryHandleShape(0, item) : nullptr);
                if (shape && shape->HitTest(scratchContext.GetGraphicsData(), R, &selector, 0))
                    tracker.reset(shape->QueryTracker(view, q, 1, selector));
            } else if (selector.path >= 0 && paths) {
                InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
                // Cursor kinds -1 and 8 give no point tracker; such a press moves the item
                // instead.
                const int32 kind = paths->GetHandleCursorIndex(selector, transform.get());
                // A path point the caller's tracker can drag.
                if (kind != -1 && kind != 8) tracker.reset(factory->QueryTracker(context, trackerType));
            }
        }
    }

    if (!tracker) {
        // The general case: a move of the item.
        InterfacePtr<IShape> itemShape(item, IID_ISHAPE);
        // Becomes 1 or 0 in the move data and tells the tracker whether the item moves with the
        // selection. It stays false for items with their own rollover tracker.
        bool flag = false;
        if (types && itemShape && types->HasOwnRolloverTracker(itemShape.get())) {
            tracker.reset(query(handles::HandleKind::kOwnRolloverItem));
        } else if (!(types && itemShape && types->IsGuideItem(GetUIDRef(itemShape.get())))) {
            InterfacePtr<ISelectionDataSuite> data(
                static_cast<ISelectionDataSuite*>(QuerySuiteOf(view, IID_ISELECTIONDATASUITE)));
            InterfacePtr<IShape> otherShape(other, IID_ISHAPE);
            IZQUnknown* S = itemShape.get();
            // When `other` is a text column or text on a path, the selection is asked about it
            // instead of the item.
            if (otherShape && types && (types->IsTextColumn(otherShape.get()) || types->IsTextOnPath(otherShape.get())))
                S = otherShape.get();
            InterfacePtr<IZQUnknown> dragSuite(QuerySuiteOf(view, IID_IDRAGDROPSOURCESUITE));
            // Being selected is not enough: the selection must also offer the drag source suite.
            flag = data && S && data->IsItemSelected(S) && dragSuite;
            tracker.reset(query(handles::HandleKind::kItemDrag));
        } else {
            // A guide moves with the selected guides when the selection's
            // guide suite applies.
            InterfacePtr<IGuideSuite> guides(static_cast<IGuideSuite*>(QuerySuiteOf(view, IID_IGUIDESUITE)));
            flag = guides && guides->IsEnabled();
            tracker.reset(query(handles::HandleKind::kGuideDrag));
        }
        // The move tracker reads what it drags, from where, and whether the
        // item moves as part of the selection from the view.
        InterfacePtr<IMoveTrackerData> moveData(view, IID_IMOVETRACKERDATA);
        Utils<ILayoutUIUtils> layoutUtils;
        if (moveData && layoutUtils)
            moveData->Set(std::make_unique<UIDList>(item), layoutUtils->GlobalToContentPoint(where, view), 0, flag ? 1 : 0, nullptr);
    }
    if (!tracker) return nullptr;
    tracker->SetupTracker(view, nullptr, nullptr);
    return tracker.forget();
}

// Gathers A, the item under the pointer, S, the selected item there, and SF, the frame of selected
// content there. It picks a frame from them and then looks for content inside it. Both slots are
// read as well as written, because their old references are released. The early returns for a
// point outside the view leave both as they were and set just `hitContent` to 0.
void GenericHandleDrawUtils::FindRolloverTarget(IControlView* view, const ZQPoint& point, IGeometry** frame,
                                                IGeometry** content, bool16* hitContent) {
    if (hitContent) *hitContent = 0;
    if (!view || !frame || !content) return;
    const ZQPoint w = view->GetContentToWindowMatrix().Transform(point);
    // Rejects points outside the 16-bit range before they are converted to integers; the tiny
    // excess absorbs rounding. A window x of 40000 returns here, while 32767 goes on to the bounds
    // test.
    if (w.x > 32767.00000001 || w.x < -32768.00000001 || w.y > 32767.00000001 || w.y < -32768.00000001) return;
    const RECT bounds = view->GetBBox();
    const int32 wx = ZQRealToInt32(w.x), wy = ZQRealToInt32(w.y);
    // Left and top belong to the view, right and bottom do not: in a view from 0 to 800, x = 799
    // passes and 800 returns.
    if (wx < bounds.left || wx >= bounds.right || wy < bounds.top || wy >= bounds.bottom) return;

    Utils<ILayoutUIUtils> layout;
    // In path selection mode the frame slot alone is renewed; the content slot keeps what it had.
    if (layout && layout->GetPathSelectionMode()) {
        Replace(frame, QueryViewHit(view, point, kDirSelHitTestHandlerBoss));
        return;
    }
    InterfacePtr<IGeometry> A(QueryViewHit(view, point, kPtrHitTestHandlerBoss));
    InterfacePtr<IGeometry> chosen;
    bool16 hit = 0;

    // The selected frames with content: the one under the pointer, SF.
    const UIDList L = SelectedItems(view);
    // The list holds bare UIDs, so it has to share the selection's database for them to be
    // resolved later.
    UIDList cands(L.GetDataBase());
    for (int32 i = 0; i < L.Length(); ++i) {
        InterfacePtr<IGeometry> g(L.GetRef(i), IID_IGEOMETRY);
        // Selected items that are themselves content contribute their frame; a selected frame adds
        // nothing here.
        if (!g || !IsRolloverContent(g.get())) continue;
        InterfacePtr<IGeometry> f(QueryContentFrame(g.get()));
        if (f) cands.Append(GetUIDRef(f.get()).GetUID());
    }
    UIDRef SF;
    if (!cands.IsEmpty()) {
        const UID first = FirstHitAmong(view, point, kDirSelHitTestHandlerBoss, cands);
        InterfacePtr<IGeometry> f(GeometryOf(UIDRef(cands.GetDataBase(), first)));
        if (f && HasRolloverContent(f.get())) SF = GetUIDRef(f.get());
    }
    // S: the selected item under the pointer.
    const UID sUID = FirstHitAmong(view, point, kPtrHitTestHandlerBoss, L);
    InterfacePtr<IGeometry> S(GeometryOf(UIDRef(L.GetDataBase(), sUID)));
    if (!S) {
        // With no selected item under the pointer, SF is taken only if the frame itself is
        // selected too, not just its content.
        if (!IsNilRef(SF) && L.Location(SF.GetUID()) >= 0) chosen.reset(GeometryOf(SF));
    } else {
        // If A and S are the same item there is nothing to weigh, and the fallback below handles
        // it as A.
        bool aWins = !A || GetUIDRef(A.get()) == GetUIDRef(S.get());
        if (!aWins) {
            const ZQRect a = PasteboardBounds(A.get()), s = PasteboardBounds(S.get());
            const ZQRect overlap = handles::Intersection(a, s);
            // Each side counts as at least 1, so a line of 0 by 50 still has an area of 50. Boxes
            // that do not overlap set both values to 0.
            const ZQReal aA = overlap.IsEmpty() ? 0 : std::max(1.0, a.Width()) * std::max(1.0, a.Height());
            const ZQReal aO = overlap.IsEmpty() ? 0 : std::max(1.0, overlap.Width()) * std::max(1.0, overlap.Height());
            // Common: A and S share a handle-carrying ancestor line.
            UIDList aLine = AncestorsCarrying(A.get(), IID_IHANDLESHAPE);
            // Each line starts with the item itself, so that one item being an ancestor of the
            // other also counts as common.
            aLine.Insert(GetUIDRef(A.get()).GetUID(), 0);
            UIDList sLine = AncestorsCarrying(S.get(), IID_IHANDLESHAPE);
            sLine.Insert(GetUIDRef(S.get()).GetUID(), 0);
            bool common = false;
            for (int32 i = 0; i < sLine.Length() && !common; ++i) common = aLine.Location(sLine.At(i)) >= 0;
            const bool cS = HitTestContentAtPoint(view, S.get(), point) != 0;
            const bool cA = HitTestContentAtPoint(view, A.get(), point) != 0;
            // S keeps the pointer if the two are related or both have content at the point.
            // Otherwise A wins if it lies wholly within S or has content there. A of 20 by 10
            // inside S of 100 by 100 gives 200 <= 200 and wins; with the sizes swapped, 10000 <=
            // 200 fails and A needs content under the point.
            if (!common && !(cS && cA)) aWins = aA <= aO || cA;
        }
        if (!aWins) {
            if (HasRolloverContent(S.get())) {
                chosen = InterfacePtr<IGeometry>(S.get(), IID_IGEOMETRY);
                hit = InGrabCircle(GetContentRolloverPolygon(view, S.get()), point) ? 1 : 0;
            } else if (IsRolloverContent(S.get())) {
                // Selected content stands for its frame. If that frame is SF, it is chosen without
                // marking the content as hit; another frame is chosen with the mark, unless it
                // passes the container test.
                InterfacePtr<IGeometry> F(QueryContentFrame(S.get()));
                if (F && GetUIDRef(F.get()) == SF) chosen = std::move(F);
                else if (F && !PassesContainerTest(F.get())) {
                    chosen = std::move(F);
                    hit = 1;
                }
            }
            InterfacePtr<IFrameData> sFrame(S.get(), IID_IFRAMEDATA);
            // S itself is the last resort here, and it must carry frame data or pass the container
            // test.
            if (!chosen && (sFrame || PassesContainerTest(S.get()))) chosen = InterfacePtr<IGeometry>(S.get(), IID_IGEOMETRY);
        }
    }
    // Fallback to the item under the pointer.
    if (!chosen && A) {
        // Reached when A won or S yielded nothing. An item without rollover content needs a handle
        // shape to be chosen.
        if (!HasRolloverContent(A.get())) {
            InterfacePtr<IHandleShape> shape(A.get(), IID_IHANDLESHAPE);
            if (shape) chosen = InterfacePtr<IGeometry>(A.get(), IID_IGEOMETRY);
        } else {
            if (PassesContainerTest(A.get())) QV_ASSERT_FAIL("Groups shouldn't have content rollover");
            chosen = InterfacePtr<IGeometry>(A.get(), IID_IGEOMETRY);
            hit = InGrabCircle(GetContentRolloverPolygon(view, A.get()), point) ? 1 : 0;
        }
    }
    InterfacePtr<IGeometry> found;
    // The host may settle frame and content itself.
    Utils<IFrameContentUtils> frameContent;
    IGeometry* settledFrame = nullptr;
    IGeometry* settledContent = nullptr;
    // A true result replaces whatever was chosen above, and both pointers are adopted as owned
    // references. `hit` keeps its earlier value.
    if (frameContent && frameContent->SettleRolloverTarget(view, point, L, &settledFrame, &settledContent)) {
        chosen.reset(settledFrame);
        found.reset(settledContent);
    } else if (chosen) {
        // Content found inside the chosen frame decides `hit` afresh, by its own polygon rather
        // than the frame's.
        InterfacePtr<IGeometry> N(QueryContentAtPoint(view, chosen.get(), point, 4));
        if (N) {
            if (hit) QV_ASSERT_FAIL("hitContentRollover should not already be set");
            hit = InGrabCircle(GetContentRolloverPolygon(view, N.get()), point) ? 1 : 0;
            found = std::move(N);
        }
    }
    // Last: the item whose adornment lies under the point.
    if (!chosen && layout) {
        const UIDRef adorned = layout->FindAdornedItemAtPoint(view, point);
        InterfacePtr<IGeometry> g(GeometryOf(adorned));
        Utils<IPageItemTypeUtils> types;
        InterfacePtr<IPathGeometry> path(g.get(), IID_IPATHGEOMETRY);
        if (g && ((types && (types->IsTextColumn(g.get()) || types->IsTextOnPath(g.get()))) || path))
            chosen = std::move(g);
    }
    // forget() passes the references on to the slots. A null result clears a slot, so feedback
    // from an earlier point does not linger.
    Replace(frame, chosen.forget());
    Replace(content, found.forget());
    if (hitContent) *hitContent = hit;
}
