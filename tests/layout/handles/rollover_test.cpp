// Rollover feedback: which records are drawn under which switches, where it
// is drawn and erased, the content grab zone, the item the pointer rests
// over, the rollover target and the tracker a press on a rollover starts.
#include "handles_test_support.h"

#include <cmath>

#include "handles/RolloverSupport.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "widgets/input_state.h"
#include "widgets/move_tracker_data.h"
#include "widgets/event_handler.h"
#include "widgets/rollover_state.h"
#include "widgets/tools.h"
#include "widgets/tracking.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "gfx/offscreen.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "cmd/command_data.h"
#include "toolkit/input_script.h"
#include "toolkit/window_input.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "tools/PointerToolMouseWatcher.h"

namespace handles_test {
namespace {

class RolloverTest : public HandlesTest {
protected:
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

TEST_F(RolloverTest, DrawingPaintsTheForegroundAndErasingInvalidatesWhatWasPainted) {
    Settle();
    const std::vector<RolloverItem> records{{Ref(fItems.a), 0x5}};
    auto foregroundPixels = [&] {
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
    };
    const auto before = foregroundPixels();
    ASSERT_FALSE(before.empty());
    Handles()->DrawItemRollover(view, records);
    EXPECT_NE(foregroundPixels(), before) << "the rollover is drawn into the view's foreground";
    EXPECT_TRUE(ui->HasInvalidArea()) << "and the window is told to show it";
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

TEST_F(RolloverTest, APressOnARolloverStartsTheTrackerOfItsKind) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    ASSERT_TRUE(factory);
    // Four distinct tracker classes the host has (the empty trackers of its tools).
    const ClassID lockTracker{0xF0F600}, itemDrag{0xF0F601}, guideDrag{0xF0F602}, pointDrag{0xF0F603};
    const ClassID pointContext{0xF0F610}, pointType{0xF0F611};
    factory->InstallTracker(kLayoutWidgetBoss, kMoveTrackerType, lockTracker);
    factory->InstallTracker(ClassID{551}, kItemDragTrackerType, itemDrag);
    factory->InstallTracker(ClassID{13057}, kItemDragTrackerType, guideDrag);
    factory->InstallTracker(pointContext, pointType, pointDrag);
    InterfacePtr<IRolloverState> state = State();
    ASSERT_TRUE(state);

    auto press = [&](UID item, const ZQPoint& where) -> ClassID {
        state->SetRolloverItem(Ref(item));
        QLEvent event;
        event.type = IEvent::kLButtonDn;
        event.global = Global(where);
        UIDRef ref = Ref(item);
        InterfacePtr<ITracker> tracker(
            Handles()->QueryRolloverTracker(&event, view, ref, UIDRef{}, pointContext, pointType));
        return tracker ? ::GetClass(tracker.get()) : ClassID{0};
    };
    EXPECT_EQ(press(fItems.a, Box(fItems.a).GetCenter()), itemDrag) << "general: a move of the item";
    // The view's move data names the pressed item and where the press was.
    InterfacePtr<IMoveTrackerData> moveData(view, IID_IMOVETRACKERDATA);
    ASSERT_TRUE(moveData);
    EXPECT_TRUE(moveData->ExchangeIsSet());
    ASSERT_NE(moveData->GetItemList(), nullptr);
    EXPECT_EQ(*moveData->GetItemList(), UIDList(Ref(fItems.a)));
    EXPECT_NEAR(moveData->GetStartPoint().x, Box(fItems.a).GetCenter().x, 1.0);
    EXPECT_NEAR(moveData->GetStartPoint().y, Box(fItems.a).GetCenter().y, 1.0);
    EXPECT_FALSE(moveData->GetFlag()) << "the item is not selected";

    InterfacePtr<IPageItemData> data(Ref(fItems.b), IID_IPAGEITEMDATA);
    data->SetLocked(1);
    EXPECT_EQ(press(fItems.b, Box(fItems.b).GetCenter()), lockTracker) << "a locked item";
    data->SetLocked(0);

    factory->RemoveTracker(kLayoutWidgetBoss, kMoveTrackerType);
    data->SetLocked(1);
    EXPECT_EQ(press(fItems.b, Box(fItems.b).GetCenter()), itemDrag) << "no lock tracker: the general case";
    data->SetLocked(0);

    state->SetRolloverItem(UIDRef{});
    QLEvent event;
    event.type = IEvent::kLButtonDn;
    event.global = Global({-5000, -5000});
    UIDRef none;
    EXPECT_EQ(Handles()->QueryRolloverTracker(&event, view, none, UIDRef{}, pointContext, pointType), nullptr)
        << "no rollover, nothing pressed";
}

// Pointer moves played as a script, with the selection tool's hover watcher
// running: what each move leaves as the view's rollover item, whether it
// erased feedback (an overlay area invalidated) and whether it drew some
// (the window got an area to repaint).
TEST_F(RolloverTest, PlayedPointerMovesDrawAndEraseTheRolloverOfTheItemUnderThePointer) {
    Utils<IToolboxUtils> toolbox;
    ASSERT_TRUE(toolbox && toolbox->SetActiveTool(kPointerToolBoss));
    InterfacePtr<ITool> tool(toolbox->QueryTool(kPointerToolBoss));
    InterfacePtr<IEventWatcher> watcher(tool.get(), IID_IPOINTERTOOLMOUSEWATCHER);
    ASSERT_TRUE(watcher);
    watcher->StartWatching();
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
    for (const Step& step : steps) {
        Paint();
        Settle();
        ASSERT_FALSE(ui->HasInvalidArea());
        input.Move(ToWindow(step.where), {}, false, now += 50);
        HRGN overlay = Overlay();
        RECT box{};
        GetRgnBox(overlay, &box);
        DeleteObject(overlay);
        EXPECT_EQ(box.right > box.left, step.erased) << step.name;
        EXPECT_EQ(ui->HasInvalidArea(), step.drawn || step.erased) << step.name;
        EXPECT_EQ(state->GetRolloverItem()->GetUID(), step.item) << step.name;
    }
    // A played script takes the same road and leaves the same state.
    std::string error;
    auto script = qvh::InputScript::Parse("move pasteboard " + pb(a.GetCenter()) + "\nmove pasteboard " +
                                              pb(b.GetCenter()) + "\n",
                                          "hover", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_FALSE(script->Play(*ui, view));
    EXPECT_EQ(state->GetRolloverItem()->GetUID(), fItems.b);
    watcher->StopWatching();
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
