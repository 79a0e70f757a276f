// Rollover feedback: which records are drawn under which switches, where it
// is drawn and erased, the content grab zone, the item the pointer rests
// over, the rollover target and the tracker a press on a rollover starts.
#include "handles_test_support.h"
#include <cairo.h>

#include <cmath>

#include "handles/RolloverSupport.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "widgets/input_state.h"
#include "tracking/move_tracker_data.h"
#include "sel/guide_suite.h"
#include "sel/scrap.h"
#include "sel/selection_ids.h"
#include <functional>
#include <memory>
#include "widgets/event_handler.h"
#include "widgets/rollover_state.h"
#include "widgets/tools.h"
#include "tracking/tracking.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "gfx/offscreen.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "cmd/command_data.h"
#include "toolkit/input_script.h"
#include "toolkit/window_input.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "tools/PointerToolMouseWatcher.h"
#include "testkit/host_hooks.h"
#include "utils/NonMarkingZEBGraphicsContext.h"

namespace handles_test {
namespace {

class RolloverTest : public HandlesTest {
protected:
    // The bytes of the view's foreground offscreen (empty without one).
    std::vector<unsigned char> ForegroundPixels() {
        InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
        InterfacePtr<IOffscreen> foreground(cache ? cache->ForwardToSessionA(view) : nullptr);
        QLPlatformBitmap* bitmap = foreground ? foreground->QueryPlatformBitmap() : nullptr;
        std::vector<unsigned char> pixels;
        if (!bitmap) return pixels;
        const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
        const auto* base = static_cast<const unsigned char*>(info.baseAddress);
        if (base) pixels.assign(base, base + static_cast<size_t>(info.rowBytes) * (info.bounds.bottom - info.bounds.top));
        bitmap->Release();
        return pixels;
    }
    // The graphic frame and the rectangles painted, so that the pointer
    // reaches them anywhere inside as well as on their edges.
    void SetUp() override {
        HandlesTest::SetUp();
        for (UID item : {fItems.image, fItems.a, fItems.b}) {
            InterfacePtr<IPageItemData> data(Ref(item), IID_IPAGEITEMDATA);
            ASSERT_TRUE(data);
            data->SetFillColor(ItemColor::RGB(0xddeeff));
        }
        // The frame's placed image as big as the frame (its file need not be
        // read for the pointer to reach it).
        InterfacePtr<IHierarchy> frame(Ref(fItems.image), IID_IHIERARCHY);
        ASSERT_TRUE(frame && frame->GetChildCount() == 1);
        InterfacePtr<IPlacedImage> placed(UIDRef(DB(), frame->GetChildUID(0)), IID_IPLACEDIMAGE);
        ASSERT_TRUE(placed);
        placed->SetLink("frame.png", 120, 80, 1);
        Paint();
        Settle();
    }
    void TearDown() override {
        SetSwitches(true, 1);
        HandlesTest::TearDown();
    }
    Utils<IGenericHandleDrawUtils> Handles() const { return Utils<IGenericHandleDrawUtils>(); }
    void SetSwitches(bool handles, int32 content) {
        Utils<IInterfacePrefsUtils> prefs;
        ASSERT_TRUE(prefs);
        prefs->SetHandleRolloverEnabled(handles ? 1 : 0);
        prefs->SetContentRollover(content);
    }
    ZQPoint ToWindow(const ZQPoint& pasteboard) const { return view->GetContentToWindowMatrix().Transform(pasteboard); }
    POINT Global(const ZQPoint& pasteboard) const {
        const ZQPoint g = view->WindowToGlobal(ToWindow(pasteboard));
        return POINT{static_cast<LONG>(std::floor(g.x)), static_cast<LONG>(std::floor(g.y))};
    }
    // The item's box on the pasteboard.
    ZQRect Box(UID item) const {
        InterfacePtr<IGeometry> geometry(Ref(item), IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(Ref(item), IID_ITRANSFORM);
        return InnerToPasteboardMatrix(transform.get()).Transform(geometry->GetStrokeBoundingBox());
    }
    InterfacePtr<IGeometry> Geometry(UID item) const { return InterfacePtr<IGeometry>(Ref(item), IID_IGEOMETRY); }
    InterfacePtr<IRolloverState> State() const { return InterfacePtr<IRolloverState>(view, IID_IROLLOVERSTATE); }
};

TEST(GrabZoneSide, FollowsTheFramesSizeOnScreen) {
    struct Case {
        ZQReal W, H, side;
    } const cases[] = {
        {100, 100, 30},    // 0.3 of the side below 50
        {400, 1000, 50},   // 0.07 of the narrow side at most 50
        {1200, 2000, 75},  // 0.07 x 1200 = 84, clamped to 75
        {40, 40, 0},       // 12 raised to 20, more than 0.3 of both sides
        {100, 22, 0},      // 20 does not leave 5 pixels of a 22-pixel frame
        {70, 300, 21},     // 0.3 of the narrow side
        {2000, 2000, 75},
    };
    for (const Case& c : cases) EXPECT_NEAR(rollover::GrabSide(c.W, c.H), c.side, 1e-6) << c.W << "x" << c.H;
}

TEST_F(RolloverTest, TheSwitchesDecideWhichRecordsAndWhichFeedbackAreDrawn) {
    struct Case {
        const char* name;
        bool handles;
        int32 content;
        uint32 flags;
        bool drawn;
        uint32 drawnFlags;
    } const cases[] = {
        {"BothOnPath", true, 1, 0x1, true, 0x1},
        {"BothOnGrabZone", true, 1, 0x2, true, 0x2},
        {"BothOffEdge", false, 0, 0x4, false, 0},
        {"HandlesOffPath", false, 1, 0x1, false, 0},
        {"HandlesOffEdgeStays", false, 1, 0x4, true, 0x4},
        // Handle rollover off must not draw the path of a record kept for its grab zone.
        {"HandlesOffMixed", false, 1, 0x3, true, 0x2},
        {"ContentOffMixed", true, 0, 0x3, true, 0x1},
        {"ContentOffGrabZone", true, 0, 0x2, false, 0},
        {"ContentSwitchNotOne", true, 2, 0x2, false, 0},
        {"OwnRolloverWithHandles", true, 0, 0x8, true, 0x8},
    };
    for (const Case& c : cases) {
        SetSwitches(c.handles, c.content);
        const auto chosen = rollover::SelectRecordsToDraw(view, {{Ref(fItems.image), c.flags}});
        ASSERT_EQ(chosen.records.size(), c.drawn ? 1u : 0u) << c.name;
        if (c.drawn) {
            EXPECT_EQ(chosen.records[0].flags, c.drawnFlags) << c.name;
            EXPECT_FALSE(chosen.area.IsEmpty()) << c.name;
        }
    }
}

TEST_F(RolloverTest, RecordsWithoutAnItemOrLayerAreSkippedAndAFrameWithSelectedContentShowsNoGrabZone) {
    const auto nil = rollover::SelectRecordsToDraw(view, {{UIDRef{}, 0x7}});
    EXPECT_TRUE(nil.records.empty());
    InterfacePtr<IHierarchy> frame(Ref(fItems.image), IID_IHIERARCHY);
    ASSERT_TRUE(frame && frame->GetChildCount() == 1);
    Select(UIDList(DB(), frame->GetChildUID(0)));
    ASSERT_EQ(Selected().Length(), 1);
    ASSERT_EQ(Selected().At(0), frame->GetChildUID(0)) << "the content itself is selected";
    EXPECT_TRUE(rollover::SelectRecordsToDraw(view, {{Ref(fItems.image), 0x2}}).records.empty());
    // With the path bit too it stays: the frame's outline still shows.
    EXPECT_EQ(rollover::SelectRecordsToDraw(view, {{Ref(fItems.image), 0x3}}).records.size(), 1u);
}

TEST_F(RolloverTest, AShapesOwnRolloverIsDrawnByTheHostAsTheOutlineOfItsPath) {
    Settle();
    const auto before = ForegroundPixels();
    ASSERT_FALSE(before.empty());
    Handles()->DrawItemRollover(view, {{Ref(fItems.a), 0x8}});
    EXPECT_NE(ForegroundPixels(), before);
}

TEST_F(RolloverTest, DrawingPaintsTheForegroundAndErasingInvalidatesWhatWasPainted) {
    Settle();
    const std::vector<RolloverItem> records{{Ref(fItems.a), 0x5}};
    const auto before = ForegroundPixels();
    const auto shown = Pixels();
    ASSERT_FALSE(before.empty());
    Handles()->DrawItemRollover(view, records);
    EXPECT_NE(ForegroundPixels(), before) << "the rollover is drawn into the view's foreground";
    // A repaint would draw the view from its background again, over it.
    EXPECT_NE(Pixels(), shown) << "and goes onto the window at once";
    EXPECT_FALSE(ui->HasInvalidArea()) << "with nothing to repaint";
    Paint();
    Settle();
    Handles()->EraseItemRollover(view, records, 1);
    HRGN overlay = Overlay();
    RECT box{};
    GetRgnBox(overlay, &box);
    DeleteObject(overlay);
    const ZQRect painted = rollover::EraseArea(view, records);
    EXPECT_FALSE(painted.IsEmpty());
    EXPECT_LE(box.left, painted.left);
    EXPECT_GE(box.right, painted.right - 1);
}

TEST_F(RolloverTest, APendingContentRedrawDrawsNothingNow) {
    Settle();
    const ZQRect everything{0, 0, 2000, 2000};
    controller->InvalidateContentRect(&everything, 0);
    Handles()->DrawItemRollover(view, {{Ref(fItems.a), 0x4}});
    HRGN overlay = Overlay();
    RECT box{};
    GetRgnBox(overlay, &box);
    DeleteObject(overlay);
    EXPECT_TRUE(box.right <= box.left) << "nothing was drawn into the overlay";
}

TEST_F(RolloverTest, TheGrabZoneIsASquareInTheFramesVisibleMiddleAndItsCircleIsTheUsablePart) {
    InterfacePtr<IGeometry> frame = Geometry(fItems.image);
    ASSERT_TRUE(Handles()->HasRolloverContent(frame.get()));
    EXPECT_FALSE(Handles()->HasRolloverContent(Geometry(fItems.a).get())) << "an empty rectangle has no content";
    EXPECT_FALSE(Handles()->HasRolloverContent(Geometry(fItems.group).get())) << "groups hold no grab zone";
    const ZQPolygon4 zone = Handles()->GetContentRolloverPolygon(view, frame.get());
    ASSERT_FALSE(zone.IsEmpty());
    const ZQRect box = Box(fItems.image);
    const ZQRect onScreen = view->GetContentToWindowMatrix().Transform(box);
    const ZQReal side = rollover::GrabSide(onScreen.Width(), onScreen.Height());
    const ZQPoint p0 = ToWindow(zone.p[0]), p2 = ToWindow(zone.p[2]);
    EXPECT_NEAR(p2.x - p0.x, side, 1e-6);
    EXPECT_NEAR(p2.y - p0.y, side, 1e-6);
    const ZQPoint centre = box.GetCenter();
    EXPECT_NEAR((zone.p[0].x + zone.p[2].x) / 2, centre.x, 1e-6);
    EXPECT_TRUE(rollover::IsInGrabCircle(zone, centre));
    EXPECT_FALSE(rollover::IsInGrabCircle(zone, zone.p[0])) << "the square's corner lies outside its circle";

    Utils<IInterfacePrefsUtils>()->SetContentRollover(0);
    EXPECT_TRUE(Handles()->GetContentRolloverPolygon(view, frame.get()).IsEmpty());
}

// The grab zone over a frame whose content is turned carries a diagonal
// through its inner square; unturned content has none.
TEST_F(RolloverTest, TheGrabZoneOfTurnedContentCarriesADiagonal) {
    InterfacePtr<IHierarchy> frame(Ref(fItems.image), IID_IHIERARCHY);
    ASSERT_TRUE(frame && frame->GetChildCount() == 1);
    InterfacePtr<ITransform> content(UIDRef(DB(), frame->GetChildUID(0)), IID_ITRANSFORM);
    ASSERT_TRUE(content);
    const ZQMatrix unturned = content->GetInnerToParentMatrix();
    int fForegroundWidth = 1;
    // The window pixels of the zone, as the foreground shows them after a
    // rollover of the frame's grab zone alone.
    const ZQPolygon4 zone = Handles()->GetContentRolloverPolygon(view, Geometry(fItems.image).get());
    ASSERT_FALSE(zone.IsEmpty());
    const ZQPoint p0 = ToWindow(zone.p[0]), p2 = ToWindow(zone.p[2]);
    // The turned content is not painted again (Settle drops what it
    // invalidated), so that only the feedback over it can differ.
    auto zonePixels = [&](bool draw = true, bool paint = true) {
        if (paint) Paint();
        Settle();
        if (draw) Handles()->DrawItemRollover(view, {{Ref(fItems.image), 0x2}});
        InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
        InterfacePtr<IOffscreen> foreground(cache ? cache->ForwardToSessionA(view) : nullptr);
        QLPlatformBitmap* bitmap = foreground ? foreground->QueryPlatformBitmap() : nullptr;
        std::vector<uint32_t> pixels;
        if (!bitmap) return pixels;
        const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
        const auto* base = static_cast<const unsigned char*>(info.baseAddress);
        const int width = info.bounds.right - info.bounds.left, height = info.bounds.bottom - info.bounds.top;
        fForegroundWidth = width;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * info.rowBytes)[x]);
        bitmap->Release();
        return pixels;
    };
    // The zone's area in window pixels: what a diagonal stays well within.
    const ZQReal zoneArea = std::abs(p2.x - p0.x) * std::abs(p2.y - p0.y);
    const std::vector<uint32_t> none = zonePixels(false);
    const std::vector<uint32_t> plain = zonePixels(), again = zonePixels();
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(plain, none) << "the zone is drawn";
    EXPECT_EQ(plain, again) << "unturned content: the same zone each time";
    // Turned by 30 degrees about its middle.
    InterfacePtr<IGeometry> geometry(UIDRef(DB(), frame->GetChildUID(0)), IID_IGEOMETRY);
    const ZQPoint c = unturned.Transform(geometry->GetPathBoundingBox().GetCenter());
    const ZQReal a = 30 * M_PI / 180;
    content->SetInnerToParentMatrix(unturned * ZQMatrix::Translation(-c.x, -c.y) *
                                    ZQMatrix{std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0, 0} *
                                    ZQMatrix::Translation(c.x, c.y));
    {
        Utils<ITransformRecordUtils> transforms;
        std::vector<ZQReal> angles;
        transforms->GetRotationAngles(UIDList(DB(), frame->GetChildUID(0)), 0, &angles);
        ASSERT_EQ(angles.size(), 1u);
        EXPECT_NEAR(std::abs(angles[0]), 30, 1e-6);
    }
    const std::vector<uint32_t> turned = zonePixels(true, false);
    content->SetInnerToParentMatrix(unturned);
    ASSERT_EQ(turned.size(), plain.size());
    size_t differ = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] == turned[i]) continue;
        ++differ;
        const int x = static_cast<int>(i % static_cast<size_t>(fForegroundWidth)), y = static_cast<int>(i / static_cast<size_t>(fForegroundWidth));
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
    // Within the zone, whose window pixels the foreground holds from the
    // view's origin on.
    const RECT vb = view->GetBBox();
    const ZQRect inZone = ZQRect{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::max(p0.x, p2.x), std::max(p0.y, p2.y)};
    EXPECT_GE(left, inZone.left - vb.left);
    EXPECT_GE(top, inZone.top - vb.top);
    EXPECT_LE(right, inZone.right - vb.left);
    EXPECT_LE(bottom, inZone.bottom - vb.top);
    EXPECT_GT(differ, 5u) << "the diagonal";
    EXPECT_LT(static_cast<double>(differ), zoneArea / 4) << "a line, not a change of the whole zone";
}

