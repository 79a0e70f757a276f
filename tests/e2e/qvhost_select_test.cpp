// Selecting with the mouse, played into a layout window as a person does it
// (qvhost open DOC --play SCRIPT): a click selects the item under the point,
// Shift adds, a click on nothing deselects, a drag from nothing
// is a marquee, and Command-Option clicks climb through the groups. Each
// step is checked by what the view selects, the undo history and the picture
// the window shows; selecting changes no document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

using qvh::test::Picture;
using qvh::test::ProgramRun;

// One page (612 x 792, on the pasteboard from (-306, 0) to (306, 792)): a
// group 300 holding a group 310 (rect 311, ellipse 312) and a rect 301; two
// rects 400 and 401 and an open path 402 of three points.
constexpr const char* kNested = R"({"format": "quorvane-document", "version": 1, "name": "Nested",
 "pageSize": [612, 792], "pagesPerSpread": 1, "layers": [{"uid": 11, "name": "Art"}],
 "spreads": [{"uid": 100, "pages": [{"uid": 101}], "items": [
   {"uid": 300, "kind": "group", "layer": 11, "items": [
     {"uid": 310, "kind": "group", "items": [
       {"uid": 311, "kind": "rect", "bounds": [100, 100, 200, 200], "fill": "#2e86c1"},
       {"uid": 312, "kind": "ellipse", "bounds": [220, 100, 300, 180], "fill": "#28b463"}]},
     {"uid": 301, "kind": "rect", "bounds": [100, 300, 300, 400], "fill": "#f39c12"}]},
   {"uid": 400, "kind": "rect", "layer": 11, "bounds": [350, 100, 450, 200], "fill": "#8e44ad"},
   {"uid": 401, "kind": "rect", "layer": 11, "bounds": [350, 300, 450, 400], "fill": "#c0392b"},
   {"uid": 402, "kind": "path", "layer": 11, "closed": false, "points": [[350, 500], [450, 450], [550, 500]],
    "stroke": {"color": "#000000", "weight": 2}}]}]})";

using qvhost_e2e::Box;
using qvhost_e2e::DifferenceBox;

class QvhostSelect : public qvhost_e2e::FolderTest {
protected:
    QvhostSelect() : FolderTest("qvhost-select") {}
    void SetUp() override {
        FolderTest::SetUp();
        std::ofstream(In("nested.qvdoc.json")) << kNested;
    }

    // Plays `lines` into the nested document's window; the play's report
    // lines by their script line.
    ProgramRun Play(const std::string& lines, const std::string& extra = {}) {
        std::ofstream(In("play.txt")) << lines;
        ProgramRun run = qvh::test::RunQvhost("open " + In("nested.qvdoc.json") + " --play " + In("play.txt") + extra);
        std::regex report("play: line ([0-9]+): ([^\n]*)\n");
        fReports.clear();
        for (std::sregex_iterator it(run.out.begin(), run.out.end(), report), end; it != end; ++it)
            fReports[std::stoi((*it)[1].str())] = (*it)[2].str();
        return run;
    }
    // What a selection or history line reported (after its "selection: ").
    std::string Reported(int line) const {
        auto it = fReports.find(line);
        if (it == fReports.end()) return "(not reported)";
        const auto colon = it->second.find(": ");
        return colon == std::string::npos ? it->second : it->second.substr(colon + 2);
    }
    // The window point a pasteboard point of a pointer line fell on.
    std::pair<int, int> WindowPoint(int line) const {
        std::smatch m;
        const std::string text = fReports.count(line) ? fReports.at(line) : std::string();
        if (!std::regex_search(text, m, std::regex("\\(window ([0-9]+),([0-9]+)\\)"))) return {-1, -1};
        return {std::stoi(m[1].str()), std::stoi(m[2].str())};
    }

    std::map<int, std::string> fReports;
};

