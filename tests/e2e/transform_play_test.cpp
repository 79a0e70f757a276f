// Rotating, scaling and shearing by hand, played into qvhost as a person
// plays them: a click selects a rectangle, the tool is chosen, a drag turns,
// scales or shears it, and the saved document, the undo history and the
// snapshots show what it did.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "qvhost_e2e_test_support.h"
#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "testkit/host_hooks.h"

namespace {

// A one-page spread (the page from -306 to 306 on the pasteboard) with a
// 200 x 100 rectangle whose centre is (0, 150) on the pasteboard, and a
// 1600 x 20 bar (centre (0, 600)) that cannot turn upright on the spread's
// pasteboard (500 points round the page: its lower end would reach below
// 1292 beyond a turn of about 59.15 degrees).
constexpr const char* kDocument = R"({
  "format": "quorvane-document",
  "version": 1,
  "name": "Transform",
  "pageSize": [612, 792],
  "pagesPerSpread": 1,
  "activeLayer": 10,
  "layers": [ { "uid": 10, "name": "Layer 1" } ],
  "spreads": [
    { "uid": 100,
      "pages": [ { "uid": 101 } ],
      "items": [
        { "uid": 110, "kind": "rect", "layer": 10, "bounds": [206, 100, 406, 200], "fill": "#d03020" },
        { "uid": 111, "kind": "rect", "layer": 10, "bounds": [-494, 590, 1106, 610], "fill": "#2050d0" }
      ] }
  ]
})";

class TransformPlay : public qvhost_e2e::FolderTest {
protected:
    TransformPlay() : FolderTest("qvhost-transform-play") {}
    void SetUp() override {
        FolderTest::SetUp();
        std::ofstream(In("doc.qvdoc.json")) << kDocument;
    }
    qvh::test::ProgramRun Play(const std::string& script) {
        return qvh::test::RunQvhost("open " + In("doc.qvdoc.json") + " --play " + WriteScript(script) + " --save " +
                                    In("saved.qvdoc.json"));
    }
    // The saved item's transform (identity when it has none); empty when
    // the item is not there.
    std::vector<double> Transform(int uid) {
        const nlohmann::json doc = ReadJson(In("saved.qvdoc.json"));
        if (doc.is_discarded()) return {};
        for (const auto& item : doc["spreads"][0]["items"]) {
            if (item["uid"] != uid) continue;
            if (!item.contains("transform")) return {1, 0, 0, 1, 0, 0};
            std::vector<double> m;
            for (const auto& v : item["transform"]) m.push_back(v);
            return m;
        }
        return {};
    }
    size_t ItemCount() {
        const nlohmann::json doc = ReadJson(In("saved.qvdoc.json"));
        return doc.is_discarded() ? 0 : doc["spreads"][0]["items"].size();
    }
    // Where the saved item's transform takes a point of its inner (page) coordinates.
    static std::pair<double, double> Apply(const std::vector<double>& m, double x, double y) {
        return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
    }
    static bool Finite(const std::vector<double>& m) {
        for (double v : m)
            if (!std::isfinite(v)) return false;
        return !m.empty();
    }
};

// The rectangle's centre on the pasteboard and points at a distance and
// angle (degrees, counter-clockwise as seen) from it.
std::string Around(double radius, double degrees) {
    const double r = degrees * M_PI / 180;
    return "pasteboard " + std::to_string(radius * std::cos(r)) + "," + std::to_string(150 - radius * std::sin(r));
}

TEST_F(TransformPlay, AShiftRotateOfAboutAHundredDegreesTurnsExactlyNinetyAboutTheReferencePointInOneStep) {
    std::string script = "click pasteboard 0,150\nwait 600\ntool \"Rotate Tool\"\ndown " + Around(150, 0) + "\n";
    for (double a : {5.0, 30.0, 60.0, 80.0, 100.0}) script += "move " + Around(150, a) + " shift\n";
    script += "snapshot " + In("dragging.png") + "\nup " + Around(150, 100) + " shift\nhistory\nsnapshot " +
              In("after.png") + "\n";
    const auto run = Play(script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("RotateTracker (118796)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo \"Rotate\"; redo nothing"), std::string::npos) << run.out;
    const std::vector<double> m = Transform(110);
    ASSERT_EQ(m.size(), 6u);
    // A quarter turn, counter-clockwise as seen, exactly.
    EXPECT_EQ(m[0], 0);
    EXPECT_EQ(m[1], -1);
    EXPECT_EQ(m[2], 1);
    EXPECT_EQ(m[3], 0);
    // About the centre: it stays where it was.
    const auto [cx, cy] = Apply(m, 306, 150);
    EXPECT_NEAR(cx - 306, 0, 1e-9);
    EXPECT_NEAR(cy, 150, 1e-9);
    qvh::test::Picture dragging(In("dragging.png")), after(In("after.png"));
    ASSERT_TRUE(dragging.Ok() && after.Ok());
    EXPECT_FALSE(qvhost_e2e::DifferenceBox(dragging, after).Empty());
}

