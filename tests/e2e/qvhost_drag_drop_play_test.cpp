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
        {"Escape while a copy grid is laid out",
         "keydown option\nmove pasteboard -90,720\nkey up\nkey right\nmove pasteboard -80,730\nkey escape\n"
         "keyup option\nup pasteboard -80,730\n",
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

// The copy grid's preview: while the grid is on, the view's sprite outlines
// the cells the drop will fill; ending the grid takes the outlines away,
// and the window shows exactly what it showed before.
TEST_F(QvhostDragDrop, TheSpriteOutlinesTheCopyGridWhileItIsOn) {
    const std::string text = std::string(kSelectBoth) +
                             "keydown option\n"
                             "down pasteboard -200,600\n"
                             "move pasteboard -190,605\n"
                             "move pasteboard -120,660\n"
                             "snapshot " + In("copies.png") + "\n"
                             "key up\n"
                             "snapshot " + In("grid.png") + "\n"
                             "key down\n"
                             "snapshot " + In("ended.png") + "\n"
                             "key escape\n"
                             "up pasteboard -120,660\n"
                             "keyup option\n";
    qvh::test::ProgramRun run = Play(text, "preview.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    qvh::test::Picture copies(In("copies.png")), grid(In("grid.png")), ended(In("ended.png"));
    ASSERT_TRUE(copies.Ok() && grid.Ok() && ended.Ok());
    EXPECT_GT(grid.Differences(copies), 0);
    EXPECT_EQ(ended.Differences(copies), 0);
}

// A pointer held just off the view's left edge (over the ruler, within the
// view's reach) scrolls the view while it rests, and the dragged items ride
// along; the drop is still one "Move Item".
TEST_F(QvhostDragDrop, APointerRestingAtTheViewsEdgeScrollsItAndTheItemsRideAlong) {
    auto drag = [&](const std::string& rest, const std::string& saved) {
        const std::string text = std::string(kSelectBoth) +
                                 "down pasteboard -200,600\n"
                                 "move pasteboard -190,605\n"
                                 "move 10,400\n"
                                 "view\n" + rest +
                                 "view\n"
                                 "up 10,400\n"
                                 "history\n";
        qvh::test::ProgramRun run = Play(text, saved);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{"drop: Move Item (2 items)"}) << run.out;
        EXPECT_NE(run.out.find("history: undo \"Move Item\"; redo nothing"), std::string::npos) << run.out;
        return run;
    };
    const qvh::test::ProgramRun still = drag("", "still.qvdoc.json");
    const qvh::test::ProgramRun rested = drag("wait 1500\n", "rested.qvdoc.json");
    // Where the view stands: its zoom and centre.
    auto views = [](const std::string& out) {
        std::vector<std::string> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (const size_t at = line.find(": view: zoom"); at != std::string::npos) found.push_back(line.substr(at + 2));
        return found;
    };
    const std::vector<std::string> stillViews = views(still.out);
    const std::vector<std::string> restedViews = views(rested.out);
    ASSERT_EQ(stillViews.size(), 2u) << still.out;
    ASSERT_EQ(restedViews.size(), 2u) << rested.out;
    EXPECT_EQ(stillViews[0], stillViews[1]);
    EXPECT_EQ(restedViews[0], stillViews[0]);
    EXPECT_NE(restedViews[1], restedViews[0]) << rested.out;
    const double stillDx = Offset(qvhost_e2e::SavedItem(ReadJson(In("still.qvdoc.json")), 111)).first;
    const double restedDx = Offset(qvhost_e2e::SavedItem(ReadJson(In("rested.qvdoc.json")), 111)).first;
    EXPECT_LT(restedDx, stillDx - 1.0);
}

// Dragged items snap their edges to the rulers' ticks (every 10 points at
// 100 %) when the pointer slows down (less than 8 window pixels from its
// last step) with an edge within 3 window pixels of one; a move 2 points
// off a tick lands on it, one 5 points off stays where the pointer put it.
// A sweep does not snap. At 100 % every pasteboard point the script names
// is a whole window pixel.
TEST_F(QvhostDragDrop, DraggedItemsSnapToTheRulersTicks) {
    // Frame 111's left and right edges lie on ticks at the start, its
    // bottom too (its top 2 points short of one): a move of 62 by 28 snaps
    // both axes; one of 65 by 26 leaves every edge 4 or 5 points off a tick.
    struct Drag {
        const char* what;
        const char* slowFrom;  // the step before the last (nil: none)
        const char* to;
        double dx, dy;
    };
    for (const Drag& c : {Drag{"slowing 2 off a tick", "-140,630", "-138,628", 60, 30},
                          Drag{"slowing 5 off a tick", "-140,630", "-135,626", 65, 26},
                          Drag{"sweeping 2 off a tick", nullptr, "-138,628", 62, 28}}) {
        SCOPED_TRACE(c.what);
        std::string text = "down pasteboard -200,600\nmove pasteboard -180,610\n";
        if (c.slowFrom) text += std::string("move pasteboard ") + c.slowFrom + "\n";
        text += std::string("move pasteboard ") + c.to + "\nup pasteboard " + c.to + "\n";
        qvh::test::ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --zoom 100 --play " +
                                                         WriteScript(text) + " --save " + In("snapped.qvdoc.json"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const auto [dx, dy] = Offset(qvhost_e2e::SavedItem(ReadJson(In("snapped.qvdoc.json")), 111));
        EXPECT_NEAR(dx, c.dx, 0.01);
        EXPECT_NEAR(dy, c.dy, 0.01);
    }
}

// A spread of 10,000 items, 1,000 of them selected and dragged (the others
// on the locked layer "Background"), drops as one "Move Item" that one undo
// takes back exactly; the items behind stay where they are. (Dragging all
// 10,000 works the same way, but the view's invalidation of the handles of
// so many selected items takes minutes under the sanitizers.)
TEST_F(QvhostDragDrop, TenThousandItemsOnTheSpreadAThousandDraggedMoveAsOneStep) {
    nlohmann::json many = ReadJson(Brochure());
    nlohmann::json items = nlohmann::json::array();
    const nlohmann::json fill = {{"swatch", 21}};
    items.push_back({{"uid", 110}, {"kind", "rect"}, {"layer", 11}, {"bounds", {36, 96, 576, 436}}, {"fill", fill}});
    for (int i = 0; i < 9999; ++i) {
        const double x = 36 + (i % 100) * 5.4, y = 468 + (i / 100) * 2.5;
        items.push_back({{"uid", 1000 + i},
                         {"kind", "rect"},
                         {"layer", i < 999 ? 11 : 10},
                         {"bounds", {x, y, x + 4, y + 2}},
                         {"fill", fill}});
    }
    many["spreads"][0]["items"] = items;
    const std::string doc = In("many.qvdoc.json");
    std::ofstream(doc) << many.dump();
    const nlohmann::json untouched = [&] {
        qvh::test::ProgramRun run = Play("wait 1\n", "many-untouched.qvdoc.json", doc);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return ReadJson(In("many-untouched.qvdoc.json"));
    }();
    const std::string text = std::string(kSelectBoth) +
                             "down pasteboard -200,300\n"
                             "move pasteboard -180,310\n"
                             "move pasteboard -160,320\n"
                             "up pasteboard -160,320\n"
                             "save " + In("many-moved.qvdoc.json") + "\n"
                             "menu Edit Undo\n"
                             "history\n";
    qvh::test::ProgramRun run = Play(text, "many-undone.qvdoc.json", doc);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{"drop: Move Item (1000 items)"}) << run.out;
    EXPECT_NE(run.out.find("history: undo nothing; redo \"Move Item\""), std::string::npos) << run.out;
    const nlohmann::json moved = ReadJson(In("many-moved.qvdoc.json"));
    // All by one offset: the pointer's, give or take the rulers' snap.
    const auto [dx, dy] = Offset(qvhost_e2e::SavedItem(moved, 110));
    EXPECT_NEAR(dx, 40.0, 3.5);
    EXPECT_NEAR(dy, 20.0, 3.5);
    for (int uid : {1000, 1998}) EXPECT_EQ(Offset(qvhost_e2e::SavedItem(moved, uid)), std::make_pair(dx, dy)) << uid;
    EXPECT_EQ(qvhost_e2e::SavedItem(moved, 1999), qvhost_e2e::SavedItem(untouched, 1999));
    EXPECT_EQ(qvhost_e2e::SavedItem(moved, 10998), qvhost_e2e::SavedItem(untouched, 10998));
    EXPECT_EQ(ReadJson(In("many-undone.qvdoc.json")), untouched);
}

// The window the drag is over closes under it: what the drag did there goes
// back with it, the drag goes on, and the release in the first window drops
// the items there as one "Move Item".
TEST_F(QvhostDragDrop, TheTargetWindowClosingMidDragLeavesNothingHalfDone) {
    const std::string other = In("other.qvdoc.json");
    fs::copy_file(Brochure(), other);
    const std::string text = std::string(kSelectBoth) +
                             "down pasteboard -200,600\n"
                             "move pasteboard -180,610\n"
                             "window open " + other + "\n"
                             "move 500,400\n"
                             "move 520,420\n"
                             "close\n"
                             "move pasteboard -150,620\n"
                             "move pasteboard -140,630\n"
                             "up pasteboard -140,630\n"
                             "history\n";
    qvh::test::ProgramRun run = Play(text, "source.qvdoc.json");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{"drop: Move Item (2 items)"}) << run.out;
    EXPECT_NE(run.out.find("history: undo \"Move Item\"; redo nothing"), std::string::npos) << run.out;
    const auto [dx, dy] = Offset(qvhost_e2e::SavedItem(ReadJson(In("source.qvdoc.json")), 111));
    EXPECT_NEAR(dx, 60.0, 0.75);
    EXPECT_NEAR(dy, 30.0, 0.75);
    // The other document's file is as it was: nothing was saved into it.
    EXPECT_EQ(ReadJson(other), ReadJson(Brochure()));
}

