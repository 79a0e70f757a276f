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
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

// The saved item `uid` of the brochure's second spread (searched through
// groups); null when it is not there.
nlohmann::json SavedItem(const std::string& path, int uid) {
    std::ifstream saved(path);
    if (!saved) return nullptr;
    const nlohmann::json doc = nlohmann::json::parse(saved);
    std::vector<nlohmann::json> pending(doc["spreads"][1]["items"].begin(), doc["spreads"][1]["items"].end());
    while (!pending.empty()) {
        nlohmann::json item = pending.back();
        pending.pop_back();
        if (item["uid"] == uid) return item;
        if (item.contains("items")) pending.insert(pending.end(), item["items"].begin(), item["items"].end());
    }
    return nullptr;
}

class QvhostSelectionTools : public qvhost_e2e::FolderTest {
protected:
    QvhostSelectionTools() : FolderTest("qvhost-tools") {}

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

    // A line of a script and what it reports when it presses ("" for a line
    // that presses nothing). A press is followed by a wait past the double
    // click's time, so that the next press is a click of its own.
    struct Line {
        std::string text;
        std::string report;
    };
    // Plays `first`, then `lines`, and expects the reports of the presses.
    void PlayAndExpect(const std::string& first, const std::vector<Line>& lines) {
        std::string script = first;
        std::vector<std::string> expected;
        for (const Line& line : lines) {
            script += line.text + "\n";
            if (line.report.empty()) continue;
            script += "wait 600\n";
            expected.push_back(line.report);
        }
        EXPECT_EQ(Play(script), expected) << fRun.out;
    }

    // The saved item `uid` of the document qvhost saved to "saved.qvdoc.json".
    nlohmann::json Saved(int uid) const { return SavedItem(In("saved.qvdoc.json"), uid); }
    // The two snapshots were written and differ.
    void ExpectSnapshotsDiffer(const std::string& first, const std::string& second) const {
        qvh::test::Picture a(In(first)), b(In(second));
        ASSERT_TRUE(a.Ok() && b.Ok());
        EXPECT_GT(a.Differences(b), 0);
    }

    ProgramRun fRun;
};

// The lines of a drag on the pasteboard from (x, y) by (dx, dy), in two even
// moves, released where it ends.
std::string Drag(int x, int y, int dx, int dy) {
    const auto at = [](int px, int py) { return "pasteboard " + std::to_string(px) + "," + std::to_string(py) + "\n"; };
    return "down " + at(x, y) + "move " + at(x + dx / 2, y + dy / 2) + "move " + at(x + dx, y + dy) + "up " +
           at(x + dx, y + dy);
}

// The undo steps the played `history` lines reported, one list per line.
std::vector<std::string> HistoryReports(const std::string& out) {
    std::vector<std::string> reports;
    static const std::regex history("play: line [0-9]+: history: undo (.*); redo nothing\n");
    for (std::sregex_iterator it(out.begin(), out.end(), history), end; it != end; ++it)
        reports.push_back((*it)[1].str());
    return reports;
}

// Whether `after` is `before` with the one step `step` added.
bool OneStepAdded(const std::vector<std::string>& reports, const std::string& step) {
    if (reports.size() != 2) return false;
    const std::string& before = reports[0];
    return reports[1] == (before == "nothing" ? step : before + ", " + step);
}

