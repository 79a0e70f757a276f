/*
 * Draws, invalidates and hit-tests the box around the selected items, and starts the trackers for
 * presses on it. All of this works from one polygon in pasteboard coordinates, which is kept for
 * two or more items until the items, their database or its content stamp change. The hit tests
 * turn a point into a hit kind and a selector; GetCursor and QueryTracker take these to choose a
 * cursor or a tracker that is set up. Touch mode enlarges the handles and adds a touch handle, and
 * is asked for at each use. Hiding and showing go through fHidden, with the box's area marked in
 * the layout controller's overlay.
 */
#include "handles/SelectionBoxHandleShapeSuiteLayoutCSB.h"

#include <algorithm>
#include <cmath>

#include "handles/HandleDrawing.h"
#include "handles/HandleTrackerTable.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "utils/LayoutRectConversions.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/uid_set.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "session/color_utils.h"
#include "widgets/control_view.h"
#include "session/presentation_mode.h"
#include "widgets/handle_shape.h"
#include "widgets/input_state.h"
#include "doc/path_hit_test_utils.h"
#include "tracking/resize_tracking.h"
#include "widgets/adornment_handle_shape.h"
#include "widgets/selection_box_touch_handle.h"
#include "tracking/move_tracker_data.h"
#include "widgets/snap_to.h"
#include "tracking/tracking.h"
#include "om/object_model.h"
#include "om/session.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "subj/subject.h"
#include "widgets/tools.h"

QV_REGISTER_IMPLEMENTATION(SelectionBoxHandleShapeSuiteLayoutCSB, kSelectionBoxHandleShapeSuiteLayoutCSBImpl)

