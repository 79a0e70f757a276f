// Presses the selection tool must get right, played into the brochure's
// window as a person makes them (qvhost open DOC --play SCRIPT --save FILE):
// a press on an item of a spread that is not the current one makes that
// spread current (so that Select All right after selects its items), and at
// a small zoom a small frame whose alt-text mark covers its middle is
// dragged from there like any other item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

fs::path Brochure() { return fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json"; }

class QvhostPressFixes : public qvhost_e2e::FolderTest {
protected:
    QvhostPressFixes() : FolderTest("qvhost-press-fixes") {}
    ProgramRun Play(const std::string& options, const std::string& lines) {
        std::ofstream(In("play.txt")) << lines;
        return qvh::test::RunQvhost("open " + Brochure().string() + " " + options + " --play " + In("play.txt") +
                                    " --save " + In("saved.qvdoc.json"));
    }
    // The translation of the transform the saved document gives item `uid`
    // of spread `spread` (none: not moved).
    std::vector<double> SavedOffset(int spread, int uid) {
        std::ifstream in(In("saved.qvdoc.json"));
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object()) return {};
        for (const auto& item : doc["spreads"][spread]["items"])
            if (item["uid"] == uid) {
                if (!item.contains("transform")) return {0, 0};
                const auto m = item["transform"].get<std::vector<double>>();
                return m.size() == 6 ? std::vector<double>{m[4], m[5]} : std::vector<double>{};
            }
        return {};
    }
};

TEST_F(QvhostPressFixes, APressOnAnItemOfAnotherSpreadMakesThatSpreadCurrent) {
    // At 12 % the three spreads stand one below the other; the text frame
    // 133 lies on the second one's right page. The first spread is current
    // when the window opens.
    const ProgramRun run = Play("--zoom 12", "down 525,453\nmove 535,463\nmove 545,473\nup 545,473\n"
                                             "menu Edit \"Select All\"\nselection\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("play: line 1: down 525,453: MoveTracker (118844); selected 133\n"), std::string::npos)
        << run.out;
    // Select All selects the pressed spread's items, not the first spread's.
    EXPECT_NE(run.out.find("selection: 130 group, 133 text, 134 path\n"), std::string::npos) << run.out;
    // The spread change joins the view state before the move; one move.
    EXPECT_NE(run.out.find("history: undo \"Set Spread\", \"Move Item\"; redo nothing"), std::string::npos) << run.out;
    // 20 window pixels at 12 % are 166.67 points, on each axis.
    const std::vector<double> offset = SavedOffset(1, 133);
    ASSERT_EQ(offset.size(), 2u) << run.out;
    EXPECT_NEAR(offset[0], 20 / 0.12, 0.5);
    EXPECT_NEAR(offset[1], 20 / 0.12, 0.5);
}

TEST_F(QvhostPressFixes, AtFivePercentASmallFrameIsDraggedFromItsMiddle) {
    // The image frame 110 (540 x 340 points, no fill) is 27 x 17 window
    // pixels at 5 %; its alt-text mark covers its middle. A click there
    // selects it; a press there, once selected, drags it, and so does a press
    // before it is selected.
    const std::string drag = "down pasteboard 0,266\nmove pasteboard 100,266\nmove pasteboard 200,266\n"
                             "up pasteboard 200,266\n";
    for (const bool selectFirst : {true, false}) {
        SCOPED_TRACE(selectFirst ? "clicked first" : "dragged at once");
        const ProgramRun run =
            Play("--zoom 5", (selectFirst ? "click pasteboard 0,266\nwait 600\n" : "") + drag + "selection\nhistory\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("down pasteboard 0,266 (window 512,377): MoveTracker (118844); selected 110\n"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("selection: 110 image\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("history: undo \"Move Item\"; redo nothing"), std::string::npos) << run.out;
        const std::vector<double> offset = SavedOffset(0, 110);
        ASSERT_EQ(offset.size(), 2u) << run.out;
        EXPECT_NEAR(offset[0], 200, 0.5);
        EXPECT_NEAR(offset[1], 0, 0.5);
    }
}

} // namespace
