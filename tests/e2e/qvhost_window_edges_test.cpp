// The edges of layout windows as a user meets them through qvhost: the
// scroll bars of a window that another window of its document has gone in
// front of, and what a window shows after its view was scrolled and zoomed
// with the wheel, against a window opened fresh on the same view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qvhost_e2e_test_support.h"
#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "widgets/scroll_bar.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::Picture;
using qvh::test::ProgramRun;

class QvhostWindowEdges : public qvhost_e2e::FolderTest {
protected:
    QvhostWindowEdges() : FolderTest("qv-window-edges") {}
    ProgramRun Play(const std::string& script, const std::string& more = "") {
        const std::string path = In("play.txt");
        std::ofstream(path) << script;
        const std::string sample = std::string(QV_TEST_SAMPLES_DIR) + "/brochure.qvdoc.json";
        return qvh::test::RunQvhost("--plugins " + std::string(QV_TEST_PLUGIN_DIR) + " open " + sample + " " + more +
                                    " --play " + path);
    }
};

// Opening a second window of the document puts it in front: the first
// window's bars go disabled and show their thumbs greyed, where they stood;
// brought to the front again, the first window shows exactly what it showed
// before.
TEST_F(QvhostWindowEdges, AWindowBehindKeepsItsThumbsAndShowsTheSameAgainInFront) {
    const ProgramRun run = Play("snapshot " + In("before.png") + "\nwindow new\nsnapshot " + In("behind.png") +
                                " window 1\nsnapshot " + In("second.png") + "\nwindow 1\nsnapshot " +
                                In("again.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("play: line 2: window new: window 2 \"Brochure:2 @ "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("play: line 5: window 1: window 1 \"Brochure:1 @ "), std::string::npos) << run.out;
    const Picture before(In("before.png")), behind(In("behind.png")), second(In("second.png")),
        again(In("again.png"));
    ASSERT_TRUE(before.Ok() && behind.Ok() && second.Ok() && again.Ok());
    ASSERT_EQ(before.Width(), behind.Width());
    ASSERT_EQ(before.Height(), behind.Height());
    // Each thumb pixel greyed, every other pixel the same.
    const uint32_t thumb = QLScrollBarView::kThumbColor, greyed = QLScrollBarView::kDisabledThumbColor;
    int64_t vertical = 0, horizontal = 0, other = 0;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            const uint32_t was = before.At(x, y), now = behind.At(x, y);
            if (was == now) continue;
            if (was != thumb || now != greyed) {
                ++other;
                continue;
            }
            ++(x >= before.Width() - 16 ? vertical : horizontal);
        }
    EXPECT_EQ(other, 0) << "pixels behind that are neither the same nor a greyed thumb";
    EXPECT_GT(vertical, 16 * 100) << "the vertical bar's thumb, greyed";
    EXPECT_GT(horizontal, 16 * 100) << "the horizontal bar's thumb, greyed";
    EXPECT_TRUE(qvhost_e2e::DifferenceBox(before, again).Empty()) << "the first window in front again";
    // The second window opened on the first one's view, in front.
    EXPECT_TRUE(qvhost_e2e::DifferenceBox(before, second).Empty()) << "the second window in front";
}

// Wheel steps scroll the view and zoom it about the pointer; each paints
// only what changed. At the end the window shows byte for byte what a
// window opened on the same view paints whole (a further window of the
// document starts at the front view's zoom and scroll), scroll bars and
// rulers included.
TEST_F(QvhostWindowEdges, AfterWheelScrollsAndZoomsTheWindowShowsWhatAFreshWindowPaints) {
    const std::string steps =
        "wheel 450,350 0,-1\n"
        "wheel 450,350 0,-2\n"
        "wheel 450,350 1,0\n"
        "wheel 300,200 0,1 option\n"
        "wheel 450,350 -1,-1\n"
        "wheel 600,300 0,-1 option\n"
        "wheel 450,350 0,3\n";
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        const ProgramRun run = Play("snapshot " + In("opened.png") + "\n" + steps + "snapshot " + In("updated.png") +
                                        "\nwindow new\nsnapshot " + In("fresh.png") + "\n",
                                    std::string("--scale ") + scale);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const Picture opened(In("opened.png")), updated(In("updated.png")), fresh(In("fresh.png"));
        ASSERT_TRUE(opened.Ok() && updated.Ok() && fresh.Ok());
        ASSERT_EQ(updated.Width(), fresh.Width());
        ASSERT_EQ(updated.Height(), fresh.Height());
        EXPECT_FALSE(qvhost_e2e::DifferenceBox(opened, updated).Empty()) << "the wheel moved the view";
        const qvhost_e2e::Box box = qvhost_e2e::DifferenceBox(updated, fresh);
        EXPECT_TRUE(box.Empty()) << "they differ within [" << box.left << "," << box.top << "," << box.right << ","
                                 << box.bottom << ")";
    }
}

// A window line names a window the document has: one it has not stops the
// play with that one error, and nothing more is written.
TEST_F(QvhostWindowEdges, AWindowTheDocumentDoesNotHaveStopsThePlay) {
    const std::string after = In("after.png");
    const ProgramRun run = Play("window new\nwindow 3\nsnapshot " + after + "\n");
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.err, "qvhost: " + In("play.txt") + ":2: window 3: the document has 2 windows\n");
    EXPECT_FALSE(std::filesystem::exists(after));
}

} // namespace