TEST_F(TransformPlay, ATurnThatWouldLeaveThePasteboardStopsAtTheLastAcceptedAngle) {
    std::string script = "click pasteboard 300,600\nwait 600\ntool \"Rotate Tool\"\ndown pasteboard 300,600\n";
    for (double a : {10.0, 40.0, 70.0, 90.0}) {
        const double r = a * M_PI / 180;
        script += "move pasteboard " + std::to_string(300 * std::cos(r)) + "," + std::to_string(600 - 300 * std::sin(r)) + "\n";
    }
    script += "up pasteboard 0,150\nhistory\n";
    const auto run = Play(script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("history: undo \"Rotate\""), std::string::npos) << run.out;
    const std::vector<double> m = Transform(111);
    ASSERT_TRUE(Finite(m));
    const double degrees = std::atan2(-m[1], m[0]) * 180 / M_PI;
    // As far as it still fits, within the bisection's degree.
    EXPECT_GT(degrees, 58.1);
    EXPECT_LT(degrees, 59.16);
    // Its lower end stays on the pasteboard.
    const auto [px, py] = Apply(m, -494, 610);
    EXPECT_LE(py, 1292 + 1e-6) << px;
}

TEST_F(TransformPlay, ScalingThroughTheFixedPointMirrorsAndNearAnAxisLocksOneFactor) {
    // The reference point is the rectangle's centre (0, 150); the drag starts
    // at its right bottom corner (100, 200).
    const auto run = Play("click pasteboard 0,150\nwait 600\ntool \"Scale Tool\"\n"
                          "down pasteboard 100,200\nmove pasteboard 60,180\nmove pasteboard -100,100\n"
                          "up pasteboard -100,100\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ScaleTracker (118841)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo \"Scale\"; redo nothing"), std::string::npos) << run.out;
    const std::vector<double> m = Transform(110);
    ASSERT_EQ(m.size(), 6u);
    // Mirrored on both axes about the centre (to the window pixel the
    // pointer fell on, on the factors' steps).
    EXPECT_NEAR(m[0], -1, 0.051);
    EXPECT_NEAR(m[3], -1, 0.051);
    const auto [cx, cy] = Apply(m, 306, 150);
    EXPECT_NEAR(cx, 306, 1e-9);
    EXPECT_NEAR(cy, 150, 1e-9);
}

TEST_F(TransformPlay, ScalingNearTheHorizontalAxisChangesOnlyTheWidthAndShiftKeepsProportions) {
    const auto run = Play("click pasteboard 0,150\nwait 600\ntool \"Scale Tool\"\n"
                          "down pasteboard 100,152\nmove pasteboard 150,200\nup pasteboard 150,200\n"
                          "down pasteboard 100,200\nmove pasteboard 130,215 shift\nup pasteboard 130,215 shift\n"
                          "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("history: undo \"Scale\", \"Scale\"; redo nothing"), std::string::npos) << run.out;
    const std::vector<double> m = Transform(110);
    ASSERT_EQ(m.size(), 6u);
    // The first drag: only the width (about 1.5); the second: both by one
    // factor (about 1.3), so the width stays half as much again as the height.
    EXPECT_NEAR(m[0] / m[3], 1.5, 0.011);
    EXPECT_NEAR(m[3], 1.3, 0.021);
    EXPECT_NEAR(m[1], 0, 1e-12);
    EXPECT_NEAR(m[2], 0, 1e-12);
}

