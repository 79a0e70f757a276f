// The widget tree: a panel's children (found by index and by widget ID at
// any depth), the widget parent link the panel keeps, and the walk up to the
// nearest ancestor that has an interface.
#include <gtest/gtest.h>

#include "om/boss.h"
#include "om/object_model.h"
#include "ids/host_impl_ids.h"
#include "om/registry.h"
#include "runtime/assert.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_ids.h"
#include "widgets/widget_parent.h"
#include "testkit/host_hooks.h"

namespace {

// A window-like top: children, but no parent of its own.
constexpr ClassID kTestTopPanelBoss{0xF0D701};

void DefineTestBosses(qvh::test::BossScopes& scopes) {
    scopes.Define({{kTestTopPanelBoss,
                    kHostControlViewBoss,
                    {{IID_IPANELCONTROLDATA, kHostPanelControlDataImpl}, {IID_IACTIVECONTEXT, kActiveContextImpl}}}});
}

// The references held on the object's boss, less the query's own.
uint32_t RefCount(IZQUnknown* object) {
    InterfacePtr<IControllingUnknown> boss(object, IID_ICONTROLLINGUNKNOWN);
    return boss ? boss->GetRefCount() - 1 : 0;
}

IZQUnknown* Boss(IZQUnknown* object) {
    InterfacePtr<IZQUnknown> boss(object, IID_IZQUNKNOWN);
    return boss.get();
}

class WidgetTreeTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineTestBosses(fBosses);
    }
    static InterfacePtr<IControlView> NewWidget() {
        return InterfacePtr<IControlView>(CreateObject2<IControlView>(kHostWidgetBoss));
    }
    static InterfacePtr<IControlView> NewPanel() {
        return InterfacePtr<IControlView>(CreateObject2<IControlView>(kHostPanelWidgetBoss));
    }
    static InterfacePtr<IPanelControlData> PanelOf(IZQUnknown* widget) {
        return InterfacePtr<IPanelControlData>(widget, IID_IPANELCONTROLDATA);
    }
    static IZQUnknown* ParentOf(IZQUnknown* widget) {
        InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
        return parent ? parent->GetParent() : nullptr;
    }
};

TEST_F(WidgetTreeTest, ChildrenKeepTheirOrderAndIndex) {
    auto panel = NewPanel();
    auto a = NewWidget(), b = NewWidget(), c = NewWidget();
    auto data = PanelOf(panel.get());
    ASSERT_TRUE(data);
    data->AddWidget(a.get(), WidgetID{1});
    data->AddWidget(b.get(), WidgetID{2});
    data->AddWidget(c.get(), WidgetID{3}, 0);    // in front
    data->AddWidget(NewWidget().get(), WidgetID{4}, 99);  // past the end: last

    ASSERT_EQ(data->Length(), 4);
    EXPECT_EQ(data->GetWidget(0), c.get());
    EXPECT_EQ(data->GetWidget(1), a.get());
    EXPECT_EQ(data->GetWidget(2), b.get());
    EXPECT_EQ(data->GetWidgetID(3), WidgetID{4});
    EXPECT_EQ(data->GetWidget(4), nullptr);
    EXPECT_EQ(data->GetWidget(-1), nullptr);
    EXPECT_EQ(data->GetIndex(b.get()), 2);
    EXPECT_EQ(data->GetIndex(panel.get()), -1);
    // The last widget lives on through the panel's reference.
    EXPECT_NE(data->GetWidget(3), nullptr);
    EXPECT_EQ(RefCount(data->GetWidget(3)), 1u);
}