TEST_F(QvhostSelectionTools, ClickShiftClickAndDragHandBothFramesToOneMove) {
    const std::vector<std::string> presses = Play(
        "snapshot " + In("before.png") + "\n"
        "click pasteboard 100,1100\n"
        "wait 600\n"
        "snapshot " + In("one.png") + "\n"
        "click pasteboard -440,1018 shift\n"
        "wait 600\n"
        "history\n"
        + Drag(100, 1100, 40, 60) +
        "history\n",
        // At 100% a pasteboard point is a window pixel: the drag's offset
        // is whole points.
        "--zoom 100 --save " + In("saved.qvdoc.json"));
    const std::vector<std::string> expected = {
        "MoveTracker (118844); selected 133",
        "MoveTracker (118844); selected 133, 130",
        // The press on a selected frame keeps both and hands them to the move.
        "MoveTracker (118844); selected 133, 130",
    };
    EXPECT_EQ(presses, expected) << fRun.out;
    // The selected frame shows its handles: the window changed where it is.
    ExpectSnapshotsDiffer("before.png", "one.png");
    // The document qvhost saved holds both frames.
    std::ifstream saved(In("saved.qvdoc.json"));
    ASSERT_TRUE(saved);
    const nlohmann::json doc = nlohmann::json::parse(saved);
    std::vector<int> items;
    for (const auto& item : doc["spreads"][1]["items"]) items.push_back(item["uid"].get<int>());
    EXPECT_EQ(items, (std::vector<int>{130, 133, 134}));
    // Both moved by the drag's offset (40, 60), exactly, in one undo step;
    // the group's members stay where they are inside it, the path is left.
    const nlohmann::json frame = Saved(133);
    EXPECT_EQ(frame["bounds"], nlohmann::json::parse("[648, 120, 1188, 700]"));
    EXPECT_EQ(frame["transform"], nlohmann::json::parse("[1, 0, 0, 1, 40, 60]"));
    EXPECT_EQ(Saved(130)["transform"], nlohmann::json::parse("[1, 0, 0, 1, 112, 180]"));
    EXPECT_EQ(Saved(131)["bounds"], nlohmann::json::parse("[0, 0, 200, 120]"));
    EXPECT_FALSE(Saved(134).contains("transform"));
    EXPECT_TRUE(OneStepAdded(HistoryReports(fRun.out), "\"Move Item\"")) << fRun.out;
}

TEST_F(QvhostSelectionTools, ADirectSelectionDragOnAnAnchorMovesThatPointAloneInOneUndoStep) {
    // The open path 134 runs from (-540, 1228) through its smooth middle
    // point at (-312, 1158) to (-72, 1228); the middle point is dragged by
    // (20, -20).
    const std::vector<std::string> presses = Play(
        "tool \"Direct Selection Tool\"\n"
        // A click on the empty page makes the spread the view's current one
        // (a step of its own).
        "click pasteboard -400,1500\n"
        "wait 600\n"
        "snapshot " + In("before.png") + "\n"
        "history\n"
        + Drag(-312, 1158, 20, -20) +
        "wait 600\n"
        "snapshot " + In("after.png") + "\n"
        "history\n",
        "--zoom 100 --save " + In("saved.qvdoc.json"));
    ASSERT_EQ(presses.size(), 2u) << fRun.out;
    EXPECT_EQ(presses[1], "PathPointTracker (211310); selected 134") << fRun.out;
    const nlohmann::json path = Saved(134);
    ASSERT_FALSE(path.is_null());
    // The point moves with its two direction points; the others stay.
    EXPECT_EQ(path["points"], nlohmann::json::parse("[[72, 400], [320, 310, 220, 310, 420, 310], [540, 400]]"));
    EXPECT_EQ(Saved(133)["bounds"], nlohmann::json::parse("[648, 120, 1188, 700]"));
    EXPECT_TRUE(OneStepAdded(HistoryReports(fRun.out), "\"Move Points\"")) << fRun.out;
    ExpectSnapshotsDiffer("before.png", "after.png");
}

TEST_F(QvhostSelectionTools, ADirectSelectionPressOnAPathsOutlineTakesItsPointsAsAWhole) {
    // On path 134 the middle of its first segment is (-463.5, 1193), away
    // from its anchors; the press on its middle anchor selects that point.
    const std::vector<std::string> presses = Play(
        "tool \"Direct Selection Tool\"\n"
        "click pasteboard -400,1500\nwait 600\n"
        "click pasteboard -312,1158\nwait 600\n"
        // With one point selected the outline selects them all, then moves.
        "click pasteboard -463,1193\nwait 600\n"
        "snapshot " + In("all.png") + "\n"
        "history\n"
        // With all selected a drag on the outline moves the path.
        + Drag(-463, 1193, 20, -20) + "wait 600\n"
        "history\n"
        // Shift on the outline of the wholly selected path takes its points out.
        "click pasteboard -443,1173 shift\nwait 600\n"
        "snapshot " + In("none.png") + "\n",
        "--zoom 100 --save " + In("saved.qvdoc.json"));
    const std::vector<std::string> expected = {
        "DirectSelectTracker (118809); nothing selected",
        "PathPointTracker (211310); selected 134",
        "MoveTracker (118844); selected 134",
        "MoveTracker (118844); selected 134",
        "no tracker; selected 134",
    };
    EXPECT_EQ(presses, expected) << fRun.out;
    // The anchors show while the path has points selected, and no more once
    // they are taken out.
    ExpectSnapshotsDiffer("all.png", "none.png");
    // The whole path moved by (20, -20) in one step; its points kept their shape.
    const nlohmann::json path = Saved(134);
    ASSERT_FALSE(path.is_null());
    EXPECT_EQ(path["points"], nlohmann::json::parse("[[72, 400], [300, 330, 200, 330, 400, 330], [540, 400]]"));
    EXPECT_EQ(path["transform"], nlohmann::json::parse("[1, 0, 0, 1, 20, -20]"));
    EXPECT_TRUE(OneStepAdded(HistoryReports(fRun.out), "\"Move Item\"")) << fRun.out;
}

