// Hit tests of handles, frame edges and the selection box, the cursors the
// box asks for, the special handles, and the placement of adornment icons.
#include "handles_test_support.h"

#include "handles/SelectionBoxHandleShapeSuiteLayoutCSB.h"
#include "public/interfaces/ILayoutHitTestSuite.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "widgets/input_state.h"
#include "widgets/panorama.h"
#include "doc/path_hit_test_utils.h"
#include "tracking/resize_tracking.h"
#include "tracking/tracking.h"

#include <cmath>
#include <limits>
#include "testkit/host_hooks.h"

namespace handles_test {
namespace {

// Puts the pointer at known offsets from handles, edges and centres and compares what the handle
// code answers with tables of expected results. WindowPoint turns a handle index into window
// pixels, and Global or Pasteboard then converts that to the coordinates the call under test
// takes. Handle indices run 0 to 3 for the edge middles, 4 to 7 for the corners clockwise from
// left-top, and 8 for the centre. The tests share the fixture's open view and its selection, so a
// test must select its items before it asks the selection box anything. The adornment tests at the
// end build on the same fixture but add items of their own and pass their own view matrices.
class HandleHitTest : public HandlesTest {
protected:
    // The item's handle point `index` in window pixels, moved by (dx, dy).
    ZQPoint WindowPoint(UID item, int32 index, ZQReal dx = 0, ZQReal dy = 0) const {
        // The points come from the stroke bounding box, so they follow the outer edge of the
        // stroke and not the bare path. The matrices apply left to right: inner to pasteboard,
        // then pasteboard to window. The offset is added after both, so dx = 4 means four pixels
        // at any zoom.
        InterfacePtr<IGeometry> geometry(Ref(item), IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(Ref(item), IID_ITRANSFORM);
        const ZQMatrix m = InnerToPasteboardMatrix(transform.get()) * view->GetContentToWindowMatrix();
        const ZQPoint p = m.Transform(HandlePoints::GetPoint(geometry->GetStrokeBoundingBox(), HandlePoints::IndexToPointIndex(index)));
        return {p.x + dx, p.y + dy};
    }
    // The screen pixel that holds the window point, as a press on it gives.
    POINT Global(const ZQPoint& window) const {
        // The window position of global (0, 0) is the shift between the two systems, and
        // subracting it undoes GlobalToWindow as long as the two differ only by that shift. floor
        // picks the pixel that contains the point even left of or above the screen origin: -0.5
        // gives -1, where a plain cast would give 0.
        const ZQPoint origin = view->GlobalToWindow(ZQPoint{0, 0});
        return POINT{static_cast<LONG>(std::floor(window.x - origin.x)), static_cast<LONG>(std::floor(window.y - origin.y))};
    }
    ZQPoint Pasteboard(const ZQPoint& window) const { return view->GetWindowToContentMatrix().Transform(window); }
    Utils<IGenericHandleDrawUtils> Handles() const { return Utils<IGenericHandleDrawUtils>(); }
};

// On a miss the handle column is not compared; the -1 there only fills the row.
struct HandleHitCase {
    const char* name;
    int32 index;        // the handle point the pointer is near
    ZQReal dx, dy;      // window pixels from it
    bool hit;
    int32 handle;       // the handle reported on a hit
};

// The offsets are measured from the handle point, the tolerance from the edge of the square drawn
// round it. That is why four pixels off a corner still hits while seven miss. The centre, index 8,
// is a point of the box but has no handle to hit.
TEST_F(HandleHitTest, HandlesAnswerWithinTwoPixelsOfTheirSquares) {
    const HandleHitCase cases[] = {
        {"OnTheLeftTopCorner", 4, 0, 0, true, 4},
        {"TwoPixelsOffTheTopMiddle", 0, 2, -2, true, 0},
        {"FourPixelsOffTheRightBottom", 6, 4, 4, true, 6},
        {"SevenPixelsOffACorner", 5, 7, -7, false, -1},
        {"TheCentre", 8, 0, 0, false, -1},
    };
    Select(List({fItems.a}));
    // gd is a raw pointer obtained from this context and is not released here, so the context has
    // to stay in scope for as long as gd is used.
    NonMarkingZEBGraphicsContext nonMarking(view);
    GraphicsData* gd = nonMarking.GetGraphicsData();
    for (const HandleHitCase& c : cases) {
        // A new selector for each case lets a miss be checked as well: it must still equal a
        // default one, so a failed hit test may not leave a half-filled answer.
        PointSelector selector;
        const bool16 hit =
            Handles()->HitTestItemHandles(Ref(fItems.a), gd, Global(WindowPoint(fItems.a, c.index, c.dx, c.dy)), &selector);
        EXPECT_EQ(hit != 0, c.hit) << c.name;
        if (c.hit) EXPECT_EQ(selector, (PointSelector{kBoxHandleKind, c.handle, 1, 0})) << c.name;
        else EXPECT_EQ(selector, PointSelector{}) << c.name;
    }
}

TEST_F(HandleHitTest, TheBoxEdgeAnswersOutsideItsFillAndAwayFromItsHandles) {
    struct EdgeCase {
        const char* name;
        int32 index;
        ZQReal fraction;  // along the left edge from the left-top (0) to the left-bottom (1)
        ZQReal dx;        // pixels left of the edge (negative: inside)
        bool hit;
    };
    // Item a is about 60 units high, so 0.25 lies some 15 units from both the left-top and the
    // left-middle handle, clear of either. At 0.5 the point is level with the left-middle handle,
    // and there the edge gives way to the handle although the distance is the same four pixels
    // that hit at 0.25.
    const EdgeCase cases[] = {
        {"FourPixelsOutsideBetweenHandles", 4, 0.25, 4, true},
        {"OnTheEdgeItself", 4, 0.25, 0, false},
        {"OnePixelInside", 4, 0.25, -1, false},
        {"TenPixelsOutside", 4, 0.25, 10, false},
        {"OutsideNextToTheLeftMiddleHandle", 4, 0.5, 4, false},
    };
    NonMarkingZEBGraphicsContext nonMarking(view);
    GraphicsData* gd = nonMarking.GetGraphicsData();
    for (const EdgeCase& c : cases) {
        const ZQPoint top = WindowPoint(fItems.a, 4), bottom = WindowPoint(fItems.a, 7);
        // Positive dx moves left, out of the box. Using top.x for the whole edge works only
        // because item a is not rotated; a turned item would need the x of both ends blended as y
        // is.
        const ZQPoint p{top.x - c.dx, top.y + (bottom.y - top.y) * c.fraction};
        EXPECT_EQ(Handles()->HitTestBoundingBoxEdge(Ref(fItems.a), gd, Global(p)) != 0, c.hit) << c.name;
    }
    // The frame test counts the inside too, within its tolerance.
    const ZQPoint inside = WindowPoint(fItems.a, 8);
    // The last argument is the tolerance: the centre passes at 2, nine pixels out on both axes
    // fails at 2, and three pixels to the left passes at 4.
    EXPECT_TRUE(Handles()->HitTestItemFrame(view, Global(inside), Ref(fItems.a), 2));
    EXPECT_FALSE(Handles()->HitTestItemFrame(view, Global(WindowPoint(fItems.a, 4, -9, -9)), Ref(fItems.a), 2));
    EXPECT_TRUE(Handles()->HitTestItemFrame(view, Global(WindowPoint(fItems.a, 4, -3, 0)), Ref(fItems.a), 4));
}

TEST_F(HandleHitTest, TheSelectionBoxAnswersHandlesRotationZonesAndItsFrame) {
    Select(List({fItems.a, fItems.b}));
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    NonMarkingZEBGraphicsContext nonMarking(view);
    GraphicsData* gd = nonMarking.GetGraphicsData();
    const ZQPolygon4 polygon = box->GetSelectionBoxPolygon(gd);
    // The later points are all derived from this polygon, so an empty one stops the test here
    // instead of failing every row for the wrong reason.
    ASSERT_FALSE(polygon.IsEmpty());
    const ZQMatrix toWindow = view->GetContentToWindowMatrix();
    // The polygon is on the pasteboard and so is the point HitTest takes, but the offsets are
    // pixels. The corner therefore goes to the window, is moved there, and comes back.
    auto corner = [&](int i, ZQReal dx, ZQReal dy) {
        const ZQPoint w = toWindow.Transform(SelectionBoxHandleShapeSuiteLayoutCSB::GetPoint(polygon, i));
        return Pasteboard({w.x + dx, w.y + dy});
    };
    struct BoxCase {
        const char* name;
        int32 index;
        ZQReal dx, dy;
        bool hit;
        uint32 kind;
        int32 handle;
    };
    // Window y grows downwards, so (6, -6) from the right-top corner is outside the box and (-6,
    // 6) inside it. Only the outside of a corner turns the box: seven pixels above the top middle
    // answers nothing.
    const BoxCase cases[] = {
        {"OnTheLeftTopHandle", 4, 0, 0, true, kSelectionBoxHitHandle, 4},
        {"OnTheBottomMiddleHandle", 2, 1, 1, true, kSelectionBoxHitHandle, 2},
        {"JustOutsideTheRightTopCorner", 5, 6, -6, true, kSelectionBoxHitRotation, 5},
        {"JustInsideTheRightTopCorner", 5, -6, 6, false, 0, 0},
        {"OutsideAnEdgeMiddleIsNoRotation", 0, 0, -7, false, 0, 0},
        {"TheCentreIsNoHandle", 8, 0, 0, false, 0, 0},
    };
    for (const BoxCase& c : cases) {
        PointSelector selector;
        // 99 is none of the expected kinds, so finding it unchanged after a miss shows that
        // HitTest wrote nothing.
        uint32 kind = 99;
        const bool16 hit = box->HitTest(view, corner(c.index, c.dx, c.dy), &selector, &kind, nullptr, 10, 4);
        EXPECT_EQ(hit != 0, c.hit) << c.name;
        if (!c.hit) {
            EXPECT_EQ(kind, 99u) << c.name << ": outputs untouched";
            continue;
        }
        EXPECT_EQ(kind, c.kind) << c.name;
        // The box's own handles carry path 0, unlike the handles of a single item, which carry
        // kBoxHandleKind.
        EXPECT_EQ(selector, (PointSelector{0, c.handle, 1, 0})) << c.name;
    }
    // The frame: an edge between its handles is the box's body; away from
    // it, outside.
    uint32 kind = 99;
    const ZQPoint top = toWindow.Transform(SelectionBoxHandleShapeSuiteLayoutCSB::GetPoint(polygon, 4));
    const ZQPoint right = toWindow.Transform(SelectionBoxHandleShapeSuiteLayoutCSB::GetPoint(polygon, 5));
    // The weights 3 and 1 put the point a quarter of the way along the top edge, between the
    // corner and the middle handle: with corners at x = 0 and 200 it is 50. One pixel below the
    // edge is within the tolerance of 3.
    EXPECT_TRUE(box->HitTestFrame(view, Pasteboard({(top.x * 3 + right.x) / 4, top.y + 1}), &kind, 3));
    EXPECT_EQ(kind, kSelectionBoxHitBody);
    // Unlike HitTest, the frame test writes the kind on a miss too, so a caller can read
    // kSelectionBoxHitOutside after a false result.
    EXPECT_FALSE(box->HitTestFrame(view, Pasteboard({(top.x * 3 + right.x) / 4, top.y - 20}), &kind, 3));
    EXPECT_EQ(kind, kSelectionBoxHitOutside);
}

TEST_F(HandleHitTest, TheBoxCursorFollowsTheHitKindAndHandle) {
    Select(List({fItems.a, fItems.b}));
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    // Indexed by handle. Opposite handles share a cursor: 0 and 2 have 277, 1 and 3 have 278, 4
    // and 6 have 280, 5 and 7 have 279. The centre, 8, has 276, the same one the touch handle kind
    // gets below.
    const int32 handleCursors[9] = {277, 278, 277, 278, 280, 279, 280, 279, 276};
    for (int32 i = 0; i <= 8; ++i) {
        PointSelector selector{0, i, 1, 0};
        const uint32 kind = kSelectionBoxHitHandle;
        EXPECT_EQ(box->GetCursor(view, {}, &selector, &kind).cursorID, handleCursors[i]) << "handle " << i;
    }
    struct KindCase {
        uint32 kind;
        int32 cursor;
    };
    // Just outside a corner: the rotation cursor about the box's centre.
    for (const KindCase& c : {KindCase{kSelectionBoxHitBody, 314}, KindCase{kSelectionBoxHitTouchHandle, 276},
                              KindCase{kSelectionBoxHitRotation, kRotateCursor},
                              KindCase{kSelectionBoxHitOutside, -2}}) {
        // The handle stays at 4 for every row, so only the kind can make the cursor differ.
        PointSelector selector{0, 4, 1, 0};
        EXPECT_EQ(box->GetCursor(view, {}, &selector, &c.kind).cursorID, c.cursor) << "kind " << c.kind;
    }
    // Option/Alt held over the body: the copying cursor; let go, the body's own.
    PointSelector selector;
    const uint32 body = kSelectionBoxHitBody;
    // The key state is set outside the suite and lasts until it is cleared, so each press needs
    // its release. The second call also shows that the key is read anew each time and the copying
    // cursor is not remembered.
    qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, true);
    EXPECT_EQ(box->GetCursor(view, {}, &selector, &body).cursorID, 275);
    qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, false);
    EXPECT_EQ(box->GetCursor(view, {}, &selector, &body).cursorID, 314);
    // A kind outside the known set answers -2, as the outside of the box does, but also logs one
    // assertion. The call without a view comes after the count, so the test fixes only its result.
    const uint32 unknown = 17;
    EXPECT_EQ(box->GetCursor(view, {}, &selector, &unknown).cursorID, -2);
    EXPECT_EQ(qvh::AssertionLog::Count("Unknown hitPos on SelectionBox"), 1);
    EXPECT_EQ(box->GetCursor(nullptr, {}, &selector, &unknown).cursorID, -2);
}

TEST_F(HandleHitTest, AHandleOfTheBoxStartsTheResizeTrackerOfTheBoxsItems) {
    Select(List({fItems.a, fItems.b}));
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    PointSelector selector{0, 6, 1, 0};
    const uint32 handle = kSelectionBoxHitHandle;
    InterfacePtr<ITracker> tracker(box->QueryTracker(view, {}, &selector, &handle, nullptr));
    // GetClass and the queries below use the tracker directly, so a missing one has to end the
    // test here.
    ASSERT_TRUE(tracker);
    EXPECT_EQ(GetClass(tracker.get()), kPageItemResizeTrackerBoss);
    InterfacePtr<IResizeTrackerData> data(tracker.get(), IID_IRESIZETRACKERDATA);
    ASSERT_TRUE(data && data->GetItemList());
    // The tracker must take both selected items, not just the one nearest the handle, and must
    // keep the selector it was asked with, here the right-bottom handle.
    EXPECT_EQ(data->GetItemList()->Length(), 2);
    EXPECT_EQ(data->GetHandle(), selector);
    InterfacePtr<IControlView> trackerView(tracker->QueryControlView());
    EXPECT_EQ(trackerView.get(), view);
    // The box's frame and the rotation zone start no resize.
    for (uint32 kind : {kSelectionBoxHitBody, kSelectionBoxHitRotation}) {
        // No tracker at all and a tracker of another class both pass; only the resize tracker is
        // ruled out.
        InterfacePtr<ITracker> other(box->QueryTracker(view, {}, &selector, &kind, nullptr));
        EXPECT_FALSE(other && GetClass(other.get()) == kPageItemResizeTrackerBoss) << kind;
    }
}

TEST_F(HandleHitTest, SpecialHandlesAreTheFramesExtraHandlesAndSevenHundred) {
    struct SpecialCase {
        PointSelector selector;
        int32 kind;
    };
    // With path -1 the points 0, 1, 10 and 11 are special and answer their own number; with path
    // -12 only 700 does among the rows here. The path and the point must fit together: point 1 is
    // special under -1 but gives 99, the answer for no special handle, under -12 and 0.
    const SpecialCase cases[] = {
        {{-1, 0, 1, 0}, 0},   {{-1, 1, 1, 0}, 1},    {{-1, 2, 1, 0}, 99}, {{-1, 10, 1, 0}, 10},
        {{-1, 11, 1, 0}, 11}, {{-12, 700, 1, 0}, 700}, {{-12, 1, 1, 0}, 99}, {{0, 1, 1, 0}, 99},
    };
    for (const SpecialCase& c : cases)
        EXPECT_EQ(Handles()->GetSpecialHandleKind(c.selector), c.kind) << c.selector.path << "," << c.selector.point;
}

TEST_F(HandleHitTest, NoBoxHandleOfAFrameIsTakenForASpecialHandleAtAnyZoom) {
    // The frame's extra handles share kind -1 with the special handles; the
    // eight squares round its box must never read as one of them, or a touch
    // press on the top or left middle would be dropped and a locked frame
    // could be resized from them.
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    ASSERT_TRUE(panorama);
    for (const double zoom : {0.5, 1.0, 2.0, 4.0}) {
        for (const UID item : {fItems.a, fItems.text, fItems.image}) {
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", item " << item.Get());
            Select(List({item}));
            // The zoom is set before scrolling, so that the item is centred at the new scale. The
            // context is made after both, and WindowPoint reads the view's matrix on each call, so
            // the handle points and the hit test refer to the same view.
            panorama->SetScaleFactors(zoom, zoom);
            InterfacePtr<IGeometry> geometry(Ref(item), IID_IGEOMETRY);
            InterfacePtr<ITransform> transform(Ref(item), IID_ITRANSFORM);
            panorama->ScrollViewCenterTo(geometry->GetPathBoundingBox(InnerToPasteboardMatrix(transform.get())).GetCenter());
            NonMarkingZEBGraphicsContext nonMarking(view);
            GraphicsData* gd = nonMarking.GetGraphicsData();
            // Stops at 7 because index 8 is the centre, which has no handle and would fail the
            // assertion.
            for (int32 index = 0; index < 8; ++index) {
                PointSelector selector;
                ASSERT_TRUE(Handles()->HitTestItemHandles(Ref(item), gd, Global(WindowPoint(item, index)), &selector))
                    << "handle " << index;
                EXPECT_EQ(selector, (PointSelector{kBoxHandleKind, index, 1, 0})) << "handle " << index;
                EXPECT_EQ(Handles()->GetSpecialHandleKind(selector), 99) << "handle " << index;
                // The hit test the pointer tool asks first names the same handle.
                InterfacePtr<ILayoutHitTestSuite> hitTests(fCSB.get(), IID_ILAYOUTHITTESTSUITE);
                ASSERT_TRUE(hitTests);
                // The point starts at -1, which is no handle's index. This suite takes the point
                // on the pasteboard, whereas HitTestItemHandles above takes a global pixel, hence
                // the different conversion of the same WindowPoint.
                PointSelector pressed{-1, -1, 1, 0};
                InterfacePtr<IGeometry> hit(
                    hitTests->HitTestSelectionInRect(view, Pasteboard(WindowPoint(item, index)), &pressed, 0, 6));
                ASSERT_TRUE(hit) << "handle " << index;
                EXPECT_EQ(Handles()->GetSpecialHandleKind(pressed), 99) << "handle " << index;
            }
        }
    }
}

