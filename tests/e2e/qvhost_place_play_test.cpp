// Placing with the place gun as a person plays it into qvhost: a place line
// loads files as File > Place does, then a click places the current item at
// its natural size, a drag fits it in its proportions (Shift frees them),
// arrow keys during a drag lay out a contact sheet, and Option/Alt over a
// graphic frame replaces its picture. Checked on what qvhost prints, saves
// and snapshots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

// Every page item the saved document holds, nested ones too.
std::vector<nlohmann::json> Items(const nlohmann::json& document) {
    std::vector<nlohmann::json> all;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& items) {
        for (const auto& item : items) {
            all.push_back(item);
            if (item.contains("items")) walk(item["items"]);
        }
    };
    for (const auto& spread : document["spreads"]) walk(spread["items"]);
    return all;
}

// The items whose picture is `file`.
std::vector<nlohmann::json> PicturesOf(const nlohmann::json& document, const std::string& file) {
    std::vector<nlohmann::json> found;
    for (const auto& item : Items(document))
        if (item.value("image", "") == file) found.push_back(item);
    return found;
}

ZQReal Width(const nlohmann::json& item) { return item["bounds"][2].get<double>() - item["bounds"][0].get<double>(); }
ZQReal Height(const nlohmann::json& item) { return item["bounds"][3].get<double>() - item["bounds"][1].get<double>(); }

class QvhostPlace : public qvhost_e2e::FolderTest {
protected:
    QvhostPlace() : FolderTest("qvhost-place") {}
    void SetUp() override {
        FolderTest::SetUp();
        // Pictures of 200 x 100 and 64 x 40 pixels, and a text file.
        qvh::test::Picture(200, 100, {0.9, 0.2, 0.2}).Save(In("wide.png"));
        qvh::test::Picture(64, 40, {0.2, 0.2, 0.9}).Save(In("sunrise.png"));
        qvh::test::Picture(30, 30, {0.2, 0.9, 0.2}).Save(In("third.png"));
        std::ofstream(In("note.txt")) << "A placed story.\n";
    }
    // Plays `text` on the brochure at 100 % and saves it.
    qvh::test::ProgramRun Play(const std::string& text) {
        return qvh::test::RunQvhost("open " + Brochure() + " --zoom 100 --play " + WriteScript(text) + " --save " +
                                    In("saved.qvdoc.json"));
    }
    nlohmann::json Saved() const { return ReadJson(In("saved.qvdoc.json")); }
};

