// Widget trees from VIEW resources: what the tree holds, what the builder
// leaves out and reports, who calls DoPostCreate, and the resource file's
// "views" section.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "files/resource_file.h"
#include "../toolkit/toolkit_test_support.h"
#include "widgets/view_resource.h"
#include "testkit/host_hooks.h"

namespace {

using namespace toolkit_test;

// Registers a small widget tree as a view resource, builds it through CreateObject and checks both
// the finished widgets and the reports about nodes that could not be built. SetUp registers two
// resources under one plugin ID, and Spec makes the key that finds them again, so a test only
// picks the number. The tree has one flaw of each kind the builder has to handle: a class that is
// not defined and a child under a widget that holds no panel. The last two tests leave widgets
// aside and check the JSON form of the same descriptions, including where an error message says
// the fault is.
constexpr PluginID kViewPlugin{0xF0D8AA};
constexpr ClassID kUndefinedBoss{0xF0D8FF};

// The resource ID is derived from the widget ID, so widget 2 gets resource 1002. The two numbers
// always differ, so a builder or reader that mixed them up would fail the ID checks.
qvh::ViewNode N(ClassID c, uint32_t widget, ZQRect frame, bool visible = true, std::vector<qvh::ViewNode> kids = {}) {
    qvh::ViewNode n;
    n.classID = c;
    n.widget = WidgetID{widget};
    n.rsrc = RsrcID{widget + 1000};
    n.frame = frame;
    n.visible = visible;
    n.children = std::move(kids);
    return n;
}

// Each test gets the same two resources: 10, whose root can be built, and 11, whose root class is
// undefined. The base SetUp runs first and the base TearDown last, so registering and forgetting
// both happen while the toolkit is up.
class ViewResourceTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The problem list outlives a single build, and one test expects exactly two entries, so
        // it has to start empty.
        qvh::ClearViewBuildProblems();
        qvh::ViewNode root =
            N(kRecordingPanelBoss, 1, {0, 0, 300, 200}, true,
              {N(kPaintWidgetBoss, 2, {1, 2, 3, 4}), N(kUndefinedBoss, 3, {0, 0, 1, 1}),
               N(kRecordingPanelBoss, 4, {10, 10, 100, 100}, false, {N(kPaintWidgetBoss, 5, {0, 0, 5, 5})}),
               N(kPaintWidgetBoss, 6, {0, 0, 1, 1}, true, {N(kPaintWidgetBoss, 7, {0, 0, 1, 1})})});
        qvh::RegisterViewResources(kViewPlugin, {{RsrcID{10}, root}, {RsrcID{11}, N(kUndefinedBoss, 9, {})}});
    }
    void TearDown() override {
        qvh::ForgetViewResources(kViewPlugin);
        ToolkitTest::TearDown();
    }
    static RsrcSpec Spec(uint32_t id) { return RsrcSpec{65536, kViewPlugin, kViewRsrcType, RsrcID{id}, 1}; }
};

TEST_F(ViewResourceTest, BuildsTheTreeInOrderWithIdsFramesAndVisibility) {
    InterfacePtr<IControlView> root(static_cast<IControlView*>(CreateObject(nullptr, Spec(10), IID_ICONTROLVIEW)));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetWidgetID(), WidgetID{1});
    EXPECT_EQ(root->GetRsrcID(), RsrcID{1001});
    EXPECT_EQ(root->GetFrame(), (ZQRect{0, 0, 300, 200}));
    InterfacePtr<IPanelControlData> panel(root.get(), IID_IPANELCONTROLDATA);
    ASSERT_EQ(panel->Length(), 3);  // the undefined class is left out
    // The widgets after the one left out move up: widget 4 is the third child in the resource but
    // sits at index 1 here.
    EXPECT_EQ(panel->GetWidgetID(0), WidgetID{2});
    EXPECT_EQ(panel->GetWidgetID(1), WidgetID{4});
    EXPECT_EQ(panel->GetWidgetID(2), WidgetID{6});
    EXPECT_EQ(panel->GetWidget(0)->GetFrame(), (ZQRect{1, 2, 3, 4}));
    IControlView* hidden = panel->FindWidget(WidgetID{4});
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->GetVisibleState());
    // Hiding has to reach the hosted UI node as well as the view's own flag, so both are checked.
    EXPECT_FALSE(As<QLHostedWidgetView>(hidden)->Get_UI_Node()->UI_IsShown());
    // Widget 5 is a child of panel 4 and not of the root, so finding it shows that the search goes
    // down into nested panels, even hidden ones.
    EXPECT_NE(panel->FindWidget(WidgetID{5}), nullptr);
    EXPECT_EQ(panel->FindWidget(WidgetID{7}), nullptr);  // its parent holds no panel
    // Built quietly: nothing was told or asked to paint.
    EXPECT_TRUE(RecordingPanel::Log().empty());
    EXPECT_TRUE(As<AbstractControlView>(hidden)->Invalidations().empty());
    // The caller calls DoPostCreate; the panels pass it on top-down.
    root->DoPostCreate();
    // The log was empty before this one call on the root, so the entry for panel 4 can only come
    // from the root passing the call on. Comparing the whole vector also fixes the order, parent
    // before child.
    EXPECT_EQ(RecordingPanel::Log(), (std::vector<std::string>{"post-create 1", "post-create 4"}));
}

