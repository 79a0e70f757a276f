// Drag and drop of page items as a person plays it into qvhost (`qvhost
// open DOC --play SCRIPT`): dragging selected items with the selection
// tool moves them live and drops them as one undo step; Escape, leaving
// every window or a drop nothing takes leaves the documents exactly as they
// were; Option/Alt copies, also when pressed or let go mid-drag; Shift
// keeps to an axis; the items stop at the spread's area and cross onto
// another spread; a drag into a window of another document copies the
// items there. Checked on what qvhost saves, prints and snapshots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "qvhost_e2e_test_support.h"
#include "testkit/picture.h"
#include "testkit/program_run.h"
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


// The index of the spread that holds the item of `uid` (-1: none).
int SpreadOf(const nlohmann::json& document, int uid) {
    for (size_t s = 0; s < document["spreads"].size(); ++s)
        for (const auto& item : document["spreads"][s]["items"])
            if (item.value("uid", 0) == uid) return static_cast<int>(s);
    return -1;
}

size_t ItemCount(const nlohmann::json& document) {
    size_t count = 0;
    for (const auto& spread : document["spreads"]) count += spread["items"].size();
    return count;
}

// The translation a saved item carries (0,0 without a transform).
std::pair<double, double> Offset(const nlohmann::json& item) {
    if (!item.contains("transform")) return {0, 0};
    return {item["transform"][4].get<double>(), item["transform"][5].get<double>()};
}