// --- Adornment icons --------------------------------------------------------------------

class AdornmentGeometryTest : public HandleHitTest {
protected:
    // Adds an item to layer 1 of the first spread. A rectangle is given by its bounds; a path
    // leaves them empty and is given by its points, which stay an open line because closed is
    // false.
    UID AddItem(const char* kind, ZQRect bounds, std::vector<ZQPathPoint> points = {}) {
        qvh::model::BuildingScope building(fDocument);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        const UID layer = qvh::model::SpreadLayerFor(fDocument, spreads->GetNthSpreadUID(0), fItems.layer1, false);
        qvh::model::ItemSpec spec;
        spec.kind = kind;
        spec.bounds = bounds;
        spec.points = std::move(points);
        spec.closed = false;
        return qvh::model::AddItem(fDocument, layer, spec);
    }
    // The tests call get() on the returned temporary. That is enough for one call, since the
    // temporary lives to the end of the full expression, but the raw pointer must not be stored.
    InterfacePtr<IZQUnknown> Item(UID uid) const { return InterfacePtr<IZQUnknown>(Ref(uid), IID_IGEOMETRY); }
};

TEST_F(AdornmentGeometryTest, AnItemOfNoHeightOrWidthKeepsTheBaseIconFraction) {
    // A horizontal line: no height, so the share of its height that the
    // icon would take is unbounded.
    const UID line = AddItem("path", {}, {ZQPathPoint::Corner({50, 60}), ZQPathPoint::Corner({250, 60})});
    const UID square = AddItem("rect", {50, 50, 90, 90});
    const ZQMatrix at100;
    // The fraction is the share of the item that 20 pixels cover, with 0.2 as its floor. A side of
    // 100 pixels gives exactly 0.2, and a shorter one gives more. The line's height would give 20
    // / 0, so that side has to be left out for the result to stay finite.
    const ZQReal line100 = Handles()->GetAdornmentIconFraction(Item(line).get(), at100);
    EXPECT_TRUE(std::isfinite(line100));
    EXPECT_NEAR(line100, 0.2, 1e-9);  // its width's share (20 of 200 pixels) is below the base
    // A view of no scale has no extent on screen at all.
    EXPECT_NEAR(Handles()->GetAdornmentIconFraction(Item(square).get(), ZQMatrix::Scaling(0, 0)), 0.2, 1e-9);
    // A 40-unit square at 100 %: 20 pixels of 40 is half.
    EXPECT_NEAR(Handles()->GetAdornmentIconFraction(Item(square).get(), at100), 0.5, 1e-9);
    // A usable fraction does not make the item big enough: the line still counts as too small to
    // carry adornments.
    EXPECT_TRUE(Handles()->IsTooSmallForAdornments(Item(line).get(), at100));
}