TEST_F(ViewResourceTest, ProblemsAreReportedClearly) {
    InterfacePtr<IControlView> root(static_cast<IControlView*>(CreateObject(Spec(10), IID_ICONTROLVIEW)));
    auto problems = qvh::ViewBuildProblems();
    // Two entries for the whole tree: widget 3 for its class and widget 6 for having children but
    // no panel. Widget 7, dropped along with that, adds no entry of its own.
    ASSERT_EQ(problems.size(), 2u) << qvh::test::AssertionTexts();
    EXPECT_NE(problems[0].find("class " + std::to_string(kUndefinedBoss.Get()) + " of widget 3 is not defined"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("widget 6 holds no panel"), std::string::npos) << problems[1];
    EXPECT_EQ(qvh::AssertionLog::Count("is not defined"), 1);
}

TEST_F(ViewResourceTest, UnknownResourcesRootsAndInterfacesAnswerNil) {
    EXPECT_EQ(CreateObject(Spec(99), IID_ICONTROLVIEW), nullptr);  // no such view
    EXPECT_EQ(CreateObject(Spec(11), IID_ICONTROLVIEW), nullptr);  // undefined root class
    RsrcSpec notAView = Spec(10);
    // Only the type changes. Plugin and ID still name a registered view, so the nil answer must
    // come from the type.
    notAView.type = 0x50494354;
    EXPECT_EQ(CreateObject(notAView, IID_ICONTROLVIEW), nullptr);
    EXPECT_EQ(CreateObject(Spec(10), IID_IKEYFOCUSPOLICY), nullptr);  // the root lacks it
    // The counts cover all four calls above, so each of these messages may come from just one of
    // them.
    EXPECT_EQ(qvh::AssertionLog::Count("does not exist"), 1);
    EXPECT_EQ(qvh::AssertionLog::Count("has no interface"), 1);
}

TEST_F(ViewResourceTest, JsonRoundTripAndErrors) {
    const qvh::ViewResource* view = qvh::FindViewResource(kViewPlugin, RsrcID{10});
    ASSERT_NE(view, nullptr);
    std::string error;
    auto back = qvh::ReadViewResourcesJson(qvh::WriteViewResourcesJson({*view}), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), 1u);
    const qvh::ViewNode& root = (*back)[0].root;
    EXPECT_EQ(root.classID, kRecordingPanelBoss);
    // Four children, where the built panel has three: the JSON carries the description, so the
    // node with the undefined class is kept and widget 4 stays at index 2.
    ASSERT_EQ(root.children.size(), 4u);
    EXPECT_FALSE(root.children[2].visible);
    EXPECT_EQ(root.children[2].children[0].widget, WidgetID{5});
    EXPECT_EQ(root.children[0].rsrc, RsrcID{1002});
    struct Case {
        const char* text;
        const char* place;
    };
    // Each text breaks one thing, and the message must give the path to it. A class of -1 in a
    // nested node, for instance, has to be reported with its child index, as
    // views[0].root.children[0].class.
    for (const Case& c : {Case{"{}", "views"}, Case{R"([{"root": {"class": 1}}])", "views[0].id"},
                          Case{R"([{"id": 1}])", "views[0].root"},
                          Case{R"([{"id": 1, "root": {"widget": 2}}])", "views[0].root.class"},
                          Case{R"([{"id": 1, "root": {"class": 1, "frame": [1, 2]}}])", "views[0].root.frame"},
                          Case{R"([{"id": 1, "root": {"class": 1, "children": [{"class": -1}]}}])",
                               "views[0].root.children[0].class"},
                          Case{R"([{"id": 1, "root": {"class": 1, "visible": 3}}])", "views[0].root.visible"}}) {
        // Cleared so that a message left by the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(qvh::ReadViewResourcesJson(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.place), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(ViewResourceTest, ResourceFileReadsItsViews) {
    // The process ID keeps test processes running at the same time from writing to each other's
    // file.
    const std::string path = ::testing::TempDir() + "views_" + std::to_string(::getpid()) + ".qvres.json";
    {
        // The inner block closes the stream, so the text is on disk before the file is read.
        std::ofstream out(path);
        out << R"({"plugin": {"id": 5}, "views": [{"id": 7, "root": {"class": 1, "widget": 2, "frame": [0, 0, 4, 3],
                  "bind": 15, "children": [{"class": 3, "visible": false}]}}]})";
    }
    std::string error;
    auto file = qvh::ReadResourceFile(path, &error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->views.size(), 1u);
    EXPECT_EQ(file->views[0].id, RsrcID{7});
    EXPECT_EQ(file->views[0].root.binding, 15u);
    EXPECT_EQ(file->views[0].root.frame, (ZQRect{0, 0, 4, 3}));
    ASSERT_EQ(file->views[0].root.children.size(), 1u);
    EXPECT_FALSE(file->views[0].root.children[0].visible);
    {
        // Opening the path again truncates it, so the second text replaces the first. Its plugin
        // part is unchanged, and the view without a root is enough to make the whole read fail.
        std::ofstream out(path);
        out << R"({"plugin": {"id": 5}, "views": [{"id": 7}]})";
    }
    EXPECT_FALSE(qvh::ReadResourceFile(path, &error));
    EXPECT_NE(error.find("views"), std::string::npos) << error;
    std::remove(path.c_str());
}

} // namespace
