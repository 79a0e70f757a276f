// The plug-in's VIEW 1300: the widgets a layout window is built from, and
// the tree the host builds from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "resources/LayoutUIViews.h"
#include "runtime/assert.h"
#include "testkit/testkit.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/hosted_widget.h"
#include "widgets/panel_control_data.h"
#include "widgets/split_panel.h"
#include "widgets/view_resource.h"
#include "widgets/widget_parent.h"
#include "testkit/host_hooks.h"

namespace {

using namespace layoutui_views;

// Searches depth first, testing a node before its children, and returns null when the ID is
// absent. The result points into the tree passed in, so that tree must outlive it. Both panes hold
// widgets with the same IDs, so a search for one pane's widget has to start at that pane: from the
// top it would stop at the first pane's.
const qvh::ViewNode* Find(const qvh::ViewNode& node, WidgetID id) {
    if (node.widget == id) return &node;
    for (const qvh::ViewNode& child : node.children)
        if (const qvh::ViewNode* found = Find(child, id)) return found;
    return nullptr;
}

// Takes direct children only, in resource order, so the comparisons below pin the order of the
// widgets as well as their presence.
std::vector<uint32_t> ChildIDs(const qvh::ViewNode& node) {
    std::vector<uint32_t> ids;
    for (const qvh::ViewNode& child : node.children) ids.push_back(child.widget.Get());
    return ids;
}

// Names the same plug-in ID that the fixture registers the views under; with another one the
// lookup would not match the registration.
RsrcSpec Spec() { return RsrcSpec{65536, kLayoutUIPluginID, kViewRsrcType, kLayoutPanelViewRsrcID, 1}; }

TEST(LayoutViewResourceTest, PanelHoldsTheSplitPanelWithTwoPanesOfTheirWidgets) {
    const auto views = LayoutUIViewResources();
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views[0].id, RsrcID{1300});
    const qvh::ViewNode& top = views[0].root;
    EXPECT_EQ(top.classID, kHostToolkitPanelBoss);
    // Fatal on mismatch, because children[0] is indexed next; the same holds for the two panes
    // below.
    ASSERT_EQ(ChildIDs(top), (std::vector<uint32_t>{118872}));
    const qvh::ViewNode& split = top.children[0];
    EXPECT_EQ(split.classID, kHostSplitPanelBoss);
    ASSERT_EQ(ChildIDs(split), (std::vector<uint32_t>{118876, 118873}));
    const qvh::ViewNode& first = split.children[0];
    const qvh::ViewNode& second = split.children[1];
    EXPECT_EQ(first.classID, kLayoutPanelBoss);
    EXPECT_EQ(second.classID, kLayoutPanelBoss);
    EXPECT_TRUE(first.visible);
    EXPECT_FALSE(second.visible);
    EXPECT_EQ(ChildIDs(first), (std::vector<uint32_t>{118790, 118788, 118789, 118787, 118785, 118881, 118914,
                                                      118793, 118917, 118786}));
    // The first pane's list without 118881, 118914 and 118793; the remaining seven keep their
    // relative order.
    EXPECT_EQ(ChildIDs(second), (std::vector<uint32_t>{118790, 118788, 118789, 118787, 118785, 118917, 118786}));
    for (const qvh::ViewNode* pane : {&first, &second}) {
        const qvh::ViewNode* lw = Find(*pane, kLayoutWidgetID);
        ASSERT_NE(lw, nullptr);
        EXPECT_EQ(lw->classID, kLayoutWidgetBoss);
        // The OpenGL surface first, under the panel overlay and the region observer.
        EXPECT_EQ(ChildIDs(*lw), (std::vector<uint32_t>{118950, 36751, 119555}));
        const qvh::ViewNode* h = Find(*pane, kLayoutHorizontalScrollBarWidgetID);
        const qvh::ViewNode* v = Find(*pane, kLayoutVerticalScrollBarWidgetID);
        ASSERT_TRUE(h && v);
        EXPECT_EQ(h->classID, kLayoutScrollBarBoss);
        EXPECT_EQ(v->classID, kLayoutScrollBarBoss);
        EXPECT_EQ(h->rsrc, RsrcID{110});
        EXPECT_EQ(v->rsrc, RsrcID{109});
        EXPECT_DOUBLE_EQ(h->frame.Height(), 16);
        EXPECT_DOUBLE_EQ(v->frame.Width(), 16);
        EXPECT_DOUBLE_EQ(Find(*pane, kHorizontalRulerWidgetID)->frame.Height(), 16);
        EXPECT_DOUBLE_EQ(Find(*pane, kVerticalRulerWidgetID)->frame.Width(), 16);
        // The layout widget reaches one unit under each scroll bar and
        // starts right of and below the rulers.
        EXPECT_DOUBLE_EQ(lw->frame.right, v->frame.left + 1);
        // The one unit of overlap survives layout: in an 800 x 500 window the layout widget ends
        // at 785 and 485, while the bars start at 784 and 484.
        EXPECT_DOUBLE_EQ(lw->frame.bottom, h->frame.top + 1);
        EXPECT_DOUBLE_EQ(lw->frame.left, 16);
        EXPECT_DOUBLE_EQ(lw->frame.top, 16);
    }
}

