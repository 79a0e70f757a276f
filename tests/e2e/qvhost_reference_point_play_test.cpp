// qvhost open --play with the transform reference point: where it stands for
// the selection, that the scale and shear tools show it and other tools hide
// it, and that it follows a new selection, printed by the refpoint line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <string>

#include "runtime/geometry.h"

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

class QvhostReferencePoint : public qvhost_e2e::FolderTest {
protected:
    QvhostReferencePoint() : FolderTest("qvhost-refpoint") {}
    ProgramRun Play(const std::string& script) {
        return qvh::test::RunQvhost("open " + Brochure() + " --play " + WriteScript(script) + " --save " +
                                    In("saved.json"));
    }
    // The point a refpoint report names.
    static ZQPoint PointOf(const std::string& report) {
        ZQPoint p{-1e9, -1e9};
        const size_t at = report.find("point (");
        if (at != std::string::npos) std::sscanf(report.c_str() + at, "point (%lf, %lf)", &p.x, &p.y);
        return p;
    }
    // The text after "play: line N: " of line N of the run's output.
    static std::string Line(const ProgramRun& run, int number) { return qvhost_e2e::PlayedLine(run.out, number); }
};

TEST_F(QvhostReferencePoint, ThePointStandsOnTheSelectionAndTheTransformToolsShowIt) {
    // The picture frame (36, 96, 576, 436 on its page) lies at pasteboard
    // (-270, 96, 270, 436); the text frame below it at (-270, 468, 270, 720).
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "refpoint\n"
        "tool ScaleTool\n"
        "refpoint\n"
        "tool ShearTool\n"
        "refpoint\n"
        "tool PointerTool\n"
        "refpoint\n"
        "click pasteboard -240,600\n"
        "selection\n"
        "refpoint\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Line(run, 2), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, hidden");
    EXPECT_EQ(Line(run, 4), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, shown");
    EXPECT_EQ(Line(run, 6), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, shown");
    EXPECT_EQ(Line(run, 8), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, hidden");
    EXPECT_EQ(Line(run, 10), "selection: 111 text");
    EXPECT_EQ(Line(run, 11), "refpoint: position 4 (ANct), point (0.0000, 594.0000), default 4, hidden");
    // Looking at the point changes no document: nothing to undo.
    EXPECT_NE(run.out.find("qvhost: saved"), std::string::npos) << run.out;
}

TEST_F(QvhostReferencePoint, DraggedOntoAHandleThePointTakesItsPositionForTheNextSelectionToo) {
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "tool ScaleTool\n"
        "snapshot " + In("before.png") + "\n"
        "down pasteboard 0,266\n"
        "move pasteboard 100,300\n"
        "move pasteboard 268,434\n"
        "up pasteboard 268,434\n"
        "refpoint\n"
        "history\n"
        "snapshot " + In("after.png") + "\n"
        "tool PointerTool\n"
        "click pasteboard -240,600\n"
        "tool ScaleTool\n"
        "refpoint\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(Line(run, 4).find("ReferencePointTracker"), std::string::npos) << Line(run, 4);
    EXPECT_EQ(Line(run, 8), "refpoint: position 8 (ANbr), point (270.0000, 436.0000), default 8, shown");
    // Moving the point is no step of the document.
    EXPECT_EQ(Line(run, 9), "history: undo nothing; redo nothing");
    EXPECT_EQ(Line(run, 14), "refpoint: position 8 (ANbr), point (270.0000, 720.0000), default 8, shown");
    // Only the two symbols' places changed on the window.
    const qvh::test::Picture before(In("before.png"));
    const qvh::test::Picture after(In("after.png"));
    ASSERT_EQ(before.Width(), after.Width());
    const qvhost_e2e::Box box = qvhost_e2e::DifferenceBox(before, after);
    ASSERT_FALSE(box.Empty());
    EXPECT_LE(before.Differences(after), 2 * 15 * 15) << "pixels changed";
}

TEST_F(QvhostReferencePoint, ACustomPointKeepsItsPlaceWhenResizedAndItsOffsetWhenMoved) {
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "tool ScaleTool\n"
        "down pasteboard 0,266\n"
        "move pasteboard 50,250\n"
        "move pasteboard 100,200\n"
        "up pasteboard 100,200\n"
        "refpoint\n"
        "tool PointerTool\n"
        "wait 600\n"
        "down pasteboard 270,436\n"
        "move pasteboard 280,450\n"
        "move pasteboard 300,480\n"
        "up pasteboard 300,480\n"
        "refpoint\n"
        "wait 600\n"
        "down pasteboard -240,115\n"
        "wait 600\n"
        "move pasteboard -230,125\n"
        "move pasteboard -220,135\n"
        "wait 600\n"
        "up pasteboard -220,135\n"
        "refpoint\n"
        "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Dropped off the handles: a custom point where the pointer's pixel is.
    const ZQPoint dropped = PointOf(Line(run, 7));
    EXPECT_NE(Line(run, 7).find("position 9 (custom)"), std::string::npos) << Line(run, 7);
    EXPECT_NEAR(dropped.x, 100, 1.5);
    EXPECT_NEAR(dropped.y, 200, 1.5);
    // Resized: the point stays where it is.
    EXPECT_NE(Line(run, 14).find("position 9 (custom)"), std::string::npos) << Line(run, 14);
    EXPECT_NEAR(PointOf(Line(run, 14)).x, dropped.x, 1e-3);
    EXPECT_NEAR(PointOf(Line(run, 14)).y, dropped.y, 1e-3);
    // Moved by the drag's offset: the point goes with the frame.
    const ZQPoint moved = PointOf(Line(run, 22));
    EXPECT_NE(Line(run, 22).find("position 9 (custom)"), std::string::npos) << Line(run, 22);
    EXPECT_NEAR(moved.x - dropped.x, 20, 1.5);
    EXPECT_NEAR(moved.y - dropped.y, 20, 1.5);
    EXPECT_EQ(Line(run, 23), "history: undo \"Resize\", \"Move Item\"; redo nothing");
}

TEST_F(QvhostReferencePoint, AClickOnAHandlePointLeavesItThere) {
    ProgramRun run = Play(
        "click pasteboard -240,115\n"
        "tool ScaleTool\n"
        "click pasteboard 0,266\n"
        "refpoint\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Line(run, 4), "refpoint: position 4 (ANct), point (0.0000, 266.0000), default 4, shown");
}

TEST_F(QvhostReferencePoint, ARefpointLineWithAWordAfterItIsRefused) {
    ProgramRun run = Play("refpoint now\n");
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.err.find("unexpected"), std::string::npos) << run.err;
}

} // namespace
