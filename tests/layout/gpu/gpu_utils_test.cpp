// The GPU utilities: the vendor classification, the OpenGL probe on this
// machine's driver (Mesa's llvmpipe, OpenGL 4.5 at most), and the two GPU
// menu entries.
#include "gpu/CGPUUtils.h"
#include "gl/gl_context.h"
#include "om/session.h"
#include "session/action_manager.h"
#include "session/application.h"
#include "session/menu_manager.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Checks three things CGPUUtils does: sorting a vendor text into a vendor code, asking the OpenGL
// driver for its vendor, and adding or removing two menu entries. The probe tests expect llvmpipe
// as the driver and also check that no context stays alive or current. The menu tests compare the
// action manager and the recorded menus after each update, so that action, item and shortcut are
// seen to come and go together.
class GPUUtilsTest : public qvh::test::HostTest {
protected:
    CGPUUtils fUtils{nullptr};
};

// The order of the vendors decides, not the place in the text: "Intel inside an nvidia box" gives
// NVIDIA although Intel stands first. "NVIDIA Corporation" also holds the letters "ati" and must
// not come out as AMD.
TEST_F(GPUUtilsTest, MatchVendorNameFindsTheFirstOfItsNamesAndUpperCasesTheText) {
    const std::vector<std::tuple<std::string, int32, std::string>> cases = {
        {"NVIDIA Corporation", kGPUVendorNVIDIA, "NVIDIA CORPORATION"},
        {"Intel", kGPUVendorIntel, "INTEL"},
        {"Intel inside an nvidia box", kGPUVendorNVIDIA, "INTEL INSIDE AN NVIDIA BOX"},
        {"Advanced Micro Devices, Inc. (amd)", kGPUVendorAMD, "ADVANCED MICRO DEVICES, INC. (AMD)"},
        {"ATI Technologies Inc.", kGPUVendorAMD, "ATI TECHNOLOGIES INC."},
        {"Radeon by ati", kGPUVendorAMD, "RADEON BY ATI"},
        {"Mesa/X.org", kGPUVendorUnknown, "MESA/X.ORG"},
        {"Broadcom", kGPUVendorUnknown, "BROADCOM"},
        {"", kGPUVendorUnknown, ""},
    };
    for (const auto& [text, code, upper] : cases) {
        SCOPED_TRACE(text);
        // A copy, because MatchVendorName rewrites its argument in upper case and the cases are
        // const.
        std::string name = text;
        EXPECT_EQ(fUtils.MatchVendorName(name), code);
        EXPECT_EQ(name, upper);
    }
}

TEST_F(GPUUtilsTest, TheProbeAsksForOpenGL46CoreWhichLlvmpipeRefuses) {
    // nullopt means that no vendor could be read at all; ProbeOpenGL turns that into the unknown
    // code.
    EXPECT_EQ(ProbeOpenGLVendor(), std::nullopt);
    EXPECT_EQ(fUtils.ProbeOpenGL(), kGPUVendorUnknown);
    EXPECT_EQ(qvh::gl::LiveContextCount(), 0u) << "the probe leaves no context behind";
    EXPECT_EQ(qvh::gl::GetCurrentContext(), nullptr);
}

TEST_F(GPUUtilsTest, AskedFor45TheProbeReachesTheDriverAndReadsItsVendor) {
    for (qvh::gl::Profile profile : {qvh::gl::Profile::kCore, qvh::gl::Profile::kCompatibility}) {
        const std::optional<std::string> vendor = ProbeOpenGLVendor({4, 5, profile});
        ASSERT_TRUE(vendor) << "this machine's driver gives OpenGL 4.5";
        EXPECT_EQ(*vendor, "Mesa/X.org");
        std::string name = *vendor;
        // Unknown here has another cause than in the test above: the vendor was read, but
        // "Mesa/X.org" matches none of the names.
        EXPECT_EQ(MatchGPUVendorName(name), kGPUVendorUnknown);
        EXPECT_EQ(qvh::gl::LiveContextCount(), 0u);
        EXPECT_EQ(qvh::gl::GetCurrentContext(), nullptr);
    }
}

// --- The menu entries -----------------------------------------------------------------

class GPUMenuTest : public GPUUtilsTest {
protected:
    static InterfacePtr<IActionManager> Actions() {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        return InterfacePtr<IActionManager>(application->QueryActionManager());
    }
};

TEST_F(GPUMenuTest, ThePreviewItemIsAddedOnceWithItsShortcutAndRemovedWithIt) {
    // Nothing has been added yet, and the empty call list shows that the removal never reached the
    // menus.
    fUtils.UpdateGPUPreviewMenu(0);
    EXPECT_TRUE(qvh::Menus::Calls().empty()) << "removing what was never added does nothing";

    fUtils.UpdateGPUPreviewMenu(1);
    fUtils.UpdateGPUPreviewMenu(1);
    EXPECT_TRUE(Actions()->IsActionIDRegistered(ActionID{78357}));
    EXPECT_EQ(qvh::Menus::Items("Main:&View"), (std::vector<qvh::Menus::MenuItem>{{ActionID{78357}, 50.0}}));
    EXPECT_EQ(qvh::Menus::Shortcuts(),
              (std::vector<qvh::Menus::Shortcut>{{ActionID{78357}, "DefaultContext", 69, 16}}));
    // Two updates with 1 left only one add and one shortcut call, so the second saw the item
    // already there and did nothing.
    EXPECT_EQ(qvh::Menus::Calls(), (std::vector<std::string>{"add Main:&View 78357 50", "shortcut 78357 DefaultContext 69 16"}));

    // Any value but 1 removes.
    fUtils.UpdateGPUPreviewMenu(2);
    // All three must go: a shortcut left behind would point to an action that is no longer
    // registered.
    EXPECT_FALSE(Actions()->IsActionIDRegistered(ActionID{78357}));
    EXPECT_TRUE(qvh::Menus::Items("Main:&View").empty());
    EXPECT_TRUE(qvh::Menus::Shortcuts().empty());
}

TEST_F(GPUMenuTest, ThePerformanceItemGoesToThePreferencesWithoutAShortcut) {
    fUtils.UpdateGPUPerformanceMenu(1);
    EXPECT_TRUE(Actions()->IsActionIDRegistered(ActionID{78387}));
    EXPECT_EQ(qvh::Menus::Items("Main:&Edit:Preferences"),
              (std::vector<qvh::Menus::MenuItem>{{ActionID{78387}, 905.0}}));
    // The performance entry registers an action and an item only, so its removal has no shortcut
    // to clear.
    EXPECT_TRUE(qvh::Menus::Shortcuts().empty());
    fUtils.UpdateGPUPerformanceMenu(0);
    EXPECT_FALSE(Actions()->IsActionIDRegistered(ActionID{78387}));
    EXPECT_TRUE(qvh::Menus::Items("Main:&Edit:Preferences").empty());
}

} // namespace
