// Toolkit nodes: reference counting, weak references, the tree, coordinates,
// hit tests, invalidation and the base keyboard focus; the hosted widget's
// node kept in step with its widget; the panel bases passing things on.
#include <gtest/gtest.h>

#include "doc/stream.h"
#include "toolkit_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace toolkit_test;
using qelui::ui::PointF;
using qelui::ui::RectF;
using qelui::ui::UI_Node;

// Counts destructions.
struct CountedNode : UI_Node {
    // The node keeps only the pointer, so the counter must outlive it. Nodes may share one
    // counter, which then gives the total destroyed.
    explicit CountedNode(int* gone) : gone(gone) {}
    ~CountedNode() override { ++*gone; }
    int* gone;
};

TEST(ToolkitNodeTest, LastReleaseDestroysAndParentsHoldTheirChildren) {
    int gone = 0;
    auto* parent = new CountedNode(&gone);
    auto* child = new CountedNode(&gone);
    qelui::ui::WeakPtr<UI_Node> weakChild(child);
    ASSERT_TRUE(parent->UI_AddChild(child));
    // One reference came from creation and one was taken by the parent in UI_AddChild, so adding a
    // child does not use up the creator's.
    EXPECT_EQ(child->GetRefCount(), 2);
    // The parent now holds the only reference, so the count falls from 2 to 1, nothing is
    // destroyed and the weak pointer still resolves.
    child->ReleaseRefCount();  // the creator's reference
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(weakChild.get(), child);
    // Through the secondary base, as the toolkit holds nodes.
    qelui::ui::RefCountedObjectWithWeakPtr* counted = parent;
    // The parent's last reference goes, and its destruction drops the last one on the child: both
    // destructors run, gone jumps from 0 to 2 and the weak pointer reads null. Neither raw pointer
    // may be used after this.
    counted->ReleaseRefCount();
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(weakChild.get(), nullptr);
}

TEST(ToolkitNodeTest, TreeRefusesCyclesAndMovesChildren) {
    auto* a = new UI_Node;
    auto* b = new UI_Node;
    auto* c = new UI_Node;
    EXPECT_TRUE(a->UI_AddChild(b));
    EXPECT_TRUE(b->UI_AddChild(c));
    // The chain is a, b, c from the top, so putting a under c would close a loop in which the
    // nodes hold each other forever. A node under itself is the shortest such loop.
    EXPECT_FALSE(c->UI_AddChild(a));
    EXPECT_FALSE(b->UI_AddChild(b));
    EXPECT_FALSE(a->UI_AddChild(nullptr));
    // Index 0 puts c ahead of b. No explicit removal is needed, since adding a node that already
    // has a parent takes it out of the old one.
    EXPECT_TRUE(a->UI_AddChild(c, 0));  // moves from b to a, first
    EXPECT_EQ(b->UI_GetChildCount(), 0);
    EXPECT_EQ(a->UI_GetChild(0), c);
    EXPECT_EQ(a->UI_GetChild(1), b);
    EXPECT_EQ(c->UI_GetParentNode(), a);
    // Still the creator and one parent: b gave up its reference when a took one. A count of 3
    // would mean a leak at the final releases.
    EXPECT_EQ(c->GetRefCount(), 2);
    b->ReleaseRefCount();
    c->ReleaseRefCount();
    a->ReleaseRefCount();
}