// Registers the views afresh for each test, once the host is set up, so both build tests can
// create the tree from its resource spec.
class LayoutViewBuildTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        qvh::RegisterViewResources(kLayoutUIPluginID, LayoutUIViewResources());
        // The problem list is cleared so that the counts the tests check come from their own
        // build.
        qvh::ClearViewBuildProblems();
    }
    void TearDown() override {
        // The stand-in classes leave with the test.
        qvh::BossDefinitions::ForgetModule("layout_view_resource_test");
        // The host goes last, after the definitions that were made in it are forgotten.
        HostTest::TearDown();
    }
};

TEST_F(LayoutViewBuildTest, PanesOfAnUndefinedClassAreReportedAndLeftOut) {
    // No class is added here and the pane class is withdrawn for the length of the test, so
    // building either pane has to fail.
    qvh::test::ScopedBossDefinitions noPanes({}, {kLayoutPanelBoss});
    InterfacePtr<IControlView> top(static_cast<IControlView*>(CreateObject(nullptr, Spec(), IID_ICONTROLVIEW)));
    ASSERT_TRUE(top);
    InterfacePtr<IPanelControlData> panel(top.get(), IID_IPANELCONTROLDATA);
    IControlView* split = panel->FindWidget(kSplitLayoutPanelWidgetID);
    ASSERT_NE(split, nullptr);
    InterfacePtr<IPanelControlData> panes(split, IID_IPANELCONTROLDATA);
    // The split panel itself is still built, only empty: an undefined class costs its own widget
    // and subtree, not the parent.
    EXPECT_EQ(panes->Length(), 0);
    auto problems = qvh::ViewBuildProblems();
    // One problem for each pane, in child order (118876, then 118873). The widgets inside a
    // dropped pane add no reports of their own.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("VIEW 1300 of plug-in 118785: class 118798 of widget 118876 is not defined"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("widget 118873"), std::string::npos) << problems[1];
}