TEST_F(QvhostSelectionTools, ADirectSelectionDragOnASegmentMovesItsTwoAnchorsInOneUndoStep) {
    // Path 134's first segment runs from its corner (-540, 1228) to its
    // smooth middle point; the press is on the segment's middle.
    const std::vector<std::string> presses = Play(
        "tool \"Direct Selection Tool\"\n"
        "click pasteboard -400,1500\nwait 600\n"
        "history\n"
        + Drag(-463, 1193, 20, -20) + "wait 600\n"
        "history\n",
        "--zoom 100 --save " + In("saved.qvdoc.json"));
    ASSERT_EQ(presses.size(), 2u) << fRun.out;
    EXPECT_EQ(presses[1], "PathPointTracker (211310); selected 134") << fRun.out;
    const nlohmann::json path = Saved(134);
    ASSERT_FALSE(path.is_null());
    // Both ends of the segment move by (20, -20), the middle one with its
    // direction points; the last anchor stays.
    EXPECT_EQ(path["points"], nlohmann::json::parse("[[92, 380], [320, 310, 220, 310, 420, 310], [540, 400]]"));
    EXPECT_TRUE(OneStepAdded(HistoryReports(fRun.out), "\"Move Points\"")) << fRun.out;
}

TEST_F(QvhostSelectionTools, CommandClickSelectsThroughIntoTheGroupFrontToBack) {
    PlayAndExpect("", {
        {"click pasteboard -440,1018", "MoveTracker (118844); selected 130"},          // the group as a whole
        {"click pasteboard -440,1018 command", "MoveTracker (118844); selected 132"},  // the triangle in front
        {"snapshot " + In("inner.png"), ""},
        {"click pasteboard -440,1018 command", "MoveTracker (118844); selected 131"},  // the rectangle behind it
        {"click pasteboard -440,1018 command", "MoveTracker (118844); selected 132"},  // round again
        {"click pasteboard -530,958 command", "MoveTracker (118844); selected 131"},   // only the rectangle lies there
    });
    EXPECT_TRUE(qvh::test::Picture(In("inner.png")).Ok());
}

TEST_F(QvhostSelectionTools, TheDirectSelectionToolTakesAMemberAndHandsOptionToTheGroupSelection) {
    PlayAndExpect("tool \"Direct Selection Tool\"\n", {
        {"click pasteboard -530,958", "MoveTracker (118844); selected 131"},
        {"click pasteboard -440,1018", "MoveTracker (118844); selected 132"},
        // Option: the group selection climbs from the selected member to
        // the group around it and hands the press to the move tracker.
        {"click pasteboard -440,1018 option", "MoveTracker (118844); selected 131, 132"},
        {"click pasteboard -440,1018 command option", "ConvertDirectionToolTracker (15791627); selected 131, 132"},
        // The empty page: the host's selection tracking, whose click on
        // nothing deselects.
        {"click pasteboard -600,1500", "DirectSelectTracker (118809); nothing selected"},
    });
}

TEST_F(QvhostSelectionTools, ShiftWithTheDirectSelectionToolAddsAMembersGroupBesideAnotherItem) {
    PlayAndExpect("tool \"Direct Selection Tool\"\n", {
        {"click pasteboard 100,1100", "MoveTracker (118844); selected 133"},
        // Beside the text frame the rectangle brings its whole group.
        {"click pasteboard -530,958 shift", "MoveTracker (118844); selected 133, 130"},
        {"click pasteboard -530,958", "MoveTracker (118844); selected 131"},
        // Beside a lone member the triangle joins it as a member.
        {"click pasteboard -440,1018 shift", "MoveTracker (118844); selected 131, 132"},
    });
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
