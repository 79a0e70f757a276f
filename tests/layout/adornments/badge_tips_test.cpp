// The badges as the pointer meets them in a layout window: the tip each
// answers where it is drawn (through the window's tip service), the tip
// classes on the badges' bosses, and where a press on a badge drawn with a
// selected frame's handles goes.
#include "adornments_test_support.h"

#include <string>

#include "adornments/FormFieldMissingFontAdornment.h"
#include "adornments/ZorbeAdornment.h"
#include "cmd/command_data.h"
#include "doc/links.h"
#include "files/resource_file.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "handles/AltTextIconAdornment.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/interfaces/ILayoutHitTestSuite.h"
#include "widgets/event_handler.h"
#include "widgets/rollover_state.h"
#include "tracking/move_tracker_data.h"
#include "gfx/hit_test.h"
#include "widgets/tips.h"
#include "tracking/tracking.h"

namespace adornments_test {
namespace {

// The tests share this fixture because badges reach an item through a registration kept outside
// the document. Its point helpers ask the adornment classes for positions wherever they offer
// them, so most tests aim at computed places and not at fixed coordinates. The points come back in
// window units, and a caller that needs pasteboard units converts them with Pasteboard.
class BadgeTipsTest : public BadgesTest {
protected:
    // The badges every item of a class carries, as the plug-in declares
    // them.
    void SetUp() override {
        BadgesTest::SetUp();
        std::string error;
        auto resources = qvh::ReadResourceFile(QV_TEST_LAYOUTUI_RESOURCES, &error);
        ASSERT_TRUE(resources) << error;
        // Registers what the resource file declares, so the tests run against the plug-in's own
        // list of badges. TearDown has to undo this.
        qvh::RegisterItemAdornments(resources->plugin, resources->adornments);
    }
    void TearDown() override {
        // The registration and the purchase requests are not members of the fixture and would
        // outlive it, so an empty list and a clear keep them from reaching the next test. The base
        // class goes last because it drops the window.
        qvh::RegisterItemAdornments(kLayoutUIPluginID, {});
        qvh::Zorbe::ClearPurchaseRequests();
        BadgesTest::TearDown();
    }
    // The middle of each badge in window units.
    ZQPoint AltTextBadge(UID item) const {
        // The alt-text mark is anchored to the path bounds, whereas the other helpers start from
        // InnerBounds, which takes the stroke bounds. On a stroked frame the two can differ, so
        // they are not interchangeable.
        InterfacePtr<IGeometry> geometry(Ref(item), IID_IGEOMETRY);
        return alttext::IconAnchor(geometry->GetPathBoundingBox(), InnerToWindow(item));
    }
    ZQPoint MissingFontBadge(UID item) const {
        InterfacePtr<IAdornmentShape> warning = MakeAdornment<IAdornmentShape>(kFormFieldMissingFontAdornmentBoss);
        auto* impl = static_cast<FormFieldMissingFontAdornment*>(warning.get());
        ZQReal offset = 0;
        // An ASSERT cannot be used in a function that returns a value, so a field without an
        // offset is reported here and the helper still goes on with whatever offset holds, 0 at
        // the start.
        EXPECT_TRUE(FormFieldMissingFontAdornment::GetIconOffset(Shape(item).get(), offset));
        return Centre(FormFieldMissingFontAdornment::IconRect(InnerBounds(item), InnerToWindow(item), offset,
                                                              impl->QueryArt()->GetBounds()));
    }
    ZQPoint ZorbeBadge(UID item, bool inSync) const {
        InterfacePtr<IAdornmentHandleShape> badge = MakeAdornment<IAdornmentHandleShape>(kZorbeAdornmentBoss);
        auto* impl = static_cast<ZorbeAdornment*>(badge.get());
        // The position is the icon's top left corner, so half the icon's size is added to reach
        // its middle: a position of (100, 50) with an icon of 16 x 12 gives (108, 56). The same
        // inSync flag must choose both the position and the icon, or the middle would belong to
        // neither badge.
        const ZQPoint at = impl->GetBadgePosition(InnerBounds(item), InnerToWindow(item), inSync);
        const ZQRect icon = impl->QueryBadgeIcon(inSync)->GetBounds();
        return {at.x + icon.Width() / 2, at.y + icon.Height() / 2};
    }
    ZQPoint LockBadge() const {
        // The lock sits on the left edge, 25 units down (README).
        return InnerToWindow(kLockedRect).Transform(ZQPoint{InnerBounds(kLockedRect).left, InnerBounds(kLockedRect).top + 28});
    }
    // The hit-test suite is given pasteboard points, while FindTipAt is given window points. Only
    // presses go through this conversion.
    ZQPoint Pasteboard(const ZQPoint& window) const { return view->GetWindowToContentMatrix().Transform(window); }
    InterfacePtr<ILayoutHitTestSuite> HitTestSuite() const {
        InterfacePtr<IConcreteSelection> layout = LayoutSelection();
        return InterfacePtr<ILayoutHitTestSuite>(layout.get(), IID_ILAYOUTHITTESTSUITE);
    }
};

TEST_F(BadgeTipsTest, EachBadgeAnswersItsTipWhereItIsDrawn) {
    struct Case {
        const char* name;
        std::vector<UID> selected;
        ZQPoint at;
        const char* tip;
        UID item;
    };
    // The points are worked out once, before any row selects anything, so they depend on the
    // items' geometry and not on the selection. That lets the cart's place be tried both with its
    // frame selected and with nothing selected.
    const Case cases[] = {
        {"the alt-text mark", {}, AltTextBadge(kInSyncFrame),
         "Alt-Click to edit Alt Text\nAlt Text: Sunrise over the harbour", kInSyncFrame},
        {"the alt-text mark of a selected frame", {kInSyncFrame}, AltTextBadge(kInSyncFrame),
         "Alt-Click to edit Alt Text\nAlt Text: Sunrise over the harbour", kInSyncFrame},
        {"the missing-font warning", {}, MissingFontBadge(kMissingBoldField), "The font of this field is missing",
         kMissingBoldField},
        {"the cart of the one selected frame", {kCartFrame}, ZorbeBadge(kCartFrame, false), "Buy this asset from Zorbe",
         kCartFrame},
        {"the in-sync mark", {kInSyncFrame}, ZorbeBadge(kInSyncFrame, true), "This asset is licensed and up to date",
         kInSyncFrame},
        {"where the cart shows when its frame is selected", {}, ZorbeBadge(kCartFrame, false), "", kInvalidUID},
        {"a lock, which has no tip", {}, LockBadge(), "", kInvalidUID},
        {"the middle of a frame", {}, Centre(InnerToWindow(kCartFrame).Transform(InnerBounds(kCartFrame))), "",
         kInvalidUID},
    };
    for (const Case& c : cases) {
        // Select replaces the previous selection, so no row inherits the frames of the row before
        // it, and an empty list asks for no selection at all.
        Select(c.selected);
        const qvh::FoundTip found = qvh::FindTipAt(view, c.at);
        EXPECT_EQ(found.text.GetUTF8String(), c.tip) << c.name;
        // The item is compared only when a tip is expected. The kInvalidUID in the other rows just
        // fills the field.
        if (*c.tip) {
            EXPECT_EQ(found.item, Ref(c.item)) << c.name;
        }
    }
}

TEST_F(BadgeTipsTest, TheTipsSpeakOnlyWhileASelectionToolIsActive) {
    // The cart needs its frame selected, while the warning shows without a selection, so the
    // checks below cover both sorts of badge.
    Select({kCartFrame});
    Utils<IToolboxUtils> toolbox;
    ASSERT_TRUE(toolbox->SetActiveTool(kDirectSelectToolBoss));
    EXPECT_EQ(qvh::FindTipAt(view, MissingFontBadge(kMissingBoldField)).text.GetUTF8String(),
              "The font of this field is missing");
    EXPECT_EQ(qvh::FindTipAt(view, ZorbeBadge(kCartFrame, false)).text.GetUTF8String(), "Buy this asset from Zorbe");
    // The selection and the points stay as they were, so the change of tool alone accounts for the
    // tips falling silent.
    ASSERT_TRUE(toolbox->SetActiveTool(kScaleToolBoss));
    EXPECT_EQ(qvh::FindTipAt(view, MissingFontBadge(kMissingBoldField)).text.GetUTF8String(), "");
    EXPECT_EQ(qvh::FindTipAt(view, ZorbeBadge(kCartFrame, false)).text.GetUTF8String(), "");
}

TEST_F(BadgeTipsTest, TheBadgesCarryTheirTipsOnTheirOwnBosses) {
    InterfacePtr<ITip> warning = MakeAdornment<ITip>(kFormFieldMissingFontAdornmentBoss);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->GetTipText().GetKey(), "$$$/Tip/MissingFontToolTip");
    // The badge's tip reads the state of the badge that was hit.
    Select({kInSyncFrame});
    InterfacePtr<IAdornmentHandleShape> badge = MakeAdornment<IAdornmentHandleShape>(kZorbeAdornmentBoss);
    const int32 cls = static_cast<int32>(kZorbeAdornmentBoss.Get());
    // Each selector carries a handle kind and the badge's class, the two values a hit test reports
    // in path and extra when a badge is pressed.
    const PointSelector inSync{kZorbeInSyncHandle, 0, 1, cls}, cart{kZorbeCartHandle, 0, 1, cls};
    InterfacePtr<ITip> tip(badge->QueryTip(&inSync));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->GetTipText().GetKey(), "kZorbeItemInSyncTip");
    InterfacePtr<ITip> again(badge->QueryTip(&cart));
    EXPECT_EQ(again.get(), tip.get()) << "one tip on the badge's boss";
    // Read through the first pointer on purpose: the second query changed the state of the one
    // shared tip. A caller must therefore take the text before it queries the tip for another
    // handle.
    EXPECT_EQ(tip->GetTipText().GetKey(), "kZorbePurchaseCartTip");
    // The alt-text tip learns its item from the boss it shares.
    InterfacePtr<ITip> alt = MakeAdornment<ITip>(kAltTextOverlayAdornmentBoss);
    InterfacePtr<IUIDData> data(alt.get(), IID_IUIDDATA);
    ASSERT_TRUE(alt && data);
    // Until an item is set the tip has nothing to describe and answers an empty text.
    EXPECT_EQ(alt->GetTipText().GetUTF8String(), "");
    data->Set(Ref(kInSyncFrame));
    EXPECT_EQ(alt->GetTipText().GetUTF8String(), "Alt-Click to edit Alt Text\nAlt Text: Sunrise over the harbour");
}