// The lines qvhost printed that begin with `prefix`, in order.
std::vector<std::string> LinesStarting(const std::string& out, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// On the brochure as it opens (spread 1 in view): the picture frame 110
// lies under pasteboard -200,300, the text frame 111 under -200,600; both
// are on the unlocked layer "Content".
class QvhostDragDrop : public qvhost_e2e::FolderTest {
protected:
    QvhostDragDrop() : FolderTest("qvhost-dnd") {}
    qvh::test::ProgramRun Play(const std::string& text, const std::string& saved, const std::string& doc = Brochure()) {
        return qvh::test::RunQvhost("open " + doc + " --play " + WriteScript(text) + " --save " + In(saved));
    }
    // The brochure as qvhost saves it untouched.
    nlohmann::json Untouched() {
        qvh::test::ProgramRun run = Play("wait 1\n", "untouched.qvdoc.json");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return ReadJson(In("untouched.qvdoc.json"));
    }
    // Selects both frames (the ellipse lies on a hidden layer).
    static constexpr const char* kSelectBoth = "menu Edit \"Select All\"\n";
};

TEST_F(QvhostDragDrop, TwoSelectedFramesMoveLiveAndDropAsOneMoveItemThatOneUndoTakesBack) {
    const nlohmann::json untouched = Untouched();
    const std::string text = std::string(kSelectBoth) + "snapshot " + In("before.png") +
                             "\n"
                             "down pasteboard -200,600\n"
                             "move pasteboard -180,610\n"
                             "move pasteboard -140,630\n"
                             "snapshot " + In("live.png") +
                             "\n"
                             "up pasteboard -140,630\n"
                             "snapshot " + In("dropped.png") +
                             "\n"
                             "history\n"
                             "menu Edit Undo\n"
                             "history\n";
    qvh::test::ProgramRun run = Play(text, "undone.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{"drop: Move Item (2 items)"}) << run.out;
    EXPECT_NE(run.out.find("history: undo \"Move Item\"; redo nothing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo nothing; redo \"Move Item\""), std::string::npos) << run.out;
    // Live: the document shows the move before the release, and the drop
    // keeps what the last step showed.
    qvh::test::Picture before(In("before.png")), live(In("live.png")), dropped(In("dropped.png"));
    ASSERT_TRUE(before.Ok() && live.Ok() && dropped.Ok());
    EXPECT_GT(live.Differences(before), 0);
    EXPECT_EQ(dropped.Differences(live), 0);
    // The one undo leaves the document exactly as it was.
    EXPECT_EQ(ReadJson(In("undone.qvdoc.json")), untouched);
}

TEST_F(QvhostDragDrop, TheDroppedFramesMovedTogetherByThePointersOffset) {
    const std::string text = std::string(kSelectBoth) +
                             "down pasteboard -200,600\nmove pasteboard -180,610\nmove pasteboard -140,630\n"
                             "up pasteboard -140,630\nselection\n";
    qvh::test::ProgramRun run = Play(text, "moved.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const nlohmann::json saved = ReadJson(In("moved.qvdoc.json"));
    const auto [dx110, dy110] = Offset(qvhost_e2e::SavedItem(saved, 110));
    const auto [dx111, dy111] = Offset(qvhost_e2e::SavedItem(saved, 111));
    EXPECT_NEAR(dx111, 60.0, 0.75);
    EXPECT_NEAR(dy111, 30.0, 0.75);
    EXPECT_DOUBLE_EQ(dx110, dx111);
    EXPECT_DOUBLE_EQ(dy110, dy111);
    EXPECT_NE(run.out.find("selection: 110 image, 111 text"), std::string::npos) << run.out;
}

// Each way a drag ends without a drop leaves the document as it was and
// records nothing.
TEST_F(QvhostDragDrop, LeavingWithoutADropRestoresTheDocumentExactly) {
    const nlohmann::json untouched = Untouched();
    struct Case {
        const char* what;
        const char* ending;
        const char* drop;
    };
    const Case cases[] = {
        {"Escape", "key escape\nup pasteboard -100,700\n", "drop: nothing dropped: cancelled"},
        {"outside every window", "drag-out\n", "drop: nothing dropped: released where nothing takes the drag"},
        {"copying, then Escape", "keydown option\nmove pasteboard -90,720\nkey escape\nkeyup option\nup pasteboard -90,720\n",
         "drop: nothing dropped: cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(kSelectBoth) +
                                 "down pasteboard -200,600\nmove pasteboard -160,640\nmove pasteboard -100,700\n" +
                                 c.ending + "history\n";
        qvh::test::ProgramRun run = Play(text, "left.qvdoc.json");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{c.drop}) << run.out;
        EXPECT_NE(run.out.find("history: undo nothing; redo nothing"), std::string::npos) << run.out;
        EXPECT_EQ(ReadJson(In("left.qvdoc.json")), untouched);
    }
}

// Option/Alt held at the start copies; pressed mid-drag swaps the moved
// items for copies (the originals go back); let go, it swaps back.
TEST_F(QvhostDragDrop, OptionCopiesAlsoWhenPressedMidDragAndLettingGoMovesAgain) {
    const nlohmann::json untouched = Untouched();
    struct Case {
        const char* what;
        const char* drag;
        const char* drop;
        size_t added;
    };
    const Case cases[] = {
        {"held from the start", "down pasteboard -200,600 option\nmove pasteboard -180,610 option\n"
                                "move pasteboard -140,630 option\nup pasteboard -140,630 option\n",
         "drop: Duplicate (2 items)", 2},
        {"pressed mid-drag", "down pasteboard -200,600\nmove pasteboard -180,610\nkeydown option\n"
                             "move pasteboard -140,630\nup pasteboard -140,630\nkeyup option\n",
         "drop: Duplicate (2 items)", 2},
        {"pressed and let go", "down pasteboard -200,600\nmove pasteboard -180,610\nkeydown option\n"
                               "move pasteboard -160,620\nkeyup option\nmove pasteboard -140,630\nup pasteboard -140,630\n",
         "drop: Move Item (2 items)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvh::test::ProgramRun run = Play(std::string(kSelectBoth) + c.drag + "history\n", "copied.qvdoc.json");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{c.drop}) << run.out;
        const nlohmann::json saved = ReadJson(In("copied.qvdoc.json"));
        EXPECT_EQ(ItemCount(saved), ItemCount(untouched) + c.added);
        // Copies leave the originals where they were.
        if (c.added) {
            EXPECT_EQ(qvhost_e2e::SavedItem(saved, 110), qvhost_e2e::SavedItem(untouched, 110));
            EXPECT_EQ(qvhost_e2e::SavedItem(saved, 111), qvhost_e2e::SavedItem(untouched, 111));
        } else {
            EXPECT_NEAR(Offset(qvhost_e2e::SavedItem(saved, 111)).first, 60.0, 0.75);
        }
    }
}

TEST_F(QvhostDragDrop, ShiftKeepsTheMoveToTheLongerAxis) {
    qvh::test::ProgramRun run = Play("down pasteboard -200,600\nmove pasteboard -170,610 shift\n"
                                     "move pasteboard -100,640 shift\nup pasteboard -100,640 shift\n",
                                     "shifted.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto [dx, dy] = Offset(qvhost_e2e::SavedItem(ReadJson(In("shifted.qvdoc.json")), 111));
    EXPECT_NEAR(dx, 100.0, 0.75);
    EXPECT_EQ(dy, 0.0);
}

// A pointer beyond the spread holds the items with their far edge on the
// spread's area (the page, inset by 6 points); they never leave it wholly.
// At 10 % the window reaches far out on the pasteboard. A point beyond what
// a script may name (1e308) is refused before anything plays.
TEST_F(QvhostDragDrop, ItemsStopAtTheSpreadsArea) {
    struct Case {
        const char* far;
        const char* zoom;
        double dx;
    };
    // The frame spans -270 to 270 on a page from -306 to 306.
    for (const Case& c : {Case{"pasteboard 500,600", "", 570}, Case{"pasteboard -3000,600", " --zoom 10", -570}}) {
        SCOPED_TRACE(c.far);
        const std::string text = std::string("down pasteboard -200,600\nmove pasteboard -120,600\nmove ") + c.far +
                                 "\nup " + c.far + "\n";
        qvh::test::ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + c.zoom + " --play " + WriteScript(text) +
                                                         " --save " + In("far.qvdoc.json"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const nlohmann::json saved = ReadJson(In("far.qvdoc.json"));
        EXPECT_EQ(SpreadOf(saved, 111), 0);
        const auto [dx, dy] = Offset(qvhost_e2e::SavedItem(saved, 111));
        EXPECT_NEAR(dx, c.dx, 1.0);
    }
    qvh::test::ProgramRun huge = Play("down pasteboard -200,600\nmove pasteboard 1e308,600\nup pasteboard 1e308,600\n",
                                      "huge.qvdoc.json");
    EXPECT_EQ(huge.status, 2) << huge.out << huge.err;
    EXPECT_FALSE(fs::exists(In("huge.qvdoc.json")));
}

// A drag into a second window of another document copies the items there
// and leaves the source untouched; the first window's document records no
// step, the second's one "Duplicate".
TEST_F(QvhostDragDrop, ADragIntoAWindowOfAnotherDocumentCopiesTheItemsThere) {
    const nlohmann::json untouched = Untouched();
    const std::string other = In("other.qvdoc.json");
    fs::copy_file(Brochure(), other);
    const std::string text = std::string(kSelectBoth) +
                             "down pasteboard -200,600\n"
                             "move pasteboard -180,610\n"
                             "window open " + other + "\n"
                             "move 500,400\n"
                             "move 520,420\n"
                             "up 520,420\n"
                             "history\n"
                             "snapshot " + In("second.png") + "\n"
                             "document 1\n"
                             "history\n";
    qvh::test::ProgramRun run = Play(text, "source.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{"drop: Duplicate (2 items)"}) << run.out;
    EXPECT_NE(run.out.find("history: undo \"Duplicate\"; redo nothing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo nothing; redo nothing"), std::string::npos) << run.out;
    EXPECT_EQ(ReadJson(In("source.qvdoc.json")), untouched);
    EXPECT_TRUE(qvh::test::Picture(In("second.png")).Ok());
}

// A window whose document's layers for the items are locked takes no
// copies: the release drops nothing, and neither document changes.
TEST_F(QvhostDragDrop, ADropOnALockedLayerDropsNothingAndChangesNothing) {
    const nlohmann::json untouched = Untouched();
    nlohmann::json locked = ReadJson(Brochure());
    for (auto& layer : locked["layers"]) layer["locked"] = true;
    const std::string other = In("locked.qvdoc.json");
    std::ofstream(other) << locked.dump();
    const std::string text = std::string(kSelectBoth) +
                             "down pasteboard -200,600\n"
                             "move pasteboard -180,610\n"
                             "window open " + other + "\n"
                             "move 500,400\n"
                             "up 500,400\n"
                             "history\n";
    qvh::test::ProgramRun run = Play(text, "source.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(LinesStarting(run.out, "drop: "),
              std::vector<std::string>{"drop: nothing dropped: released where nothing takes the drag"})
        << run.out;
    EXPECT_NE(run.out.find("history: undo nothing; redo nothing"), std::string::npos) << run.out;
    EXPECT_EQ(ReadJson(In("source.qvdoc.json")), untouched);
}

// The copy grid: Up and Right during a copying drag lay out 3 rows by 2
// columns; the drop fills the cells as one "Duplicate" step, which one undo
// takes back whole.
TEST_F(QvhostDragDrop, ACopyGridIsFilledInTheDropsOneStep) {
    const nlohmann::json untouched = Untouched();
    const std::string text = std::string(kSelectBoth) +
                             "down pasteboard -200,600 option\n"
                             "move pasteboard -190,605 option\n"
                             "keydown option\n"
                             "key up\n"
                             "key right\n"
                             "move pasteboard -160,640\n"
                             "up pasteboard -160,640\n"
                             "keyup option\n"
                             "history\n"
                             "snapshot " + In("grid.png") + "\n"
                             "menu Edit Undo\n";
    qvh::test::ProgramRun run = Play(text, "grid.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Six cells of two frames: the originals, then ten copies.
    EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{"drop: Duplicate (10 items)"}) << run.out;
    EXPECT_NE(run.out.find("history: undo \"Duplicate\"; redo nothing"), std::string::npos) << run.out;
    EXPECT_EQ(ReadJson(In("grid.qvdoc.json")), untouched);
}

} // namespace
