// The Zorbe content-service badge: when it shows and with which picture,
// where it sits and is hit, the tracker and tip it hands out, and the
// purchase a click on the cart starts.
#include "adornments_test_support.h"

#include "adornments/ZorbeAdornment.h"
#include "cmd/command_data.h"
#include "doc/links.h"
#include "om/session.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "session/usage_log.h"
#include "session/workspace.h"
#include "tracking/tracking.h"
#include "testkit/host_hooks.h"

namespace adornments_test {
namespace {

// Follows the badge from the decision to show it through to the purchase. Selection, active tool,
// badge preference, link and size on screen decide the state. A hit then fills a PointSelector,
// and that selector is what QueryTracker and QueryTip go by. The purchase test skips the hit and
// drives a tracker from the session's factory. Selection, tool, preference, purchase requests and
// usage log outlive a single call, so the tests set or clear what they depend on before they
// measure.
class ZorbeBadgeTest : public AdornmentTest<IAdornmentHandleShape, ZorbeAdornment> {
protected:
    ZorbeBadgeTest() : AdornmentTest(kZorbeAdornmentBoss) {}
    void SetUp() override {
        AdornmentTest::SetUp();
        qvh::Zorbe::ClearPurchaseRequests();
    }
    // A test that stops early at an ASSERT can leave the preference off, so it is switched on
    // again here, before the base class takes its own set-up down.
    void TearDown() override {
        SetBadgesShown(1);
        qvh::Zorbe::ClearPurchaseRequests();
        AdornmentTest::TearDown();
    }
    InterfacePtr<IHandleShape> Handle(UID item) const { return InterfacePtr<IHandleShape>(Ref(item), IID_IHANDLESHAPE); }
    // Judges the item as it would look at `zoom`: the scale goes into the matrix while the inner
    // bounds stay as they are. The selection is read at the time of the call, so callers have to
    // select first.
    ZorbeBadgeState State(UID item, ZQReal zoom = 1) {
        InterfacePtr<IConcreteSelection> csb = LayoutSelection();
        return ZorbeAdornment::GetBadgeState(Shape(item).get(), InnerToWindow(item) * ZQMatrix::Scaling(zoom, zoom),
                                             InnerBounds(item), csb.get());
    }
    void SetBadgesShown(bool16 on) {
        InterfacePtr<IWorkspace> ws(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<IBadgePrefs> prefs(ws.get(), IID_IBADGEPREFS);
        if (prefs) prefs->SetShowContentBadges(on);
    }
    // False also when the adornment has no such flag, so only a true result proves that the
    // interface is there.
    bool InSyncFlag() {
        InterfacePtr<IBoolData> flag(adornment.get(), IID_IZORBEINSYNCFLAG);
        return flag && flag->GetBool();
    }
    // A hit test of the badge of `item` at `windowPoint`.
    bool16 Hit(UID item, const ZQPoint& windowPoint, PointSelector* selector) {
        // The port and the context stand in for a window being drawn, which lets the hit test run
        // with graphics data but no screen. They are declared before the data that refers to them
        // and so outlive it.
        qvh::test::RecordingPort port;
        ViewPortGraphicsContext context(&port, view->GetContentToWindowMatrix(), view, nullptr);
        handles::ScopedGraphicsData gd(&context);
        InterfacePtr<IGraphicsPort> graphics(context.GetViewPort(), IID_IGRAPHICSPORT);
        // Has to be set before HitTest, which receives the graphics data and with it this matrix
        // from the item's inner space to the window.
        graphics->SetCurrentMatrix(InnerToWindow(item));
        InterfacePtr<IHandleShape> handle = Handle(item);
        return adornment->HitTest(handle.get(), 2, gd.get(), Around(windowPoint), selector, 0);
    }
    // GetBadgePosition gives the top left corner, so half the icon's width and height lead to its
    // centre. Both calls need the same `inSync`, as picture and position are asked for by that
    // state. The selection plays no part, so the point can also be had for a badge that is hidden.
    ZQPoint BadgeCentre(UID item, bool inSync) {
        ColorizedIcon* icon = Impl()->QueryBadgeIcon(inSync);
        const ZQPoint at = Impl()->GetBadgePosition(InnerBounds(item), InnerToWindow(item), inSync);
        return {at.x + icon->GetBounds().Width() / 2, at.y + icon->GetBounds().Height() / 2};
    }
};

TEST_F(ZorbeBadgeTest, TheBadgeShowsOnTheOnlySelectedFrameOfAnAsset) {
    Utils<IToolboxUtils> toolbox;
    struct Case {
        const char* name;
        std::vector<UID> selected;
        UID item;
        ClassID tool;
        ZQReal zoom;
        bool badges;
        bool hidden, inSync;
    };
    const Case cases[] = {
        {"an asset not bought yet", {kCartFrame}, kCartFrame, kPointerToolBoss, 1, true, false, false},
        {"a bought current asset", {kInSyncFrame}, kInSyncFrame, kPointerToolBoss, 1, true, false, true},
        {"with the direct selection tool", {kCartFrame}, kCartFrame, kDirectSelectToolBoss, 1, true, false, false},
        {"two frames selected", {kCartFrame, kInSyncFrame}, kCartFrame, kPointerToolBoss, 1, true, true, true},
        {"nothing selected", {}, kCartFrame, kPointerToolBoss, 1, true, true, false},
        {"another tool", {kCartFrame}, kCartFrame, kScaleToolBoss, 1, true, true, false},
        {"badges turned off", {kCartFrame}, kCartFrame, kPointerToolBoss, 1, false, true, false},
        {"too small on screen", {kCartFrame}, kCartFrame, kPointerToolBoss, 0.25, true, true, true},
        {"no graphic frame", {kLockedRect}, kLockedRect, kPointerToolBoss, 1, true, true, false},
    };
    for (const Case& c : cases) {
        // Selection, tool and preference are set afresh for each case because they carry over: the
        // case after \"badges turned off\" has to switch them on again.
        Select(c.selected);
        ASSERT_TRUE(toolbox->SetActiveTool(c.tool)) << c.name;
        SetBadgesShown(c.badges ? 1 : 0);
        const ZorbeBadgeState s = State(c.item, c.zoom);
        EXPECT_EQ(s.hidden, c.hidden) << c.name;
        // The picture is compared only for a badge that shows. In rows with hidden set, the inSync
        // column has no effect, whatever it holds.
        if (!c.hidden) {
            EXPECT_EQ(s.inSync, c.inSync) << c.name;
        }
    }
}

TEST_F(ZorbeBadgeTest, AFrameShowsItFromSeventyByAHundredEitherWayUp) {
    Select({kCartFrame});
    struct Case {
        ZQRect bounds;
        bool hidden;
    };
    // The shorter side needs 70 and the longer side 100, whichever is the width. So 99.9 by 99.9
    // fails although both sides are well over 70, because neither reaches 100.
    const Case cases[] = {
        {{0, 0, 70, 100}, false},  {{0, 0, 100, 70}, false}, {{0, 0, 69.9, 100}, true},
        {{0, 0, 100, 69.9}, true}, {{0, 0, 99.9, 99.9}, true}, {{0, 0, 100, 100}, false},
    };
    InterfacePtr<IConcreteSelection> csb = LayoutSelection();
    // The bounds are passed in directly, so the frame itself keeps its size. Together with the
    // default matrix they count one to one as the size on screen.
    for (const Case& c : cases)
        EXPECT_EQ(ZorbeAdornment::GetBadgeState(Shape(kCartFrame).get(), ZQMatrix{}, c.bounds, csb.get()).hidden,
                  c.hidden)
            << c.bounds.Width() << " x " << c.bounds.Height();
}

TEST_F(ZorbeBadgeTest, ContentThatIsNoAssetOrWhoseLinkIsMissingShowsNone) {
    // The cart frame's link goes missing; a bought asset that is no longer
    // the service's current one has nothing to show either.
    std::vector<UID> links;
    InterfacePtr<IHierarchy> frame(Ref(kCartFrame), IID_IHIERARCHY);
    InterfacePtr<ILinkDirectory> directory(badges, IID_ILINKDIRECTORY);
    // The left side fills `links` before the right side counts them. It must hold before links[0]
    // is read. The link belongs to the frame's child, its content, and not to the frame.
    ASSERT_TRUE(directory->GetLinksOf(frame->GetChildUID(0), links) && links.size() == 1);
    InterfacePtr<ILinkResource> resource(Ref(links[0]), IID_ILINKRESOURCE);
    // The frame stays the only selected item from here on, so a hidden badge below comes from the
    // link alone.
    Select({kCartFrame});
    resource->Set("zorbe://stock/AX-1042", kLinkStateMissing, {true, false, true});
    EXPECT_TRUE(State(kCartFrame).hidden);
    // State and flags are as in a link that is in order and only the scheme of the address
    // differs, so the scheme is what marks an asset of the service.
    resource->Set("https://example.org/AX-1042", kLinkStateNormal, {true, false, true});
    EXPECT_TRUE(State(kCartFrame).hidden);
    // Differs from the last case in the second flag alone, the one for a bought asset: bought and
    // out of date hides the badge, not bought and out of date still offers the cart.
    resource->Set("zorbe://stock/AX-1042", kLinkStateNormal, {true, true, false});
    EXPECT_TRUE(State(kCartFrame).hidden);
    // Not bought and not current: the cart, with the out-of-date picture.
    resource->Set("zorbe://stock/AX-1042", kLinkStateNormal, {true, false, false});
    const ZorbeBadgeState cart = State(kCartFrame);
    EXPECT_FALSE(cart.hidden);
    EXPECT_FALSE(cart.inSync);
}

TEST_F(ZorbeBadgeTest, AHitNamesTheBadgeAndOnlyTheCartHandsOutAPurchase) {
    // A selector carries the adornment's class in its last field, which lets an adornment tell its
    // own hits from those of others.
    const int32 cls = static_cast<int32>(kZorbeAdornmentBoss.Get());
    struct Case {
        const char* name;
        UID item;
        bool inSync;
        ZQReal dx;
        bool hit;
        int32 kind;
    };
    const Case cases[] = {
        {"the cart", kCartFrame, false, 0, true, kZorbeCartHandle},
        {"beside the cart", kCartFrame, false, 30, false, 0},
        {"the in-sync mark", kInSyncFrame, true, 0, true, kZorbeInSyncHandle},
    };
    for (const Case& c : cases) {
        Select({c.item});
        // Starts with values that differ from a hit's result in the first, second and last field,
        // so the comparison below shows that the hit wrote them.
        PointSelector selector{-1, -1, 1, 0};
        const ZQPoint at = BadgeCentre(c.item, c.inSync);
        EXPECT_EQ(Hit(c.item, {at.x + c.dx, at.y}, &selector) != 0, c.hit) << c.name;
        // On a miss there is no badge to name, so neither the selector nor a tracker is looked at.
        if (!c.hit) continue;
        EXPECT_EQ(selector, (PointSelector{c.kind, 0, 1, cls})) << c.name;
        InterfacePtr<IHandleShape> handle = Handle(c.item);
        InterfacePtr<ITracker> tracker(adornment->QueryTracker(handle.get(), 2, view, {}, 0, selector));
        // The in-sync mark can be hit and named but starts nothing, so it has to give no tracker.
        EXPECT_EQ(tracker != nullptr, c.kind == kZorbeCartHandle) << c.name;
    }
    // The selection of two frames hides it from the hit as well.
    Select({kCartFrame, kInSyncFrame});
    // The point is where the cart would be if it showed, so the miss comes from the second
    // selected frame and not from the position.
    PointSelector selector;
    EXPECT_FALSE(Hit(kCartFrame, BadgeCentre(kCartFrame, false), &selector));
    // Selectors of other kinds or adornments get neither tracker nor tip.
    InterfacePtr<IHandleShape> handle = Handle(kCartFrame);
    // The kind is the cart's and only the class is off by one, so the kind alone is not enough to
    // get a tracker.
    EXPECT_FALSE(InterfacePtr<ITracker>(adornment->QueryTracker(handle.get(), 2, view, {}, 0, {kZorbeCartHandle, 0, 1, cls + 1})));
    EXPECT_FALSE(adornment->QueryTip(nullptr));
    // The reverse of the tracker case above: the class is right, but -1 is neither the cart's kind
    // nor the in-sync mark's.
    const PointSelector other{-1, 0, 1, cls};
    EXPECT_FALSE(adornment->QueryTip(&other));
}

TEST_F(ZorbeBadgeTest, AQueryLeavesTheInSyncFlagAsItWas) {
    Select({kInSyncFrame});
    // The flag has to start out false, or the check after the queries could not tell a flag left
    // alone from one that was set.
    ASSERT_FALSE(InSyncFlag());
    InterfacePtr<IHandleShape> handle = Handle(kInSyncFrame);
    // The result is not used. The call matters because it works on an in-sync badge and could
    // leave that state behind in the flag.
    adornment->GetPaintedAdornmentBounds(handle.get(), 2, InnerBounds(kInSyncFrame), InnerToWindow(kInSyncFrame));
    PointSelector selector;
    EXPECT_TRUE(Hit(kInSyncFrame, BadgeCentre(kInSyncFrame, true), &selector));
    EXPECT_FALSE(InSyncFlag());
    // The tip of the in-sync badge that was hit says so.
    InterfacePtr<ITip> tip(adornment->QueryTip(&selector));
    ASSERT_TRUE(tip);
    // Asking for the tip does set the flag, unlike the two queries above. This part therefore has
    // to come after the check that the flag is still false.
    EXPECT_TRUE(InSyncFlag());
    EXPECT_EQ(tip->GetTipText().GetKey(), "kZorbeItemInSyncTip");
    // Built by hand from the cart's kind and the class taken from the real hit, so the cart's tip
    // can be had without hitting a cart.
    const PointSelector cart{kZorbeCartHandle, 0, 1, selector.extra};
    InterfacePtr<ITip> cartTip(adornment->QueryTip(&cart));
    EXPECT_EQ(cartTip->GetTipText().GetKey(), "kZorbePurchaseCartTip");
    ASSERT_TRUE(Utils<IToolboxUtils>()->SetActiveTool(kScaleToolBoss));
    // The tip was handed out while another tool was active, so its text is worked out at each call
    // and not fixed when the tip is queried.
    EXPECT_EQ(tip->GetTipText().GetKey(), "");
}

TEST_F(ZorbeBadgeTest, AClickOnTheCartStartsThePurchaseOfAnAssetNotBoughtOnly) {
    // The log is shared beyond this test, so old events go first and recording is on only while
    // the cases run.
    qvh::UsageLog::ClearEvents();
    qvh::UsageLog::SetLoggingOn(true);
    struct Case {
        const char* name;
        UID item;
        bool began;
        std::vector<std::string> purchases;
    };
    const Case cases[] = {
        {"an asset not bought", kCartFrame, true, {"AX-1042"}},
        {"a bought asset", kInSyncFrame, false, {}},
        {"no graphic frame", kLockedRect, false, {}},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the comparison at the end sees the requests of this case alone.
        qvh::Zorbe::ClearPurchaseRequests();
        InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
        auto* tracker = factory->QueryTracker(kZorbeTrackerContext, kZorbeTrackerType);
        ASSERT_TRUE(tracker) << c.name;
        tracker->SetupTracker(view, nullptr, nullptr);
        InterfacePtr<IUIDListData> items(tracker, IID_IUIDLISTDATA);
        // The tracker learns its item from this list, so the list has to be filled before Begin
        // decides whether there is anything to buy.
        items->Set(UIDList(Ref(c.item)));
        qvh::test::TrackerDriver driver(tracker);
        const bool began = driver.Begin({200, 200});
        EXPECT_EQ(began, c.began) << c.name;
        // Begin and End use the same point, a click without a drag. If Begin refuses, there is no
        // End to come, and the tracker is released here instead.
        if (began) driver.End({200, 200});
        else tracker->Release();
        // Read after End, so a purchase counts whether the press or the release started it.
        EXPECT_EQ(qvh::Zorbe::PurchaseRequests(), c.purchases) << c.name;
    }
    const auto events = qvh::UsageLog::Events();
    // Three cases ran but one purchase began, so the two refused clicks must not have logged an
    // event. It also guards the reads of events[0].
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].group, "VelkaZorbe");
    EXPECT_EQ(events[0].name, "purchaseInitiate");
    EXPECT_EQ(events[0].value, "onObjectUI");
    qvh::UsageLog::SetLoggingOn(false);
    qvh::UsageLog::ClearEvents();
}

} // namespace
} // namespace adornments_test
