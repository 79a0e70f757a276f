// The panes of a layout window opened through the layout utilities: the
// first pane is bound to its view and active, the hidden second one is not.
#include "window/LayoutPanel.h"
#include "layout_open_window_test_support.h"
#include "widgets/ruler.h"
#include "widgets/scroll_bar.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/host_hooks.h"

namespace open_window_test {
namespace {

LayoutPanel* PaneOf(IZQUnknown* window, const WidgetID& id) {
    InterfacePtr<IPanelControlData> children(window, IID_IPANELCONTROLDATA);
    return dynamic_cast<LayoutPanel*>(children ? children->FindWidget(id) : nullptr);
}

TEST_F(OpenWindowTest, TheFirstPaneOfANewWindowIsBoundToItsViewAndActive) {
    IDocumentPresentation* window = Open(document);
    ASSERT_NE(window, nullptr) << qvh::test::AssertionTexts();
    LayoutPanel* first = PaneOf(window, kDocStatusPanelWidgetID);
    LayoutPanel* second = PaneOf(window, kSecondLayoutPaneWidgetID);
    ASSERT_TRUE(first && second);

    IControlView* layoutWidget = first->FindChild(kLayoutWidgetID);
    InterfacePtr<IPanorama> panorama(layoutWidget, IID_IPANORAMA);
    IScrollBarPanoramaSync* sync = first->GetScrollBarSync();
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->GetPanorama(), panorama.get());
    EXPECT_EQ(sync->GetScrollBarX(), first->FindChild(kLayoutHorizontalScrollBarWidgetID));
    EXPECT_EQ(sync->GetScrollBarY(), first->FindChild(kLayoutVerticalScrollBarWidgetID));
    InterfacePtr<IPanorama> ruler(first->FindChild(kHorizontalRulerWidgetID), IID_IPANORAMA);
    ASSERT_TRUE(ruler);
    EXPECT_EQ(ruler->GetPrimaryPanorama(), panorama.get());
    EXPECT_EQ(first->GetActiveState(), 1);
    EXPECT_TRUE(layoutWidget->IsEnabled());
    // The layout widget stays one unit under each scroll bar.
    const ZQRect inner = first->GetInnerContentFrame();
    EXPECT_LE(layoutWidget->GetFrame().right, inner.right - 16 + 1);
    EXPECT_LE(layoutWidget->GetFrame().bottom, inner.bottom - 16 + 1);

    // The second pane is hidden until the window is split: nothing is bound.
    EXPECT_EQ(second->GetScrollBarSync(), nullptr);
    EXPECT_FALSE(second->IsShownOnDocument());
}

} // namespace
} // namespace open_window_test
