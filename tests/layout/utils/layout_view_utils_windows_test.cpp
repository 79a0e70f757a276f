// The layout view utilities over windows: the layout views of a document's
// windows, and the layout utility service invalidating them all.
#include "../window/layout_window_test_support.h"

#include <algorithm>

#include "public/interfaces/ILayoutController.h"
#include "win/regions.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

namespace layout_window_test {
namespace {

// Two documents are open at once, so that a test can show that windows of the other one contribute
// nothing.
class ViewsOfDocumentTest : public LayoutWindowTest {
protected:
    void SetUp() override {
        LayoutWindowTest::SetUp();
        doc = MakeSpreads("Views", {{0, 0}});
        other = MakeSpreads("Other", {{0, 0}});
    }
    // The utility appends to the list it is given, so each call starts with a fresh one.
    std::vector<IControlView*> ViewsOf(IDocument* document, IControlView* leaveOut = nullptr) {
        std::vector<IControlView*> views;
        viewUtils->GetLayoutViewsOfDocument(views, leaveOut, document);
        return views;
    }
    static bool Holds(const std::vector<IControlView*>& views, IControlView* view) {
        return std::find(views.begin(), views.end(), view) != views.end();
    }

    SpreadFixture doc, other;
};

TEST_F(ViewsOfDocumentTest, EachShownPaneOfTheDocumentsWindowsContributesItsView) {
    LayoutWindow split(doc.document, 2), single(doc.document), elsewhere(other.document, 2);
    const std::vector<IControlView*> views = ViewsOf(doc.document);
    // Two panes of the split window and one of the single window make 3; the two panes of the
    // other document's window must not be counted.
    EXPECT_EQ(views.size(), 3u);
    EXPECT_TRUE(Holds(views, split.first.view.get()));
    EXPECT_TRUE(Holds(views, split.second.view.get()));
    EXPECT_TRUE(Holds(views, single.first.view.get()));
    // A window's first pane comes before its second.
    const auto firstAt = std::find(views.begin(), views.end(), split.first.view.get());
    const auto secondAt = std::find(views.begin(), views.end(), split.second.view.get());
    // A distance of exactly 1 asks for more than the order: no view of another window may stand
    // between the two panes.
    EXPECT_EQ(secondAt - firstAt, 1);
}

TEST_F(ViewsOfDocumentTest, AMinimizedWindowContributesNothingAHiddenSecondPaneOnlyItsFirst) {
    LayoutWindow minimized(doc.document, 2), hiddenSecond(doc.document, 2);
    minimized.get()->Minimize(1);
    hiddenSecond.second.view->Hide();
    const std::vector<IControlView*> views = ViewsOf(doc.document);
    // Comparing the whole list shows that neither pane of the minimized window is in it, nor the
    // hidden second pane.
    EXPECT_EQ(views, std::vector<IControlView*>{hiddenSecond.first.view.get()});
}

TEST_F(ViewsOfDocumentTest, TheViewToLeaveOutIsLeftOutAndTheListIsAppendedTo) {
    LayoutWindow window(doc.document, 2);
    // The null entry stands for earlier content; it must survive in first place.
    std::vector<IControlView*> views = {nullptr};
    viewUtils->GetLayoutViewsOfDocument(views, window.first.view.get(), doc.document);
    EXPECT_EQ(views, (std::vector<IControlView*>{nullptr, window.second.view.get()}));
}

TEST_F(ViewsOfDocumentTest, TheActiveWindowsViewsComeFirst) {
    // Both windows are activated in turn, so an order fixed by creation could pass only one of the
    // two checks.
    LayoutWindow back(doc.document), front(doc.document);
    front.get()->MakeActive();
    EXPECT_EQ(ViewsOf(doc.document), (std::vector<IControlView*>{front.first.view.get(), back.first.view.get()}));
    back.get()->MakeActive();
    EXPECT_EQ(ViewsOf(doc.document), (std::vector<IControlView*>{back.first.view.get(), front.first.view.get()}));
}

TEST_F(ViewsOfDocumentTest, InvalidatingADocumentsViewsReachesEveryViewOfItsWindows) {
    LayoutWindow split(doc.document, 2), elsewhere(other.document);
    // Taking the region also empties it, and the caller owns the handle and has to delete it. A
    // null region means that nothing is pending and leaves the box at zero.
    auto pendingBox = [](const PaneView& pane) {
        InterfacePtr<ILayoutController> controller(pane.data.get(), IID_ILAYOUTCONTROLLER);
        HRGN region = controller->TakePendingContentRegion();
        RECT box{0, 0, 0, 0};
        if (region) {
            GetRgnBox(region, &box);
            DeleteObject(region);
        }
        return box;
    };
    // Showing the windows may already have invalidated the panes. Taking those regions first means
    // that what is found later comes from InvalidateDocumentViews alone.
    for (const PaneView* pane : {&split.first, &split.second, &elsewhere.first}) pendingBox(*pane);
    utils->InvalidateDocumentViews(doc.document);
    // The whole content of a pane, 400 by 300, is expected, not just the part a spread covers.
    const RECT whole{0, 0, 400, 300};
    EXPECT_EQ(pendingBox(split.first), whole);
    EXPECT_EQ(pendingBox(split.second), whole);
    const RECT none{0, 0, 0, 0};
    EXPECT_EQ(pendingBox(elsewhere.first), none);
}

} // namespace
} // namespace layout_window_test