TEST_F(TransformPlay, AShearDragThroughTheReferencePointBendsOntoTheTangentAndStaysFinite) {
    const auto run = Play("click pasteboard 0,150\nwait 600\ntool \"Shear Tool\"\n"
                          "down pasteboard 0,100\nmove pasteboard 0,120\nmove pasteboard 0,150\n"
                          "move pasteboard 0,250\nup pasteboard 0,250\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ShearTracker (118853)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo \"Shear\"; redo nothing"), std::string::npos) << run.out;
    const std::vector<double> m = Transform(110);
    ASSERT_TRUE(Finite(m));
    // A shear keeps the area, and the reference point stays.
    EXPECT_NEAR(m[0] * m[3] - m[1] * m[2], 1, 1e-9);
    const auto [cx, cy] = Apply(m, 306, 150);
    EXPECT_NEAR(cx, 306, 1e-6);
    EXPECT_NEAR(cy, 150, 1e-6);
    // Six times the keep-away at most: the start moved at most 60 points.
    const auto [sx, sy] = Apply(m, 306, 100);
    EXPECT_LE(std::hypot(sx - 306, sy - 100), 60 + 1e-6);
    EXPECT_GT(std::hypot(sx - 306, sy - 100), 1);
}

TEST_F(TransformPlay, ARestTurnsTheDragLiveAndEscapePutsTheDocumentBackExactly) {
    // Live: after a rest the document follows; the release is one step that
    // equals one turn by the last angle.
    std::string script = "click pasteboard 0,150\nwait 600\ntool \"Rotate Tool\"\ndown " + Around(150, 0) + "\n" +
                         "move " + Around(150, 10) + "\nwait 600\n";
    for (double a : {20.0, 33.0, 47.0, 61.0, 45.0}) script += "move " + Around(150, a) + " shift\n";
    script += "snapshot " + In("live.png") + "\nup " + Around(150, 45) + " shift\n";
    // Then a drag that Escape ends, live too.
    script += "down " + Around(150, 0) + "\nmove " + Around(150, 20) + "\nwait 600\nmove " + Around(150, 80) +
              "\nkey escape\nup " + Around(150, 80) + "\nhistory\n";
    const auto run = Play(script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("history: undo \"Rotate\"; redo nothing"), std::string::npos) << run.out;
    const std::vector<double> m = Transform(110);
    ASSERT_EQ(m.size(), 6u);
    const double c = std::sqrt(0.5);
    EXPECT_NEAR(m[0], c, 1e-12);
    EXPECT_NEAR(m[1], -c, 1e-12);
    EXPECT_NEAR(m[2], c, 1e-12);
    EXPECT_NEAR(m[3], c, 1e-12);
    const auto [cx, cy] = Apply(m, 306, 150);
    EXPECT_NEAR(cx, 306, 1e-9);
    EXPECT_NEAR(cy, 150, 1e-9);
}

