// The host's path hit tests (IID_IPATHHITTESTUTILS) and the view under a screen point, as a
// press in a layout window meets them: anchors and segments of open and
// closed paths, straight and curved, at several zooms, with the tolerance
// in window pixels; the areas of paths; segments against a rectangle;
// which window's view a screen point falls in when two windows overlap; and
// the layout selection tracker's press on the points and segments of the
// selected paths.
//
// The document (tests/host/doc/fixtures/path_hits.qvdoc.json), one spread:
// 300 an open path (100, 100) (300, 100) (300, 300); 301 a closed lens of
// two curved segments from (100, 400) to (300, 400), its top bulging to
// (200, 325) and its bottom to (200, 475); 302 an open curve from (400, 400)
// to (600, 400) bulging to (500, 325); 303 a rectangle (100, 600, 200, 700).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fixture_window_support.h"
#include "doc/document_model.h"
#include "doc/path_hit_test_utils.h"
#include "gfx/hit_test.h"
#include "widgets/handle_shape.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "tracking/tracking.h"
#include "win/view_at_point.h"
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace {

using fixture_window::FixturePath;
using fixture_window::Window;

constexpr UID kOpenLine{300}, kLens{301}, kOpenCurve{302}, kRect{303};

class PathHitTestUtilsTest : public fixture_window::FixtureWindowTest {
protected:
    PathHitTestUtilsTest() : FixtureWindowTest("path_hits.qvdoc.json") {}
    void SetUp() override {
        FixtureWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // The tolerances are counted from window pixels: the document keeps
        // no pasteboard, so that the view, centred on the small spread at
        // the zooms here, stands on whole pixels of its odd-sized window (a
        // view centred elsewhere lands half a pixel off there).
        InterfacePtr<IPasteboardPrefs> pasteboard(main.document->GetDocWorkSpace(), IID_IPASTEBOARDPREFS);
        ASSERT_TRUE(pasteboard);
        qvh::model::BuildingScope building(main.document);
        pasteboard->SetMargins({0, 0});
    }
};

TEST_F(PathHitTestUtilsTest, AnAnchorIsHitOnItsHandleSquareGrownByTheTolerance) {
    Utils<IPathHitTestUtils> hits;
    ASSERT_TRUE(hits);
    // The handle square reaches 2.5 window pixels from the anchor; the press
    // two more.
    struct Case {
        const char* name;
        UID item;
        ZQPoint anchor;
        ZQReal zoom;
        ZQPoint offset;  // window pixels
        bool hit;
        PointSelector expected;
    };
    const Case cases[] = {
        {"on the corner", kOpenLine, {300, 100}, 1, {0, 0}, true, {0, 1, 1, 7}},
        {"four pixels off", kOpenLine, {300, 100}, 1, {4, -4}, true, {0, 1, 1, 7}},
        {"five pixels off", kOpenLine, {300, 100}, 1, {5, 0}, false, {-1, -1, 1, 7}},
        {"four pixels at twice the size", kOpenLine, {100, 100}, 2, {-4, 3}, true, {0, 0, 1, 7}},
        {"five pixels at twice the size", kOpenLine, {100, 100}, 2, {0, 5}, false, {-1, -1, 1, 7}},
        {"the last point of an open path", kOpenLine, {300, 300}, 0.5, {2, 2}, true, {0, 2, 1, 7}},
        // At a twentieth the corners (300, 100) and (300, 300) are ten pixels
        // apart: the nearer one wins.
        {"nearer the second corner", kOpenLine, {300, 100}, 0.05, {0, 6}, true, {0, 2, 1, 7}},
        {"nearer the first corner", kOpenLine, {300, 100}, 0.05, {0, 3}, true, {0, 1, 1, 7}},
        {"a curve's anchor", kLens, {300, 400}, 1, {-3, 1}, true, {0, 1, 1, 7}},
        {"on a curve, far from anchors", kLens, {200, 325}, 1, {0, 0}, false, {-1, -1, 1, 7}},
        {"a rectangle's corner", kRect, {200, 700}, 1, {1, 1}, true, {0, 2, 1, 7}},
    };
    for (bool plain : {false, true}) {
        std::optional<qvh::test::ScopedPlainPathEdges> every;
        if (plain) every.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (plain ? " (every edge)" : ""));
            Zoom(c.zoom, c.item, c.anchor);
            PointSelector point{-1, -1, PointSelector::kAnchorPoint, 7};
            InterfacePtr<IGeometry> item = Item(c.item);
            EXPECT_EQ(hits->HitTestAnchorPoint(Screen(c.item, c.anchor, c.offset), item.get(), &point) != 0, c.hit);
            EXPECT_EQ(point, c.expected);
        }
    }
}