TEST_F(WidgetTreeTest, FindWidgetSearchesDepthFirstDownToTheDepthGiven) {
    // top > [pane1 (10) > [inner (20) > [target (30)]], pane2 (11) > [other (30)]]
    auto top = NewPanel(), pane1 = NewPanel(), inner = NewPanel(), pane2 = NewPanel();
    auto deep = NewWidget(), shallow = NewWidget();
    PanelOf(inner.get())->AddWidget(deep.get(), WidgetID{30});
    PanelOf(pane1.get())->AddWidget(inner.get(), WidgetID{20});
    PanelOf(pane2.get())->AddWidget(shallow.get(), WidgetID{30});
    auto data = PanelOf(top.get());
    data->AddWidget(pane1.get(), WidgetID{10});
    data->AddWidget(pane2.get(), WidgetID{11});

    struct Case {
        WidgetID id;
        int32 depth;
        IControlView* expected;
    } cases[] = {
        {WidgetID{10}, 1, pane1.get()},
        {WidgetID{20}, 1, nullptr},   // one level too deep
        {WidgetID{20}, 2, inner.get()},
        {WidgetID{30}, 2, shallow.get()},  // only pane2's child is within reach
        {WidgetID{30}, IPanelControlData::kAnyDepth, deep.get()},  // depth first: pane1's subtree comes first
        {WidgetID{99}, IPanelControlData::kAnyDepth, nullptr},
        {WidgetID{10}, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data->FindWidget(c.id, c.depth), c.expected) << c.id.Get() << " at depth " << c.depth;
    // The panel is not one of its own candidates.
    EXPECT_EQ(PanelOf(pane1.get())->FindWidget(WidgetID{10}), nullptr);
}

TEST_F(WidgetTreeTest, ThePanelIsItsChildrensParentUntilTheyLeave) {
    auto panel = NewPanel(), other = NewPanel();
    auto widget = NewWidget();
    EXPECT_EQ(ParentOf(widget.get()), nullptr);

    PanelOf(panel.get())->AddWidget(widget.get(), WidgetID{5});
    EXPECT_EQ(ParentOf(widget.get()), Boss(panel.get()));
    EXPECT_EQ(RefCount(widget.get()), 2u);

    // Adding it elsewhere moves it.
    PanelOf(other.get())->AddWidget(widget.get(), WidgetID{6});
    EXPECT_EQ(ParentOf(widget.get()), Boss(other.get()));
    EXPECT_EQ(PanelOf(panel.get())->Length(), 0);
    EXPECT_EQ(RefCount(widget.get()), 2u);

    PanelOf(other.get())->RemoveWidget(widget.get());
    EXPECT_EQ(ParentOf(widget.get()), nullptr);
    EXPECT_EQ(RefCount(widget.get()), 1u);
    PanelOf(other.get())->RemoveWidget(widget.get());  // not a child: nothing
    PanelOf(other.get())->RemoveWidget(7);
}

TEST_F(WidgetTreeTest, AWidgetThatOutlivesItsPanelHasNoParent) {
    auto widget = NewWidget();
    {
        auto panel = NewPanel();
        PanelOf(panel.get())->AddWidget(widget.get(), WidgetID{5});
    }
    EXPECT_EQ(ParentOf(widget.get()), nullptr);
    EXPECT_EQ(RefCount(widget.get()), 1u);
}

TEST_F(WidgetTreeTest, APanelCannotHoldItselfOrAnAncestor) {
    auto top = NewPanel(), pane = NewPanel();
    PanelOf(top.get())->AddWidget(pane.get(), WidgetID{1});
    qvh::AssertionLog::Clear();
    PanelOf(pane.get())->AddWidget(top.get(), WidgetID{2});
    PanelOf(pane.get())->AddWidget(pane.get(), WidgetID{3});
    PanelOf(pane.get())->AddWidget(nullptr, WidgetID{4});
    EXPECT_EQ(PanelOf(pane.get())->Length(), 0);
    EXPECT_EQ(qvh::AssertionLog::Size(), 3u) << qvh::test::AssertionTexts();
    EXPECT_EQ(ParentOf(top.get()), nullptr);
}

TEST_F(WidgetTreeTest, QueryParentForAnswersTheNearestAncestorWithTheInterface) {
    // window (children and a context, no parent) > pane (panel) > widget
    InterfacePtr<IControlView> window(CreateObject2<IControlView>(kTestTopPanelBoss));
    auto pane = NewPanel();
    auto widget = NewWidget();
    PanelOf(window.get())->AddWidget(pane.get(), WidgetID{1});
    PanelOf(pane.get())->AddWidget(widget.get(), WidgetID{2});
    InterfacePtr<IWidgetParent> parent(widget.get(), IID_IWIDGETPARENT);
    ASSERT_TRUE(parent);

    struct Case {
        ZQIID iid;
        IZQUnknown* expectedBoss;
    } cases[] = {
        {IID_ICONTROLVIEW, Boss(pane.get())},          // the pane answers first, though the window has one too
        {IID_IACTIVECONTEXT, Boss(window.get())},      // only the window has it: the walk goes past the pane
        {IID_IWIDGETPARENT, Boss(pane.get())},         // the widget's own is not asked
        {IID_IDOCUMENT, nullptr},                      // nobody has it
    };
    for (const Case& c : cases) {
        InterfacePtr<IZQUnknown> found(parent->QueryParentFor(c.iid));
        EXPECT_EQ(Boss(found.get()), c.expectedBoss) << c.iid.Get();
    }
}

} // namespace