TEST_F(AdornmentGeometryTest, IconsSitAFifthDownTheItemButNeverBetweenFifteenAndTwentyFive) {
    const UID short75 = AddItem("rect", {0, 0, 100, 75});
    const UID tall80 = AddItem("rect", {0, 0, 100, 80});
    const ColorizedIcon icon(kHostUIPluginID, 509);  // 12 pixels of a 14-pixel image
    const ZQMatrix at100;
    // A fifth of 75 is 15, which is allowed as it stands. The 12-pixel icon is centred on the left
    // edge, x = 0, giving -6 to 6, and runs down from 15 to 27.
    EXPECT_EQ(Handles()->GetAdornmentIconBounds(Item(short75).get(), at100, &icon), (ZQRect{-6, 15, 6, 27}));
    // A fifth of 80 is 16, which falls inside the gap and moves down to 25, not back to the nearer
    // 15.
    EXPECT_EQ(Handles()->GetAdornmentIconBounds(Item(tall80).get(), at100, &icon), (ZQRect{-6, 25, 6, 37}));
    // Below one eighth of a zoom no icon is placed; no icon, no place.
    EXPECT_EQ(Handles()->GetAdornmentIconBounds(Item(tall80).get(), ZQMatrix::Scaling(0.12, 0.12), &icon), ZQRect{});
    EXPECT_EQ(Handles()->GetAdornmentIconBounds(Item(tall80).get(), at100, nullptr), ZQRect{});
    const ColorizedIcon unknown(kHostUIPluginID, 600);
    // Only the logged assertion is of interest here, so the returned bounds are ignored.
    Handles()->GetAdornmentIconBounds(Item(tall80).get(), at100, &unknown);
    EXPECT_EQ(qvh::AssertionLog::Count("Unknown icon for adornment."), 1);
}

} // namespace
} // namespace handles_test
