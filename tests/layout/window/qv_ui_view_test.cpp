// The toolkit view bridge: a node that stands for a widget asks the host
// whether the widget is hidden or disabled, draws the widget under or over
// its children, and takes or gives up the keyboard focus only as the
// widget's event handler and the application's key-focus policy allow.
#include <cairo.h>
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "om/implementation_procs.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "testkit/testkit.h"
#include "toolkit/inkloom.h"
#include "toolkit/ui_window.h"
#include "window/QV_UI_PanelView.h"
#include "window/QV_UIView.h"
#include "widgets/event_handler.h"
#include "widgets/hosted_widget.h"
#include "widgets/widget_parent.h"
#include "testkit/host_hooks.h"

namespace {

using qelui::ui::UI_Node;
using Call = qvh::test::KeyFocusCall;

// Builds a host widget from a test boss, puts bridge nodes over it and drives them through the
// toolkit's calls for showing, disabling, drawing and focus. What happens is read from two
// records: a shared log of draws, state notices and requests to parent nodes, and the testkit's
// list of calls to the key-focus policy. Two flags on the widget's event handler steer the focus
// answers. Most nodes belong to the fixture, which releases them before the widget; the ownership
// tests hand the node to the widget instead, and there the order of release is what is tested.
constexpr PluginID kTestPlugin{0xF0D901};
constexpr ImplementationID kBridgeWidgetImpl{0xF0D901};
constexpr ImplementationID kBridgeHandlerImpl{0xF0D902};
constexpr ClassID kBridgeWidgetBoss{0xF0D901};

// One log for widget and nodes, so that the order between them can be compared. It lives as long
// as the process and has to be cleared before a step whose entries are to be checked alone.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Logs the calls that reach the widget and does nothing else with them. Flags are logged as
// numbers: "enabled 0 1" means disabled, with invalidation asked for.
class BridgeWidget : public QLControlView {
public:
    using QLControlView::QLControlView;
    void QL_Draw(inkloom::Inkloom*) const override { Log().push_back("widget"); }
    void ParentsVisibleStateChanged(bool16 visible) override { Log().push_back("visible " + std::to_string(visible)); }
    void ParentsEnableStateChanged(bool16 enabled, bool16 invalidate) override {
        Log().push_back("enabled " + std::to_string(enabled) + " " + std::to_string(invalidate));
    }
};

// Answers from flags that are read at the time of the question, so a test can change them after
// the node has been made.
class BridgeHandler : public CEventHandler {
public:
    using CEventHandler::CEventHandler;
    bool16 CanHaveKeyFocus() const override { return canHave; }
    bool16 WantsTabKeyFocus() const override { return wantsTab; }
    bool16 canHave = 1;
    bool16 wantsTab = 1;
};


// A node that records the children's draws and the focus requests it gets.
struct RecordingNode : UI_Node {
    explicit RecordingNode(std::string name, bool answer = true) : name(std::move(name)), answer(answer) {}
    void UI_Draw(inkloom::Inkloom*) override { Log().push_back(name); }
    // Logs the reason as well, which shows that a bridge node passes it on unchanged. The answer
    // is the test's choice and says nothing about who holds the focus.
    bool UI_GainKeyboardFocus(int32_t reason) override {
        Log().push_back(name + " gain " + std::to_string(reason));
        return answer;
    }
    std::string name;
    bool answer;
};

using View = QV_UIView<qelui::ui::UI_SubView>;
using PanelView = QV_UI_PanelView<qelui::ui::UI_SubView>;

// Keeps the widget, its event handler and the nodes of one test. Nodes made with Make carry a
// creator's reference that TearDown gives back; a node whose reference goes to the widget must be
// made with plain new, or it would be released twice.
class BridgeTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        // Implementations may still be registered from an earlier test in the same process, so
        // they are registered just once; the boss is defined anew for each test.
        if (!qvh::FindImplementation(kBridgeWidgetImpl)) {
            om->RegisterImplementation(kTestPlugin, kBridgeWidgetImpl, &CreateImplementation<BridgeWidget>, &DestroyImplementation<BridgeWidget>,
                                       &SizeOfImplementation<BridgeWidget>, nullptr, nullptr, nullptr);
            om->RegisterImplementation(kTestPlugin, kBridgeHandlerImpl, &CreateImplementation<BridgeHandler>,
                                       &DestroyImplementation<BridgeHandler>, &SizeOfImplementation<BridgeHandler>, nullptr, nullptr, nullptr);
        }
        fBosses.Define({{kBridgeWidgetBoss,
                         std::nullopt,
                         {{IID_ICONTROLVIEW, kBridgeWidgetImpl},
                          {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                          {IID_IEVENTHANDLER, kBridgeHandlerImpl}}}});
        widget = InterfacePtr<IControlView>(CreateObject2<IControlView>(kBridgeWidgetBoss));
        ASSERT_TRUE(widget);
        InterfacePtr<IEventHandler> h(widget.get(), IID_IEVENTHANDLER);
        // A plain pointer to the handler on the widget's boss, to be used only while the widget
        // lives.
        handler = dynamic_cast<BridgeHandler*>(h.get());
        // Cleared after the widget has been created, so that nothing from its creation counts in
        // the test.
        Log().clear();
        qvh::test::ClearKeyFocusCalls();
    }
    void TearDown() override {
        // Nodes go before the widget they stand for.
        for (UI_Node* node : nodes) node->ReleaseRefCount();
        nodes.clear();
        widget.reset();
        HostTest::TearDown();
    }
    template <typename N, typename... A>
    N* Make(A&&... args) {
        N* node = new N(std::forward<A>(args)...);
        nodes.push_back(node);
        return node;
    }
    // Reduces the recorded calls to their kinds, in order, so that tests can compare the sequence
    // with a short list.
    std::vector<Call::Kind> Kinds() const {
        std::vector<Call::Kind> kinds;
        for (const Call& c : qvh::test::KeyFocusCalls()) kinds.push_back(c.kind);
        return kinds;
    }
    InterfacePtr<IControlView> widget;
    BridgeHandler* handler = nullptr;
    std::vector<UI_Node*> nodes;
};