TEST_F(PathHitTestUtilsTest, ASegmentIsHitWithinTheToleranceOfItsCurve) {
    Utils<IPathHitTestUtils> hits;
    ASSERT_TRUE(hits);
    struct Case {
        const char* name;
        UID item;
        ZQPoint at;
        ZQReal zoom;
        ZQPoint offset;  // window pixels
        int32 tolerance;
        bool hit;
        int32 path, segment;
    };
    const Case cases[] = {
        {"a straight edge", kOpenLine, {200, 100}, 1, {0, 2}, 2, true, 0, 0},
        {"just past the tolerance", kOpenLine, {200, 100}, 1, {0, 3}, 2, false, -1, -1},
        {"the second edge", kOpenLine, {300, 200}, 1, {-1, 0}, 2, true, 0, 1},
        {"an open path has no closing edge", kOpenLine, {200, 200}, 1, {0, 0}, 2, false, -1, -1},
        {"the top of a curve", kLens, {200, 325}, 1, {0, -1.5}, 2, true, 0, 0},
        {"inside the curve's control box", kLens, {200, 310}, 1, {0, 0}, 2, false, -1, -1},
        {"the closing curve of a closed path", kLens, {200, 475}, 1, {0, 1}, 2, true, 0, 1},
        {"the curve at twice the size", kLens, {200, 475}, 2, {0, 1.5}, 2, true, 0, 1},
        {"past it at twice the size", kLens, {200, 475}, 2, {0, 2.5}, 2, false, -1, -1},
        {"a wider tolerance", kLens, {200, 475}, 2, {0, 5}, 6, true, 0, 1},
        {"an open curve", kOpenCurve, {500, 325}, 1, {0, 1}, 2, true, 0, 0},
        {"the chord of an open curve", kOpenCurve, {500, 400}, 1, {0, 0}, 2, false, -1, -1},
        {"a rectangle's edge", kRect, {150, 700}, 1, {0, 1}, 2, true, 0, 2},
    };
    for (bool plain : {false, true}) {
        std::optional<qvh::test::ScopedPlainPathEdges> every;
        if (plain) every.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (plain ? " (every edge)" : ""));
            Zoom(c.zoom, c.item, c.at);
            int32 path = -1, segment = -1;
            InterfacePtr<IGeometry> item = Item(c.item);
            EXPECT_EQ(hits->HitTestSegment(Screen(c.item, c.at, c.offset), item.get(), &path, &segment, 0,
                                           c.tolerance) != 0,
                      c.hit);
            EXPECT_EQ(path, c.path);
            EXPECT_EQ(segment, c.segment);
            // The same press, asked with the view and a pasteboard point.
            const ZQPoint window = main.view->GetContentToWindowMatrix().Transform(OnPasteboard(c.item, c.at));
            const ZQPoint pasteboard =
                main.view->GetWindowToContentMatrix().Transform(ZQPoint{window.x + c.offset.x, window.y + c.offset.y});
            EXPECT_EQ(hits->HitTestPath(main.view, item.get(), pasteboard, c.tolerance) != 0, c.hit);
        }
    }
    // Either out value may be nil.
    Zoom(1, kLens, {200, 325});
    InterfacePtr<IGeometry> lens = Item(kLens);
    int32 path = -1;
    EXPECT_TRUE(hits->HitTestSegment(Screen(kLens, {200, 325}), lens.get(), &path, nullptr, 0, 2));
    EXPECT_EQ(path, 0);
}

TEST_F(PathHitTestUtilsTest, APathsAreaIsWhatItsFillWouldPaintAnOpenPathClosedByALine) {
    Utils<IPathHitTestUtils> hits;
    ASSERT_TRUE(hits);
    struct Case {
        UID item;
        ZQPoint at;
        bool inside;
    };
    const Case cases[] = {
        {kLens, {200, 400}, true},  {kLens, {200, 330}, true},      {kLens, {200, 320}, false},
        {kLens, {105, 300}, false}, {kOpenCurve, {500, 380}, true}, {kOpenCurve, {500, 410}, false},
        {kRect, {150, 650}, true},  {kOpenLine, {250, 150}, true},  {kOpenLine, {150, 250}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item.Get() << " at " << c.at.x << ", " << c.at.y);
        int32 path = -1;
        InterfacePtr<IGeometry> item = Item(c.item);
        EXPECT_EQ(hits->FindPathAtPoint(OnPasteboard(c.item, c.at), item.get(), &path) != 0, c.inside);
        EXPECT_EQ(path, c.inside ? 0 : -1);
    }
}