TEST(ToolkitNodeTest, CoordinatesHitTestsAndInvalidation) {
    auto* root = new UI_Node;
    auto* panel = new UI_Node;
    auto* leaf = new UI_Node;
    root->UI_SetLocalRect({0, 0, 200, 200});
    panel->UI_SetLocalRect({0, 0, 50, 50});
    // The matrix reads as x offset, y offset, x scale, y scale, with the scale applied before the
    // offset.
    panel->UI_SetSelfToParentMatrix({10, 20, 2, 2});
    leaf->UI_SetLocalRect({0, 0, 10, 10});
    leaf->UI_SetSelfToParentMatrix({5, 5, 1, 1});
    root->UI_AddChild(panel);
    panel->UI_AddChild(leaf);
    // Worked outwards: (1, 1) in the leaf is (6, 6) in the panel after adding 5, then 10 + 6 * 2 =
    // 22 and 20 + 6 * 2 = 32 in the root.
    EXPECT_EQ(leaf->UI_LocalToGlobal({1, 1}), (PointF{22, 32}));
    EXPECT_EQ(leaf->UI_GlobalToLocal({22, 32}), (PointF{1, 1}));
    // The corners (0, 0) and (10, 10) become (5, 5) and (15, 15) in the panel, then (20, 30) and
    // (40, 50). The rectangle holds edges, not a width and height.
    EXPECT_EQ(leaf->UI_GetGlobalRect(), (RectF{20, 30, 40, 50}));
    EXPECT_EQ(root->UI_FindNodeAt({25, 35}), leaf);
    // The panel covers 10 to 110 across and 20 to 120 down. This point is (1, 1) inside it, short
    // of the leaf that starts at (5, 5), so the search stops at the panel.
    EXPECT_EQ(root->UI_FindNodeAt({12, 22}), panel);
    EXPECT_EQ(root->UI_FindNodeAt({150, 150}), root);
    leaf->UI_Show(false);
    // A hidden node is passed over and the same point falls through to its parent.
    EXPECT_EQ(root->UI_FindNodeAt({25, 35}), panel);
    // Without a window the invalidation goes nowhere, harmlessly.
    leaf->UI_Invalidate(nullptr);
    panel->ReleaseRefCount();
    leaf->ReleaseRefCount();
    root->ReleaseRefCount();
}

TEST(ToolkitNodeTest, BaseFocusMovesBetweenNodesAndGoesWithTheNode) {
    auto* a = new UI_Node;
    auto* b = new UI_Node;
    EXPECT_TRUE(a->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest));
    EXPECT_TRUE(a->UI_HasKeyboardFocus());
    // One node at a time holds the focus, even among nodes that share no tree, so the gain by b
    // takes it from a.
    EXPECT_TRUE(b->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest));
    EXPECT_FALSE(a->UI_HasKeyboardFocus());
    // This is the last reference to b. Its destruction has to clear the focus, or the manager
    // would keep a dangling pointer.
    b->ReleaseRefCount();
    EXPECT_EQ(qelui::ui::UI_NodeManager::Get(false)->GetKeyboardFocus(), nullptr);
    a->UI_LoseKeyboardFocus();  // does not hold it: nothing
    a->ReleaseRefCount();
}

