// qvhost open --play with live corners: the mode switch of a selected frame,
// drags of its corner diamonds (all corners, Shift one, the limits, the
// start of a drag, Escape), Option-click's next effect, undo and the saved
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Corners() { return (fs::path(QV_TEST_SAMPLES_DIR) / "corners.qvdoc.json").string(); }

// The sample's frames at 100 % in a 1000 x 900 window (pasteboard points):
// the plain frame 110 (-234, 72, -34, 222) with its mode switch at
// (-60, 79) and its diamonds 12 in from each corner; the frame 111
// (34, 72, 234, 222) rounded 24, its switch at (208, 79), its diamonds at
// the centres of the roundings; the frame 112 (-234, 260, -34, 410) with
// four effects of radius 20.
constexpr const char* kSelectPlain = "click pasteboard -134,147\nclick pasteboard -60,79\n";
constexpr const char* kSelectRounded = "click pasteboard 134,147\nclick pasteboard 208,79\n";
// The switch sits 26 left of the frame's right edge and 7 below its top, as on the other frames:
// (-34 - 26, 260 + 7) gives (-60, 267).
constexpr const char* kSelectMixed = "click pasteboard -134,335\nclick pasteboard -60,267\n";

// Each test plays a script in qvhost, then checks two results: the line printed for a given script
// line, and the corners in the saved document. The window size and zoom are fixed in Play because
// the scripts hold literal positions; at 100 % one pasteboard point is one pixel, which the drag
// threshold cases rely on.
class QvhostLiveCorners : public qvhost_e2e::FolderTest {
protected:
    QvhostLiveCorners() : FolderTest("qvhost-live-corners") {}
    // Every run names the same saved.json, so SavedCorners must be read before the next Play of
    // the same test.
    ProgramRun Play(const std::string& script) {
        return qvh::test::RunQvhost("open " + Corners() + " --size 1000x900 --zoom 100 --play " + WriteScript(script) +
                                    " --save " + In("saved.json"));
    }
    // The saved corners of item `uid`: radius and effect name per corner
    // (empty when the file keeps none).
    std::vector<std::pair<double, std::string>> SavedCorners(int uid) {
        std::vector<std::pair<double, std::string>> out;
        const nlohmann::json doc = ReadJson(In("saved.json"));
        for (const auto& item : doc["spreads"][0]["items"])
            if (item["uid"] == uid && item.contains("corners"))
                for (const auto& c : item["corners"]) out.emplace_back(c["radius"].get<double>(), c["effect"]);
        return out;
    }
    // Script lines count from 1 and include the two selecting clicks.
    static std::string Line(const ProgramRun& run, int number) { return qvhost_e2e::PlayedLine(run.out, number); }
};

using Corners4 = std::vector<std::pair<double, std::string>>;