TEST_F(PathHitTestUtilsTest, ASegmentMeetsARectangleWhereTheCurveDoesNotWhereItsControlBoxDoes) {
    Utils<IPathHitTestUtils> hits;
    ASSERT_TRUE(hits);
    InterfacePtr<IPathGeometry> lens(static_cast<IPathGeometry*>(db->Instantiate(kLens, IID_IPATHGEOMETRY)));
    ASSERT_TRUE(lens);
    const PointSelector a0{0, 0, PointSelector::kAnchorPoint, 0}, a1{0, 1, PointSelector::kAnchorPoint, 0};
    const PointSelector top{0, 0, PointSelector::kSegment, 0}, bottom{0, 1, PointSelector::kSegment, 0};
    struct Case {
        const char* name;
        PointSelector start, end, segment;
        ZQRect rect;
        bool meets;
    };
    const Case cases[] = {
        {"across the top", a0, a1, top, {190, 320, 210, 330}, true},
        {"above the top, in the control box", a0, a1, top, {190, 300, 210, 320}, false},
        {"round an end", a0, a1, top, {95, 395, 105, 405}, true},
        {"the closing segment", a1, a0, bottom, {195, 470, 205, 480}, true},
        {"the closing segment misses the top", a1, a0, bottom, {190, 320, 210, 330}, false},
        {"a selector the path lacks", a0, a1, PointSelector{0, 2, PointSelector::kSegment, 0}, {0, 0, 800, 800}, false},
        {"an anchor for a segment", a0, a1, a0, {0, 0, 800, 800}, false},
        {"ends that are not the segment's", a1, a0, top, {0, 0, 800, 800}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hits->SegmentMeetsRect(lens.get(), ZQMatrix{}, c.start, c.end, c.segment, c.rect) != 0, c.meets);
    }
    // The open line has no segment from its last point back to its first.
    InterfacePtr<IPathGeometry> line(static_cast<IPathGeometry*>(db->Instantiate(kOpenLine, IID_IPATHGEOMETRY)));
    EXPECT_FALSE(hits->SegmentMeetsRect(line.get(), ZQMatrix{}, {0, 2, 1, 0}, {0, 0, 1, 0}, {0, 2, 4, 0},
                                        ZQRect{0, 0, 800, 800}));
}

