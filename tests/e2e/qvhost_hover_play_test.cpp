// Hover feedback as a person meets it from a shell: pointer moves played into
// a layout window with `qvhost open --play`, and snapshots of what the window
// shows. The item under the resting pointer is outlined, a frame with content
// shows its grab zone in its middle, a pointer that rests changes nothing,
// and a pointer that leaves puts back exactly what was there, in the first
// window of the session, with no tool chosen first, and after tool changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::Picture;
using qvh::test::ProgramRun;
using qvhost_e2e::Box;

// A red rectangle and an image frame whose picture fills it, on a one-page
// spread. The page lies from -306 to 306 on the pasteboard: the rectangle
// from (-206, 100) to (-6, 200), the frame from (-206, 300) to (194, 600).
constexpr const char* kDocument = R"({
  "format": "quorvane-document",
  "version": 1,
  "name": "Hover",
  "pageSize": [612, 792],
  "pagesPerSpread": 1,
  "layers": [ { "uid": 10, "name": "Layer 1" } ],
  "spreads": [
    { "uid": 100,
      "pages": [ { "uid": 101 } ],
      "items": [
        { "uid": 110, "kind": "rect", "layer": 10, "bounds": [100, 100, 300, 200], "fill": "#d03020" },
        { "uid": 111, "kind": "image", "layer": 10, "bounds": [100, 300, 500, 600], "image": "content.png" }
      ] }
  ]
})";
constexpr uint32_t kRectFill = 0xD03020;
constexpr uint32_t kPictureColour = 0xC8D8E8;

// The box of the pixels Near `rgb`; empty when there is none.
Box BoxOfColour(const Picture& picture, uint32_t rgb) {
    Box box{picture.Width(), picture.Height(), 0, 0};
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (qvh::test::Near(picture.At(x, y), rgb)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box.right > box.left ? box : Box{};
}

Box Grown(const Box& b, int by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

// Whether every pixel in which the pictures differ lies in `within` and none
// in `outside` (an empty box: nowhere).
bool DifferencesLieIn(const Picture& a, const Picture& b, const Box& within, const Box& outside = {}) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y) && (!within.Holds(x, y) || outside.Holds(x, y))) return false;
    return true;
}

