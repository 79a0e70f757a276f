// Test bosses built from the plug-in's generated resources: the class as the
// host defines it at load, with the chosen interfaces swapped for fakes, for
// the test's time only.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "files/resource_file.h"
#include "om/registry.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/boss_builder.h"
#include "testkit/testkit.h"

namespace {

constexpr ImplementationID kFakeRendererImpl{0xF0E001};

class ResourceBossesTest : public qvh::test::HostTest {};

TEST_F(ResourceBossesTest, TheLayoutWidgetsBossIsTheResourcesWithTheSwapsMade) {
    std::string error;
    auto resources = qvh::ReadResourceFile(QV_TEST_LAYOUTUI_RESOURCES, &error);
    ASSERT_TRUE(resources) << error;
    auto real = std::find_if(resources->bosses.begin(), resources->bosses.end(),
                             [](const qvh::BossDefinition& b) { return b.classID == kLayoutWidgetBoss; });
    ASSERT_NE(real, resources->bosses.end());

    const bool definedBefore = qvh::BossDefinitions::IsDefined(kLayoutWidgetBoss);
    {
        auto scope = qvh::test::ScopedBossesFromResources(QV_TEST_LAYOUTUI_RESOURCES, {kLayoutWidgetBoss},
                                                          {{IID_ILAYOUTRENDERER, kFakeRendererImpl}});
        const auto entries = qvh::BossDefinitions::Resolve(kLayoutWidgetBoss);
        ASSERT_EQ(entries.size(), real->interfaces.size());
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
    EXPECT_NONFATAL_FAILURE(qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, ClassID{0xF0E0FF}),
                            "defines no class");
}

} // namespace