// With stand-in classes for the plug-in's widgets (the host's plain panel and
// control), the whole tree builds and follows the window's size.
TEST_F(LayoutViewBuildTest, WholeTreeBuildsAndFollowsTheWindow) {
    // Each entry gives a plug-in class the base of a host class. Declared first, the definitions
    // are destroyed last, after the interface pointers to widgets built from them.
    qvh::test::ScopedBossDefinitions standIns({{kLayoutPanelBoss, kHostToolkitPanelBoss, {}},
                                               {kLayoutWidgetBoss, kHostToolkitPanelBoss, {}},
                                               {kLayoutOpenGLWidgetBoss, kHostToolkitPanelBoss, {}},
                                               {kLayoutScrollBarBoss, kHostToolkitWidgetBoss, {}}});
    InterfacePtr<IControlView> top(static_cast<IControlView*>(CreateObject(Spec(), IID_ICONTROLVIEW)));
    ASSERT_TRUE(top);
    EXPECT_TRUE(qvh::ViewBuildProblems().empty()) << qvh::test::AssertionTexts();
    InterfacePtr<IPanelControlData> panel(top.get(), IID_IPANELCONTROLDATA);
    // The search starts at the top panel and reaches nested widgets. For an ID that both panes
    // hold, a hit shows only that one of them was built.
    for (uint32_t id : {118872u, 118876u, 118873u, 118787u, 118786u, 118785u, 118788u, 118789u, 118790u, 118917u,
                        118914u, 118881u, 118793u, 36751u, 119555u})
        EXPECT_NE(panel->FindWidget(WidgetID{id}), nullptr) << id;
    IControlView* split = panel->FindWidget(kSplitLayoutPanelWidgetID);
    IControlView* first = panel->FindWidget(kDocStatusPanelWidgetID);
    IControlView* second = panel->FindWidget(kSecondLayoutPaneWidgetID);
    EXPECT_TRUE(first->GetVisibleState());
    EXPECT_FALSE(second->GetVisibleState());
    // The split panel's widget parent is the top panel, and the pane's its split panel.
    InterfacePtr<IWidgetParent> parent(first, IID_IWIDGETPARENT);
    InterfacePtr<IControlView> parentView(parent->GetParent(), IID_ICONTROLVIEW);
    EXPECT_EQ(parentView.get(), split);
    IControlView* vbar = panel->FindWidget(kLayoutVerticalScrollBarWidgetID);
    EXPECT_EQ(vbar->GetRsrcID(), RsrcID{109});

    qelui::ui::UI_Window window(800, 500);
    // Setting the content lays the tree out at once: the frames below are read with no paint or
    // resize in between.
    window.SetContentView(top.get());
    EXPECT_EQ(split->GetFrame(), (ZQRect{0, 0, 800, 500}));
    EXPECT_EQ(first->GetFrame(), (ZQRect{0, 0, 800, 500}));
    IControlView* lw = panel->FindWidget(kLayoutWidgetID);
    // The far edges follow the window: 800 - 16 = 784 is the vertical bar's left, plus the shared
    // unit 785; likewise 500 - 16 + 1 = 485 at the bottom. The near edges stay at 16, beside the
    // rulers.
    EXPECT_EQ(lw->GetFrame(), (ZQRect{16, 16, 785, 485}));
    EXPECT_EQ(vbar->GetFrame(), (ZQRect{784, 0, 800, 484}));
    IControlView* hbar = panel->FindWidget(kLayoutHorizontalScrollBarWidgetID);
    EXPECT_EQ(hbar->GetFrame(), (ZQRect{290, 484, 784, 500}));
    window.Paint();
    // Exactly one, so neither setting the content nor the layout counted as a paint.
    EXPECT_EQ(window.GetPaintCount(), 1);

    // Splitting shows the second pane beside the first.
    InterfacePtr<ISplitState> state(split, IID_ISPLITSTATE);
    InterfacePtr<IPaneContainer> container(split, IID_IPANECONTAINER);
    ASSERT_TRUE(state && container);
    state->SetState(ISplitState::kPaneState, 1);
    // Called after the new state is set, and the second pane's visibility and frame are checked
    // only after both calls.
    container->UpdatePanes(1, 1);
    EXPECT_TRUE(second->GetVisibleState());
    // The right half of the split panel: 800 / 2 = 400, at full height.
    EXPECT_EQ(second->GetFrame(), (ZQRect{400, 0, 800, 500}));
    top->DoPostCreate();
    // Takes the tree out of the window while `top` still holds it, before the locals are destroyed
    // in reverse order, the window ahead of `top`.
    window.SetContentView(nullptr);
}

} // namespace