TEST_F(BridgeTest, HostHiddenWidgetMakesTheNodeHiddenButNeverShowsAHiddenNode) {
    View* node = Make<View>(widget.get());
    EXPECT_TRUE(node->UI_IsShown());
    qvh::test::SetWidgetHiddenByHost(widget.get(), true);
    EXPECT_FALSE(node->UI_IsShown());
    qvh::test::SetWidgetHiddenByHost(widget.get(), false);
    // The qualified call goes past any override and sets the node's own flag. From here on the
    // host's answer, not hidden, must not bring the node back: it is shown when both sides agree.
    node->UI_Node::UI_Show(false);
    EXPECT_FALSE(node->UI_IsShown());
    qvh::test::SetWidgetHiddenByHost(widget.get(), false);
    EXPECT_FALSE(node->UI_IsShown());
}

TEST_F(BridgeTest, HostDisabledWidgetMakesTheNodeDisabled) {
    View* node = Make<View>(widget.get());
    EXPECT_FALSE(node->UI_IsDisabled());
    qvh::test::SetWidgetDisabledByHost(widget.get(), true);
    EXPECT_TRUE(node->UI_IsDisabled());
    qvh::test::SetWidgetDisabledByHost(widget.get(), false);
    // The reverse mix of the step before: the host says enabled, the node itself is disabled. One
    // side is enough to disable.
    node->UI_Node::UI_SetDisabled(true);
    EXPECT_TRUE(node->UI_IsDisabled());
}

TEST_F(BridgeTest, WidgetDrawsUnderItsChildrenUnlessSetToDrawAfter) {
    View* node = Make<View>(widget.get());
    auto* child = new RecordingNode("child");
    child->UI_SetLocalRect({0, 0, 10, 10});
    node->UI_AddChild(child);
    // The parent holds its own reference after UI_AddChild, so the creator's is given back here
    // and the child goes away with the parent.
    child->ReleaseRefCount();
    qelui::ui::UI_Window window(20, 20);
    inkloom::Inkloom drawer(cairo_create(window.GetSurface()));
    cairo_destroy(drawer.GetCairo());  // the drawer holds its own reference
    node->UI_Draw(&drawer);
    EXPECT_EQ(Log(), (std::vector<std::string>{"widget", "child"}));
    Log().clear();
    // Switches the order on an existing node; the next draw already follows it.
    node->SetDrawWidgetAfterChildren(true);
    node->UI_Draw(&drawer);
    EXPECT_EQ(Log(), (std::vector<std::string>{"child", "widget"}));
}

TEST_F(BridgeTest, TabRequestToAWidgetThatDoesNotWantTabIsRefusedAtOnce) {
    auto* parent = Make<RecordingNode>("parent");
    View* node = Make<View>(widget.get());
    parent->UI_AddChild(node);
    handler->wantsTab = 0;
    // With this flag off, a request with another reason would go to the parent, which answers true
    // by default. The false result and the empty log thus show that the Tab check comes first.
    handler->canHave = 0;
    EXPECT_FALSE(node->UI_GainKeyboardFocus(qelui::ui::kFocusReasonTab));
    EXPECT_TRUE(Log().empty());          // the parent was not asked
    EXPECT_TRUE(Kinds().empty());        // nor the key-focus policy
    EXPECT_FALSE(node->UI_HasKeyboardFocus());
}

