// The hand as a person uses it from a shell: scripts played into a layout
// window with `qvhost open --play`, the view's zoom and centre printed by
// `view` lines and its cursor by `cursor` lines. The hand drags the view by
// the pointer's offset (Shift keeps to the first movement's axis), a press
// held still zooms out to an overview whose return zoom the arrows and the
// wheel choose along the zoom ladder, the release zooms back onto the frame,
// and Escape in the overview puts the view back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

struct ViewAt {
    double zoom = -1, x = -1e9, y = -1e9;
};

class QvhostHand : public qvhost_e2e::FolderTest {
protected:
    QvhostHand() : FolderTest("qvhost-hand") {}
    ProgramRun Play(const std::string& script) {
        return qvh::test::RunQvhost("open " + Brochure() + " --play " + WriteScript(script));
    }
    static std::string Line(const ProgramRun& run, int number) { return qvhost_e2e::PlayedLine(run.out, number); }
    // The zoom (percent) and centre a `view` line printed.
    static ViewAt View(const ProgramRun& run, int number) {
        ViewAt v;
        std::sscanf(Line(run, number).c_str(), "view: zoom %lf%%, centre (%lf, %lf)", &v.zoom, &v.x, &v.y);
        return v;
    }
};

// The brochure opens fitted at 93.1 %: a window pixel is 1/0.931 points.
constexpr double kOpenZoom = 0.931;

TEST_F(QvhostHand, TheViewFollowsThePointerAndShiftKeepsToTheFirstAxis) {
    struct Case {
        const char* what;
        const char* moves;  // the drag's moves from 500,400, with the release at the last point
        double dx, dy;      // window pixels the view's content follows
    };
    const Case cases[] = {
        {"a plain drag", "move 520,410\nmove 560,430\nup 560,430\n", 60, 30},
        {"Shift, across first", "move 540,410 shift\nmove 560,470 shift\nup 560,470 shift\n", 60, 0},
        {"Shift, down first", "move 505,430 shift\nmove 560,470 shift\nup 560,470 shift\n", 0, 70},
        {"Shift, a tie: vertical", "move 510,410 shift\nmove 560,470 shift\nup 560,470 shift\n", 0, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = Play(std::string("tool GrabberHandTool\nview\ndown 500,400\n") + c.moves + "view\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(Line(run, 3), "down 500,400: GrabberHandTracker (118822); nothing selected");
        const ViewAt before = View(run, 2), after = View(run, 7);
        ASSERT_GT(before.zoom, 0) << run.out;
        // The content follows the pointer: the centre goes the other way.
        EXPECT_NEAR(before.x - after.x, c.dx / kOpenZoom, 0.2) << run.out;
        EXPECT_NEAR(before.y - after.y, c.dy / kOpenZoom, 0.2) << run.out;
        EXPECT_EQ(after.zoom, before.zoom);
    }
}

TEST_F(QvhostHand, SpaceLendsTheHandToTheSelectionToolAndTheCursorsSayWhatItDoes) {
    ProgramRun run = Play(
        "keydown space\n"
        "down 500,400\n"
        "cursor\n"
        "move 502,401\n"
        "wait 600\n"
        "cursor\n"
        "up 502,401\n"
        "keyup space\n"
        "view\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Line(run, 2), "down 500,400: GrabberHandTracker (118822); nothing selected");
    EXPECT_EQ(Line(run, 3), "cursor: 371") << "grabbing";
    EXPECT_EQ(Line(run, 6), "cursor: 429") << "the overview: a pointer within 3 pixels of the press is still";
}

TEST_F(QvhostHand, APressHeldStillZoomsOutAndTheReleaseReturnsAlongTheLadder) {
    // Held still for the rest time, the view zooms out; Down and a wheel of
    // 100 notches each take one step up the ladder from the zoom the press
    // began at (93.1 %: 100 %, then 125 %), Up one step down; the release
    // zooms back onto the frame at that zoom.
    ProgramRun timed = qvh::test::RunQvhost("open " + Brochure() + " --timings --play " +
                                            WriteScript("tool GrabberHandTool\n"
                                                        "down 500,400\n"
                                                        "wait 600\n"
                                                        "view\n"
                                                        "key down\n"
                                                        "wheel 500,400 0,100\n"
                                                        "key down\n"
                                                        "key up\n"
                                                        "move 400,300\n"
                                                        "up 400,300\n"
                                                        "view\n"
                                                        "cursor\n"));
    ASSERT_EQ(timed.status, 0) << timed.out << timed.err;
    const ViewAt overview = View(timed, 4), back = View(timed, 11);
    EXPECT_LT(overview.zoom, 93.1) << timed.out;
    EXPECT_EQ(Line(timed, 5), "key down: taken by the window");
    EXPECT_NEAR(back.zoom, 125.0, 0.05) << timed.out;
    EXPECT_EQ(Line(timed, 12), "cursor: 370") << "the hand ready again after the drag";
    // The zoom out takes at most 30 frames (paints), whatever the machine.
    const std::string marker = "timings: line 3: wait 600 ";
    const size_t at = timed.out.find(marker);
    ASSERT_NE(at, std::string::npos) << timed.out;
    double ms = 0;
    int frames = -1;
    std::sscanf(timed.out.c_str() + at + marker.size(), "%lf ms, %d", &ms, &frames);
    EXPECT_GT(frames, 1);
    EXPECT_LE(frames, 30);
}

TEST_F(QvhostHand, EscapeInTheOverviewPutsTheViewBack) {
    ProgramRun run = Play(
        "tool GrabberHandTool\n"
        "view\n"
        "down 500,400\n"
        "wait 600\n"
        "move 300,200\n"
        "key down\n"
        "key escape\n"
        "up 300,200\n"
        "view\n"
        "down 500,400\n"
        "move 560,430\n"
        "key escape\n"
        "up 560,430\n"
        "view\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const ViewAt before = View(run, 2), after = View(run, 9);
    EXPECT_EQ(after.zoom, before.zoom) << run.out;
    EXPECT_NEAR(after.x, before.x, 0.05);
    EXPECT_NEAR(after.y, before.y, 0.05);
    // Escape while panning keeps where the pan went (nothing to undo).
    const ViewAt panned = View(run, 14);
    EXPECT_NEAR(before.x - panned.x, 60 / kOpenZoom, 0.2) << run.out;
}

} // namespace