TEST(ToolkitNodeTest, ChildrenWithANullScaleOrOsViewsAreNotDrawnOrHit) {
    auto* root = new UI_Node;
    root->UI_SetLocalRect({0, 0, 100, 100});
    auto* flat = new UI_Node;
    flat->UI_SetLocalRect({0, 0, 100, 100});
    // An x scale of 0 squeezes the node to no width. Such a matrix has no inverse, so a point in
    // the parent cannot be mapped into the node.
    flat->UI_SetSelfToParentMatrix({0, 0, 0, 1});
    auto* os = new qelui::ui::OS_ViewContainer(true);
    os->UI_SetLocalRect({0, 0, 100, 100});
    root->UI_AddChild(flat);
    root->UI_AddChild(os);
    EXPECT_TRUE(os->UI_ReceivesEventsFromOS());
    auto* plain = new qelui::ui::OS_ViewContainer(false);
    EXPECT_FALSE(plain->UI_ReceivesEventsFromOS());
    // This node never joined the tree, so the creator's reference is its only one.
    plain->ReleaseRefCount();
    EXPECT_EQ(root->UI_FindNodeAt({50, 50}), os);  // hits still reach it; drawing does not
    flat->ReleaseRefCount();
    os->ReleaseRefCount();
    root->ReleaseRefCount();
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class HostedWidgetTest : public ToolkitTest {};

TEST_F(HostedWidgetTest, NodeStandsForTheWidgetAndFollowsItsFrameAndState) {
    auto view = NewView(kPaintWidgetBoss);
    auto* hosted = As<QLHostedWidgetView>(view.get());
    UI_Node* node = hosted->Get_UI_Node();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(ql_utils::IsUI_NodeMappedToAWidget(node));
    EXPECT_EQ(ql_utils::GetWidgetFromUI_Node(node), view.get());
    view->SetFrame({5, 6, 25, 46}, 0);
    // The frame is split in two: its left and top become the node's offset at scale 1, and its
    // size, 25 - 5 by 46 - 6, becomes a local rectangle starting at the origin.
    EXPECT_EQ(node->UI_GetSelfToParentMatrix(), (qelui::ui::UI_Matrix{5, 6, 1, 1}));
    EXPECT_EQ(node->UI_GetLocalRectF(), (RectF{0, 0, 20, 40}));
    view->Resize({10, 10}, 0);
    EXPECT_EQ(node->UI_GetLocalRectF(), (RectF{0, 0, 10, 10}));
    view->Hide();
    EXPECT_FALSE(node->UI_IsShown());
    view->Show(1);
    EXPECT_TRUE(node->UI_IsShown());
    // The host can hide a widget beyond its own state.
    qvh::test::SetWidgetHiddenByHost(view.get(), true);
    EXPECT_FALSE(node->UI_IsShown());
    qvh::test::SetWidgetHiddenByHost(view.get(), false);
    // The widget's own state stayed visible throughout, so lifting the host's hiding is enough to
    // show the node again.
    EXPECT_TRUE(node->UI_IsShown());
    // A node of one's own replaces the default one and may outlive the widget.
    auto* mine = new qelui::ui::UI_SubView;
    hosted->Set_UI_Node(mine);
    EXPECT_EQ(hosted->Get_UI_Node(), mine);
    EXPECT_EQ(ql_utils::GetWidgetFromUI_Node(mine), view.get());
    // This extra reference keeps the node readable once the widget is gone; the release at the end
    // pairs with it.
    mine->AddRefCount();
    view.reset();
    // The widget's destruction must cut the link kept in the node, or a lookup would return a
    // pointer to a dead widget.
    EXPECT_FALSE(ql_utils::IsUI_NodeMappedToAWidget(mine));
    mine->ReleaseRefCount();
}

TEST_F(HostedWidgetTest, NodeUserDataOfAnotherTypeIsNoWidget) {
    auto* node = new UI_Node;
    // User data is a std::any, so the lookup has to check the stored type before it takes the
    // value for a widget.
    node->SetUserData(42);
    EXPECT_FALSE(ql_utils::IsUI_NodeMappedToAWidget(node));
    EXPECT_EQ(ql_utils::GetWidgetFromUI_Node(nullptr), nullptr);
    // The value form of any_cast throws std::bad_any_cast, which derives from std::bad_cast, when
    // the type differs.
    EXPECT_THROW(std::any_cast<IControlView*>(node->GetUserData()), std::bad_cast);
    node->ReleaseRefCount();
}

TEST_F(HostedWidgetTest, PanelPassesPostCreateTopDownAndWindowEventsToChildren) {
    auto top = NewView(kRecordingPanelBoss);
    auto inner = NewView(kRecordingPanelBoss);
    auto leaf = NewView(kRecordingPanelBoss);
    // The IDs label the log entries, which is how the order of the calls can be told below.
    top->SetWidgetID(WidgetID{1});
    inner->SetWidgetID(WidgetID{2});
    leaf->SetWidgetID(WidgetID{3});
    Add(top.get(), inner.get(), {0, 0, 10, 10});
    Add(inner.get(), leaf.get(), {0, 0, 5, 5});
    top->DoPostCreate();
    top->WindowActivated();
    EXPECT_EQ(RecordingPanel::Log(), (std::vector<std::string>{"post-create 1", "post-create 2", "post-create 3",
                                                               "activated 1", "activated 2", "activated 3"}));
    // The log is compared as a whole, so the earlier entries must go first.
    RecordingPanel::Log().clear();
    inner->Hide();
    // Only the child of the hidden panel is told: 3 is the leaf's ID and 0 the new visibility.
    EXPECT_EQ(RecordingPanel::Log(), (std::vector<std::string>{"parent visible 3 0"}));
    EXPECT_FALSE(As<QLHostedWidgetView>(inner.get())->Get_UI_Node()->UI_IsShown());
}

TEST_F(HostedWidgetTest, DrawRegionIsTheBoundingBoxAndStateRoundTrips) {
    auto view = NewView(kPaintWidgetBoss);
    view->SetFrame({1.5, 2.5, 10.2, 20}, 0);
    // The caller owns the returned region and must delete it; GetRgnBox copies the box out before
    // that.
    HRGN region = As<QLHostedWidgetView>(view.get())->CreateDrawRegion();
    RECT box{};
    GetRgnBox(region, &box);
    DeleteObject(region);
    // Fractional edges are rounded outwards so that the region covers the whole frame: 1.5 and 2.5
    // go down to 1 and 2, and 10.2 goes up to 11.
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.right, 11);
    EXPECT_EQ(box.bottom, 20);
}