// Dropping onto a container: the brochure's picture frame 110 becomes a
// group 1400 of two rectangles (1401, 1402) where the picture was; the text
// frame 111 is dragged over it and, slowing down there, handed to the
// group, which takes it: one undo step, the frame inside the group where it
// was on the page. With Option/Alt a copy goes in and the frame stays.
class QvhostContainerDrop : public QvhostDragDrop {
protected:
    std::string Fixture(bool lockedGroup) {
        nlohmann::json doc = ReadJson(Brochure());
        const nlohmann::json fill = {{"swatch", 21}};
        nlohmann::json group = {{"uid", 1400},
                                {"kind", "group"},
                                {"layer", 11},
                                {"items",
                                 {{{"uid", 1401}, {"kind", "rect"}, {"bounds", {36, 96, 300, 436}}, {"fill", fill}},
                                  {{"uid", 1402}, {"kind", "rect"}, {"bounds", {312, 96, 576, 436}}, {"fill", fill}}}}};
        if (lockedGroup) group["locked"] = true;
        doc["spreads"][0]["items"][0] = group;
        const std::string path = In(lockedGroup ? "locked-group.qvdoc.json" : "group.qvdoc.json");
        std::ofstream(path) << doc.dump();
        return path;
    }
    // The children of item `uid` as saved, by UID.
    static std::vector<int> Children(const nlohmann::json& saved, int uid) {
        std::vector<int> children;
        const nlohmann::json item = qvhost_e2e::SavedItem(saved, uid);
        if (item.contains("items"))
            for (const auto& child : item["items"]) children.push_back(child.value("uid", 0));
        return children;
    }
    // Slow at the end: the last two moves are a few window pixels apart.
    static std::string DragOntoGroup(const std::string& modifier) {
        return "down pasteboard -200,600" + modifier + "\nmove pasteboard -200,500" + modifier +
               "\nmove pasteboard -200,320" + modifier + "\nmove pasteboard -198,318" + modifier +
               "\nmove pasteboard -196,316" + modifier + "\nup pasteboard -196,316" + modifier + "\n";
    }
};

