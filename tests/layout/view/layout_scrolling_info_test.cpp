// What a layout view records while it scrolls continuously: the page items
// that changed and the window area the scroll exposed, invalidated once when
// the scroll ends.
//
// The fixture: two spreads with a page of 600 x 400 each, at y 0 and y 500;
// the first spread holds twelve 20 x 20 rectangles along y 10, the second
// two. The view is 400 x 300 window pixels at (0, 0) showing x 0..400,
// y 0..300 at 100%, so window pixels and content units coincide.
#include "scrolling_view_test_support.h"

#include <algorithm>

#include "public/interfaces/ILayoutScrollingInfo.h"
#include "view/LayoutScrollingInfo.h"
#include "view/QLLayoutPanorama.h"
#include "doc/item_shape.h"
#include "widgets/draw_flags_utils.h"
#include "win/regions.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {
namespace {

constexpr ClassID kScrollingTestWidgetBoss{0xF0E7C1};

class ScrollingInfoTest : public ScrollingViewTest {
protected:
    void SetUp() override {
        ScrollingViewTest::SetUp();
        fBosses.Define({ScrollingViewDefinition(kScrollingTestWidgetBoss, {IID_ILAYOUTSCROLLINGINFO})});
        flags = qvh::test::HostScrollDrawFlags();
        ASSERT_TRUE(flags);
        flags->SetScrollFlags(0);
        flags->SetLayoutDrawFlags(0);

        MakeFixtureSpreads("Scrolling");
        {
            qvh::model::BuildingScope building(f.document);
            const UID docLayer = qvh::model::AddLayer(f.document, "Items");
            for (size_t s = 0; s < f.spreads.size(); ++s) {
                const UID parent = qvh::model::SpreadLayerFor(f.document, f.spreads[s], docLayer, false);
                const int count = s == 0 ? 12 : 2;
                for (int i = 0; i < count; ++i) {
                    qvh::model::ItemSpec rect;
                    rect.kind = "rect";
                    const ZQReal top = s == 0 ? 10 : 510;
                    rect.bounds = {10.0 + 30 * i, top, 30.0 + 30 * i, top + 20};
                    items[s].push_back(qvh::model::AddItem(f.document, parent, rect));
                }
            }
        }
        MakeView(kScrollingTestWidgetBoss);
        info = InterfacePtr<ILayoutScrollingInfo>(data.get(), IID_ILAYOUTSCROLLINGINFO);
        ASSERT_TRUE(info);
        impl = dynamic_cast<LayoutScrollingInfo*>(info.get());
        ASSERT_TRUE(impl);
        panorama->ScrollViewCenterTo({200, 150}, 0);
        ASSERT_EQ(view->GetContentBounds_(), (ZQRect{0, 0, 400, 300}));
        Painted();
    }
    void ReleaseView() override {
        impl = nullptr;
        info.reset();
        ScrollingViewTest::ReleaseView();
    }