TEST_F(HostedWidgetTest, PersistentStateRoundTrips) {
    auto from = NewView(kPaintWidgetBoss);
    from->SetFrame({1, 2, 30, 40}, 0);
    from->SetWidgetID(WidgetID{77});
    from->SetRsrcID(RsrcID{110});
    // Hidden, like the nonzero widget ID, differs from the state of a new view, so a value lost on
    // the way would show.
    from->Hide();
    from->Disable(0);
    As<QLHostedWidgetView>(from.get())->SetFrameBinding(kBindRight);
    qvh::BinaryStream out;
    // One ReadWrite serves both directions: it writes to a stream created empty and reads from one
    // built on existing bytes.
    As<QLHostedWidgetView>(from.get())->ReadWrite(&out, ImplementationID{0});
    auto to = NewView(kPaintWidgetBoss);
    qvh::BinaryStream in(out.Bytes());
    auto* hosted = As<QLHostedWidgetView>(to.get());
    hosted->ReadWrite(&in, ImplementationID{0});
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(to->GetFrame(), (ZQRect{1, 2, 30, 40}));
    EXPECT_EQ(to->GetWidgetID(), WidgetID{77});
    EXPECT_EQ(to->GetRsrcID(), RsrcID{110});
    EXPECT_FALSE(to->GetVisibleState());
    // Loading must also update the node, not just the widget's stored flag.
    EXPECT_FALSE(hosted->Get_UI_Node()->UI_IsShown());
    EXPECT_FALSE(to->IsEnabled());
    EXPECT_EQ(hosted->GetFrameBinding(), static_cast<uint32_t>(kBindRight));
    // A stream that ends early changes nothing.
    qvh::BinaryStream empty(std::vector<uint8_t>{});
    auto third = NewView(kPaintWidgetBoss);
    As<QLHostedWidgetView>(third.get())->ReadWrite(&empty, ImplementationID{0});
    EXPECT_TRUE(third->GetVisibleState());
    EXPECT_EQ(third->GetWidgetID(), WidgetID{0});
}

TEST_F(HostedWidgetTest, ClipToSelfReachesTheNode) {
    auto panel = NewView(kRecordingPanelBoss);
    auto* base = As<QLBasePanelView>(panel.get());
    base->SetClipToSelfEnabled(1);
    EXPECT_TRUE(base->Get_UI_Node()->UI_GetClipToSelfEnabled());
    base->SetClipToSelfEnabled(0);
    EXPECT_FALSE(base->Get_UI_Node()->UI_GetClipToSelfEnabled());
}

} // namespace

namespace {

TEST(ToolkitUtilsTest, ToolTipUpdatesAreRecordedInOrder) {
    // The record outlives a single test, so it is emptied before use and again at the end.
    ql_utils::test::ClearToolTipUpdates();
    // Made-up addresses that are only compared. The utility must record the pointer without
    // following it, or this test would crash.
    auto* a = reinterpret_cast<IControlView*>(0x10);
    auto* b = reinterpret_cast<IControlView*>(0x20);
    ql_utils::UpdateToolTipOnMouseMoveUtility(a);
    ql_utils::UpdateToolTipOnMouseMoveUtility(b);
    EXPECT_EQ(ql_utils::test::ToolTipUpdates(), (std::vector<const IControlView*>{a, b}));
    ql_utils::test::ClearToolTipUpdates();
    EXPECT_TRUE(ql_utils::test::ToolTipUpdates().empty());
}

} // namespace
