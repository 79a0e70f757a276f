// The host's scroll and draw flags utility on the utilities boss: its
// defaults, its setters and the hook that runs when the scroll flags are read.
#include <gtest/gtest.h>

#include "om/utils.h"
#include "testkit/testkit.h"
#include "widgets/draw_flags_utils.h"
#include "testkit/host_hooks.h"

namespace {

class DrawFlagsUtilsTest : public qvh::test::HostTest {};

TEST_F(DrawFlagsUtilsTest, TheUtilitiesBossAnswersTheHostsFlagsWithTheirDefaults) {
    Utils<IScrollDrawFlagsUtils> flags;
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags.get(), qvh::test::HostScrollDrawFlags());
    // Blit and scroll the offscreen, not while areas are pending.
    EXPECT_EQ(flags->GetScrollFlags(), 0x2u | 0x4u);
    // The cached path only: no worker threads, no GPU preview.
    EXPECT_EQ(flags->GetLayoutDrawFlags(), 0x1u);
}

TEST_F(DrawFlagsUtilsTest, SetValuesAreAnsweredAsGivenForTheSession) {
    struct Case {
        uint32 scroll, draw;
    } cases[] = {
        {0, 0},
        {0x2 | 0x4 | 0x10, 0x1 | 0x2 | 0x8},
        {0x2, 0x8},
        {0xFFFFFFFFu, 0x80000000u},  // unknown bits are kept too
    };
    for (const Case& c : cases) {
        CScrollDrawFlagsUtils* host = qvh::test::HostScrollDrawFlags();
        ASSERT_TRUE(host);
        host->SetScrollFlags(c.scroll);
        host->SetLayoutDrawFlags(c.draw);
        // Every query reaches the one object of the session.
        Utils<IScrollDrawFlagsUtils> flags;
        EXPECT_EQ(flags->GetScrollFlags(), c.scroll);
        EXPECT_EQ(flags->GetLayoutDrawFlags(), c.draw);
    }
}

TEST_F(DrawFlagsUtilsTest, TheReadHookRunsForEveryScrollFlagsRead) {
    CScrollDrawFlagsUtils* host = qvh::test::HostScrollDrawFlags();
    ASSERT_TRUE(host);
    int reads = 0;
    host->SetScrollFlagsReadHook([&reads] { ++reads; });
    Utils<IScrollDrawFlagsUtils> flags;
    flags->GetScrollFlags();
    flags->GetScrollFlags();
    flags->GetLayoutDrawFlags();  // not a scroll flags read
    EXPECT_EQ(reads, 2);
    host->SetScrollFlagsReadHook(nullptr);
    flags->GetScrollFlags();
    EXPECT_EQ(reads, 2);
}

TEST_F(DrawFlagsUtilsTest, ANewSessionStartsFromTheDefaults) {
    qvh::test::HostScrollDrawFlags()->SetScrollFlags(0);
    qvh::test::HostScrollDrawFlags()->SetLayoutDrawFlags(0x8);
    fHost.reset();
    qvh::HostConfig config;
    config.printAssertions = false;
    fHost = std::make_unique<qvh::Host>(config);
    Utils<IScrollDrawFlagsUtils> flags;
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->GetScrollFlags(), kDefaultScrollFlags);
    EXPECT_EQ(flags->GetLayoutDrawFlags(), kDefaultLayoutDrawFlags);
}

} // namespace
