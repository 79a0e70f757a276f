// The selection tools as a person uses them from a shell: scripts played into
// the brochure with `qvhost open --play`, each press saying which tracker it
// handed to and what the view has selected after it, snapshots of what the
// window shows, and the document qvhost saves.
//
// The brochure's second spread (two pages, shown with --spread 2) lies on the
// pasteboard from (-612, 828) to (612, 1620): its group 130 of a rectangle
// 131 (-540, 948)-(-340, 1068) and a triangle 132 in front of it (its middle
// at (-440, 1018)), and its three-column text frame 133 from (36, 948).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

class QvhostSelectionTools : public ::testing::Test {
protected:
    void SetUp() override {
        fFolder = fs::temp_directory_path() / ("qvhost-tools-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }
    std::string In(const std::string& name) const { return (fFolder / name).string(); }

    // Plays `lines` on the brochure's second spread; the report of each press
    // line (what follows "LINE: "), in order.
    std::vector<std::string> Play(const std::string& lines, const std::string& more = "") {
        std::ofstream(In("play.txt")) << lines;
        fRun = qvh::test::RunQvhost("open " + Brochure() + " --spread 2 --play " + In("play.txt") + " " + more);
        EXPECT_EQ(fRun.status, 0) << fRun.out << fRun.err;
        EXPECT_EQ(fRun.err, "");
        std::vector<std::string> presses;
        std::regex press("play: line [0-9]+: (?:click|down|double-click)[^:]*: (.*)\n");
        for (std::sregex_iterator it(fRun.out.begin(), fRun.out.end(), press), end; it != end; ++it)
            presses.push_back((*it)[1].str());
        return presses;
    }

    fs::path fFolder;
    ProgramRun fRun;
};

TEST_F(QvhostSelectionTools, ClickShiftClickAndDragHandBothFramesToOneMove) {
    const std::vector<std::string> presses = Play(
        "snapshot " + In("before.png") + "\n"
        "click pasteboard 100,1100\n"
        "wait 600\n"
        "snapshot " + In("one.png") + "\n"
        "click pasteboard -440,1018 shift\n"
        "wait 600\n"
        "down pasteboard 100,1100\n"
        "move pasteboard 120,1130\n"
        "move pasteboard 140,1160\n"
        "up pasteboard 140,1160\n",
        "--save " + In("saved.qvdoc.json"));
    const std::vector<std::string> expected = {
        "MoveTracker (118844); selected 133",
        "MoveTracker (118844); selected 133, 130",
        // The press on a selected frame keeps both and hands them to the move.
        "MoveTracker (118844); selected 133, 130",
    };
    EXPECT_EQ(presses, expected) << fRun.out;
    // The selected frame shows its handles: the window changed where it is.
    qvh::test::Picture before(In("before.png")), one(In("one.png"));
    ASSERT_TRUE(before.Ok() && one.Ok());
    EXPECT_GT(before.Differences(one), 0);
    // The document qvhost saved holds both frames.
    std::ifstream saved(In("saved.qvdoc.json"));
    ASSERT_TRUE(saved);
    const nlohmann::json doc = nlohmann::json::parse(saved);
    std::vector<int> items;
    for (const auto& item : doc["spreads"][1]["items"]) items.push_back(item["uid"].get<int>());
    EXPECT_EQ(items, (std::vector<int>{130, 133, 134}));
}

TEST_F(QvhostSelectionTools, CommandClickSelectsThroughIntoTheGroupFrontToBack) {
    const std::vector<std::string> presses = Play(
        "click pasteboard -440,1018\nwait 600\n"
        "click pasteboard -440,1018 command\nwait 600\n"
        "snapshot " + In("inner.png") + "\n"
        "click pasteboard -440,1018 command\nwait 600\n"
        "click pasteboard -440,1018 command\nwait 600\n"
        "click pasteboard -530,958 command\nwait 600\n");
    const std::vector<std::string> expected = {
        "MoveTracker (118844); selected 130",  // the group as a whole
        "MoveTracker (118844); selected 132",  // the triangle in front
        "MoveTracker (118844); selected 131",  // the rectangle behind it
        "MoveTracker (118844); selected 132",  // round again
        "MoveTracker (118844); selected 131",  // only the rectangle lies there
    };
    EXPECT_EQ(presses, expected) << fRun.out;
    EXPECT_TRUE(qvh::test::Picture(In("inner.png")).Ok());
}

TEST_F(QvhostSelectionTools, TheDirectSelectionToolTakesAMemberAndHandsOptionToTheGroupSelection) {
    const std::vector<std::string> presses = Play(
        "tool \"Direct Selection Tool\"\n"
        "click pasteboard -530,958\nwait 600\n"
        "click pasteboard -440,1018\nwait 600\n"
        "click pasteboard -440,1018 option\nwait 600\n"
        "click pasteboard -440,1018 command option\nwait 600\n"
        "click pasteboard -600,1500\nwait 600\n");
    const std::vector<std::string> expected = {
        "MoveTracker (118844); selected 131",
        "MoveTracker (118844); selected 132",
        "GroupSelectTracker (118811); selected 132",
        "ConvertDirectionToolTracker (15791627); selected 132",
        // The empty page: the host's selection tracking.
        "DirectSelectTracker (118809); selected 132",
    };
    EXPECT_EQ(presses, expected) << fRun.out;
}

TEST_F(QvhostSelectionTools, APressOnEmptyPasteboardIsTheHostsSelectionTracking) {
    // Below the spread's pages, then dragged up over the group: the marquee's.
    const std::vector<std::string> presses =
        Play("click pasteboard -440,1018\nwait 600\ndown pasteboard -600,1640\nmove pasteboard -450,1300\n"
             "move pasteboard -300,1000\nup pasteboard -300,1000\n");
    ASSERT_EQ(presses.size(), 2u) << fRun.out;
    EXPECT_EQ(presses[0], "MoveTracker (118844); selected 130");
    EXPECT_EQ(presses[1].substr(0, 23), "PointerTracker (118797)") << fRun.out;
}

} // namespace
