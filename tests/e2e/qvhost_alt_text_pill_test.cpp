// The badges of a sample played through qvhost: the picture's alt-text
// badge and the text frame's selection pill in the window's snapshot, and
// the data behind them saved back as qvhost saves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }

// Pixels of `picture` within 3 of `rgb` in every channel.
int CountNear(const qvh::test::Picture& picture, uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) n += qvh::test::NearWithin(picture.At(x, y), rgb, 3);
    return n;
}

class QvhostAltTextAndPill : public ::testing::Test {
protected:
    void SetUp() override {
        fFolder = fs::temp_directory_path() / ("qvhost-alt-text-pill-" + std::to_string(::getpid()));
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }
    std::string In(const std::string& name) const { return (fFolder / name).string(); }
    fs::path fFolder;
};

TEST_F(QvhostAltTextAndPill, TheBrochureShowsItsAltTextBadgeAndPillAndKeepsTheirDataWhenSaved) {
    const std::string sample = (Samples() / "play" / "brochure-badges.txt").string();
    // The sample writes its snapshot into the folder qvhost runs in.
    qvh::test::ProgramRun run = qvh::test::RunQvhost("open " + (Samples() / "brochure.qvdoc.json").string() +
                                                         " --play " + sample + " --save " + In("saved.json"),
                                                     "cd " + fFolder.string() + " &&");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    qvh::test::Picture shot(In("brochure-badges.png"));
    ASSERT_TRUE(shot.Ok());
    // The pill's colour (0.1, 0.55, 0.45) over a pill of some hundreds of
    // pixels, and the badge's blue over most of its 20 x 13 pixels.
    EXPECT_GT(CountNear(shot, 0x1A8C73), 300);
    EXPECT_GT(CountNear(shot, 0x2973D9), 80);
    EXPECT_LT(CountNear(shot, 0x2973D9), 20 * 13);

    std::ifstream in(In("saved.json"));
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    const auto& items = saved["spreads"][0]["items"];
    EXPECT_EQ(items[0]["altText"]["text"], "Sunrise over the harbour, boats at their moorings");
    EXPECT_EQ(items[1]["pill"]["text"], "Draft copy");
}

} // namespace
