// The plug-in's start-up and shutdown services, as the host runs them: the
// GPU sniffer's service starts reading the report before the layout's
// service asks whether the GPU can be used, since the GPU counts as unusable
// until its report is being read.
#include "../gpu/gpu_test_support.h"
#include "../window/layout_open_window_test_support.h"
#include "plugin/LayoutStartupService.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/IGPUUtils.h"
#include "render/bands/LayoutDrawThreadsMgr.h"
#include "om/registry.h"
#include "om/startup.h"
#include "session/action_manager.h"
#include "session/application.h"
#include "session/menu_manager.h"
#include "session/text_menu_utils.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace {

// Runs the start-up and shutdown services on the test host and looks at their effects: the GPU
// preview item, the text menu action and the draw threads. The fixture defines the plug-in's
// bosses, so the host can find the services by their interface, and then prepares the GPU sniffer
// as at load. Tests that go through two cases call TearDown and SetUp themselves, so that the
// second case starts with a new host.
constexpr ActionID kGPUPreviewAction{78357};

class StartupServicesTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        open_window_test::DefineLayoutPlugInResources(fBosses);
        // As at load: the launch promise armed, no old report.
        StartGPUSnifferAtLoad();
    }
    // The menu and the action manager must agree about the preview action. A mismatch fails the
    // calling test, and the menu's state is what is returned.
    static bool PreviewItemShown() {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IActionManager> actions(application->QueryActionManager());
        const auto items = qvh::Menus::Items("Main:&View");
        const bool inMenu = std::any_of(items.begin(), items.end(),
                                        [](const qvh::Menus::MenuItem& item) { return item.action == kGPUPreviewAction; });
        EXPECT_EQ(inMenu, actions->IsActionIDRegistered(kGPUPreviewAction) != 0);
        return inMenu;
    }
    // Lives as long as the test object, not from SetUp to TearDown, so it survives the restarts
    // inside a loop.
    gpu_test::ScopedGPUFolders fFolders;
};

TEST_F(StartupServicesTest, TheHostRunsTheSniffersServiceBeforeTheLayouts) {
    const std::vector<ClassID> services = qvh::BossDefinitions::ClassesWith(IID_ISTARTUPSHUTDOWNSERVICE);
    auto sniffer = std::find(services.begin(), services.end(), kQVGPUSnifferStartupServiceBoss);
    auto layout = std::find(services.begin(), services.end(), kLayoutStartupServiceBoss);
    ASSERT_NE(sniffer, services.end());
    ASSERT_NE(layout, services.end());
    // Both iterators point into the same vector, so the smaller one is the class the host lists
    // first.
    EXPECT_LT(sniffer, layout);
}

TEST_F(StartupServicesTest, AUsableGPUKeepsThePreviewItemAndAnUnusableOneLosesIt) {
    for (bool usable : {true, false}) {
        SCOPED_TRACE(usable ? "usable" : "screen too small");
        // Ends the set-up the framework or the previous pass made. The framework's own TearDown
        // later matches the last SetUp.
        TearDown();
        SetUp();
        // The report is the same in both passes, so the screen alone decides: 2560 by 1440 is
        // enough, 1920 by 1080 is not.
        qvh::SetScreenSize(usable ? 2560 : 1920, usable ? 1440 : 1080);
        fFolders.WriteReport(gpu_test::UsableReport());
        host().RunStartupServices();
        EXPECT_EQ(PreviewItemShown(), usable);
    }
}

TEST_F(StartupServicesTest, TheLayoutsServiceAloneFindsTheGPUUnusableSoTheOrderMatters) {
    qvh::SetScreenSize(2560, 1440);
    fFolders.WriteReport(gpu_test::UsableReport());
    Utils<IGPUUtils> gpuUtils;
    ASSERT_TRUE(gpuUtils);
    // Puts the item in first, so that its absence at the end is the work of Startup.
    gpuUtils->UpdateGPUPreviewMenu(1);
    ASSERT_TRUE(PreviewItemShown());
    InterfacePtr<IStartupShutdownService> layout(CreateObject2<IStartupShutdownService>(kLayoutStartupServiceBoss));
    ASSERT_TRUE(layout);
    // The report is there and good, but nobody has started reading it.
    layout->Startup();
    EXPECT_FALSE(PreviewItemShown());
}

TEST_F(StartupServicesTest, TheTextMenuActionIsTakenOutOfBothMenusAndBackOnlyWhenTheHostSaysSo) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        TearDown();
        SetUp();
        qvh::SetTextMenuActionShown(shown);
        host().RunStartupServices();
        std::vector<std::string> calls;
        for (const std::string& call : qvh::Menus::Calls())
            if (call.find(" 8552") != std::string::npos) calls.push_back(call);
        // The action is taken out of both menus in either case; only when the host shows it do the
        // two additions follow, in the same menu order.
        std::vector<std::string> expected = {"remove Main:&Type 8552", "remove RtMouseText 8552"};
        if (shown) expected.insert(expected.end(), {"add Main:&Type 8552 220", "add RtMouseText 8552 1205"});
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(qvh::Menus::Items("RtMouseText").size(), shown ? 1u : 0u);
    }
}

TEST_F(StartupServicesTest, ShutdownStopsTheDrawThreadsWithoutAReferencePointObserver) {
    LayoutDrawThreadsMgr& threads = LayoutDrawThreadsMgr::Instance();
    threads.Configure(0x2);
    // Without a thread group here the last check would hold even if Shutdown did nothing.
    ASSERT_TRUE(threads.HasThreadGroup());
    InterfacePtr<IStartupShutdownService> layout(CreateObject2<IStartupShutdownService>(kLayoutStartupServiceBoss));
    ASSERT_TRUE(layout);
    layout->Shutdown();
    EXPECT_FALSE(threads.HasThreadGroup());
}

} // namespace