TEST_F(TransformPlay, OptionRotatesACopyAndLeavesTheOriginal) {
    const auto run = Play("click pasteboard 0,150\nwait 600\ntool \"Rotate Tool\"\n"
                          "down " + Around(150, 0) + " option\nmove " + Around(150, 40) + " option\nmove " +
                          Around(150, 90) + " option shift\nup " + Around(150, 90) + " option shift\nhistory\nselection\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(ItemCount(), 3u);
    const std::vector<double> original = Transform(110);
    ASSERT_EQ(original.size(), 6u);
    EXPECT_EQ(original, (std::vector<double>{1, 0, 0, 1, 0, 0}));
    EXPECT_NE(run.out.find("history: undo \"Rotate\"; redo nothing"), std::string::npos) << run.out;
}

TEST_F(TransformPlay, APressOnTheReferencePointMovesThePointAndTransformsNothing) {
    // The point is the centre (0, 150): a drag from it with a transform tool
    // takes the point along, for the rotate and the scale tool alike.
    const auto run = Play("click pasteboard 0,150\nwait 600\ntool \"Rotate Tool\"\n"
                          "down pasteboard 0,150\nmove pasteboard 40,150\nmove pasteboard 60,150\nup pasteboard 60,150\n"
                          "tool \"Scale Tool\"\n"
                          "down pasteboard 60,150\nmove pasteboard 70,170\nmove pasteboard 80,190\nup pasteboard 80,190\n"
                          "history\nrefpoint\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("down pasteboard 0,150 (window 512,155): ReferencePointTracker"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo nothing; redo nothing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("refpoint: position 9 (custom)"), std::string::npos) << run.out;
    const std::vector<double> m = Transform(110);
    ASSERT_TRUE(Finite(m));
    EXPECT_EQ(m, (std::vector<double>{1, 0, 0, 1, 0, 0}));
}

TEST_F(TransformPlay, TheToolsAreInTheToolboxAndTheirOptionsNeedTheirDialogs) {
    const auto run = Play("tool \"Rotate Tool\" options\ntool \"Scale Tool\"\ntool ShearTool\n"
                          "tool \"Selection Tool\"\nclick pasteboard 0,150\nwait 600\ntool \"Rotate Tool\" options\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Nothing selected: nothing opens; selected: the tool's dialog.
    EXPECT_NE(run.out.find("play: line 1: tool \"Rotate Tool\" options: no dialog opened"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("play: line 5: click pasteboard 0,150 (window 512,155): MoveTracker (118844); selected 110"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("play: line 7: tool \"Rotate Tool\" options: its dialog opened"), std::string::npos) << run.out;
}

// A Command-drag of a text frame's handle with the selection tool scales the
// frame about the opposite handle; without Command the same drag resizes.
TEST_F(TransformPlay, ACommandDragOfATextFramesHandleScalesAboutTheOppositeHandle) {
    // A 200 x 100 text frame from (206, 300) to (406, 400) in page
    // coordinates (the pasteboard's x is 306 less).
    std::ofstream(In("text.qvdoc.json")) << R"({
  "format": "quorvane-document", "version": 1, "name": "Text", "pageSize": [612, 792], "pagesPerSpread": 1,
  "activeLayer": 10, "layers": [ { "uid": 10, "name": "Layer 1" } ],
  "stories": [ { "uid": 30, "text": "A story that scales with its frame." } ],
  "spreads": [ { "uid": 100, "pages": [ { "uid": 101 } ],
    "items": [ { "uid": 110, "kind": "text", "layer": 10, "bounds": [206, 300, 406, 400], "story": 30 } ] } ]
})";
    struct Case {
        const char* name;
        const char* modifier;
        const char* from;  // the handle pressed
        const char* to;
        const char* tracker;
        const char* step;
        double sx, sy;  // the scale (about 1.5 within the window's pixels)
        double fixedX, fixedY;  // the opposite handle, which stays
    };
    const Case cases[] = {
        {"Command on the right handle", " command", "100,350", "200,350", "ScaleTracker (118841)", "Scale", 1.5, 1, 206, 350},
        {"Command on the top right", " command", "100,300", "200,250", "ScaleTracker (118841)", "Scale", 1.5, 1.5, 206, 400},
        {"plain resizes", "", "100,350", "200,350", "PageItemResizeTracker", "Resize", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string m = c.modifier;
        const auto run = qvh::test::RunQvhost(
            "open " + In("text.qvdoc.json") + " --play " +
            WriteScript("click pasteboard 0,350\nwait 600\ndown pasteboard " + std::string(c.from) + m +
                        "\nmove pasteboard 150,340" + m + "\nmove pasteboard " + c.to + m + "\nup pasteboard " + c.to +
                        m + "\nhistory\n") +
            " --save " + In("saved.qvdoc.json"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(std::string("play: line 3: down pasteboard ") + c.from), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.tracker), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string("history: undo \"") + c.step + "\"; redo nothing"), std::string::npos)
            << run.out;
        if (m.empty()) continue;
        const std::vector<double> t = Transform(110);
        ASSERT_EQ(t.size(), 6u);
        EXPECT_NEAR(t[0], c.sx, 0.01);
        EXPECT_NEAR(t[3], c.sy, 0.01);
        const auto [x, y] = Apply(t, c.fixedX, c.fixedY);
        EXPECT_NEAR(x, c.fixedX, 1e-6);
        EXPECT_NEAR(y, c.fixedY, 1e-6);
    }
}

// With path points selected (the direct selection tool), the transform
// tools turn and scale those points about the reference point (the centre
// of the path's bounds) and leave the others; one undo step takes them back.
TEST_F(TransformPlay, TheToolsTransformTheSelectedPathPointsAlone) {
    // An open path through (206, 300), (306, 250) and (406, 300) in page
    // coordinates (the pasteboard's x is 306 less): its centre is (0, 275)
    // on the pasteboard. Its second and third points are selected.
    std::ofstream(In("path.qvdoc.json")) << R"({
  "format": "quorvane-document", "version": 1, "name": "Path", "pageSize": [612, 792], "pagesPerSpread": 1,
  "activeLayer": 10, "layers": [ { "uid": 10, "name": "Layer 1" } ],
  "spreads": [ { "uid": 100, "pages": [ { "uid": 101 } ],
    "items": [ { "uid": 110, "kind": "path", "layer": 10, "points": [[206, 300], [306, 250], [406, 300]],
                 "closed": false, "stroke": { "color": "#101010", "weight": 2 } } ] } ]
})";
    const std::string select = "tool \"Direct Selection Tool\"\nclick pasteboard 0,250\nclick pasteboard 100,300 shift\n"
                               "wait 600\n";
    struct Case {
        const char* name;
        std::string drag;
        const char* step;
        const char* points;
    };
    const Case cases[] = {
        // A quarter turn counter-clockwise as seen, about (0, 275).
        {"rotate", "tool \"Rotate Tool\"\ndown pasteboard 150,275\nmove pasteboard 140,230 shift\n"
                   "move pasteboard 60,150 shift\nmove pasteboard 5,125 shift\nup pasteboard 5,125 shift\n",
         "Rotate", "[[206, 300], [281, 275], [331, 175]]"},
        // Twice the size about (0, 275): a drag from (50, 50) off it to (100, 100).
        {"scale", "tool \"Scale Tool\"\ndown pasteboard 50,325\nmove pasteboard 70,345\nmove pasteboard 90,365\n"
                  "move pasteboard 100,375\nup pasteboard 100,375\n",
         "Scale", "[[206, 300], [306, 225], [506, 325]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool undo : {false, true}) {
            const auto run = qvh::test::RunQvhost(
                "open " + In("path.qvdoc.json") + " --zoom 100 --play " +
                WriteScript(select + c.drag + "history\n" + (undo ? "menu Edit Undo\n" : "")) + " --save " +
                In("saved.qvdoc.json"));
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_NE(run.out.find(std::string("history: undo \"") + c.step + "\"; redo nothing"), std::string::npos)
                << run.out;
            const nlohmann::json doc = ReadJson(In("saved.qvdoc.json"));
            const nlohmann::json& path = doc["spreads"][0]["items"][0];
            EXPECT_EQ(path["points"], nlohmann::json::parse(undo ? "[[206, 300], [306, 250], [406, 300]]" : c.points));
            // The path's own matrix stays: only its points moved.
            EXPECT_FALSE(path.contains("transform")) << path.dump();
        }
    }
}

// A rotate drag held beyond the window's right edge scrolls the view while
// the pointer waits there (the played wait's clock), and the turn follows
// the point the pointer is over after the scroll.
TEST_F(TransformPlay, ADragHeldBeyondTheEdgeScrollsTheViewAndTheTurnFollows) {
    auto play = [&](bool wait) {
        return Play(std::string("click pasteboard 0,150\nwait 600\ntool \"Rotate Tool\"\ndown pasteboard 150,150\n"
                                "move pasteboard 200,120\nmove 1040,120\n") +
                    (wait ? "wait 500\n" : "") + "up 1040,120\nhistory\n");
    };
    auto angle = [](const std::vector<double>& m) { return std::atan2(-m[1], m[0]) * 180 / M_PI; };
    const auto still = play(false);
    ASSERT_EQ(still.status, 0) << still.out << still.err;
    const std::vector<double> before = Transform(110);
    const auto held = play(true);
    ASSERT_EQ(held.status, 0) << held.out << held.err;
    const std::vector<double> after = Transform(110);
    for (const auto* run : {&still, &held})
        EXPECT_NE(run->out.find("history: undo \"Rotate\"; redo nothing"), std::string::npos) << run->out;
    // Without the wait the view stays; with it the view scrolled right.
    auto after_play = [](const std::string& out) {
        const size_t at = out.find("after the play: ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    EXPECT_NE(after_play(still.out).find("centre (0.0, "), std::string::npos) << still.out;
    EXPECT_EQ(after_play(held.out).find("centre (0.0, "), std::string::npos) << held.out;
    EXPECT_NE(after_play(held.out).find("centre ("), std::string::npos) << held.out;
    ASSERT_TRUE(Finite(before) && Finite(after));
    // The pointer is over a point farther right after the scroll: a smaller turn.
    EXPECT_GT(angle(before), angle(after) + 0.1);
    EXPECT_GT(angle(after), 0);
}

} // namespace