TEST_F(QvhostSelect, AClickSelectsShiftAddsAndAClickOnNothingLeavesNoTrace) {
    const ProgramRun run = Play(
        "snapshot " + In("s0.png") + "\n"   // 1
        "click pasteboard 94,150\n"         // 2: rect 400
        "selection\n"                       // 3
        "history\n"                         // 4
        "snapshot " + In("s1.png") + "\n"   // 5
        "wait 600\n"                        // 6
        "click pasteboard 94,350 shift\n"   // 7: rect 401 too
        "selection\n"                       // 8
        "snapshot " + In("s2.png") + "\n"   // 9
        "wait 600\n"                        // 10
        "click pasteboard 94,150\n"         // 11: 400 alone
        "selection\n"                       // 12
        "snapshot " + In("s3.png") + "\n"   // 13
        "wait 600\n"                        // 14
        "click pasteboard 200,650\n"        // 15: the empty page
        "selection\n"                       // 16
        "history\n"                         // 17
        "snapshot " + In("s4.png") + "\n",  // 18
        " --save " + In("after.qvdoc.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Reported(3), "400 rect");
    EXPECT_EQ(Reported(8), "400 rect, 401 rect");
    EXPECT_EQ(Reported(12), "400 rect, 401 rect");
    EXPECT_EQ(Reported(16), "nothing");
    // Selecting joins the neighbouring steps: nothing of it is a step of its own.
    EXPECT_EQ(Reported(4), "undo nothing; redo nothing");
    EXPECT_EQ(Reported(17), "undo nothing; redo nothing");

    Picture s0(In("s0.png")), s1(In("s1.png")), s2(In("s2.png")), s3(In("s3.png")), s4(In("s4.png"));
    ASSERT_TRUE(s0.Ok() && s1.Ok() && s2.Ok() && s3.Ok() && s4.Ok());
    const auto [ax, ay] = WindowPoint(2);
    const auto [bx, by] = WindowPoint(7);
    // The handles show where the selected item is, and only there.
    const Box first = DifferenceBox(s0, s1);
    ASSERT_FALSE(first.Empty());
    EXPECT_TRUE(first.Holds(ax, ay));
    EXPECT_FALSE(first.Holds(bx, by));
    // Two selected items also show the selection box around both.
    const Box second = DifferenceBox(s1, s2);
    ASSERT_FALSE(second.Empty());
    EXPECT_TRUE(second.Holds(bx, by));
    // A click on a selected item keeps the selection (a drag would move it all).
    EXPECT_EQ(s3.Differences(s2), 0);
    // Deselected, the window shows what it showed before anything was selected.
    EXPECT_EQ(s4.Differences(s0), 0);

    // The document is as it was: the same file as saved without the play.
    ASSERT_EQ(qvh::test::RunQvhost("open " + In("nested.qvdoc.json") + " --save " + In("plain.qvdoc.json")).status, 0);
    std::ifstream after(In("after.qvdoc.json")), plain(In("plain.qvdoc.json"));
    std::stringstream a, p;
    a << after.rdbuf();
    p << plain.rdbuf();
    EXPECT_FALSE(a.str().empty());
    EXPECT_EQ(a.str(), p.str());
}

TEST_F(QvhostSelect, AMarqueeSelectsWhatItMeetsShiftTogglesAndEscapeLeavesNoTrace) {
    const ProgramRun run = Play(
        "snapshot " + In("m0.png") + "\n"    // 1
        "down pasteboard 20,60\n"            // 2: the empty page
        "move pasteboard 40,80\n"            // 3
        "move pasteboard 160,250\n"          // 4: over rect 400
        "snapshot " + In("m1.png") + "\n"    // 5: the marquee
        "up pasteboard 160,250\n"            // 6
        "selection\n"                        // 7
        "snapshot " + In("m2.png") + "\n"    // 8
        "wait 600\n"                         // 9
        "down pasteboard 20,60\n"            // 10
        "move pasteboard 40,80\n"            // 11
        "move pasteboard 160,420\n"          // 12: over 400 and 401
        "up pasteboard 160,420 shift\n"      // 13: 400 leaves, 401 comes
        "selection\n"                        // 14
        "wait 600\n"                         // 15
        "click pasteboard 200,650\n"         // 16: nothing selected
        "snapshot " + In("m3.png") + "\n"    // 17
        "down pasteboard 20,60\n"            // 18
        "move pasteboard 160,420\n"          // 19
        "snapshot " + In("m4.png") + "\n"    // 20
        "key escape\n"                       // 21: the marquee goes
        "up pasteboard 160,420\n"            // 22
        "selection\n"                        // 23
        "snapshot " + In("m5.png") + "\n"    // 24
        "history\n");                        // 25
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Reported(7), "400 rect");
    EXPECT_EQ(Reported(14), "401 rect");
    EXPECT_EQ(Reported(23), "nothing");
    EXPECT_EQ(Reported(25), "undo nothing; redo nothing");

    Picture m0(In("m0.png")), m1(In("m1.png")), m2(In("m2.png")), m3(In("m3.png")), m4(In("m4.png")),
        m5(In("m5.png"));
    ASSERT_TRUE(m0.Ok() && m1.Ok() && m2.Ok() && m3.Ok() && m4.Ok() && m5.Ok());
    // The marquee is drawn from the press to the pointer, nothing else changes.
    // The pointer's window point: from the press's, at the view's zoom.
    const auto [x0, y0] = WindowPoint(2);
    std::smatch zoom;
    ASSERT_TRUE(std::regex_search(run.out, zoom, std::regex("zoom ([0-9.]+)%")));
    const double scale = std::stod(zoom[1].str()) / 100;
    const int x1 = x0 + static_cast<int>((160 - 20) * scale), y1 = y0 + static_cast<int>((250 - 60) * scale);
    const Box marquee = DifferenceBox(m0, m1);
    ASSERT_FALSE(marquee.Empty());
    EXPECT_NEAR(marquee.left, x0, 3);
    EXPECT_NEAR(marquee.top, y0, 3);
    EXPECT_NEAR(marquee.right, x1, 3);
    EXPECT_NEAR(marquee.bottom, y1, 3);
    // Released, it leaves the item's handles and no trace of itself: what
    // differs from the start lies inside the marquee.
    const Box handles = DifferenceBox(m0, m2);
    ASSERT_FALSE(handles.Empty());
    EXPECT_GT(handles.left, marquee.left + 3);
    EXPECT_GT(handles.top, marquee.top + 3);
    // Nothing selected again: the picture of the start.
    EXPECT_EQ(m3.Differences(m0), 0);
    // A marquee let go with Escape selects nothing and leaves no trace.
    EXPECT_GT(m4.Differences(m3), 0);
    EXPECT_EQ(m5.Differences(m3), 0);
}

TEST_F(QvhostSelect, RepeatedGroupSelectClicksClimbTheGroupLevels) {
    // Command and Option lend the group selection when the direct selection
    // was the last selection tool and another tool is active.
    const ProgramRun run = Play(
        "tool DirectSelectTool\n"                       // 1
        "tool ScaleTool\n"                              // 2
        "snapshot " + In("g0.png") + "\n"               // 3
        "click pasteboard -156,150 command option\n"    // 4: in rect 311
        "selection\n"                                   // 5
        "snapshot " + In("g1.png") + "\n"               // 6
        "wait 600\n"                                    // 7
        "click pasteboard -156,150 command option\n"    // 8
        "selection\n"                                   // 9
        "snapshot " + In("g2.png") + "\n"               // 10
        "wait 600\n"                                    // 11
        "click pasteboard -156,150 command option\n"    // 12
        "selection\n"                                   // 13
        "snapshot " + In("g3.png") + "\n"               // 14
        "wait 600\n"                                    // 15
        "click pasteboard -156,150 command option\n"    // 16
        "selection\n"                                   // 17
        "snapshot " + In("g4.png") + "\n"               // 18
        "history\n");                                   // 19
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    // The group selection settles what is selected at the press and hands
    // the press to the move tracker, which a drag would move.
    EXPECT_NE(fReports[4].find("MoveTracker (118844)"), std::string::npos) << run.out;
    // The innermost item; then its group, and then the group around that,
    // each shown as all the points of what it holds (the group selection
    // works with the direct selection's points); the outermost level stays.
    EXPECT_EQ(Reported(5), "311 rect");
    EXPECT_EQ(Reported(9), "311 rect, 312 ellipse; points 311 (0:0 0:1 0:2 0:3), 312 (0:0 0:1 0:2 0:3)");
    const std::string outermost =
        "311 rect, 312 ellipse, 301 rect; points 311 (0:0 0:1 0:2 0:3), 312 (0:0 0:1 0:2 0:3), 301 (0:0 0:1 0:2 0:3)";
    EXPECT_EQ(Reported(13), outermost);
    EXPECT_EQ(Reported(17), outermost);
    EXPECT_EQ(Reported(19), "undo nothing; redo nothing");
    Picture g0(In("g0.png")), g1(In("g1.png")), g2(In("g2.png")), g3(In("g3.png")), g4(In("g4.png"));
    ASSERT_TRUE(g0.Ok() && g1.Ok() && g2.Ok() && g3.Ok() && g4.Ok());
    // Each level shows: a larger box of handles each time.
    const Box inner = DifferenceBox(g0, g1), group = DifferenceBox(g0, g2), outer = DifferenceBox(g0, g3);
    ASSERT_FALSE(inner.Empty());
    ASSERT_FALSE(group.Empty());
    ASSERT_FALSE(outer.Empty());
    EXPECT_GT(group.right, inner.right);
    EXPECT_GT(outer.bottom, group.bottom);
    EXPECT_EQ(g4.Differences(g3), 0);
}

} // namespace