namespace {

using handles::kTolerance;


// The touch handle's draw order, and the margin its rectangles are marked
// with.
constexpr int32 kTouchHandleDrawOrder = 2;
constexpr ZQReal kTouchHandleMargin = 2.0;

// A new touch handle, made per call.
InterfacePtr<IAdornmentHandleShape> NewTouchHandle() {
    // The object need not last between calls: the bounds last shown are kept in the session, where
    // MakeInvalRegion reads them.
    return InterfacePtr<IAdornmentHandleShape>(
        static_cast<IAdornmentHandleShape*>(CreateObject(kSelectionBoxTouchHandleBoss, IID_IADORNMENTHANDLESHAPE)));
}

// Sides in window pixels. Drawing and hit testing have their own sizes: in touch mode a handle is
// drawn 8 wide but hit in a square of 12, otherwise both are 5.
constexpr ZQReal kDrawnHandleSide = 5.0;
constexpr ZQReal kDrawnTouchHandleSide = 8.0;
constexpr ZQReal kHitHandleSide = 5.0;
constexpr ZQReal kHitTouchHandleSide = 12.0;
constexpr ZQReal kInnerHitReach = 2.0;
// Theme colours: the box's neutral colour and the fill of its handles.
constexpr int32 kThemeBoxColor = 0;
constexpr int32 kThemeHandleFill = 36;

ZQReal DrawnSide() { return handles::TouchModeOn() ? kDrawnTouchHandleSide : kDrawnHandleSide; }
ZQReal HitSide() { return handles::TouchModeOn() ? kHitTouchHandleSide : kHitHandleSide; }

// A view without this data gets no box: showing, hiding and drawing stop at this test.
bool HasLayoutControlData(IControlView* view) {
    InterfacePtr<ILayoutControlData> data(view, IID_ILAYOUTCONTROLDATA);
    return data.get() != nullptr;
}

// Works for convex polygons in either winding direction: the point is inside when it lies on the
// same side of all edges. With corners (0,0), (10,0), (10,10), (0,10), the point (5,5) gives 50
// for each edge and is inside; (15,5) gives 50, then -50, and is outside.
bool PolygonContains(const ZQPolygon4& q, const ZQPoint& p) {
    if (q.IsEmpty()) return false;
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const ZQPoint a = q.p[i], b = q.p[(i + 1) % 4];
        const ZQReal cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on the line of an edge has no side there. Skipping that edge lets the others
        // decide, so a point on the border counts as inside.
        if (std::abs(cross) < kTolerance) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// The four corners are mapped one by one, so a rotation or skew is kept, which a mapped rectangle
// would lose.
ZQPolygon4 Mapped(const ZQPolygon4& q, const ZQMatrix& m) {
    ZQPolygon4 out = q;
    for (ZQPoint& p : out.p) p = m.Transform(p);
    return out;
}

// The inclusive rectangle test (touching counts).
bool IntersectOrAbut(const ZQRect& a, const ZQRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

ZQReal Distance(const ZQPoint& a, const ZQPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The distance from p to the line through a and b.
ZQReal LineDistance(const ZQPoint& p, const ZQPoint& a, const ZQPoint& b) {
    const ZQReal len = Distance(a, b);
    // Ends that coincide give no line and would divide by zero; the distance to the point they
    // share is used instead.
    if (len < kTolerance) return Distance(p, a);
    // Twice the area of the triangle a, b, p, divided by its base. For a = (0,0), b = (10,0) and p
    // = (4,3) that is 30 / 10 = 3.
    return std::abs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / len;
}

// The edge e (0-3) of a polygon, as the middle of index e names it.
void EdgeEnds(const ZQPolygon4& q, int32 e, ZQPoint& a, ZQPoint& b) {
    // The pairs must match cases 0 to 3 of GetPoint, so that edge e is the one whose middle has
    // index e.
    static constexpr int kEnds[4][2] = {{0, 1}, {0, 3}, {3, 2}, {1, 2}};
    a = q.p[kEnds[e][0]];
    b = q.p[kEnds[e][1]];
}

// Whether the single item is a line: its box has no height or no width;
// vertical (true) lines take the left and right middles, horizontal lines
// the top and bottom ones... the handles at the line's two ends.
bool IsLine(const UIDList& items, bool* vertical) {
    // On the early returns `vertical` is left untouched, so the caller has to initialise it.
    if (items.Length() != 1) return false;
    InterfacePtr<IPathGeometry> paths(items.GetRef(0), IID_IPATHGEOMETRY);
    InterfacePtr<IGeometry> geometry(items.GetRef(0), IID_IGEOMETRY);
    if (!paths || !geometry || paths->GetNumPaths() != 1 || paths->GetNumPoints(0) != 2 || !paths->IsPathOpen(0))
        return false;
    // A two-point path whose box has both width and height, a diagonal one, does not count as a
    // line.
    const ZQRect box = geometry->GetPathBoundingBox();
    *vertical = box.Width() < kTolerance;
    return box.Width() < kTolerance || box.Height() < kTolerance;
}

} // namespace

// The list is read from the layout target at each call, never kept here, and is empty without a
// target.
UIDList SelectionBoxHandleShapeSuiteLayoutCSB::Items() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    return target ? target->GetItemList(0, 0) : UIDList{};
}

// Indices 0 to 3 are the middles of the edges, 4 to 7 the corners and 8 the centre. The centre is
// the middle of a diagonal, which holds for rotated boxes too. Another index asserts and gives a
// default point.
ZQPoint SelectionBoxHandleShapeSuiteLayoutCSB::GetPoint(const ZQPolygon4& q, int32 index) {
    auto mid = [](const ZQPoint& a, const ZQPoint& b) { return ZQPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    switch (index) {
    case 0: return mid(q.p[0], q.p[1]);
    case 1: return mid(q.p[0], q.p[3]);
    case 2: return mid(q.p[3], q.p[2]);
    case 3: return mid(q.p[1], q.p[2]);
    case 4: return q.p[0];
    case 5: return q.p[1];
    case 6: return q.p[2];
    case 7: return q.p[3];
    case 8: return mid(q.p[0], q.p[2]);
    default: break;
    }
    QV_ASSERT_FAIL("Invalid PointIndex in ZQPolygon4Extras::GetPoint");
    return {};
}

// A single item gives its own bounds mapped to the pasteboard, so its box turns with it. Several
// items give an upright box around their painted bounds. Callers must test the result for IsEmpty,
// since there may be no items or no geometry.
ZQPolygon4 SelectionBoxHandleShapeSuiteLayoutCSB::PolygonOf(const UIDList& items) {
    if (items.Length() == 1) {
        InterfacePtr<IGeometry> geometry(items.GetRef(0), IID_IGEOMETRY);
        if (!geometry) {
            QV_ASSERT_FAIL("No geometry on selected item?");
            return {};
        }
        const ZQRect box = Geometry::GetBounds(geometry.get(), Geometry::ResolvePreferredBounds(0));
        InterfacePtr<ITransform> transform(items.GetRef(0), IID_ITRANSFORM);
        return Mapped(ZQPolygon4::FromRect(box), transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{});
    }
    ZQRect bounds;
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IShape> shape(items.GetRef(i), IID_ISHAPE);
        // The identity matrix keeps the bounds free of any view's zoom, so the kept polygon can
        // serve every view. An item without a shape adds nothing.
        if (shape) bounds = bounds.Union(shape->GetPaintedBounds(ZQMatrix{}));
    }
    return ZQPolygon4::FromRect(bounds);
}

// The polygon and the top layer share this one record and are dropped together. The reference
// points into fKept: a later call with other items or a newer stamp resets what it refers to.
SelectionBoxHandleShapeSuiteLayoutCSB::Kept& SelectionBoxHandleShapeSuiteLayoutCSB::KeptFor(const UIDList& items) {
    IDataBase* db = items.GetDataBase();
    const DataBaseContentStamp stamp = GetContentStamp(db);
    // The items are compared as a list, so the same items in another order also start a new
    // record.
    if (fKept.db != db || !(fKept.stamp == stamp) || fKept.items != items.Items()) {
        fKept = Kept{};
        fKept.db = db;
        fKept.stamp = stamp;
        fKept.items = items.Items();
    }
    return fKept;
}

ZQPolygon4 SelectionBoxHandleShapeSuiteLayoutCSB::KeptPolygonOf(const UIDList& items) {
    // The stamp moves on with every change of the document's content (an
    // item moved, resized or restyled, undo and redo); it is the main
    // thread's to read.
    IDataBase* db = items.GetDataBase();
    // A single item is computed afresh each time, as is a list without a database or a call from
    // another thread, where the stamp must not be read.
    if (items.Length() < 2 || !db || !QVThreading::IsMainThreadDomain()) return PolygonOf(items);
    // A default stamp is no basis for noticing changes, so nothing is kept under it.
    if (GetContentStamp(db) == DataBaseContentStamp{}) return PolygonOf(items);
    Kept& kept = KeptFor(items);
    if (!kept.polygon) kept.polygon = PolygonOf(items);
    return *kept.polygon;
}

// `gd` only has to be there; the result does not depend on it and is not in window coordinates.
// Callers map it through contentToWindow or the port's matrix.
ZQPolygon4 SelectionBoxHandleShapeSuiteLayoutCSB::GetSelectionBoxPolygon(GraphicsData* gd) {
    if (!gd) return {};
    return KeptPolygonOf(Items());
}

// A box needs at least two items. In path selection mode it is shown only while the transform tool
// is active.
bool16 SelectionBoxHandleShapeSuiteLayoutCSB::IsSelectionBoxShown(GraphicsData* gd) {
    if (!gd || !HasLayoutControlData(gd->controlView) || fHidden || !handles::SelectionToolExists()) return 0;
    Utils<ILayoutUIUtils> layout;
    if (layout && layout->GetPathSelectionMode() && !handles::TransformToolActive()) return 0;
    return Items().Length() >= 2 ? 1 : 0;
}

ErrorCode SelectionBoxHandleShapeSuiteLayoutCSB::SetSelectionBoxHidden(GraphicsData* gd, bool16 hidden) {
    if (!gd || !HasLayoutControlData(gd->controlView)) return kFailure;
    // An unchanged state ends here, so repeated calls neither clear the hover feedback nor mark
    // the overlay again.
    if ((hidden != 0) == fHidden) return kSuccess;
    fHidden = hidden != 0;
    // The selection tool's hover feedback drawn over the items goes the
    // moment the box hides (the tool's clear-rollover message, 118997), and
    // its watcher stops until the tool asks again.
    if (fHidden) {
        Utils<IToolboxUtils> toolbox;
        InterfacePtr<ITool> pointer(toolbox ? toolbox->QueryTool(kPointerToolBoss) : nullptr);
        InterfacePtr<IObserver> observer(pointer.get(), IID_IPOINTERTOOLOBSERVER);
        InterfacePtr<IEventWatcher> watcher(pointer.get(), IID_IPOINTERTOOLMOUSEWATCHER);
        if (observer && watcher) {
            observer->Update(ClassID{118997}, nullptr, IID_IPOINTERTOOLOBSERVER, nullptr);
            watcher->StopWatching();
        }
    }
    // MakeInvalRegion does not look at fHidden, so the area is the same for hiding and showing:
    // one marks what has to vanish, the other what has to appear.
    HRGN region = GetInvalRegion(gd);
    InterfacePtr<ILayoutController> controller(gd->controlView, IID_ILAYOUTCONTROLLER);
    if (region && controller) controller->InvalidateOverlayRegion(region, true);
    handles::DeleteRegion(region);
    return kSuccess;
}

// Gives the area for the selection together with `more`, for instance items just deselected, which
// the current list no longer holds. The caller owns the region.
HRGN SelectionBoxHandleShapeSuiteLayoutCSB::GetInvalRegionWithItems(GraphicsData* gd, const UIDList& more) {
    UIDList items = Items();
    if (!more.IsEmpty()) {
        // An empty selection may come as a list without a database, and the UIDs appended below
        // need one.
        if (!items.GetDataBase()) items = UIDList(more.GetDataBase());
        // A set, not a search of the list for each: a deselect hands over
        // thousands of items.
        UIDSet in({&items, &more});
        // The selected items go in first, so the next loop appends only UIDs that are new; one
        // that `more` names twice is added once.
        for (UID uid : items.Items()) in.Insert(uid);
        for (UID uid : more.Items())
            if (in.Insert(uid)) items.Append(uid);
    }
    return MakeInvalRegion(gd, items);
}

// The result is owned by the caller and is nil when there is nothing to mark. With fewer than two
// items there is no ring, but in touch mode the touch handle can still give a region.
HRGN SelectionBoxHandleShapeSuiteLayoutCSB::MakeInvalRegion(GraphicsData* gd, const UIDList& items) {
    if (!gd) return nullptr;
    HRGN region = items.Length() > 1 ? MakeRingRegion(gd, items) : nullptr;
    if (!handles::TouchModeOn()) return region;
    // The touch handle where it is now and where it was last drawn; when
    // the two are the same nothing moved and nothing is marked.
    InterfacePtr<IAdornmentHandleShape> touch = NewTouchHandle();
    const ZQRect A = touch ? touch->GetPaintedAdornmentBounds(nullptr, kTouchHandleDrawOrder, ZQRect{}, ZQMatrix{})
                           : ZQRect{};
    InterfacePtr<ISelectionBoxTouchHandleData> shown(GetExecutionContextSession(), IID_ISELECTIONBOXTOUCHHANDLEDATA);
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IControlView> front(layout ? layout->QueryFrontView() : nullptr);
    // The shown bounds are kept in global coordinates and are brought into the front view's window
    // before they are compared.
    const ZQRect G = shown && front ? front->GlobalToWindow(shown->GetShownBounds()) : ZQRect{};
    // Equal also covers the case where both are empty. Otherwise both places are marked, the old
    // one to be cleared and the new one to be drawn.
    if (A == G) return region;
    for (const ZQRect& r : {A, G}) {
        if (r.IsEmpty()) continue;
        HRGN part = handles::RectRegion(handles::RoundOut(r.Inset(-kTouchHandleMargin, -kTouchHandleMargin)));
        if (!region) {
            // The first part becomes the result itself and so must not be deleted; later parts are
            // joined to it and then deleted.
            region = part;
            continue;
        }
        if (part) CombineRgn(region, region, part, RGN_OR);
        handles::DeleteRegion(part);
    }
    return region;
}

// Marks only a frame along the box's edges, so that a large selection does not redraw its whole
// inside. Two opposite corners are enough because the polygon of several items is upright.
HRGN SelectionBoxHandleShapeSuiteLayoutCSB::MakeRingRegion(GraphicsData* gd, const UIDList& items) {
    const ZQPolygon4 polygon = KeptPolygonOf(items);
    if (polygon.IsEmpty()) return nullptr;
    const ZQRect B = gd->contentToWindow.Transform(ZQRect{polygon.p[0].x, polygon.p[0].y, polygon.p[2].x, polygon.p[2].y});
    // Half a handle plus one pixel for its stroke: 5 / 2 + 1 = 3.5, or 8 / 2 + 1 = 5 in touch
    // mode.
    const ZQReal d = DrawnSide() / 2 + 1;
    ZQRect outer = handles::RoundOut(B.Inset(-d, -d));
    const ZQRect clip = gd->controlView ? ToZQRect(gd->controlView->GetBBox()) : ZQRect{-32768, -32768, 32767, 32767};
    // Cut to the view's box, as the selection may reach far beyond it at a high zoom. Without a
    // view the signed 16-bit range is the limit.
    outer = handles::Intersection(outer, clip);
    if (outer.IsEmpty()) return nullptr;
    HRGN region = handles::RectRegion(outer);
    // The inner part rounded inwards, so that the ring covers every pixel
    // the outline and the handles touch.
    const ZQRect in = B.Inset(d, d);
    // With d = 3.5 and a box from 100 to 200, the outer edge runs from 96 to 204 and the hole from
    // 104 to 196. A box 7 pixels wide or less has no hole, and the region stays solid.
    const RECT inner{static_cast<LONG>(std::ceil(in.left)), static_cast<LONG>(std::ceil(in.top)),
                     static_cast<LONG>(std::floor(in.right)), static_cast<LONG>(std::floor(in.bottom))};
    if (region && inner.left < inner.right && inner.top < inner.bottom) {
        HRGN hole = CreateRectRgnIndirect(&inner);
        if (hole) {
            CombineRgn(region, region, hole, RGN_DIFF);
            handles::DeleteRegion(hole);
        }
    }
    return region;
}

// --- Drawing ------------------------------------------------------------------------

void SelectionBoxHandleShapeSuiteLayoutCSB::SetBoxColor(GraphicsData* gd, bool16 halfTint) {
    Utils<IColorUtils> colors;
    if (!gd || !gd->graphicsPort || !colors) return;
    // The theme colour remains when no layer is found for the items.
    std::array<ZQReal, 3> rgb = colors->GetThemeUIColorRGB(kThemeBoxColor);
    // The layers of the selection: the colour of the topmost one (the
    // highest in the document's layer list).
    const UIDList items = Items();
    IDataBase* db = items.GetDataBase();
    auto findTopLayer = [&] {
        InterfacePtr<ILayerList> layers(db ? InterfacePtr<ILayerList>(UIDRef(db, db->GetRootUID()), IID_ILAYERLIST)
                                           : InterfacePtr<ILayerList>());
        // Starts below the first valid index, so a layer that is reported as -1 is never chosen.
        // Items on layers 2, 5 and 3 give the layer with index 5.
        int32 topIndex = -1;
        UID top = kInvalidUID;
        for (int32 i = 0; layers && i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> hierarchy(items.GetRef(i), IID_IHIERARCHY);
            InterfacePtr<ISpreadLayer> spreadLayer(hierarchy ? UIDRef(db, hierarchy->GetLayerUID()) : UIDRef{},
                                                   IID_ISPREADLAYER);
            if (!spreadLayer) continue;
            const int32 index = layers->GetLayerIndex(spreadLayer->GetDocLayerUID());
            if (index > topIndex) {
                topIndex = index;
                top = spreadLayer->GetDocLayerUID();
            }
        }
        return top;
    };
    UID topLayer = kInvalidUID;
    // Kept under the same conditions of item count and thread as the polygon, because the search
    // visits every selected item and drawing repeats it.
    if (items.Length() >= 2 && db && QVThreading::IsMainThreadDomain()) {
        Kept& kept = KeptFor(items);
        if (!kept.topLayer) kept.topLayer = findTopLayer();
        topLayer = *kept.topLayer;
    } else {
        topLayer = findTopLayer();
    }
    InterfacePtr<IDocumentLayer> layer(UIDRef(db, topLayer), IID_IDOCUMENTLAYER);
    if (layer) rgb = colors->GetUIColorRGB(db, layer->GetUIColor());
    // The tint is applied last, so it also affects the theme colour.
    if (halfTint) rgb = colors->GetTintRGB(rgb, 0.5);
    gd->graphicsPort->SetRGBColor(rgb[0], rgb[1], rgb[2]);
}

// One call draws either the outline in a half tint or the handles in the full colour, so a
// complete box takes two calls. Fails without a port, layout data or a point selection, and while
// the box is hidden.
ErrorCode SelectionBoxHandleShapeSuiteLayoutCSB::DrawBox(GraphicsData* gd, uint32 flags, bool16 outline) {
    InterfacePtr<IPathPointSelection> points(this, IID_IPATHPOINTSELECTION);
    if (!gd || !gd->graphicsPort || !HasLayoutControlData(gd->controlView) || !points || fHidden) return kFailure;
    // Colour, line width and matrix are changed below; the saver puts them back on every way out.
    handles::PortStateSaver state(gd->graphicsPort);
    if (Items().Length() > 1) {
        if (outline) {
            SetBoxColor(gd, 1);
            DrawOutline(gd);
        } else {
            SetBoxColor(gd, 0);
            DrawHandles(gd, 0);
        }
    }
    // The touch handle belongs to the pass that draws the handles, and does not need two items.
    if (handles::TouchModeOn() && !outline) {
        InterfacePtr<IConcreteSelection> csb(this, IID_ICONCRETESELECTION);
        if (InterfacePtr<IAdornmentHandleShape> touch = NewTouchHandle())
            touch->DrawAdornmentHandleShape(nullptr, kTouchHandleDrawOrder, gd, csb.get(), flags);
    }
    return kSuccess;
}

// Each handle is a square of fixed size in device pixels at its point of the polygon. Its centre
// is mapped through the port's matrix first and the square is built afterwards, so zoom and
// rotation move the handles but do not scale or turn them.
void SelectionBoxHandleShapeSuiteLayoutCSB::DrawHandles(GraphicsData* gd, uint32) {
    const ZQPolygon4 polygon = GetSelectionBoxPolygon(gd);
    IGraphicsPort* port = gd->graphicsPort;
    if (polygon.IsEmpty() || !port) return;
    const ZQReal s = DrawnSide();
    port->NewPath();
    const ZQMatrix M = port->GetCurrentMatrix();
    // M is read before this and is needed for the mapping below; the squares are already in device
    // coordinates, so the port must not transform them again.
    port->SetCurrentMatrix(ZQMatrix{});
    port->SetLineWidth(0);
    for (int32 i = 0; i < 8; ++i) {
        // The centre is floored so that all handles sit alike on the pixel grid: at x = 100.7 a
        // side of 5 runs from 97.5 to 102.5. The second loop has to use the same formula, or the
        // border would not fit the fill.
        const ZQPoint P = M.Transform(GetPoint(polygon, HandlePoints::IndexToPointIndex(i)));
        port->AddRectToPath({std::floor(P.x) - s / 2, std::floor(P.y) - s / 2, std::floor(P.x) + s / 2,
                             std::floor(P.y) + s / 2});
    }
    {
        // Limits the fill colour to this block, so the stroke below again uses the box colour that
        // SetBoxColor set.
        handles::PortStateSaver fill(port);
        if (Utils<IColorUtils> colors; colors) {
            const auto white = colors->GetThemeUIColorRGB(kThemeHandleFill);
            port->SetRGBColor(white[0], white[1], white[2]);
        }
        // Fill consumes the path: it is laid out again for the stroke.
        port->Fill();
    }
    for (int32 i = 0; i < 8; ++i) {
        const ZQPoint P = M.Transform(GetPoint(polygon, HandlePoints::IndexToPointIndex(i)));
        port->AddRectToPath({std::floor(P.x) - s / 2, std::floor(P.y) - s / 2, std::floor(P.x) + s / 2,
                             std::floor(P.y) + s / 2});
    }
    port->Stroke();
    // The matrix goes back here, so the port is in content coordinates again for whatever the
    // caller draws next.
    port->SetCurrentMatrix(M);
}

// The polygon is drawn under the port's own matrix, unlike the handles; the line width of 0 keeps
// it a hairline at any zoom.
void SelectionBoxHandleShapeSuiteLayoutCSB::DrawOutline(GraphicsData* gd) {
    const ZQPolygon4 polygon = GetSelectionBoxPolygon(gd);
    IGraphicsPort* port = gd->graphicsPort;
    if (polygon.IsEmpty() || !port) return;
    port->SetLineWidth(0);
    port->NewPath();
    port->MoveTo(polygon.p[0].x, polygon.p[0].y);
    for (int i = 1; i < 4; ++i) port->LineTo(polygon.p[i].x, polygon.p[i].y);
    port->ClosePath();
    port->Stroke();
}

// --- Hit tests ----------------------------------------------------------------------

bool16 SelectionBoxHandleShapeSuiteLayoutCSB::HitTestHandle(GraphicsData* gd, const ZQRect& hitRect,
                                                            const ZQPoint& handlePoint, int32) {
    // The handle point comes in content coordinates but `hitRect` in window pixels, so only the
    // point is mapped. The square keeps its size at any zoom.
    const ZQPoint w = gd->contentToWindow.Transform(handlePoint);
    const ZQReal half = HitSide() / 2;
    return IntersectOrAbut(ZQRect{w.x - half, w.y - half, w.x + half, w.y + half}, hitRect) ? 1 : 0;
}

// The ends come in content coordinates, the tested point `w` in window pixels, as is the
// tolerance. The limit is strict: with a tolerance of 3, a point 2 pixels away passes and one 3
// pixels away does not.
bool16 SelectionBoxHandleShapeSuiteLayoutCSB::HitTestEdge(GraphicsData* gd, const ZQPoint& a, const ZQPoint& b,
                                                          const ZQPoint& w, int32 edge, int16 tolerance) {
    const ZQPoint wa = gd->contentToWindow.Transform(a), wb = gd->contentToWindow.Transform(b);
    // This measures against the endless line; the tests below then limit the hit to the stretch
    // between the two ends, the ends themselves left out.
    if (!(LineDistance(w, wa, wb) < tolerance - kTolerance)) return 0;
    auto between = [](ZQReal v, ZQReal p, ZQReal q) {
        return std::min(p, q) + kTolerance < v && v < std::max(p, q) - kTolerance;
    };
    if (edge == 0 || edge == 2) return between(w.x, wa.x, wb.x) ? 1 : 0;
    if (edge == 1 || edge == 3) return between(w.y, wa.y, wb.y) ? 1 : 0;
    return 1;
}

// Tests only the outline, not the handles: a point well inside the box is a miss. `hitKind` may be
// nil, and on a miss it is still set, to the outside kind.
bool16 SelectionBoxHandleShapeSuiteLayoutCSB::HitTestFrame(IControlView* view, const ZQPoint& point, uint32* hitKind,
                                                           int16 tolerance) {
    if (!view || !handles::SelectionToolExists()) return 0;
    // Declared before the graphics data, so it is destroyed after it and outlives the ports taken
    // from it.
    NonMarkingZEBGraphicsContext context(view);
    handles::ScopedGraphicsData gd(context.GetContext());
    const ZQPoint Q = gd->contentToWindow.Transform(point);
    const ZQPolygon4 polygon = GetSelectionBoxPolygon(gd.get());
    if (polygon.IsEmpty()) return 0;
    // Under the transform tool every point counts as a hit once there is a polygon, and only the
    // kind tells inside (0) from outside (1).
    if (handles::TransformToolActive()) {
        if (hitKind) *hitKind = PolygonContains(Mapped(polygon, gd->contentToWindow), Q) ? 0 : 1;
        return 1;
    }
    for (int32 e = 0; e < 4; ++e) {
        ZQPoint a, b;
        EdgeEnds(polygon, e, a, b);
        if (HitTestEdge(gd.get(), a, b, Q, e, tolerance)) {
            if (hitKind) *hitKind = kSelectionBoxHitBody;
            return 1;
        }
    }
    if (hitKind) *hitKind = kSelectionBoxHitOutside;
    return 0;
}

// Tries the touch handle first, then the handles with the rotation zones beside them, and last,
// for the transform tool, the edges. The first match wins, so the order decides where zones
// overlap. Without a match `hitKind` and the selector are not written by this method itself.
bool16 SelectionBoxHandleShapeSuiteLayoutCSB::HitTest(IControlView* view, const ZQPoint& P, PointSelector* selector,
                                                      uint32* hitKind, void*, int16 rotationTolerance,
                                                      int16 lineHandleTolerance) {
    if (!view || !handles::SelectionToolExists()) return 0;
    NonMarkingZEBGraphicsContext context(view);
    handles::ScopedGraphicsData gd(context.GetContext());
    const ZQPolygon4 polygon = GetSelectionBoxPolygon(gd.get());
    if (polygon.IsEmpty()) return 0;
    const ZQPoint W = gd->contentToWindow.Transform(P);
    auto around = [&W](ZQReal r) { return ZQRect{W.x - r, W.y - r, W.x + r, W.y + r}; };
    // Squares around the pointer in window pixels, from the widest use to the narrowest: turning,
    // the handles of a line, and the direct hit on a handle or the touch handle.
    const ZQRect RA = around(rotationTolerance), RB = around(lineHandleTolerance), RC = around(kInnerHitReach);
    if (handles::TouchModeOn()) {
        InterfacePtr<IAdornmentHandleShape> touch = NewTouchHandle();
        if (touch && touch->HitTest(nullptr, kTouchHandleDrawOrder, gd.get(), RC, selector, 0)) {
            if (hitKind) *hitKind = kSelectionBoxHitTouchHandle;
            return 1;
        }
    }
    bool vertical = false;
    const bool line = IsLine(Items(), &vertical);
    const int32 e1 = vertical ? 1 : 0, e2 = vertical ? 3 : 2;
    const ZQPoint E1 = GetPoint(polygon, e1), E2 = GetPoint(polygon, e2);
    auto hit = [&](int32 i, uint32 kind) {
        // The selector gets the loop's handle index, not the point index mapped from it, and keeps
        // the `extra` value it came with.
        if (selector) *selector = PointSelector{0, i, 1, selector->extra};
        if (hitKind) *hitKind = kind;
        return 1;
    };
    for (int32 i = 0; i <= 8; ++i) {
        const HandlePoints::PointIndex pi = HandlePoints::IndexToPointIndex(i);
        // The centre has no handle, so a press there falls through to the other tests.
        if (pi == HandlePoints::kCenter) continue;
        if (line && i != e1 && i != e2) continue;
        const ZQPoint h = GetPoint(polygon, pi);
        const bool hA = HitTestHandle(gd.get(), RA, h, pi);
        const bool hB = HitTestHandle(gd.get(), line ? RB : RC, h, pi);
        // The direct hit goes before the rotation zone of the same handle, so pressing on a corner
        // resizes and pressing a little beside it turns.
        if (hB) return hit(i, kSelectionBoxHitHandle);
        if (!hA) continue;
        if (line) {
            if (std::max(Distance(P, E1), Distance(P, E2)) - Distance(E1, E2) > kTolerance)
                return hit(i, kSelectionBoxHitRotation);
        } else if (!HandlePoints::IsMiddle(pi) && !PolygonContains(polygon, P)) {
            // Turning starts only beside a corner and outside the polygon; the same distance
            // inwards stays free for the items below.
            return hit(i, kSelectionBoxHitRotation);
        }
    }
    if (handles::TransformToolActive() && !PolygonContains(polygon, P)) {
        for (int32 e = 0; e < 4; ++e) {
            ZQPoint a, b;
            EdgeEnds(polygon, e, a, b);
            if (HitTestEdge(gd.get(), a, b, W, e, rotationTolerance))
                return hit(HandlePoints::IndexToPointIndex(e), kSelectionBoxHitHandle);
        }
    }
    return 0;
}

// Gives an empty CursorSpec when the box has no cursor of its own for the place. A missing
// `hitKind` is treated as outside.
CursorSpec SelectionBoxHandleShapeSuiteLayoutCSB::GetCursor(IControlView* view, const ZQPoint& point,
                                                           PointSelector* selector, const uint32* hitKind) {
    CursorSpec none;
    if (!view) return none;
    auto cursor = [](int32 id) {
        CursorSpec spec;
        spec.cursorID = id;
        return spec;
    };
    // The rotation cursor shows turning about the box's centre.
    auto rotation = [&] {
        Utils<IPathHitTestUtils> rotate;
        const ZQPolygon4 polygon = KeptPolygonOf(Items());
        if (!rotate || polygon.IsEmpty()) return none;
        const ZQPoint centre{(polygon.p[0].x + polygon.p[2].x) / 2, (polygon.p[0].y + polygon.p[2].y) / 2};
        return cursor(rotate->GetRotationCursor(point, centre));
    };
    const uint32 kind = hitKind ? *hitKind : kSelectionBoxHitOutside;
    switch (kind) {
    case kSelectionBoxHitTouchHandle: return cursor(276);
    case kSelectionBoxHitRotation: {
        Utils<ITouchModeUtils> touch;
        // Touch mode shows no rotation cursor, although HitTest still reports the zone.
        return touch && touch->IsTouchModeOn() ? none : rotation();
    }
    case kSelectionBoxHitHandle: {
        Utils<IPathUtils> paths;
        const UIDList items = Items();
        // Only a single item has one transform that the cursor's direction can follow; for several
        // items nil is passed, as their box is upright.
        InterfacePtr<IZQUnknown> transform(items.Length() == 1 ? InterfacePtr<IZQUnknown>(items.GetRef(0), IID_ITRANSFORM)
                                                               : InterfacePtr<IZQUnknown>());
        // Without a selector the index is -1, which ends in the default case and shows no cursor.
        const int32 index = paths && selector ? paths->GetHandleCursorIndex(*selector, transform.get()) : -1;
        switch (index) {
        case 0:
        case 2: return cursor(277);
        case 1:
        case 3: return cursor(278);
        case 4:
        case 6: return cursor(280);
        case 5:
        case 7: return cursor(279);
        case 8: return cursor(276);
        default: return none;
        }
    }
    case kSelectionBoxHitOutside: return handles::TransformToolActive() ? rotation() : none;
    case kSelectionBoxHitBody:
        if (handles::TransformToolActive()) return cursor(276);
        // With Option/Alt held a drag from the body duplicates the items.
        return cursor(IsOptionAltKeyPressed() ? 275 : 314);
    default:
        QV_ASSERT_FAIL("Unknown hitPos on SelectionBox");
        return none;
    }
}

ITracker* SelectionBoxHandleShapeSuiteLayoutCSB::QueryTracker(IControlView* view, const ZQPoint& point,
                                                              PointSelector* selector, const uint32* hitKind,
                                                              const UIDList* given) {
    if (!view) {
        QV_ASSERT_FAIL("Missing view in order to create tracker");
        return nullptr;
    }
    if (!handles::SelectionToolExists()) return nullptr;
    InterfacePtr<ILayoutTarget> target(this, IID_ILAYOUTTARGET);
    // A list given by the caller replaces the selection. The same list then goes to the resize or
    // move data, so the tracker works on exactly these items.
    const UIDList items = given ? *given : target ? target->GetItemList(0, 0) : UIDList();
    Utils<ISnapToUtils> snapUtils;
    InterfacePtr<IItemContext> context(snapUtils ? snapUtils->QueryItemContext(view, point) : nullptr);
    // Snapping depends on the item context under the pointer; without one, the trackers are set up
    // with no snapping.
    InterfacePtr<ISnapTo> snapTo(snapUtils && context ? snapUtils->QuerySnapTo(context.get()) : nullptr);
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    // The trackers a press on the box starts come from the handle table: the
    // host's transform-box trackers (rotate, scale, move) while its transform
    // tool is active, the selection tools' otherwise.
    const bool transformTool = handles::TransformToolActive();
    // Returns a tracker that is set up and owned by the caller, or nil when the table has an empty
    // pair. That is how a press outside the box starts nothing with the selection tools but a
    // rotation with the transform tool.
    auto make = [&](handles::HandleKind handleKind, bool plainSetup) -> ITracker* {
        const handles::HandleTracker pair = handles::TrackerForHandle(handleKind, transformTool);
        ITracker* tracker = factory && !pair.IsNone() ? factory->QueryTracker(pair.context, pair.type) : nullptr;
        if (!tracker) return nullptr;
        // The touch handle's tracker is the one that takes this way, without snapping or item
        // context.
        if (plainSetup) tracker->SetupTracker(view, nullptr, nullptr);
        else tracker->SetupTracker(view, snapTo.get(), context.get());
        return tracker;
    };
    // The box's items go to the move tracker, which moves them together.
    auto moveData = [&]() {
        // The data lives on the view, not on the tracker. It gets its own copy of the list, since
        // `items` ends with this call.
        InterfacePtr<IMoveTrackerData> data(view, IID_IMOVETRACKERDATA);
        if (data) data->Set(std::make_unique<UIDList>(items), point, 0, 1, nullptr);
    };
    const uint32 kind = hitKind ? *hitKind : kSelectionBoxHitOutside;
    switch (kind) {
    case kSelectionBoxHitRotation: return make(handles::HandleKind::kBoxRotation, false);
    case kSelectionBoxHitOutside: return make(handles::HandleKind::kBoxOutside, false);
    case kSelectionBoxHitHandle: {
        if (selector && (selector->path < 0 || selector->point > 8)) QV_ASSERT_FAIL("Bad point index!");
        // The transform tool's scale tracker gets neither item list nor selector here, so it does
        // not need the resize data below.
        if (transformTool) return make(handles::HandleKind::kBoxHandle, false);
        if (!selector || !factory) return nullptr;
        // A handle resizes what the box holds: its data is set before the
        // tracker is set up.
        const handles::HandleTracker pair = handles::TrackerForHandle(handles::HandleKind::kBoxHandle, false);
        InterfacePtr<ITracker> tracker(factory->QueryTracker(pair.context, pair.type));
        InterfacePtr<IResizeTrackerData> data(tracker.get(), IID_IRESIZETRACKERDATA);
        // The tracker is still held by the smart pointer here, so leaving early releases it.
        if (!tracker || !data) return nullptr;
        data->Set(std::make_unique<UIDList>(items), *selector, 1);
        tracker->SetupTracker(view, snapTo.get(), context.get());
        // Hands the held reference to the caller; returning get() would let the pointer release
        // the tracker on the way out.
        return tracker.forget();
    }
    case kSelectionBoxHitBody: {
        ITracker* tracker = make(handles::HandleKind::kBoxBody, false);
        // Set only when there is a tracker to use it, and not for the transform tool, whose own
        // move tracker is started instead.
        if (tracker && !transformTool) moveData();
        return tracker;
    }
    case kSelectionBoxHitTouchHandle: return make(handles::HandleKind::kBoxTouchHandle, true);
    default: return nullptr;
    }
}