// Whether the pictures agree on every pixel of `box`.
bool SameIn(const Picture& a, const Picture& b, const Box& box) {
    for (int y = std::max(0, box.top); y < std::min(a.Height(), box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(a.Width(), box.right); ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

class QvhostHover : public qvhost_e2e::FolderTest {
protected:
    QvhostHover() : FolderTest("qvhost-hover") {}
    void SetUp() override {
        FolderTest::SetUp();
        std::ofstream(In("hover.qvdoc.json")) << kDocument;
        Picture content(400, 300, {0xC8 / 255.0, 0xD8 / 255.0, 0xE8 / 255.0});
        content.Save(In("content.png"));
    }
};

TEST_F(QvhostHover, TheItemUnderThePointerIsOutlinedAFrameShowsItsGrabZoneAndLeavingPutsBackThePixels) {
    struct Case {
        const char* name;
        const char* toolLines;  // played before the pointer moves
        const char* options;    // more options of qvhost open
        bool hover;             // the tool shows hover feedback
    } const cases[] = {
        {"TheFirstWindowWithNoToolChosen", "", "", true},
        {"AtScale1.5", "", "--scale 1.5", true},
        {"AfterAnotherToolAndBack", "tool DirectSelectTool\ntool PointerTool\n", "", true},
        {"WithTheDirectSelectionTool", "tool DirectSelectTool\n", "", true},
        {"WithAToolThatShowsNone", "tool PageTool\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = std::string(c.toolLines) +
                                   "snapshot " + In("before.png") + "\n"
                                   "move pasteboard -106,150\n"
                                   "snapshot " + In("rect.png") + "\n"
                                   "move pasteboard -100,153\n"
                                   "wait 500\n"
                                   "move pasteboard -101,152\n"
                                   "wait 500\n"
                                   "snapshot " + In("rest.png") + "\n"
                                   "move pasteboard -6,450\n"
                                   "snapshot " + In("frame.png") + "\n"
                                   "move pasteboard 150,700\n"
                                   "snapshot " + In("off.png") + "\n";
        std::ofstream(In("play.txt")) << script;
        const ProgramRun run = qvh::test::RunQvhost("open " + In("hover.qvdoc.json") + " " + c.options +
                                                    " --play " + In("play.txt"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        const Picture before(In("before.png")), rect(In("rect.png")), rest(In("rest.png")),
            frame(In("frame.png")), off(In("off.png"));
        ASSERT_TRUE(before.Ok() && rect.Ok() && rest.Ok() && frame.Ok() && off.Ok());
        const Box rectBox = BoxOfColour(before, kRectFill), frameBox = BoxOfColour(before, kPictureColour);
        ASSERT_FALSE(rectBox.Empty());
        ASSERT_FALSE(frameBox.Empty());

        if (!c.hover) {
            EXPECT_EQ(rect.Differences(before), 0);
            EXPECT_EQ(frame.Differences(before), 0);
            EXPECT_EQ(off.Differences(before), 0);
            continue;
        }
        // The rectangle's outline: along its edges, all the way round, and
        // nothing inside.
        const Box outline = qvhost_e2e::DifferenceBox(before, rect);
        ASSERT_FALSE(outline.Empty()) << "no outline under the pointer";
        EXPECT_TRUE(DifferencesLieIn(before, rect, Grown(rectBox, 4), Grown(rectBox, -4)));
        EXPECT_LE(std::abs(outline.left - rectBox.left), 4);
        EXPECT_LE(std::abs(outline.top - rectBox.top), 4);
        EXPECT_LE(std::abs(outline.right - rectBox.right), 4);
        EXPECT_LE(std::abs(outline.bottom - rectBox.bottom), 4);
        // Resting over the same item changes nothing.
        EXPECT_EQ(rest.Differences(rect), 0) << "the resting pointer changed the window";
        // Over the frame: the rectangle's outline is gone, the frame has its
        // own and its grab zone in its middle, a lighter square around a
        // darker one.
        EXPECT_TRUE(SameIn(before, frame, Grown(rectBox, 6))) << "the rectangle's outline stayed";
        EXPECT_TRUE(DifferencesLieIn(before, frame, Grown(frameBox, 4)));
        const int cx = (frameBox.left + frameBox.right) / 2, cy = (frameBox.top + frameBox.bottom) / 2;
        EXPECT_NE(frame.At(cx, cy), before.At(cx, cy)) << "no grab zone in the frame's middle";
        EXPECT_TRUE(SameIn(before, frame, {cx - 60, cy - 60, cx - 50, cy - 50}))
            << "the grab zone is a small square in the middle";
        EXPECT_FALSE(SameIn(before, frame, {frameBox.left - 3, cy - 2, frameBox.left + 3, cy + 2}))
            << "no outline on the frame's left edge";
        // Leaving every item puts back exactly what was there.
        EXPECT_EQ(off.Differences(before), 0);
    }
}

// From one item to another that overlaps it: the first outline is erased
// before the second is drawn, so the second shows whole, exactly as when the
// pointer comes to it from nowhere.
TEST_F(QvhostHover, FromOneItemToAnOverlappingOneTheSecondOutlineShowsWhole) {
    // The second rectangle from (-56, 150) to (144, 300) overlaps the first
    // one's bottom right corner.
    std::string overlapping = kDocument;
    const std::string frame = R"({ "uid": 111, "kind": "image", "layer": 10, "bounds": [100, 300, 500, 600], "image": "content.png" })";
    overlapping.replace(overlapping.find(frame), frame.size(),
                        R"({ "uid": 111, "kind": "rect", "layer": 10, "bounds": [250, 150, 450, 300], "fill": "#3050d0" })");
    std::ofstream(In("overlap.qvdoc.json")) << overlapping;
    std::ofstream(In("play.txt")) << "move pasteboard -156,120\n"
                                     "move pasteboard 44,270\n"
                                     "snapshot " + In("second.png") + "\n"
                                     "move pasteboard 250,700\n"
                                     "move pasteboard 44,270\n"
                                     "snapshot " + In("fresh.png") + "\n";
    const ProgramRun run = qvh::test::RunQvhost("open " + In("overlap.qvdoc.json") + " --play " + In("play.txt"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const Picture second(In("second.png")), fresh(In("fresh.png"));
    ASSERT_TRUE(second.Ok() && fresh.Ok());
    EXPECT_EQ(second.Differences(fresh), 0) << "the first outline's erasing painted over the second";
}

// A click on the frame (away from its grab zone) selects it, and the repaint
// of its selection paints over the zone: the next move, still over the
// frame, shows the zone again over the selected frame, and nothing else
// changes.
TEST_F(QvhostHover, AfterAClickTheNextMoveShowsTheGrabZoneOverTheSelectedFrameAgain) {
    std::ofstream(In("play.txt")) << "snapshot " + In("before.png") + "\n"
                                     "move pasteboard -150,350\n"
                                     "click pasteboard -150,350\n"
                                     "wait 600\n"
                                     "snapshot " + In("clicked.png") + "\n"
                                     "move pasteboard -148,351\n"
                                     "snapshot " + In("moved.png") + "\n";
    const ProgramRun run = qvh::test::RunQvhost("open " + In("hover.qvdoc.json") + " --play " + In("play.txt"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("selected 111"), std::string::npos) << run.out;
    const Picture before(In("before.png")), clicked(In("clicked.png")), moved(In("moved.png"));
    ASSERT_TRUE(before.Ok() && clicked.Ok() && moved.Ok());
    const Box frameBox = BoxOfColour(before, kPictureColour);
    ASSERT_FALSE(frameBox.Empty());
    const int cx = (frameBox.left + frameBox.right) / 2, cy = (frameBox.top + frameBox.bottom) / 2;
    EXPECT_NE(moved.At(cx, cy), clicked.At(cx, cy)) << "no grab zone after the move";
    EXPECT_TRUE(DifferencesLieIn(clicked, moved, {cx - 40, cy - 40, cx + 40, cy + 40}))
        << "the move changed more than the grab zone";
}

// On a sample, with its items as they come: each item the pointer comes to
// is outlined in turn, and the outline leaves with the pointer.
TEST_F(QvhostHover, OnTheBrochureEachItemThePointerComesToIsOutlinedInTurn) {
    const std::string brochure = (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string();
    std::ofstream(In("play.txt")) << "snapshot " + In("before.png") + "\n"
                                     "move pasteboard -240,115\n"
                                     "snapshot " + In("picture.png") + "\n"
                                     "move pasteboard -200,500\n"
                                     "snapshot " + In("text.png") + "\n"
                                     "move pasteboard -450,300\n"
                                     "snapshot " + In("off.png") + "\n";
    const ProgramRun run = qvh::test::RunQvhost("open " + brochure + " --play " + In("play.txt"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const Picture before(In("before.png")), picture(In("picture.png")), text(In("text.png")), off(In("off.png"));
    ASSERT_TRUE(before.Ok() && picture.Ok() && text.Ok() && off.Ok());
    const Box first = qvhost_e2e::DifferenceBox(before, picture), second = qvhost_e2e::DifferenceBox(before, text);
    ASSERT_FALSE(first.Empty()) << "the picture frame is not outlined";
    ASSERT_FALSE(second.Empty()) << "the text frame is not outlined";
    // The text frame lies below the picture frame: two outlines, one after
    // the other, the first gone when the second shows.
    EXPECT_LT(first.bottom, second.top + 8);
    EXPECT_TRUE(SameIn(before, text, first)) << "the picture frame's outline stayed";
    EXPECT_EQ(off.Differences(before), 0);
}

} // namespace

// The feedback is erased at once when the tool changes, before the pointer
// moves again, and comes back with the selection tool's next move.
TEST_F(QvhostHover, ATurnToAnotherToolErasesTheFeedbackAtOnce) {
    std::ofstream(In("play.txt")) << "snapshot " + In("before.png") + "\n"
                                     "move pasteboard -106,150\n"
                                     "snapshot " + In("shown.png") + "\n"
                                     "tool RotateTool\n"
                                     "snapshot " + In("rotate.png") + "\n"
                                     "tool PointerTool\n"
                                     "move pasteboard -105,150\n"
                                     "snapshot " + In("again.png") + "\n";
    const ProgramRun run = qvh::test::RunQvhost("open " + In("hover.qvdoc.json") + " --play " + In("play.txt"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const Picture before(In("before.png")), shown(In("shown.png")), rotate(In("rotate.png")), again(In("again.png"));
    ASSERT_TRUE(before.Ok() && shown.Ok() && rotate.Ok() && again.Ok());
    ASSERT_NE(shown.Differences(before), 0) << "no outline to erase";
    EXPECT_EQ(rotate.Differences(before), 0) << "the outline stayed after the tool changed";
    EXPECT_EQ(again.Differences(shown), 0);
}