TEST_F(BridgeTest, NodeThatCannotTakeTheFocusHandsTheRequestToItsParent) {
    auto* parent = Make<RecordingNode>("parent", false);
    View* node = Make<View>(widget.get());
    parent->UI_AddChild(node);
    handler->canHave = 0;
    EXPECT_FALSE(node->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest));
    // The 1 is the request's reason, handed on as it came. The parent's answer becomes the node's
    // answer, first false and then true.
    EXPECT_EQ(Log(), (std::vector<std::string>{"parent gain 1"}));
    EXPECT_TRUE(Kinds().empty());
    parent->answer = true;
    EXPECT_TRUE(node->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest));
    // Without a parent it goes on to the policy itself.
    View* lone = Make<View>(widget.get());
    // The handler still says that it cannot have the focus, but with no parent to turn to the
    // policy is asked, and it accepts.
    EXPECT_TRUE(lone->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest));
    EXPECT_EQ(Kinds(), (std::vector<Call::Kind>{Call::Kind::kCanTake, Call::Kind::kTaken}));
}

TEST_F(BridgeTest, PolicyDecidesAndIsToldWhenTheFocusIsTakenAndGivenUp) {
    View* node = Make<View>(widget.get());
    EXPECT_TRUE(node->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest));
    EXPECT_TRUE(node->UI_HasKeyboardFocus());
    // First the question, then the notice once the node has taken the focus.
    EXPECT_EQ(Kinds(), (std::vector<Call::Kind>{Call::Kind::kCanTake, Call::Kind::kTaken}));
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->GetKeyFocusWidget(), widget.get());
    // Cleared so that the next list starts with giving up.
    qvh::test::ClearKeyFocusCalls();
    qvh::test::RefuseKeyFocusGiveUp(widget.get(), true);
    node->UI_LoseKeyboardFocus();
    EXPECT_TRUE(node->UI_HasKeyboardFocus());
    // A refusal ends the attempt after the question: the node keeps the focus, and no notice
    // follows.
    EXPECT_EQ(Kinds(), (std::vector<Call::Kind>{Call::Kind::kCanGiveUp}));
    qvh::test::RefuseKeyFocusGiveUp(widget.get(), false);
    node->UI_LoseKeyboardFocus();
    EXPECT_FALSE(node->UI_HasKeyboardFocus());
    EXPECT_EQ(focus->GetKeyFocusWidget(), nullptr);
}

// True does not prove that the node has the focus: a Tab request refused by the policy answers
// true although nothing was taken. This differs from a widget that does not want Tab, where the
// answer is false and the policy is not asked.
TEST_F(BridgeTest, RefusedFocusAnswersTrueForTabAndFalseOtherwise) {
    View* node = Make<View>(widget.get());
    qvh::test::RefuseKeyFocusTake(widget.get(), true);
    EXPECT_TRUE(node->UI_GainKeyboardFocus(qelui::ui::kFocusReasonTab));
    EXPECT_FALSE(node->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest));
    EXPECT_FALSE(node->UI_HasKeyboardFocus());
    EXPECT_EQ(Kinds(), (std::vector<Call::Kind>{Call::Kind::kCanTake, Call::Kind::kCanTake}));
}

TEST_F(BridgeTest, FocusQueriesAskTheWidgetsEventHandler) {
    View* node = Make<View>(widget.get());
    EXPECT_TRUE(node->UI_CanTakeKeyboardFocus());
    EXPECT_TRUE(node->UI_TakesKeyboardFocusOnTab());
    handler->canHave = 0;
    handler->wantsTab = 0;
    EXPECT_FALSE(node->UI_CanTakeKeyboardFocus());
    EXPECT_FALSE(node->UI_TakesKeyboardFocusOnTab());
    qvh::AssertionLog::Clear();
    // Without a widget there is no handler to ask, so the focus is declined, while shown and
    // enabled come from the node's own state.
    View* unmapped = Make<View>(nullptr);
    EXPECT_FALSE(unmapped->UI_CanTakeKeyboardFocus());
    EXPECT_TRUE(unmapped->UI_IsShown());
    EXPECT_FALSE(unmapped->UI_IsDisabled());
}