// The radius changes by the vertical distance dragged into the frame, starting from the corner's
// own radius and not from where its diamond is drawn. The plain frame's diamond is 12 in, yet 84
// to 104 gives 20, not 32.
TEST_F(QvhostLiveCorners, DraggingADiamondShapesTheCornersLiveInOneStep) {
    struct Case {
        const char* name;
        // Holds no history line; the loop appends it, so its number depends on the length of the
        // script.
        std::string script;
        int uid;
        // Left empty, it stands for no edit at all: nothing saved and nothing to undo.
        Corners4 corners;
    };
    const Corners4 none;
    // The limits, worked out from radius 24: up from 96 to 50 would give 24 - 46 = -22, held at 0;
    // down from 96 to 300 would give 24 + 204 = 228, held at 75, half of the frame's height of
    // 150. On a bottom corner the direction turns round, so 198 to 188 adds 10 and gives 34.
    const Case cases[] = {
        {"20 down on a plain frame's top left diamond: every corner rounded 20, from 0",
         std::string(kSelectPlain) + "down pasteboard -222,84\nmove pasteboard -222,94\nmove pasteboard -222,104\n"
                                     "up pasteboard -222,104\n",
         110, {{20, "rounded"}, {20, "rounded"}, {20, "rounded"}, {20, "rounded"}}},
        // (the file keeps the corners up to the last one shaped)
        {"with Shift only the dragged corner",
         std::string(kSelectPlain) + "down pasteboard -222,84 shift\nmove pasteboard -222,104 shift\n"
                                     "up pasteboard -222,104 shift\n",
         110, {{20, "rounded"}}},
        {"a bottom corner grows upwards",
         std::string(kSelectRounded) + "down pasteboard 210,198\nmove pasteboard 210,188\nup pasteboard 210,188\n",
         111, {{34, "rounded"}, {34, "rounded"}, {34, "rounded"}, {34, "rounded"}}},
        {"never below 0",
         std::string(kSelectRounded) + "down pasteboard 58,96\nmove pasteboard 58,50\nup pasteboard 58,50\n",
         111, {{0, "rounded"}, {0, "rounded"}, {0, "rounded"}, {0, "rounded"}}},
        {"at most half the shorter side",
         std::string(kSelectRounded) + "down pasteboard 58,96\nmove pasteboard 58,300\nup pasteboard 58,300\n",
         111, {{75, "rounded"}, {75, "rounded"}, {75, "rounded"}, {75, "rounded"}}},
        {"a move of 3 pixels is no drag",
         std::string(kSelectPlain) + "down pasteboard -222,84\nmove pasteboard -222,87\nup pasteboard -222,87\n",
         110, none},
        {"one of 4 pixels is",
         std::string(kSelectPlain) + "down pasteboard -222,84\nmove pasteboard -222,88\nup pasteboard -222,88\n",
         110, {{4, "rounded"}, {4, "rounded"}, {4, "rounded"}, {4, "rounded"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = Play(c.script + "history\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // Proves that the press was taken by the corner diamond; without this, a missed diamond
        // could pass the case that expects no change.
        EXPECT_NE(Line(run, 3).find("LiveCornerAdornmentTracker"), std::string::npos) << run.out;
        const int historyLine = static_cast<int>(std::count(c.script.begin(), c.script.end(), '\n')) + 1;
        // The redo list is empty and the undo list holds a single entry, so a drag with several
        // moves must still make one step.
        EXPECT_EQ(Line(run, historyLine), c.corners.empty() ? "history: undo nothing; redo nothing"
                                                            : "history: undo \"Corner Radius\"; redo nothing");
        EXPECT_EQ(SavedCorners(c.uid), c.corners);
    }
}

// Both drags take the radius from 24 to 48 before it is put back. The button is released after
// Escape too, and that release must not apply the abandoned radius.
TEST_F(QvhostLiveCorners, EscapeAndUndoPutTheCornersBack) {
    ProgramRun escaped = Play(std::string(kSelectRounded) +
                              "down pasteboard 58,96\nmove pasteboard 58,120\nkey escape\nup pasteboard 58,120\nhistory\n");
    ASSERT_EQ(escaped.status, 0) << escaped.out << escaped.err;
    EXPECT_EQ(Line(escaped, 7), "history: undo nothing; redo nothing");
    EXPECT_EQ(SavedCorners(111), (Corners4{{24, "rounded"}, {24, "rounded"}, {24, "rounded"}, {24, "rounded"}}));

    ProgramRun undone = Play(std::string(kSelectRounded) +
                             "down pasteboard 58,96\nmove pasteboard 58,110\nmove pasteboard 58,120\n"
                             "up pasteboard 58,120\nkey z command\nhistory\n");
    ASSERT_EQ(undone.status, 0) << undone.out << undone.err;
    // One Undo empties the list although the drag had two moves, and the step stays available to
    // Redo.
    EXPECT_EQ(Line(undone, 8), "history: undo nothing; redo \"Corner Radius\"");
    EXPECT_EQ(SavedCorners(111), (Corners4{{24, "rounded"}, {24, "rounded"}, {24, "rounded"}, {24, "rounded"}}));
}

// Only the effect moves on; the radius is kept, even when the effect becomes none.
TEST_F(QvhostLiveCorners, OptionClickGivesTheNextEffectTheLastGoingBackToNone) {
    struct Case {
        const char* name;
        std::string script;
        int uid;
        Corners4 corners;
    };
    // The Shift cases also fix the corner order: (210, 96) is the top right diamond of frame 111
    // and changes the second entry, while (-214, 390) is the bottom left one of frame 112, 20 in
    // from each edge, and changes the fourth.
    const Case cases[] = {
        {"rounded becomes inverse rounded on every corner",
         std::string(kSelectRounded) + "click pasteboard 58,96 option\n", 111,
         {{24, "inverseRounded"}, {24, "inverseRounded"}, {24, "inverseRounded"}, {24, "inverseRounded"}}},
        {"with Shift only the clicked corner", std::string(kSelectRounded) + "click pasteboard 210,96 option shift\n",
         111, {{24, "rounded"}, {24, "inverseRounded"}, {24, "rounded"}, {24, "rounded"}}},
        {"the last effect goes back to none", std::string(kSelectMixed) + "click pasteboard -214,390 option shift\n",
         112, {{20, "bevel"}, {20, "inset"}, {20, "inverseRounded"}, {20, "none"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = Play(c.script + "history\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(Line(run, 4), "history: undo \"Corner Effect\"; redo nothing") << run.out;
        EXPECT_EQ(SavedCorners(c.uid), c.corners);
    }
    // A click without Option changes nothing.
    ProgramRun plain = Play(std::string(kSelectRounded) + "click pasteboard 58,96\nhistory\n");
    // The same position as in the first case, so only the missing Option key makes the difference.
    EXPECT_EQ(Line(plain, 4), "history: undo nothing; redo nothing");
}

// Each case must end the run with a failure status and a message naming the reason, not open the
// document with the corners altered or dropped.
TEST_F(QvhostLiveCorners, ASavedFileRefusesCornersThatCannotBe) {
    struct Case {
        const char* name;
        const char* corners;
        const char* says;
    };
    // NaN is not a JSON token, so that case fails in parsing, before any corner is looked at.
    // 1e300 parses as an ordinary double and is refused by its range instead.
    const Case cases[] = {
        {"a negative radius", "[{\"radius\": -1, \"effect\": \"rounded\"}]", "out of range"},
        {"a radius that is no number", "[{\"radius\": NaN}]", "not JSON"},
        {"a radius beyond what a file holds", "[{\"radius\": 1e300}]", "out of range"},
        {"an unknown effect", "[{\"radius\": 4, \"effect\": \"wavy\"}]", "unknown corner effect"},
        {"more corners than the frame has", "[{}, {}, {}, {}, {}]", "has 4 corners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = In("bad.qvdoc.json");
        {
            // The inner block closes the stream, and so flushes the file, before qvhost opens it.
            // Opening it again for the next case truncates the old text.
            std::ofstream out(path);
            // Written as plain text so that the NaN reaches the file as it stands; the JSON
            // library would write null for it.
            out << "{\"format\": \"quorvane-document\", \"version\": 1, \"layers\": [{\"uid\": 10, \"name\": \"L\"}],"
                   " \"spreads\": [{\"pages\": [{}], \"items\": [{\"kind\": \"rect\", \"bounds\": [0, 0, 50, 50],"
                   " \"corners\": "
                << c.corners << "}]}]}";
        }
        ProgramRun run = qvh::test::RunQvhost("open " + path);
        EXPECT_NE(run.status, 0);
        // Both output streams are searched, so the test does not depend on which one carries the
        // message.
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    }
}

} // namespace
