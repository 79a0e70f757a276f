// Test bosses built from the plug-in's generated resources: the class as the
// host defines it at load, with the chosen interfaces swapped for fakes, for
// the test's time only.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "files/resource_file.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"
#include "om/registry.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/boss_builder.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Checks the helpers that turn the plug-in's generated resources into boss definitions for tests.
// The layout widget's class, read straight from the resource file, is the yardstick for what the
// helpers build, entry by entry and in order. A scoped definition must leave the registry as it
// found it, and a request for something the resources lack must fail the test that makes it. The
// fake implementation ID only marks the swapped entries.
constexpr ImplementationID kFakeRendererImpl{0xF0E001};

class ResourceBossesTest : public qvh::test::HostTest {};

TEST_F(ResourceBossesTest, TheLayoutWidgetsBossIsTheResourcesWithTheSwapsMade) {
    std::string error;
    auto resources = qvh::ReadResourceFile(QV_TEST_LAYOUTUI_RESOURCES, &error);
    ASSERT_TRUE(resources) << error;
    auto real = std::find_if(resources->bosses.begin(), resources->bosses.end(),
                             [](const qvh::BossDefinition& b) { return b.classID == kLayoutWidgetBoss; });
    ASSERT_NE(real, resources->bosses.end());

    // The class may or may not be defined already, so the last check compares with this state
    // instead of expecting it to be undefined.
    const bool definedBefore = qvh::BossDefinitions::IsDefined(kLayoutWidgetBoss);
    {
        // The definitions last as long as this object; the end of the block takes them away.
        auto scope = qvh::test::ScopedBossesFromResources(QV_TEST_LAYOUTUI_RESOURCES, {kLayoutWidgetBoss},
                                                          {{IID_ILAYOUTRENDERER, kFakeRendererImpl}});
        const auto entries = qvh::BossDefinitions::Resolve(kLayoutWidgetBoss);
        ASSERT_EQ(entries.size(), real->interfaces.size());
        // Compares position by position, so a changed order fails as well as a changed
        // implementation.
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].iid, real->interfaces[i].iid);
            const ImplementationID expected =
                entries[i].iid == IID_ILAYOUTRENDERER ? kFakeRendererImpl : real->interfaces[i].impl;
            EXPECT_EQ(entries[i].impl, expected) << "interface " << entries[i].iid.Get();
        }
    }
    EXPECT_EQ(qvh::BossDefinitions::IsDefined(kLayoutWidgetBoss), definedBefore);
}

TEST_F(ResourceBossesTest, AClassTheResourcesLackFailsTheTest) {
    // The macro catches the failure raised inside it and passes only if there is exactly one,
    // non-fatal, with this text.
    EXPECT_NONFATAL_FAILURE(qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, ClassID{0xF0E0FF}),
                            "defines no class");
}

// A test class made from the widget keeps the interfaces it names in the
// module's order, whatever order it names them in, and a swapped-in
// interface the widget lacks comes last.
TEST_F(ResourceBossesTest, ABuiltClassKeepsTheModulesOrderAndItsImplementations) {
    constexpr ClassID kTestWidget{0xF0E0F1};
    constexpr ZQIID kExtraIID{0xF0E0F2};
    const qvh::BossDefinition built =
        qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
            .As(kTestWidget)
            .Only({IID_IPANORAMA, IID_ICONTROLVIEW, IID_ILAYOUTRENDERER})
            .Swap({{IID_ILAYOUTRENDERER, kFakeRendererImpl}, {kExtraIID, kFakeRendererImpl}});
    EXPECT_EQ(built.classID, kTestWidget);
    const qvh::BossDefinition real = qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss);
    auto implOf = [&](ZQIID iid) {
        // A linear search through the widget's own entries; ID 0 means that the widget lacks the
        // interface.
        for (const qvh::InterfaceEntry& e : real.interfaces)
            if (e.iid == iid) return e.impl;
        return ImplementationID{0};
    };
    ASSERT_EQ(built.interfaces.size(), 4u);
    // The panorama was named first and the control view second, but the module has them the other
    // way round.
    EXPECT_EQ(built.interfaces[0].iid, IID_ICONTROLVIEW);
    EXPECT_EQ(built.interfaces[0].impl, implOf(IID_ICONTROLVIEW));
    EXPECT_EQ(built.interfaces[1].iid, IID_IPANORAMA);
    EXPECT_EQ(built.interfaces[1].impl, implOf(IID_IPANORAMA));
    EXPECT_EQ(built.interfaces[2].iid, IID_ILAYOUTRENDERER);
    EXPECT_EQ(built.interfaces[2].impl, kFakeRendererImpl);
    EXPECT_EQ(built.interfaces[3].iid, kExtraIID);
}

// Swapping in an interface the class lacks adds it at the end, whereas naming one to keep or leave
// out is an error. A misspelt or outdated ID thus can't go unnoticed.
TEST_F(ResourceBossesTest, KeepingOrLeavingOutAnInterfaceTheClassLacksFailsTheTest) {
    constexpr ZQIID kMissingIID{0xF0E0F3};
    EXPECT_NONFATAL_FAILURE(qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss).Only({kMissingIID}),
                            "to keep");
    EXPECT_NONFATAL_FAILURE(
        qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss).Without({kMissingIID}), "to leave out");
}

} // namespace