TEST_F(QvhostPlace, APlaceLineLoadsTheGunAndAClickPlacesTheCurrentItemAtItsNaturalSizeAsOneUndoStep) {
    qvh::test::ProgramRun run = Play("place " + In("sunrise.png") + " " + In("wide.png") +
                                     "\n"
                                     "click pasteboard -400,100\n"
                                     "history\n"
                                     "selection\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("2 items, current sunrise.png"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("PlacePITracker (211250)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo \"Place\"; redo nothing"), std::string::npos) << run.out;
    // The gun still holds an item: the user goes on placing, nothing is selected.
    EXPECT_NE(run.out.find("selection: nothing"), std::string::npos) << run.out;
    const auto placed = PicturesOf(Saved(), In("sunrise.png"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(Width(placed[0]), 64, 1e-6);
    EXPECT_NEAR(Height(placed[0]), 40, 1e-6);
    // Top left at the click (the window pixel the point falls in).
    EXPECT_NEAR(placed[0]["bounds"][1].get<double>(), 100, 1.0);
}

// File > Place... loads the gun as the place line does: the files chosen
// (a played line's values), bad ones refused, none chosen a cancel.
TEST_F(QvhostPlace, FilePlaceLoadsTheChosenFilesIntoTheGun) {
    qvh::test::ProgramRun run = Play("menu File Place...\n"
                                     "menu File \"Place...\" " + In("sunrise.png") + " " + In("note.txt") + " " +
                                     In("missing.png") + "\n"
                                     "click pasteboard -400,100\n"
                                     "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(qvhost_e2e::PlayedLine(run.out, 1), "menu \"File\" \"Place...\": cancelled");
    const std::string loaded = qvhost_e2e::PlayedLine(run.out, 2);
    EXPECT_EQ(loaded.rfind("menu \"File\" \"Place...\" ", 0), 0u) << loaded;
    EXPECT_NE(loaded.find(": 2 items, current sunrise.png; refused " + In("missing.png") + ": "), std::string::npos)
        << loaded;
    EXPECT_NE(run.out.find("history: undo \"Place\"; redo nothing"), std::string::npos) << run.out;
    ASSERT_EQ(PicturesOf(Saved(), In("sunrise.png")).size(), 1u);
}

// A drag keeps the picture's proportions, with Shift the dragged rectangle;
// a drag of three pixels or less on either axis is a click.
TEST_F(QvhostPlace, ADragFitsThePictureInItsProportionsShiftFreesThemAndAShortDragIsAClick) {
    struct Case {
        const char* name;
        std::string moves;
        double width, height;
    };
    const std::vector<Case> cases = {
        {"proportional", "move pasteboard -400,115\nup pasteboard -330,130\n", 150, 75},
        {"free with Shift", "move pasteboard -400,115 shift\nup pasteboard -330,130 shift\n", 150, 30},
        {"100 across and 2 down is a click", "move pasteboard -430,101\nup pasteboard -380,102\n", 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvh::test::ProgramRun run =
            Play("place " + In("wide.png") + "\ndown pasteboard -480,100" + (std::string(c.name).find("Shift") != std::string::npos ? " shift" : "") +
                 "\n" + c.moves + "history\nselection\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const auto placed = PicturesOf(Saved(), In("wide.png"));
        ASSERT_EQ(placed.size(), 1u) << run.out;
        EXPECT_NEAR(Width(placed[0]), c.width, 1.01) << placed[0].dump();
        EXPECT_NEAR(Height(placed[0]), c.height, 1.01) << placed[0].dump();
        EXPECT_NE(run.out.find("history: undo \"Place\"; redo nothing"), std::string::npos) << run.out;
        // The gun is empty: the placed frame is selected.
        EXPECT_NE(run.out.find("selection: " + std::to_string(placed[0]["uid"].get<int>()) + " image"), std::string::npos)
            << run.out;
    }
}

TEST_F(QvhostPlace, UndoTakesEachPlacementBackExactly) {
    qvh::test::ProgramRun before =
        qvh::test::RunQvhost("open " + Brochure() + " --zoom 100 --save " + In("before.qvdoc.json"));
    ASSERT_EQ(before.status, 0) << before.out << before.err;
    qvh::test::ProgramRun run = Play("place " + In("sunrise.png") + " " + In("note.txt") +
                                     "\n"
                                     "click pasteboard -400,100\n"
                                     "down pasteboard -480,300\n"
                                     "move pasteboard -430,350\n"
                                     "up pasteboard -380,400\n"
                                     "history\n"
                                     "menu Edit Undo\n"
                                     "menu Edit Undo\n"
                                     "history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("history: undo \"Place\", \"Place\"; redo nothing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo nothing; redo \"Place\", \"Place\""), std::string::npos) << run.out;
    nlohmann::json saved = Saved(), original = ReadJson(In("before.qvdoc.json"));
    // The file names its document the same; the items are exactly as before.
    EXPECT_EQ(Items(saved), Items(original));
}

TEST_F(QvhostPlace, OptionOverAGraphicFrameReplacesItsPictureInOneStepReplace) {
    qvh::test::ProgramRun run = Play("place " + In("wide.png") +
                                     "\n"
                                     "click pasteboard 0,200 option\n"
                                     "history\n"
                                     "selection\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("history: undo \"Replace\"; redo nothing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("selection: 110 image"), std::string::npos) << run.out;
    const auto placed = PicturesOf(Saved(), In("wide.png"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["uid"], 110);
    // The frame keeps its place and size.
    EXPECT_NEAR(Width(placed[0]), 540, 1e-6);
}

TEST_F(QvhostPlace, ArrowKeysDuringADragLayOutAContactSheetPlacedAsOneStepAllSelected) {
    qvh::test::ProgramRun run = Play("place " + In("sunrise.png") + " " + In("wide.png") + " " + In("third.png") +
                                     "\n"
                                     "down pasteboard -480,450\n"
                                     "move pasteboard -300,550\n"
                                     "move pasteboard -180,650\n"
                                     "snapshot " + In("band.png") +
                                     "\n"
                                     "key right\n"
                                     "key right\n"
                                     "snapshot " + In("grid.png") +
                                     "\n"
                                     "up pasteboard -180,650\n"
                                     "history\n"
                                     "selection\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("history: undo \"Place\"; redo nothing"), std::string::npos) << run.out;
    const nlohmann::json saved = Saved();
    std::vector<nlohmann::json> cells;
    for (const char* file : {"sunrise.png", "wide.png", "third.png"}) {
        const auto placed = PicturesOf(saved, In(file));
        ASSERT_EQ(placed.size(), 1u) << file;
        cells.push_back(placed[0]);
    }
    // One row of three cells: (300 - 2 x 9) / 3 = 94 wide, left to right.
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NEAR(Width(cells[i]), 94, 1.01);
        EXPECT_NEAR(Height(cells[i]), 200, 1.01);
        if (i > 0)
            EXPECT_NEAR(cells[i]["bounds"][0].get<double>() - cells[i - 1]["bounds"][0].get<double>(), 103, 1e-6);
    }
    const std::string selected = "selection: " + std::to_string(cells[0]["uid"].get<int>()) + " image, " +
                                 std::to_string(cells[1]["uid"].get<int>()) + " image, " +
                                 std::to_string(cells[2]["uid"].get<int>()) + " image";
    EXPECT_NE(run.out.find(selected), std::string::npos) << run.out;
    // The sprite shows the cells' dashed edges inside the band.
    qvh::test::Picture band(In("band.png")), grid(In("grid.png"));
    ASSERT_TRUE(band.Ok() && grid.Ok());
    EXPECT_GT(grid.Differences(band), 100);
}

TEST_F(QvhostPlace, UpHeldUntilTheGridHasFarMoreCellsThanItemsPlacesNoMoreFramesThanItems) {
    std::string keys;
    for (int i = 0; i < 40; ++i) keys += "key up\n";
    qvh::test::ProgramRun run = Play("place " + In("sunrise.png") + " " + In("wide.png") +
                                     "\n"
                                     "down pasteboard -480,50\n"
                                     "move pasteboard -180,650\n" +
                                     keys + "up pasteboard -180,650\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const nlohmann::json saved = Saved();
    EXPECT_LE(PicturesOf(saved, In("sunrise.png")).size() + PicturesOf(saved, In("wide.png")).size(), 2u);
}

TEST_F(QvhostPlace, BadFilesAreRefusedAtPlaceNamedOnceWithTheReasonAndTheGunStaysAsItWas) {
    std::ofstream(In("binary.dat"), std::ios::binary) << std::string("\x01\x00\x02\x03", 4);
    {
        std::ifstream in(In("wide.png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(In("truncated.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    fs::create_directory(In("folder"));
    ASSERT_EQ(::mkfifo(In("pipe").c_str(), 0600), 0);
    fs::create_symlink(In("loop-b"), In("loop-a"));
    fs::create_symlink(In("loop-a"), In("loop-b"));
    {
        std::ofstream(In("huge.txt"));
        fs::resize_file(In("huge.txt"), (std::uintmax_t{64} << 20) + 1);
    }
    const std::vector<std::string> bad = {"binary.dat", "truncated.png", "folder", "pipe", "loop-a", "huge.txt"};
    std::string line = "place";
    for (const auto& name : bad) line += " " + In(name);
    qvh::test::ProgramRun run = Play(line + "\nclick pasteboard -400,100\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(": 0 items; refused"), std::string::npos) << run.out;
    for (const auto& name : bad) {
        const std::string refused = "refused " + In(name) + ": ";
        const size_t at = run.out.find(refused);
        EXPECT_NE(at, std::string::npos) << name << "\n" << run.out;
        EXPECT_EQ(run.out.find(refused, at + 1), std::string::npos) << name << " named twice";
    }
    EXPECT_NE(run.out.find("neither a PNG picture nor UTF-8 text"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("larger than 64 MB"), std::string::npos) << run.out;
    // Nothing loaded: the press is the selection tool's, nothing is placed.
    EXPECT_EQ(run.out.find("PlacePITracker"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo nothing"), std::string::npos) << run.out;
}

TEST_F(QvhostPlace, AnEmptyGunStartsNoPlaceTracker) {
    qvh::test::ProgramRun run = Play("tool PlaceGunTool\nclick pasteboard -400,100\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("click pasteboard -400,100 (window"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("PlacePITracker (211250)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("history: undo nothing"), std::string::npos) << run.out;
}

} // namespace

namespace {

// A document whose layout grid is on: a drag of text snaps its corner to
// the grid, and the switch is as the user left it after the drag.
TEST_F(QvhostPlace, WithTheLayoutGridOnADragSnapsToItAndTheSwitchStaysOn) {
    nlohmann::json doc = ReadJson(Brochure());
    // One 12-point body across, 480 down; steps of 10 along x, 18 along y.
    doc["layoutGrid"] = {{"on", true}, {"vertical", false}, {"metrics", {12, 480, 10, 18}}};
    std::ofstream(In("grid.qvdoc.json")) << doc.dump();
    const std::string script = WriteScript("place " + In("note.txt") +
                                           "\n"
                                           "down pasteboard -480,100\n"
                                           "move pasteboard -420,400\n"
                                           "up pasteboard -395,640\n");
    qvh::test::ProgramRun run = qvh::test::RunQvhost("open " + In("grid.qvdoc.json") + " --zoom 100 --play " + script +
                                                     " --save " + In("saved.qvdoc.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved["layoutGrid"]["on"], true);
    nlohmann::json placed;
    for (const auto& item : Items(saved))
        if (item["kind"] == "text" && item.value("uid", 0) > 180) placed = item;
    ASSERT_FALSE(placed.is_null()) << run.out;
    // Across: beyond 12 points, whole steps of 10 from 12 before the press
    // (85 + 12 = 97: 9 steps, 78 across); down: 540 is beyond 480, whole steps of
    // 18 from 480 above the press (1020 / 18: 56 steps, 528 down).
    EXPECT_NEAR(Width(placed), 78, 1e-6) << placed.dump();
    EXPECT_NEAR(Height(placed), 528, 1e-6) << placed.dump();
}

// Older files have no layout grid and are written without one.
TEST_F(QvhostPlace, ADocumentWithoutALayoutGridIsSavedWithoutOne) {
    qvh::test::ProgramRun run = Play("history\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_FALSE(Saved().contains("layoutGrid"));
}

} // namespace