TEST_F(QvhostContainerDrop, AFrameDroppedOntoAGroupGoesIntoItAsOneStep) {
    const std::string doc = Fixture(false);
    const nlohmann::json untouched = [&] {
        qvh::test::ProgramRun run = Play("wait 1\n", "group-untouched.qvdoc.json", doc);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return ReadJson(In("group-untouched.qvdoc.json"));
    }();
    struct Case {
        const char* what;
        const char* modifier;
        const char* drop;
        const char* step;
        bool frameMoved;
    };
    for (const Case& c : {Case{"moved in", "", "drop: Move Item (1 item) into 1400", "Move Item", true},
                          Case{"a copy with Option", " option", "drop: Duplicate (1 item) into 1400", "Duplicate", false}}) {
        SCOPED_TRACE(c.what);
        const std::string text = DragOntoGroup(c.modifier) + "history\nselection\nsave " + In("into.qvdoc.json") +
                                 "\nmenu Edit Undo\n";
        qvh::test::ProgramRun run = Play(text, "into-undone.qvdoc.json", doc);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(LinesStarting(run.out, "drop: "), std::vector<std::string>{c.drop}) << run.out;
        EXPECT_NE(run.out.find(std::string("history: undo \"") + c.step + "\"; redo nothing"), std::string::npos)
            << run.out;
        const nlohmann::json into = ReadJson(In("into.qvdoc.json"));
        const std::vector<int> children = Children(into, 1400);
        ASSERT_EQ(children.size(), 3u) << into["spreads"][0].dump();
        EXPECT_EQ(children[0], 1401);
        EXPECT_EQ(children[1], 1402);
        if (c.frameMoved) {
            EXPECT_EQ(children[2], 111);
            EXPECT_EQ(into["spreads"][0]["items"].size(), untouched["spreads"][0]["items"].size() - 1);
        } else {
            EXPECT_NE(children[2], 111);
            EXPECT_EQ(qvhost_e2e::SavedItem(into, 111), qvhost_e2e::SavedItem(untouched, 111));
        }
        // What went in is where the frame lay on the page, and selected.
        EXPECT_EQ(qvhost_e2e::SavedItem(into, children[2])["bounds"], qvhost_e2e::SavedItem(untouched, 111)["bounds"]);
        EXPECT_NE(run.out.find("selection: " + std::to_string(children[2]) + " text"), std::string::npos) << run.out;
        EXPECT_EQ(ReadJson(In("into-undone.qvdoc.json")), untouched);
    }
}

// Drags a container does not take: it is locked, or it is the dragged item
// itself. The drag stays with the view and lands as a plain move.
TEST_F(QvhostContainerDrop, AContainerRefusesWhatItMustNotTake) {
    struct Case {
        const char* what;
        bool locked;
        std::string drag;
    };
    const Case cases[] = {
        {"a locked group", true, DragOntoGroup("")},
        {"the group onto itself", false,
         "click pasteboard -200,300\nwait 700\ndown pasteboard -200,300\nmove pasteboard -180,310\n"
         "move pasteboard -178,312\nmove pasteboard -176,314\nup pasteboard -176,314\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvh::test::ProgramRun run = Play(c.drag, "refused.qvdoc.json", Fixture(c.locked));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::vector<std::string> drops = LinesStarting(run.out, "drop: ");
        ASSERT_EQ(drops.size(), 1u) << run.out;
        EXPECT_EQ(drops[0].find(" into "), std::string::npos) << run.out;
        EXPECT_EQ(Children(ReadJson(In("refused.qvdoc.json")), 1400), (std::vector<int>{1401, 1402}));
    }
}

} // namespace