    // Every rectangle the view was asked to paint since the last Painted.
    std::vector<RECT> Asked() const {
        std::vector<RECT> out;
        for (const auto& i : static_cast<AbstractControlView*>(view.get())->Invalidations()) {
            if (i.wholeView) out.push_back({-1, -1, -1, -1});
            else out.push_back(i.Box());
        }
        return out;
    }
    UIDRef Item(size_t spread, int i) const { return f.Ref(items[spread][static_cast<size_t>(i)]); }
    InterfacePtr<IZQUnknown> Object(const UIDRef& ref) const { return InterfacePtr<IZQUnknown>(ref, IID_IZQUNKNOWN); }
    static RECT WindowRect(ZQReal l, ZQReal t, ZQReal r, ZQReal b) {
        return {static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
    }

    CScrollDrawFlagsUtils* flags = nullptr;
    std::vector<UID> items[2];
    InterfacePtr<ILayoutScrollingInfo> info;
    LayoutScrollingInfo* impl = nullptr;
};

TEST_F(ScrollingInfoTest, AnItemIsRecordedOnceAndOnlyWithHandles) {
    info->SetRecording(1);
    EXPECT_EQ(info->IsRecording(), 1u);
    info->AddItem(Object(Item(0, 0)).get());
    info->AddItem(Object(Item(0, 0)).get());
    info->AddItemRef(Item(0, 0));
    info->AddItemRef(Item(1, 1));
    ASSERT_EQ(impl->GetChangedItems().size(), 2u);
    EXPECT_EQ(impl->GetChangedItems().begin()->first, f.spreads[0]);
    EXPECT_EQ(impl->GetChangedItems().rbegin()->first, f.spreads[1]);

    // A spread and a page have no handles: a change, nothing recorded.
    info->ClearChanges();
    info->AddItemRef(f.Ref(f.spreads[0]));
    info->AddItem(Object(f.Ref(f.pages[0])).get());
    info->AddItem(nullptr);
    EXPECT_TRUE(info->HasChanges());
    EXPECT_EQ(impl->GetChangedItems().size(), 2u);

    // Removing works only while recording.
    info->RemoveItemRef(Item(1, 1));
    EXPECT_EQ(impl->GetChangedItems().size(), 1u);
    info->SetSuspended(1);
    info->SetRecording(0);  // suspended: nothing flushed, the set kept
    info->SetSuspended(0);
    info->RemoveItem(Object(Item(0, 0)).get());
    EXPECT_EQ(impl->GetChangedItems().size(), 1u);
    EXPECT_EQ(info->IsRecording(), 0u);
}

TEST_F(ScrollingInfoTest, NineItemsAreInvalidatedOneByOneTenAsTheirSpread) {
    InterfacePtr<IShape> spreadShape(f.Ref(f.spreads[0]), IID_ISHAPE);
    ASSERT_TRUE(spreadShape);
    const ZQRect spread = spreadShape->GetPaintedBounds(view->GetContentToWindowMatrix());
    const RECT spreadInView = WindowRect(std::max(spread.left, 0.0), std::max(spread.top, 0.0),
                                         std::min(spread.right, 400.0), std::min(spread.bottom, 300.0));
    for (int count : {9, 10, 12}) {
        SCOPED_TRACE(count);
        Painted();
        info->SetRecording(1);
        for (int i = 0; i < count; ++i) info->AddItemRef(Item(0, i));
        info->SetRecording(0);
        std::vector<RECT> asked = Asked();
        if (count < 10) {
            ASSERT_EQ(asked.size(), static_cast<size_t>(count));
            // Each item's bounds.
            for (int i = 0; i < count; ++i)
                EXPECT_NE(std::find(asked.begin(), asked.end(), WindowRect(10 + 30 * i, 10, 30 + 30 * i, 30)),
                          asked.end())
                    << i;
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], spreadInView);
        }
        EXPECT_TRUE(impl->GetChangedItems().empty());
        EXPECT_FALSE(info->HasChanges());
    }
}

TEST_F(ScrollingInfoTest, ItemsOfSpreadsOutOfSightAndDeletedItemsAreSkipped) {
    info->SetRecording(1);
    info->AddItemRef(Item(1, 0));  // the second spread is not near the view
    info->AddItemRef(Item(0, 1));
    info->AddItemRef(Item(0, 2));
    {
        qvh::model::BuildingScope building(f.document);
        ASSERT_TRUE(f.db()->DeleteUID(items[0][2]));
    }
    info->SetRecording(0);
    EXPECT_EQ(Asked(), (std::vector<RECT>{WindowRect(40, 10, 60, 30)}));
}