TEST_F(BridgeTest, NilWidgetIsReportedByTheBaseAndByThePanelView) {
    Make<View>(nullptr);
    auto records = qvh::AssertionLog::Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "QV_UI_ViewBase::Constructor nil ControlView parameter");
    EXPECT_EQ(records[0].file, "QV_UIView.h");
    qvh::AssertionLog::Clear();
    Make<PanelView>(nullptr);
    records = qvh::AssertionLog::Records();
    // The base constructor runs first and reports first, then the panel view's. A copy of the log
    // is indexed, so the size check has to be fatal.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "QV_UI_ViewBase::Constructor nil ControlView parameter");
    EXPECT_EQ(records[1].text, "QV_UIView::Constructor nil ControlView parameter");
    EXPECT_EQ(records[1].file, "QV_UI_PanelView.h");
}

TEST_F(BridgeTest, PanelViewTellsItsWidgetAfterShowingAndDisabling) {
    PanelView* node = Make<PanelView>(widget.get());
    node->UI_Show(false);
    // Asks the node's own flag past the override, so the host's view of the widget cannot stand in
    // for it.
    EXPECT_FALSE(node->UI_Node::UI_IsShown());
    node->UI_SetDisabled(true);
    EXPECT_TRUE(node->UI_Node::UI_IsDisabled());
    node->UI_SetDisabled(false);
    EXPECT_EQ(Log(), (std::vector<std::string>{"visible 0", "enabled 0 1", "enabled 1 1"}));
}

TEST_F(BridgeTest, SecondaryBasesReachTheObject) {
    // Not made with Make: the widget takes over this reference, and TearDown must not release it
    // again.
    auto* node = new View(widget.get());
    auto* hosted = dynamic_cast<QLHostedWidgetView*>(widget.get());
    ASSERT_NE(hosted, nullptr);
    hosted->Set_UI_Node(node);  // the widget adopts the creator's reference
    qelui::ui::RefCountedObjectWithWeakPtr* counted = node;
    // Counting through a base that is not the first must reach the same counter: 1 becomes 2, and
    // the release below brings it back.
    counted->AddRefCount();
    EXPECT_EQ(node->GetRefCount(), 2);
    counted->ReleaseRefCount();
    // Invalidation through the secondary base reaches the window.
    qelui::ui::UI_Window window(50, 50);
    // Painted before the invalidation, so that what a new window still has to paint does not widen
    // the box measured below.
    window.Paint();
    window.GetRootNode()->UI_AddChild(node);
    qelui::ui::InvalidateComponent* component = node;
    component->EmitInvalidate({1, 2, 3, 4}, 0);
    HRGN invalid = window.CopyInvalidRegion();
    RECT box{};
    GetRgnBox(invalid, &box);
    // The region is a copy that belongs to the caller; the box has been taken from it by now.
    DeleteObject(invalid);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.bottom, 4);
    // Ends the window's hold on the node. The widget's reference is then the last one, and
    // resetting the widget destroys the node and empties the weak pointer.
    node->UI_RemoveFromParent();
    // Destroyed with the widget.
    qelui::ui::WeakPtr<UI_Node> weak(node);
    widget.reset();
    EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(BridgeTest, NodeThatOutlivesItsWidgetNoLongerReachesIt) {
    auto* node = new PanelView(widget.get());
    dynamic_cast<QLHostedWidgetView*>(widget.get())->Set_UI_Node(node);
    node->AddRefCount();  // someone else holds the node too
    widget.reset();
    EXPECT_FALSE(ql_utils::IsUI_NodeMappedToAWidget(node));
    qelui::ui::UI_Window window(20, 20);
    inkloom::Inkloom drawer(cairo_create(window.GetSurface()));
    cairo_destroy(drawer.GetCairo());
    // Drops whatever the widget's end has logged, so the empty log below speaks for the draw, show
    // and disable calls alone.
    Log().clear();
    node->UI_Draw(&drawer);
    node->UI_Show(false);
    node->UI_SetDisabled(true);
    EXPECT_TRUE(Log().empty());
    // With the widget gone there is nothing to take the focus for, so the request is declined.
    EXPECT_FALSE(node->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest));
    // Gives back the extra reference, the last one now that the widget is gone.
    node->ReleaseRefCount();
}

TEST_F(BridgeTest, OsViewContainerInstantiation) {
    struct Surface : qelui::ui::OS_ViewContainer {
        // The bridge is built from the widget alone, so the subclass supplies the container's own
        // constructor argument.
        Surface() : OS_ViewContainer(false) {}
    };
    auto* node = Make<QV_UIView<Surface>>(widget.get());
    EXPECT_FALSE(node->UI_ReceivesEventsFromOS());
    EXPECT_EQ(ql_utils::GetWidgetFromUI_Node(node), widget.get());
}

} // namespace
