// Dragging with the selection tool as a person plays it into qvhost
// (`qvhost open DOC --play SCRIPT`): a press on an item selects it and hands
// the press to the move tracker; the release leaves the item moved by the
// pointer's offset as one step that the Edit menu undoes and redoes; Escape
// during the drag leaves the document as it was. Checked on what qvhost
// saves and on the snapshots of each step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}


class QvhostPlayDrag : public qvhost_e2e::FolderTest {
protected:
    QvhostPlayDrag() : FolderTest("qvhost-drag") {}
    // Plays `text` on the brochure and saves the document as `saved`.
    qvh::test::ProgramRun Play(const std::string& text, const std::string& saved) {
        const std::string script = In("play.txt");
        std::ofstream(script) << text;
        return qvh::test::RunQvhost("open " + Brochure() + " --play " + script + " --save " + In(saved));
    }
};

// The text frame of the brochure's first page (uid 111, under the
// pasteboard point -200,600 as the window opens) is dragged by 60,30
// pasteboard units.
TEST_F(QvhostPlayDrag, ADragMovesByTheOffsetAsOneStepThatUndoAndRedoTakeBackAndBringAgain) {
    const std::string text = "snapshot " + In("before.png") +
                             "\n"
                             "down pasteboard -200,600\n"
                             "move pasteboard -190,605\n"
                             "move pasteboard -165,620\n"
                             "move pasteboard -140,630\n"
                             "up pasteboard -140,630\n"
                             "snapshot " + In("dragged.png") +
                             "\n"
                             "menu Edit Undo\n"
                             "menu Edit Undo\n"
                             "menu Edit Redo\n"
                             "snapshot " + In("redone.png") + "\n";
    qvh::test::ProgramRun run = Play(text, "saved.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("MoveTracker (118844)"), std::string::npos) << run.out;
    // One step: the first Undo takes the move back, the second finds nothing.
    const size_t firstUndo = run.out.find("menu \"Edit\" \"Undo\"");
    ASSERT_NE(firstUndo, std::string::npos) << run.out;
    EXPECT_EQ(run.out.compare(run.out.find(": ", firstUndo + 14) + 2, 4, "done"), 0) << run.out;
    const size_t secondUndo = run.out.find("menu \"Edit\" \"Undo\"", firstUndo + 1);
    ASSERT_NE(secondUndo, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("not enabled", secondUndo), std::string::npos) << run.out;

    // The saved document: the image frame moved by the offset, nothing else.
    const nlohmann::json original = nlohmann::json::parse(Read(Brochure()));
    const nlohmann::json saved = nlohmann::json::parse(Read(In("saved.qvdoc.json")));
    const nlohmann::json before = qvhost_e2e::SavedItem(original, 111), after = qvhost_e2e::SavedItem(saved, 111);
    ASSERT_FALSE(after.is_null()) << Read(In("saved.qvdoc.json"));
    const std::string moved = after.dump();
    EXPECT_NE(moved, before.dump());
    // The script's points go to the window as whole pixels: the offset is
    // the pointer's, 40,20 window pixels at the window's zoom, within a
    // pixel of 60,30 pasteboard units.
    ASSERT_TRUE(after.contains("transform")) << moved;
    const double dx = after["transform"][4].get<double>(), dy = after["transform"][5].get<double>();
    EXPECT_NEAR(dx, 60.0, 0.75) << moved;
    EXPECT_NEAR(dx, 2 * dy, 1e-9) << moved;
    // The pictures: the drag shows, and redo shows it again.
    qvh::test::Picture beforePicture(In("before.png")), dragged(In("dragged.png")), redone(In("redone.png"));
    ASSERT_TRUE(beforePicture.Ok() && dragged.Ok() && redone.Ok());
    EXPECT_GT(dragged.Differences(beforePicture), 0);
    EXPECT_EQ(redone.Differences(dragged), 0);
}

TEST_F(QvhostPlayDrag, EscapeDuringADragLeavesTheDocumentExactlyAsItWas) {
    qvh::test::ProgramRun untouched = Play("wait 1\n", "untouched.qvdoc.json");
    ASSERT_EQ(untouched.status, 0) << untouched.out << untouched.err;
    const std::string text = "snapshot " + In("before.png") +
                             "\n"
                             "down pasteboard -200,600\n"
                             "move pasteboard -160,645\n"
                             "move pasteboard -110,675\n"
                             "key escape\n"
                             "up pasteboard -110,675\n"
                             // the rulers mark where the pointer is
                             "move pasteboard -200,600\n"
                             "snapshot " + In("after.png") +
                             "\n"
                             "menu Edit Undo\n";
    qvh::test::ProgramRun run = Play(text, "escaped.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Read(In("escaped.qvdoc.json")), Read(In("untouched.qvdoc.json")));
    // The window shows what a click on the item shows: the item selected,
    // where it was.
    qvh::test::ProgramRun clicked = Play("click pasteboard -200,600\nmove pasteboard -200,600\nsnapshot " + In("clicked.png") + "\n",
                                         "clicked.qvdoc.json");
    ASSERT_EQ(clicked.status, 0) << clicked.out << clicked.err;
    qvh::test::Picture click(In("clicked.png")), after(In("after.png"));
    ASSERT_TRUE(click.Ok() && after.Ok());
    EXPECT_EQ(after.Differences(click), 0);
}

TEST_F(QvhostPlayDrag, UndoingTheDragLeavesTheDocumentAsItWas) {
    qvh::test::ProgramRun untouched = Play("wait 1\n", "untouched.qvdoc.json");
    ASSERT_EQ(untouched.status, 0) << untouched.out << untouched.err;
    qvh::test::ProgramRun run = Play("down pasteboard -200,600\nmove pasteboard -80,660\nup pasteboard -80,660\n"
                                     "menu Edit Undo\n",
                                     "undone.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Read(In("undone.qvdoc.json")), Read(In("untouched.qvdoc.json")));
}

} // namespace