TEST_F(BadgeTipsTest, APressOnTheCartReachesThePurchaseTrackerThroughTheHandles) {
    InterfacePtr<ILayoutHitTestSuite> suite = HitTestSuite();
    ASSERT_TRUE(suite);
    struct Case {
        const char* name;
        std::vector<UID> selected;
        ZQPoint at;
        ClassID tracker;
    };
    const Case cases[] = {
        {"the cart of the one selected frame", {kCartFrame}, ZorbeBadge(kCartFrame, false), kZorbeTrackerBoss},
        {"an in-sync mark sells nothing", {kInSyncFrame}, ZorbeBadge(kInSyncFrame, true), ClassID{0}},
        {"two frames selected show no cart", {kCartFrame, kInSyncFrame}, ZorbeBadge(kCartFrame, false), ClassID{0}},
    };
    for (const Case& c : cases) {
        Select(c.selected);
        InterfacePtr<ITracker> tracker(
            suite->HitTestWithHandler(view, Pasteboard(c.at), kPtrHitTestHandlerBoss, 0, 2));
        // A missing tracker is turned into class 0, so rows that expect none and rows that expect
        // one share a single comparison.
        EXPECT_EQ(tracker ? ::GetClass(tracker.get()) : ClassID{0}, c.tracker) << c.name;
        // This also keeps a row whose expected tracker is missing, already reported above, from
        // using a null pointer below.
        if (!tracker) continue;
        // The tracker knows which frame's asset to buy.
        InterfacePtr<IUIDListData> items(tracker.get(), IID_IUIDLISTDATA);
        ASSERT_TRUE(items && items->GetItemList()) << c.name;
        EXPECT_EQ(items->GetItemList()->Length(), 1) << c.name;
        EXPECT_EQ(items->GetItemList()->At(0), kCartFrame) << c.name;
    }
    // The frame's own handles are hit as before: its corner is no badge.
    Select({kCartFrame});
    const ZQPoint corner = InnerToWindow(kCartFrame).Transform(ZQPoint{InnerBounds(kCartFrame).left, InnerBounds(kCartFrame).top});
    PointSelector handle;
    InterfacePtr<IGeometry> hit(suite->HitTestSelectionInRect(view, Pasteboard(corner), &handle, 0, 2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(handle.path, kBoxHandleKind);
    // An extra of 0 marks one of the frame's own handles, whereas a badge's handle holds its
    // boss's class there, as the last check shows. Code that handles a hit can tell the two apart
    // by this field.
    EXPECT_EQ(handle.extra, 0);
    PointSelector badge;
    ASSERT_TRUE(InterfacePtr<IGeometry>(suite->HitTestSelectionInRect(view, Pasteboard(ZorbeBadge(kCartFrame, false)), &badge, 0, 2)));
    EXPECT_EQ(badge.path, kZorbeCartHandle);
    EXPECT_EQ(badge.extra, static_cast<int32>(kZorbeAdornmentBoss.Get()));
}

TEST_F(BadgeTipsTest, APressThatMovesASelectedFrameDragsItWithTheSelection) {
    // The selection's drag-and-drop source suite answers, and the move
    // tracker's data says the pressed frame moves as part of the selection.
    Select({kCartFrame});
    InterfacePtr<ISelectionManager> manager(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
    ASSERT_TRUE(manager);
    EXPECT_TRUE(InterfacePtr<IZQUnknown>(manager->QuerySuite(ZQIID{417})));
    UIDRef item = Ref(kCartFrame);
    InterfacePtr<IRolloverState> state(view, IID_IROLLOVERSTATE);
    ASSERT_TRUE(state);
    // No mouse move is sent to the view in this test, so the rollover item is set by hand before
    // the tracker is asked for.
    state->SetRolloverItem(item);
    const ZQPoint middle = Centre(InnerToWindow(kCartFrame).Transform(InnerBounds(kCartFrame)));
    const ZQPoint global = view->WindowToGlobal(middle);
    QLEvent press;
    press.type = IEvent::kLButtonDn;
    // The cast drops fractions, so 210.7 becomes 210. Aiming at the middle of the frame leaves
    // room for that loss.
    press.global = POINT{static_cast<LONG>(global.x), static_cast<LONG>(global.y)};
    InterfacePtr<ITracker> tracker(Utils<IGenericHandleDrawUtils>()->QueryRolloverTracker(
        &press, view, item, UIDRef(), kLayoutWidgetBoss, kMoveTrackerType));
    // The move data is read from the view and not from the returned tracker, so it must be looked
    // at after QueryRolloverTracker has run.
    InterfacePtr<IMoveTrackerData> data(view, IID_IMOVETRACKERDATA);
    ASSERT_TRUE(data && data->GetItemList());
    EXPECT_EQ(data->GetItemList()->At(0), kCartFrame);
    EXPECT_TRUE(data->GetFlag());
}

} // namespace
} // namespace adornments_test