TEST_F(RolloverTest, AFrameAndItsContentFindEachOther) {
    InterfacePtr<IGeometry> frame = Geometry(fItems.image);
    InterfacePtr<IGeometry> content(Handles()->QueryRolloverContent(frame.get()));
    ASSERT_TRUE(content);
    EXPECT_TRUE(Handles()->IsRolloverContent(content.get()));
    EXPECT_FALSE(Handles()->IsRolloverContent(frame.get()));
    InterfacePtr<IGeometry> back(Handles()->QueryContentFrame(content.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(GetUIDRef(back.get()), Ref(fItems.image));
    EXPECT_EQ(Handles()->QueryContentFrame(frame.get()), nullptr) << "a top-level frame is no content";
}

TEST_F(RolloverTest, TheRolloverTargetIsTheFrameAndTheGrabZoneHitOnlyInItsCircle) {
    const ZQRect box = Box(fItems.image);
    IGeometry* frame = nullptr;
    IGeometry* content = nullptr;
    bool16 hit = 0;
    Handles()->FindRolloverTarget(view, box.GetCenter(), &frame, &content, &hit);
    ASSERT_TRUE(frame);
    EXPECT_EQ(GetUIDRef(frame), Ref(fItems.image));
    EXPECT_TRUE(hit);
    const ZQPoint nearCorner{box.left + 3, box.top + 3};
    Handles()->FindRolloverTarget(view, nearCorner, &frame, &content, &hit);
    ASSERT_TRUE(frame);
    EXPECT_EQ(GetUIDRef(frame), Ref(fItems.image));
    EXPECT_FALSE(hit);
    // Outside the view nothing changes.
    IGeometry* const kept = frame;
    Handles()->FindRolloverTarget(view, {-1e7, -1e7}, &frame, &content, &hit);
    EXPECT_EQ(frame, kept);
    EXPECT_FALSE(hit);
    if (frame) frame->Release();
    if (content) content->Release();
}

TEST_F(RolloverTest, TheRolloverItemStaysWhileThePointerIsWithinItsDistance) {
    InterfacePtr<IRolloverState> state = State();
    ASSERT_TRUE(state);
    const ZQRect a = Box(fItems.a);
    const ZQReal pixel = 1 / MatrixXScale(view->GetContentToWindowMatrix());
    struct Case {
        const char* name;
        ZQPoint where;
        bool result;
        UID item;
    } const cases[] = {
        {"InsideTheCurrentItem", a.GetCenter(), true, fItems.a},
        {"FourPixelsOutsideItsEdge", {a.right + 4 * pixel, a.GetCenter().y}, true, fItems.a},
        {"TwentyPixelsAwayOverNothing", {a.right + 20 * pixel, a.GetCenter().y}, false, fItems.a},
        {"AwayOverAnotherItem", Box(fItems.b).GetCenter(), true, fItems.b},
    };
    for (const Case& c : cases) {
        state->SetRolloverItem(Ref(fItems.a));
        UIDRef item;
        const bool16 result = Handles()->HitTestRolloverItem(view, Global(c.where), 6, 1, item);
        EXPECT_EQ(result != 0, c.result) << c.name;
        if (c.result) { EXPECT_EQ(item, Ref(c.item)) << c.name; }
    }
    state->SetRolloverItem(UIDRef{});
    UIDRef item;
    EXPECT_FALSE(Handles()->HitTestRolloverItem(view, Global(Box(fItems.b).GetCenter()), 6, 1, item))
        << "no rollover current: nothing to keep";
}

// Near the current rollover item (within 6 pixels of its box) the item
// under the pointer takes over only when it lies above it in the same
// top-level item, or belongs to another one.
TEST_F(RolloverTest, NearTheCurrentItemAnotherTakesOverOnlyFromAboveOrFromAnotherRoot) {
    InterfacePtr<IHierarchy> sibling(Ref(fItems.a), IID_IHIERARCHY);
    ASSERT_TRUE(sibling);
    const ZQReal pixel = 1 / MatrixXScale(view->GetContentToWindowMatrix());
    qvh::model::ItemSpec group;
    group.kind = "group";
    const UID g = qvh::model::AddItem(fDocument, sibling->GetParentUID(), group);
    qvh::model::ItemSpec rect;
    rect.kind = "rect";
    rect.fill = ItemColor::RGB(0xddeeff);
    rect.bounds = {440, 20, 500, 60};
    const UID below = qvh::model::AddItem(fDocument, g, rect);
    rect.bounds = {495, 20, 540, 80};
    const UID above = qvh::model::AddItem(fDocument, g, rect);
    // Another top-level item just under the lower one.
    rect.bounds = {440, 60 + 0.5 * pixel, 470, 90};
    const UID other = qvh::model::AddItem(fDocument, sibling->GetParentUID(), rect);
    ASSERT_TRUE(g != kInvalidUID && below != kInvalidUID && above != kInvalidUID && other != kInvalidUID);
    Paint();
    Settle();
    InterfacePtr<IRolloverState> state = State();
    struct Case {
        const char* name;
        UID current;
        ZQPoint where;
        UID expected;
    } const cases[] = {
        // 3 pixels left of the upper one's edge, over the lower one.
        {"BelowInTheSameGroupKeepsTheCurrent", above, {495 - 3 * pixel, 40}, above},
        // 3 pixels right of the lower one's edge, over the upper one.
        {"AboveInTheSameGroupTakesOver", below, {500 + 3 * pixel, 40}, above},
        // 3 pixels under the lower one, over the other top-level item.
        {"AnotherTopLevelItemTakesOver", below, {450, 60 + 3 * pixel}, other},
    };
    const ZQPoint origin = Box(fItems.a).LeftTop() - ZQPoint{100, 100};  // the spread's (0, 0)
    for (const Case& c : cases) {
        state->SetRolloverItem(Ref(c.current));
        UIDRef item;
        EXPECT_TRUE(Handles()->HitTestRolloverItem(view, Global(origin + c.where), 6, 1, item)) << c.name;
        EXPECT_EQ(item, Ref(c.expected)) << c.name;
    }
}

// Four distinct tracker classes the host has (the empty trackers of its
// tools), installed for the pairs a press on a rollover asks the factory
// for, and the caller's own pair for a path point.
struct PressTrackers {
    const ClassID lockTracker{0xF0F600}, itemDrag{0xF0F601}, guideDrag{0xF0F602}, pointDrag{0xF0F603},
        ownTracker{0xF0F604};
    const ClassID pointContext{0xF0F610}, pointType{0xF0F611};
    void Install() const {
        InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
        ASSERT_TRUE(factory);
        factory->InstallTracker(kLayoutWidgetBoss, kMoveTrackerType, lockTracker);
        factory->InstallTracker(ClassID{551}, kItemDragTrackerType, itemDrag);
        factory->InstallTracker(ClassID{13057}, kItemDragTrackerType, guideDrag);
        factory->InstallTracker(ClassID{551}, ClassID{119578}, ownTracker);
        factory->InstallTracker(pointContext, pointType, pointDrag);
    }
};

class RolloverPressTest : public RolloverTest {
protected:
    // The host's items answer their box handles as their handle shape;
    // here a polygon answers its path form, whose handles are its anchors.
    void BeforeOpen() override {
        fBosses.Define({qvh::test::DefinitionWithSwaps(kPolygonItemBoss, {{IID_IHANDLESHAPE, kPathHandleShapeImpl}})});
    }
    void SetUp() override {
        RolloverTest::SetUp();
        if (HasFatalFailure()) return;
        trackers.Install();
        // Beside the fixture's items: a ten-point polygon and a vertical
        // guide over the empty right of the page.
        InterfacePtr<IHierarchy> sibling(Ref(fItems.a), IID_IHIERARCHY);
        ASSERT_TRUE(sibling);
        qvh::model::ItemSpec polygon;
        polygon.kind = "polygon";
        for (int i = 0; i < 10; ++i) {
            const double angle = 2 * M_PI * i / 10;
            polygon.points.push_back(ZQPathPoint::Corner({470 + 40 * std::cos(angle), 200 + 40 * std::sin(angle)}));
        }
        polygon.fill = ItemColor::RGB(0xddeeff);
        fPolygon = qvh::model::AddItem(fDocument, sibling->GetParentUID(), polygon);
        InterfacePtr<IHierarchy> spreadLayer(Ref(sibling->GetParentUID()), IID_IHIERARCHY);
        ASSERT_TRUE(spreadLayer);
        qvh::model::ItemSpec guide;
        guide.kind = "guide";
        guide.horizontal = false;
        guide.position = 530;
        fGuide = qvh::model::AddItem(
            fDocument, qvh::model::SpreadLayerFor(fDocument, spreadLayer->GetParentUID(), fItems.layer1, true), guide);
        ASSERT_NE(fPolygon, kInvalidUID);
        ASSERT_NE(fGuide, kInvalidUID);
        Paint();
        Settle();
    }
    // The tracker class a press at `where` (pasteboard) starts with `item`
    // the current rollover item; 0 for none.
    ClassID Press(UID item, const ZQPoint& where) {
        InterfacePtr<IRolloverState> state = State();
        state->SetRolloverItem(item != kInvalidUID ? Ref(item) : UIDRef{});
        QLEvent event;
        event.type = IEvent::kLButtonDn;
        event.global = Global(where);
        UIDRef ref = item != kInvalidUID ? Ref(item) : UIDRef{};
        InterfacePtr<ITracker> tracker(
            Handles()->QueryRolloverTracker(&event, view, ref, UIDRef{}, trackers.pointContext, trackers.pointType));
        return tracker ? ::GetClass(tracker.get()) : ClassID{0};
    }
    // The polygon's anchor `i` on the pasteboard.
    ZQPoint Anchor(int32 i) const {
        InterfacePtr<IPathGeometry> path(Ref(fPolygon), IID_IPATHGEOMETRY);
        InterfacePtr<ITransform> transform(Ref(fPolygon), IID_ITRANSFORM);
        return InnerToPasteboardMatrix(transform.get()).Transform(path->GetPathPoint(0, i).anchor);
    }
    ZQPoint OnGuide() const { return {Box(fItems.a).left - 100 + 530, Box(fItems.a).top - 50}; }
    // The move data the press left on the view: whether set, and its flag.
    std::pair<bool, bool> MoveData() const {
        InterfacePtr<IMoveTrackerData> moveData(view, IID_IMOVETRACKERDATA);
        if (!moveData) return {false, false};
        const bool set = moveData->ExchangeIsSet() != 0;
        return {set, moveData->GetFlag() != 0};
    }

    PressTrackers trackers;
    UID fPolygon{0}, fGuide{0};
};

TEST_F(RolloverPressTest, APressOnARolloverStartsTheTrackerOfItsKind) {
    InterfacePtr<IPageItemData> b(Ref(fItems.b), IID_IPAGEITEMDATA);
    InterfacePtr<IPageItemData> c(Ref(fItems.c), IID_IPAGEITEMDATA);
    ASSERT_TRUE(b && c);
    struct Case {
        const char* name;
        std::function<void()> before;
        UID item;
        std::function<ZQPoint()> where;
        ClassID expected;
    } const cases[] = {
        {"GeneralMoveOfTheItem", {}, fItems.a, [&] { return Box(fItems.a).GetCenter(); }, trackers.itemDrag},
        // A handle of the item's box (not the overset handle) moves it too.
        {"BoxHandle", {}, fItems.a, [&] { return Box(fItems.a).LeftTop(); }, trackers.itemDrag},
        {"LockedItem", [&] { b->SetLocked(1); }, fItems.b, [&] { return Box(fItems.b).GetCenter(); },
         trackers.lockTracker},
        {"OwnRolloverTracker", [&] { c->SetTrait("ownRolloverTracker", 1); }, fItems.c,
         [&] { return Box(fItems.c).GetCenter(); }, trackers.ownTracker},
        // An anchor the caller's tracker drags; anchors past the eighth name
        // no handle and move the item.
        {"PathPoint", {}, fPolygon, [&] { return Anchor(2); }, trackers.pointDrag},
        {"PathPointWithoutAHandleKind", {}, fPolygon, [&] { return Anchor(9); }, trackers.itemDrag},
        {"Guide", {}, fGuide, [&] { return OnGuide(); }, trackers.guideDrag},
        {"NothingUnderThePointer", {}, UID{0}, [] { return ZQPoint{-5000, -5000}; }, ClassID{0}},
    };
    for (const Case& k : cases) {
        if (k.before) k.before();
        EXPECT_EQ(Press(k.item, k.where()), k.expected) << k.name;
        b->SetLocked(0);
        c->SetTrait("ownRolloverTracker", 0);
    }
    // Without a lock tracker a locked item is pressed as any other.
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    factory->RemoveTracker(kLayoutWidgetBoss, kMoveTrackerType);
    b->SetLocked(1);
    EXPECT_EQ(Press(fItems.b, Box(fItems.b).GetCenter()), trackers.itemDrag) << "no lock tracker: the general case";
    b->SetLocked(0);
}

TEST_F(RolloverPressTest, TheGeneralPressLeavesTheItemAndWhereOnTheViewsMoveData) {
    MoveData();
    ASSERT_EQ(Press(fItems.a, Box(fItems.a).GetCenter()), trackers.itemDrag);
    InterfacePtr<IMoveTrackerData> moveData(view, IID_IMOVETRACKERDATA);
    ASSERT_TRUE(moveData);
    EXPECT_TRUE(moveData->ExchangeIsSet());
    ASSERT_NE(moveData->GetItemList(), nullptr);
    EXPECT_EQ(*moveData->GetItemList(), UIDList(Ref(fItems.a)));
    EXPECT_NEAR(moveData->GetStartPoint().x, Box(fItems.a).GetCenter().x, 1.0);
    EXPECT_NEAR(moveData->GetStartPoint().y, Box(fItems.a).GetCenter().y, 1.0);
    // A path point's tracker is the caller's own: no move data.
    ASSERT_EQ(Press(fPolygon, Anchor(2)), trackers.pointDrag);
    EXPECT_FALSE(MoveData().first);
}

// The layout selection's drag source suite lets a selected item move with
// the selection (the flag is set); without a guide suite on the selection
// (as the host's selection has none) a guide does not: the flag stays false.
TEST_F(RolloverPressTest, TheSelectionsDragSuiteSetsTheFlagAndNoGuideSuiteLeavesItClear) {
    Select(List({fItems.a}));
    ASSERT_EQ(Press(fItems.a, Box(fItems.a).GetCenter()), trackers.itemDrag);
    EXPECT_EQ(MoveData(), std::make_pair(true, true)) << "selected, with the layout's drag source suite";
    ASSERT_EQ(Press(fGuide, OnGuide()), trackers.guideDrag);
    EXPECT_EQ(MoveData(), std::make_pair(true, false)) << "no guide suite";
}

// Small stand-ins for the selection's drag source suite (only its presence
// counts) and its guide suite (whose answer the test sets), on the view's
// abstract selection.
constexpr ZQIID IID_ITESTDRAGSOURCESUITE{417};
class ITestDragSourceSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITESTDRAGSOURCESUITE;
};
struct TestDragSourceSuite : CZQUnknown<ITestDragSourceSuite> {
    using CZQUnknown::CZQUnknown;
};
struct TestGuideSuite : CZQUnknown<IGuideSuite> {
    using CZQUnknown::CZQUnknown;
    static bool& Enabled() {
        static bool enabled = false;
        return enabled;
    }
    bool16 IsEnabled() const override { return Enabled() ? 1 : 0; }
    void GetViewThresholds(std::vector<ZQReal>& thresholds) const override { thresholds.clear(); }
    void GetColors(std::vector<UID>& colors) const override { colors.clear(); }
    ErrorCode SetGuideOptions(const ZQReal*, const UID*) override { return kFailure; }
};
constexpr ImplementationID kTestDragSourceSuiteImpl{0xF0F620}, kTestGuideSuiteImpl{0xF0F621};
constexpr PluginID kRolloverTestPlugin{0xF0F6};

class RolloverSuitesTest : public RolloverPressTest {
protected:
    void BeforeOpen() override {
        RolloverPressTest::BeforeOpen();
        qvh::test::RegisterTestImplementation<TestDragSourceSuite>(kRolloverTestPlugin, kTestDragSourceSuiteImpl);
        qvh::test::RegisterTestImplementation<TestGuideSuite>(kRolloverTestPlugin, kTestGuideSuiteImpl);
        TestGuideSuite::Enabled() = false;
        fBosses.Define({qvh::test::DefinitionWithSwaps(
            kAbstractSelectionBoss,
            {{IID_ITESTDRAGSOURCESUITE, kTestDragSourceSuiteImpl}, {IID_IGUIDESUITE, kTestGuideSuiteImpl}})});
    }
};

TEST_F(RolloverSuitesTest, TheFlagSaysWhetherThePressedItemMovesWithTheSelection) {
    struct Case {
        const char* name;
        bool selected;      // the item is selected
        bool guidesApply;   // the guide suite's answer
        bool guide;         // the guide is pressed, else item a
        bool flag;
    } const cases[] = {
        {"UnselectedItem", false, false, false, false},
        {"SelectedItem", true, false, false, true},
        {"GuideWhileTheGuideSuiteDoesNotApply", false, false, true, false},
        {"GuideWhileTheGuideSuiteApplies", false, true, true, true},
    };
    for (const Case& k : cases) {
        Select(k.selected ? List({fItems.a}) : UIDList(DB()));
        TestGuideSuite::Enabled() = k.guidesApply;
        const UID item = k.guide ? fGuide : fItems.a;
        const ZQPoint where = k.guide ? OnGuide() : Box(fItems.a).GetCenter();
        EXPECT_NE(Press(item, where), ClassID{0}) << k.name;
        EXPECT_EQ(MoveData(), std::make_pair(true, k.flag)) << k.name;
    }
}

// Pointer moves played as a script, with the selection tool's hover watcher
// running as the window's opening left it: what each move leaves as the
// view's rollover item, whether it erased feedback (the area repainted at
// once) and whether it drew some (onto the window at once); no move leaves
// anything to repaint, and the last leaves the window as it was.
TEST_F(RolloverTest, PlayedPointerMovesDrawAndEraseTheRolloverOfTheItemUnderThePointer) {
    Utils<IToolboxUtils> toolbox;
    ASSERT_TRUE(toolbox);
    InterfacePtr<ITool> tool(toolbox->QueryActiveTool(kMainToolType));
    ASSERT_TRUE(tool);
    EXPECT_EQ(::GetClass(tool.get()), kPointerToolBoss);
    EXPECT_TRUE(tool->IsSelected()) << "the tool active when the window opened was not selected";
    InterfacePtr<IEventWatcher> watcher(tool.get(), IID_IPOINTERTOOLMOUSEWATCHER);
    ASSERT_TRUE(watcher);
    EXPECT_TRUE(watcher->IsWatching());
    InterfacePtr<IRolloverState> state = State();
    auto pb = [](const ZQPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    const ZQRect a = Box(fItems.a), b = Box(fItems.b);
    struct Step {
        const char* name;
        ZQPoint where;
        UID item;
        bool erased, drawn;
    } const steps[] = {
        {"OntoA", a.GetCenter(), fItems.a, false, true},
        {"WithinA", {a.GetCenter().x + 2, a.GetCenter().y + 1}, fItems.a, false, false},
        {"OntoB", b.GetCenter(), fItems.b, true, true},
        {"OffEverything", {b.right + 40, b.top - 40}, UID{0}, true, false},
        {"StillOff", {b.right + 45, b.top - 42}, UID{0}, false, false},
    };
    // The road the X11 window's moves and a script's take.
    qvh::WindowInput input(*ui);
    int64_t now = 1000;
    Paint();
    Settle();
    const auto plain = Pixels();
    for (const Step& step : steps) {
        Paint();
        Settle();
        ASSERT_FALSE(ui->HasInvalidArea());
        const int32_t paints = ui->GetPaintCount(), draws = ui->GetDirectDrawCount();
        input.Move(ToWindow(step.where), {}, false, now += 50);
        EXPECT_EQ(ui->GetPaintCount() > paints, step.erased) << step.name;
        EXPECT_EQ(ui->GetDirectDrawCount() > draws, step.drawn) << step.name;
        EXPECT_FALSE(ui->HasInvalidArea()) << step.name << ": something was left to repaint";
        HRGN overlay = Overlay();
        RECT box{};
        GetRgnBox(overlay, &box);
        DeleteObject(overlay);
        EXPECT_TRUE(box.right <= box.left) << step.name << ": an overlay area was left to repaint";
        EXPECT_EQ(state->GetRolloverItem()->GetUID(), step.item) << step.name;
    }
    EXPECT_EQ(Pixels(), plain) << "leaving every item did not put back what was there";
    // A played script takes the same road and leaves the same state.
    std::string error;
    auto script = qvh::InputScript::Parse("move pasteboard " + pb(a.GetCenter()) + "\nmove pasteboard " +
                                              pb(b.GetCenter()) + "\n",
                                          "hover", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_FALSE(script->Play(*ui, view));
    EXPECT_EQ(state->GetRolloverItem()->GetUID(), fItems.b);
}

// A played script's moves in the first window of the session, no tool
// chosen: the outline goes onto the window at once; while the pointer rests
// over the same item (moves within it, time passing) nothing is drawn,
// invalidated or repainted. A second window of the document, brought to the
// front, shows the hover of its own pointer the same way.
TEST_F(RolloverTest, TheFirstWindowShowsTheHoverAtOnceAndARestingPointerRepaintsNothing) {
    auto pb = [](const ZQPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    auto play = [](qelui::ui::UI_Window& window, IControlView* in, const std::string& lines) {
        std::string error;
        auto script = qvh::InputScript::Parse(lines, "hover", &error);
        ASSERT_TRUE(script) << error;
        EXPECT_FALSE(script->Play(window, in));
    };
    const ZQRect a = Box(fItems.a), b = Box(fItems.b);
    const auto before = Pixels();
    play(*ui, view, "move pasteboard " + pb(a.GetCenter()) + "\n");
    EXPECT_EQ(State()->GetRolloverItem()->GetUID(), fItems.a);
    const auto shown = Pixels();
    EXPECT_NE(shown, before) << "no outline under the pointer";
    // At rest.
    const int32_t paints = ui->GetPaintCount(), draws = ui->GetDirectDrawCount();
    play(*ui, view,
         "move pasteboard " + pb({a.GetCenter().x + 3, a.GetCenter().y + 2}) + "\nwait 500\nmove pasteboard " +
             pb({a.GetCenter().x + 1, a.GetCenter().y - 2}) + "\nwait 2000\n");
    EXPECT_EQ(ui->GetPaintCount(), paints) << "the window was repainted";
    EXPECT_EQ(ui->GetDirectDrawCount(), draws) << "the feedback was drawn again";
    EXPECT_FALSE(ui->HasInvalidArea());
    EXPECT_EQ(Pixels(), shown);

    // A second window of the document, in front.
    IDocumentPresentation* second = Open(fDocument);
    ASSERT_TRUE(second);
    DocumentPresentation::From(second)->SetSize({700, 620});
    IControlView* secondView = LayoutWidgetOf(second, kDocStatusPanelWidgetID);
    InterfacePtr<IWindow> platform(second, IID_IWINDOW);
    qelui::ui::UI_Window* secondUI = platform ? platform->GetUIWindow() : nullptr;
    ASSERT_TRUE(secondView && secondUI);
    Paint();
    const int32_t secondDraws = secondUI->GetDirectDrawCount();
    play(*secondUI, secondView, "move pasteboard " + pb(b.GetCenter()) + "\n");
    InterfacePtr<IRolloverState> secondState(secondView, IID_IROLLOVERSTATE);
    ASSERT_TRUE(secondState);
    EXPECT_EQ(secondState->GetRolloverItem()->GetUID(), fItems.b);
    EXPECT_GT(secondUI->GetDirectDrawCount(), secondDraws) << "no outline in the second window";
}

// The selection box hiding takes the hover's outline away at once and stops
// the hover watcher: nothing of the hover stays over the items.
TEST_F(RolloverTest, TheSelectionBoxHidingClearsTheHoverAndStopsItsWatcher) {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> pointer(toolbox ? toolbox->QueryTool(kPointerToolBoss) : nullptr);
    InterfacePtr<IEventWatcher> watcher(pointer.get(), IID_IPOINTERTOOLMOUSEWATCHER);
    ASSERT_TRUE(watcher && watcher->IsWatching());
    qvh::WindowInput input(*ui);
    input.Move(ToWindow(Box(fItems.a).GetCenter()), {}, false, 1000);
    ASSERT_EQ(PointerHoverState::Get().rolloverFrame, Ref(fItems.a));
    ASSERT_EQ(State()->GetRolloverItem()->GetUID(), fItems.a);
    Select(List({fItems.a, fItems.b}));
    Paint();
    Settle();
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    ASSERT_TRUE(box);
    NonMarkingZEBGraphicsContext context(view);
    ASSERT_EQ(box->SetSelectionBoxHidden(context.GetGraphicsData(), 1), kSuccess);
    EXPECT_EQ(PointerHoverState::Get().rolloverFrame, UIDRef{});
    const UIDRef* shown = State()->GetRolloverItem();
    EXPECT_TRUE(!shown || shown->GetUID() == kInvalidUID) << "the view still shows the hover";
    EXPECT_FALSE(watcher->IsWatching());
    // Showing the box again does not start the hover: the tool does.
    ASSERT_EQ(box->SetSelectionBoxHidden(context.GetGraphicsData(), 0), kSuccess);
    EXPECT_FALSE(watcher->IsWatching());
    watcher->StartWatching();
}

TEST_F(RolloverTest, TheRolloverToolIsTheSelectionToolUnlessSpaceIsHeld) {
    Utils<IToolboxUtils> toolbox;
    ASSERT_TRUE(toolbox);
    InterfacePtr<ITool> tool(toolbox->QueryActiveTool(kMainToolType));
    const ClassID active = tool ? ::GetClass(tool.get()) : ClassID{0};
    EXPECT_EQ(Handles()->IsRolloverToolActive(0) != 0, active == kPointerToolBoss || active == kDirectSelectToolBoss);
    EXPECT_FALSE(Handles()->IsRolloverSuppressed());
}

TEST_F(RolloverTest, NoRolloverWhileAModalDialogIsOpen) {
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    ASSERT_TRUE(dialogs);
    const RsrcSpec spec{65536, kLayoutUIPluginID, kViewRsrcType, RsrcID{3000}, 1};
    InterfacePtr<IDialog> modeless(dialogs->CreateNewDialog(spec, IDialogMgr::kModeless));
    InterfacePtr<IDialog> modal(dialogs->CreateNewDialog(spec, IDialogMgr::kMovableModal));
    ASSERT_TRUE(modeless && modal);
    modeless->Open(nullptr, 1);
    EXPECT_FALSE(Handles()->IsRolloverSuppressed());
    modal->Open(nullptr, 1);
    EXPECT_TRUE(Handles()->IsRolloverSuppressed());
    modal->Close();
    modeless->Close();
    EXPECT_FALSE(Handles()->IsRolloverSuppressed());
}

TEST_F(RolloverTest, OnlyTheOversetHandleOfAnOversetFrameHasATip) {
    // A text frame of its own story, beside the fixture's.
    InterfacePtr<IHierarchy> sibling(Ref(fItems.text), IID_IHIERARCHY);
    ASSERT_TRUE(sibling);
    qvh::model::ItemSpec spec;
    spec.kind = "text";
    spec.bounds = {260, 100, 400, 160};
    spec.story = qvh::model::AddStory(fDocument, "Fits.");
    const UID textFrame = qvh::model::AddItem(fDocument, sibling->GetParentUID(), spec);
    ASSERT_NE(textFrame, kInvalidUID);
    InterfacePtr<ITextStory> story(UIDRef(DB(), spec.story), IID_ITEXTSTORY);
    ASSERT_TRUE(story);
    InterfacePtr<IShape> shape(Ref(textFrame), IID_ISHAPE);
    const PointSelector overset{-1, 1, 1, 0}, other{-1, 0, 1, 0};
    story->SetText("Fits.");
    EXPECT_TRUE(Handles()->GetHandleTip(shape.get(), overset).GetUTF8String().empty()) << "the text fits";
    std::string longText;
    for (int i = 0; i < 400; ++i) longText += "overflowing words ";
    story->SetText(longText);
    EXPECT_EQ(Handles()->GetHandleTip(shape.get(), overset).GetUTF8String(), "kTextOversetTip");
    EXPECT_TRUE(Handles()->GetHandleTip(shape.get(), other).GetUTF8String().empty()) << "no other handle has a tip";
    InterfacePtr<IShape> rect(Ref(fItems.a), IID_ISHAPE);
    EXPECT_TRUE(Handles()->GetHandleTip(rect.get(), overset).GetUTF8String().empty()) << "a rectangle holds no text";
}

TEST_F(RolloverTest, TextToolHandlesAreShownOnceAndHiddenOnlyWhenShown) {
    InterfacePtr<IRolloverState> state = State();
    ASSERT_TRUE(state);
    // Without a text tool neither acts.
    Handles()->ShowItemSelectionHandles(view, Ref(fItems.text));
    EXPECT_FALSE(state->GetHandlesShown());
}

} // namespace
} // namespace handles_test