TEST_F(PathHitTestUtilsTest, ThePressOnTheSelectionFindsOnlySelectedItemsPointsAndSegments) {
    Utils<IPathHitTestUtils> hits;
    ASSERT_TRUE(hits);
    Zoom(1, kLens, {200, 400});
    struct Case {
        const char* name;
        std::vector<UID> selected;
        UID item;
        ZQPoint at;
        bool segment;
        bool hit;
        int32 path, index;
    };
    const Case cases[] = {
        {"an anchor of a selected item", {kOpenLine, kLens}, kLens, {100, 400}, false, true, 0, 0},
        {"an anchor of an unselected item", {kOpenLine}, kLens, {100, 400}, false, false, -1, -1},
        {"a segment of a selected item", {kLens}, kLens, {200, 475}, true, true, 0, 1},
        {"a segment of an unselected item", {kOpenLine}, kLens, {200, 475}, true, false, -1, -1},
        {"nothing selected", {}, kLens, {100, 400}, false, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        UIDRef item;
        int32 path = -1, index = -1;
        const POINT at = Screen(c.item, c.at, {1, 1});
        const bool16 hit = c.segment ? hits->HitTestSelectedSegment(at, 1, &item, &path, &index, 0, 2, 1, 2)
                                     : hits->HitTestSelectedPoint(at, 1, &item, &path, &index, 2, 1, 2);
        EXPECT_EQ(hit != 0, c.hit);
        EXPECT_EQ(item.GetUID(), c.hit ? c.item : kInvalidUID);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(PathHitTestUtilsTest, TheViewUnderAScreenPointIsTheFrontWindowsAndNoneOutsideEveryWindow) {
    Utils<IViewAtPointUtils> views;
    Utils<IPathHitTestUtils> hits;
    ASSERT_TRUE(views && hits);
    Window other = fixture_window::Open(FixturePath("hit_test.qvdoc.json"));
    ASSERT_TRUE(other.view);
    qvh::test::ActivateWindow(other.presentation);
    // Both windows sit at the same place on the screen: the front one holds
    // the point, unless only the other's document is asked for.
    const POINT inside = Screen(kRect, {150, 650});
    ZQPoint where{-1, -1};
    InterfacePtr<IControlView> front(views->QueryViewAtGlobalPoint(inside, nullptr, &where));
    EXPECT_EQ(front.get(), other.view);
    const ZQPoint expected = other.view->GetWindowToContentMatrix().Transform(
        other.view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(inside.x), static_cast<ZQReal>(inside.y)}));
    EXPECT_NEAR(where.x, expected.x, 1e-9);
    EXPECT_NEAR(where.y, expected.y, 1e-9);
    InterfacePtr<IControlView> mine(views->QueryViewAtGlobalPoint(inside, db, nullptr));
    EXPECT_EQ(mine.get(), main.view);
    // The anchor test of an item finds its own document's view.
    Zoom(1, kRect, {200, 700});
    PointSelector point{-1, -1, PointSelector::kAnchorPoint, 0};
    InterfacePtr<IGeometry> rect = Item(kRect);
    EXPECT_TRUE(hits->HitTestAnchorPoint(Screen(kRect, {200, 700}), rect.get(), &point));
    EXPECT_EQ(point, (PointSelector{0, 2, PointSelector::kAnchorPoint, 0}));
    // Brought to the front, the first window holds the point again.
    qvh::test::ActivateWindow(main.presentation);
    front.reset(views->QueryViewAtGlobalPoint(inside, nullptr, nullptr));
    EXPECT_EQ(front.get(), main.view);
    // Outside every window: no view, the point left as it was.
    where = {-1, -1};
    front.reset(views->QueryViewAtGlobalPoint(POINT{-5000, -5000}, nullptr, &where));
    EXPECT_EQ(front.get(), nullptr);
    EXPECT_EQ(where, (ZQPoint{-1, -1}));
    EXPECT_EQ(hits->HitTestAnchorPoint(POINT{-5000, -5000}, rect.get(), &point), 0);
}

} // namespace

namespace {

// The layout's own selection tracker, pressed in the view as the host's
// tracking would press it.
class LayoutSelectionPressTest : public PathHitTestUtilsTest {
protected:
    IPathSelectionSuite* Paths() {
        if (!fPaths) {
            Utils<ISelectionUtils> utils;
            InterfacePtr<ISelectionManager> manager(utils->QueryViewSelectionManager(main.view));
            fPaths.reset(manager ? static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE))
                                 : nullptr);
        }
        return fPaths.get();
    }
    void Press(const POINT& at) {
        InterfacePtr<ITracker> tracker(CreateObject2<ITracker>(kLayoutSelectionTrackerBoss, IID_ITRACKER));
        ASSERT_TRUE(tracker);
        tracker->SetupTracker(main.view, nullptr, nullptr);
        qvh::test::SetGlobalMouseLocation(at);
        QLEvent press(IEvent::kLButtonDn, at);
        press.buttons = IEvent::kLeftButton;
        if (tracker->BeginTracking(&press)) {
            tracker.forget();
            InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
            if (running) running->AbortTracking(nullptr);
        }
    }

private:
    InterfacePtr<IPathSelectionSuite> fPaths;
};

TEST_F(LayoutSelectionPressTest, InPathSelectionModeAPressOnASelectedPathsPointOrSegmentSelectsItAlone) {
    Zoom(1, kLens, {200, 400});
    struct Case {
        const char* name;
        ZQPoint at;
        PointSelector expected;
    };
    const Case cases[] = {
        {"an anchor", {100, 400}, {0, 0, PointSelector::kAnchorPoint, 0}},
        {"the closing segment", {200, 475}, {0, 1, PointSelector::kSegment, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({kOpenLine, kLens});
        ASSERT_TRUE(Paths());
        Paths()->SetPathSelectionMode(1);
        Press(Screen(kLens, c.at, {1, 1}));
        EXPECT_EQ(Selection(), std::vector<UID>{kLens});
        std::vector<PointSelector> points;
        Paths()->GetSelectedPoints(UIDRef(db, kLens), &points);
        EXPECT_EQ(points, std::vector<PointSelector>{c.expected});
    }
}

} // namespace