// A master item is recorded under its master spread, which the view does
// not show itself: it is invalidated where the pages that apply its master
// show it, and only when it changed.
TEST_F(ScrollingInfoTest, AChangedMasterItemIsInvalidatedWhereTheSpreadShowsIt) {
    UID shown{0}, unapplied{0};
    {
        qvh::model::BuildingScope building(f.document);
        const UID layer = qvh::model::AddLayer(f.document, "Masters");
        auto master = [&](const std::string& name) {
            qvh::model::SpreadSpec spec;
            spec.master = true;
            spec.masterName = name;
            spec.transform = ZQMatrix::Translation(0, 0);
            const UID spread = qvh::model::AddSpread(f.document, spec);
            qvh::model::PageSpec page;
            page.size = {600, 400};
            page.position = ZQPoint{0, 0};
            qvh::model::AddPage(f.document, spread, page);
            return spread;
        };
        auto rect = [&](UID spread, ZQRect bounds) {
            qvh::model::ItemSpec spec;
            spec.kind = "rect";
            spec.bounds = bounds;
            return qvh::model::AddItem(f.document, qvh::model::SpreadLayerFor(f.document, spread, layer, false), spec);
        };
        const UID a = master("A"), b = master("B");
        shown = rect(a, {100, 150, 140, 190});
        rect(a, {200, 150, 240, 190});  // shown, not changed
        unapplied = rect(b, {300, 150, 340, 190});
        // A second page on the first spread, over its first one, applies A.
        qvh::model::PageSpec page;
        page.size = {600, 400};
        page.position = ZQPoint{0, 0};
        page.master = a;
        qvh::model::AddPage(f.document, f.spreads[0], page);
    }
    info->SetRecording(1);
    info->AddItemRef(f.Ref(shown));
    info->AddItemRef(f.Ref(unapplied));
    info->AddItemRef(Item(0, 1));
    ASSERT_EQ(impl->GetChangedItems().size(), 3u);
    info->SetRecording(0);
    std::vector<RECT> asked = Asked();
    std::sort(asked.begin(), asked.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    EXPECT_EQ(asked, (std::vector<RECT>{WindowRect(40, 10, 60, 30), WindowRect(100, 150, 140, 190)}));
    EXPECT_TRUE(impl->GetChangedItems().empty());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ScrollingInfoTest, StoppingWithoutAChangeInvalidatesNothing) {
    info->SetRecording(1);
    info->AddItemRef(Item(0, 0));
    info->ClearChanges();
    info->SetRecording(0);
    EXPECT_TRUE(Asked().empty());
    EXPECT_TRUE(impl->GetChangedItems().empty());
}

TEST_F(ScrollingInfoTest, ARecordingStartedWhileSuspendedRecordsNothing) {
    flags->SetLayoutDrawFlags(1);
    info->SetSuspended(1);
    info->SetRecording(1);
    EXPECT_EQ(info->IsRecording(), 1u);
    info->AddItemRef(Item(0, 0));
    HRGN area = CreateRectRgn(0, 0, 50, 50);
    info->AddExposedRegion(area);
    DeleteObject(area);
    EXPECT_TRUE(impl->GetChangedItems().empty());
    EXPECT_FALSE(info->HasChanges());
    EXPECT_EQ(impl->GetExposedRegion(), nullptr);
    info->SetSuspended(0);
    info->SetRecording(0);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(ScrollingInfoTest, TheExposedAreaMovesAgainstTheScrollAndIsDrawnWhenItEnds) {
    flags->SetLayoutDrawFlags(1);
    info->SetRecording(1);
    HRGN area = CreateRectRgn(0, 0, 10, 10);
    info->AddExposedRegion(area);
    info->OffsetExposedRegion(POINT{5, -3});
    ASSERT_NE(impl->GetExposedRegion(), nullptr);
    EXPECT_EQ(BoxOf(impl->GetExposedRegion()), (RECT{-5, 3, 5, 13}));
    // The object keeps its own copy.
    OffsetRgn(area, 100, 100);
    EXPECT_EQ(BoxOf(impl->GetExposedRegion()), (RECT{-5, 3, 5, 13}));
    DeleteObject(area);
    area = CreateRectRgn(20, 20, 30, 30);
    info->AddExposedRegion(area);
    DeleteObject(area);
    EXPECT_EQ(BoxOf(impl->GetExposedRegion()), (RECT{-5, 3, 30, 30}));

    info->AddItemRef(f.Ref(f.spreads[0]));  // a change without a recorded item
    info->SetRecording(0);
    HRGN pending = controller->CopyContentRegion();
    EXPECT_EQ(BoxOf(pending), (RECT{0, 3, 30, 30}));  // cut to the view
    DeleteObject(pending);
    EXPECT_EQ(impl->GetExposedRegion(), nullptr);
}

// Kept after a scroll without changes, the exposed area would outlive the
// scroll, grow with every later one and be invalidated long after.
TEST_F(ScrollingInfoTest, AScrollWithoutChangesDropsItsExposedArea) {
    flags->SetLayoutDrawFlags(1);
    info->SetRecording(1);
    HRGN area = CreateRectRgn(0, 0, 100, 100);
    info->AddExposedRegion(area);
    DeleteObject(area);
    info->SetRecording(0);
    EXPECT_EQ(impl->GetExposedRegion(), nullptr);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(qvh::test::LiveRegionCount(), liveRegions);

    // The next scroll flushes only its own area.
    info->SetRecording(1);
    area = CreateRectRgn(300, 200, 310, 210);
    info->AddExposedRegion(area);
    DeleteObject(area);
    info->AddItemRef(f.Ref(f.spreads[0]));
    info->SetRecording(0);
    HRGN pending = controller->CopyContentRegion();
    EXPECT_EQ(BoxOf(pending), (RECT{300, 200, 310, 210}));
    DeleteObject(pending);
}

TEST_F(ScrollingInfoTest, AnExposedAreaGoesWithTheObject) {
    flags->SetLayoutDrawFlags(1);
    info->SetRecording(1);
    HRGN area = CreateRectRgn(0, 0, 100, 100);
    info->AddExposedRegion(area);
    DeleteObject(area);
    ASSERT_EQ(qvh::test::LiveRegionCount(), liveRegions + 1);
    // The view goes while it records: TearDown checks that no region is left.
}

TEST_F(ScrollingInfoTest, PixelScrollingRecordsTheExposedStrips) {
    // The offscreen path with the offscreen scrolled (flag 4) and the cached draw path.
    flags->SetScrollFlags(0x4);
    flags->SetLayoutDrawFlags(1);
    controller->SetSecondFlag(1);
    Painted();
    info->SetRecording(1);
    ASSERT_EQ(panorama->ScrollBy({10, 0}, 0, nullptr), (ZQPoint{10, 0}));
    ASSERT_NE(impl->GetExposedRegion(), nullptr);
    // The strip is one pixel wider than the distance.
    EXPECT_EQ(BoxOf(impl->GetExposedRegion()), (RECT{389, 0, 400, 300}));
    Painted();  // pending areas would make the next scroll draw everything again
    ASSERT_EQ(panorama->ScrollBy({0, 20}, 0, nullptr), (ZQPoint{0, 20}));
    // The first strip moved up with the content; the new one is at the bottom.
    HRGN expected = CreateRectRgn(389, -20, 400, 280);
    HRGN bottom = CreateRectRgn(0, 279, 400, 300);
    CombineRgn(expected, expected, bottom, RGN_OR);
    EXPECT_TRUE(EqualRgn(expected, impl->GetExposedRegion()));
    DeleteObject(expected);
    DeleteObject(bottom);

    // Without the cached draw path nothing is recorded.
    info->SetRecording(0);
    flags->SetLayoutDrawFlags(0);
    info->SetRecording(1);
    Painted();
    panorama->ScrollBy({10, 0}, 0, nullptr);
    EXPECT_EQ(impl->GetExposedRegion(), nullptr);
    info->SetRecording(0);
}

TEST_F(ScrollingInfoTest, TheScrollValueIsKeptAsGiven) {
    info->SetRecording(2);  // no view draws on the GPU yet
    EXPECT_EQ(info->GetScrollValue(), 0u);
    info->SetScrollValue(1);
    EXPECT_EQ(info->GetScrollValue(), 1u);
    info->SetRecording(0);
    EXPECT_EQ(info->GetScrollValue(), 0u);
}

} // namespace
} // namespace layout_ui_utils_test
