// qvhost open --play with ruler guides: dragged out of the rulers and out of
// the box where they meet, played as a person drags them in a window and
// saved as qvhost saves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }
std::string Brochure() { return (Samples() / "brochure.qvdoc.json").string(); }

// The brochure opens fitted at 93.1 %: its first spread's one page (101)
// lies from x -306 to 306 of the pasteboard, so that a pasteboard x is the
// spread's x - 306; a window pixel is 1.07 points.
constexpr double kSpreadX = 306.0;
constexpr double kPixel = 1.1;

// The guides of the first spread that the brochure does not hold already.
std::vector<nlohmann::json> NewGuides(const nlohmann::json& saved) {
    std::vector<nlohmann::json> guides;
    for (const auto& item : saved["spreads"][0]["items"])
        if (item["kind"] == "guide") guides.push_back(item);
    return guides;
}

class QvhostGuides : public qvhost_e2e::FolderTest {
protected:
    QvhostGuides() : FolderTest("qvhost-guides") {}
    ProgramRun Play(const std::string& script, const std::string& options = "") {
        return qvh::test::RunQvhost("open " + Brochure() + options + " --play " + WriteScript(script) + " --save " +
                                    In("saved.json"));
    }
};

struct Made {
    std::string orientation;
    double position;   // in the spread
    bool onPage;       // spans page 101 rather than the spread
};

struct CreationCase {
    const char* name;
    const char* script;
    std::vector<Made> made;
    const char* selection;  // what the `selection` line after the drag reports
};

// Each drag makes the guides it says in one undo step "Add New Guide" and
// leaves the selection it says; the guides lie where the button went up.
TEST_F(QvhostGuides, DraggingOutOfARulerMakesTheGuideWhereTheButtonGoesUp) {
    const std::vector<CreationCase> cases = {
        {"top ruler", "down 400,8\nmove 400,60\nmove pasteboard 0,300\nup pasteboard 0,300\n",
         {{"horizontal", 300, true}}, "192 guide"},
        {"left ruler", "down 8,400\nmove pasteboard -100,300\nup pasteboard -100,300\n",
         {{"vertical", -100 + kSpreadX, true}}, "192 guide"},
        {"Option/Alt swaps", "down 400,8 option\nmove pasteboard 0,300 option\nup pasteboard 0,300 option\n",
         {{"vertical", kSpreadX, true}}, "192 guide"},
        {"Option/Alt let go during the drag", "down 400,8 option\nmove pasteboard 0,300 option\nup pasteboard 0,300\n",
         {{"horizontal", 300, true}}, "192 guide"},
        {"Command makes a spread guide", "down 400,8 command\nmove pasteboard 0,300 command\nup pasteboard 0,300 command\n",
         {{"horizontal", 300, false}}, "192 guide"},
        {"beside the page: a spread guide", "down 400,8\nmove pasteboard 400,300\nup pasteboard 400,300\n",
         {{"horizontal", 300, false}}, "192 guide"},
        {"the box makes one of each, unselected", "down 8,8\nmove pasteboard 50,200\nup pasteboard 50,200\n",
         {{"horizontal", 200, true}, {"vertical", 50 + kSpreadX, true}}, "nothing"},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = Play(std::string(c.script) + "selection\nhistory\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("history: undo \"Add New Guide\"; redo nothing"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string("selection: ") + c.selection), std::string::npos) << run.out;
        const nlohmann::json saved = ReadJson(In("saved.json"));
        ASSERT_FALSE(saved.is_discarded());
        const std::vector<nlohmann::json> guides = NewGuides(saved);
        ASSERT_EQ(guides.size(), c.made.size()) << saved["spreads"][0]["items"];
        for (size_t i = 0; i < guides.size(); ++i) {
            EXPECT_EQ(guides[i]["orientation"], c.made[i].orientation) << guides[i];
            EXPECT_NEAR(guides[i]["position"].get<double>(), c.made[i].position, kPixel) << guides[i];
            EXPECT_EQ(guides[i].contains("page"), c.made[i].onPage) << guides[i];
            if (c.made[i].onPage) EXPECT_EQ(guides[i]["page"], 101) << guides[i];
        }
    }
}

// A release over a ruler, outside the spread's pasteboard less 6 points, or
// after Escape makes no guide and records nothing.
TEST_F(QvhostGuides, AReleaseOverARulerOrAtThePasteboardsEdgeOrAfterEscapeMakesNothing) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"over the ruler", "down 400,8\nmove 400,60\nup 400,8\n"},
        {"over the other ruler", "down 400,8\nmove 400,60\nup 8,300\n"},
        // At 25 % the pasteboard's left edge (500 points left of the page)
        // is in view: 2 points inside it is too near.
        {"near the pasteboard's edge", "down 400,8\nmove pasteboard -804,300 option\nup pasteboard -804,300 option\n"},
        {"Escape", "down 400,8\nmove pasteboard 0,300\nkey escape\nup pasteboard 0,300\n"},
    };
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        ProgramRun run = Play(script + "history\n", " --zoom 25");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("history: undo nothing; redo nothing"), std::string::npos) << run.out;
        const nlohmann::json saved = ReadJson(In("saved.json"));
        ASSERT_FALSE(saved.is_discarded());
        EXPECT_TRUE(NewGuides(saved).empty()) << saved["spreads"][0]["items"];
    }
    // Just inside the margin the guide is made.
    ProgramRun run = Play("down 400,8\nmove pasteboard -780,300 option\nup pasteboard -780,300 option\nhistory\n",
                          " --zoom 25");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<nlohmann::json> guides = NewGuides(ReadJson(In("saved.json")));
    ASSERT_EQ(guides.size(), 1u) << run.out;
    EXPECT_NEAR(guides[0]["position"].get<double>(), -780 + kSpreadX, 4.1) << guides[0];
}

// Undo takes the new guide away and Redo puts it back where it was.
TEST_F(QvhostGuides, UndoAndRedoOfANewGuide) {
    ProgramRun run = Play("down 400,8\nmove pasteboard 0,300\nup pasteboard 0,300\nmenu Edit Undo\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("history: undo nothing; redo \"Add New Guide\""), std::string::npos) << run.out;
    EXPECT_TRUE(NewGuides(ReadJson(In("saved.json"))).empty());
    run = Play("down 400,8\nmove pasteboard 0,300\nup pasteboard 0,300\nmenu Edit Undo\nmenu Edit Redo\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<nlohmann::json> guides = NewGuides(ReadJson(In("saved.json")));
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_NEAR(guides[0]["position"].get<double>(), 300, kPixel);
}

// A horizontal page guide at pasteboard y 300 (the first drag of each
// script below), selected; the wait keeps the next press a press of its own.
const char* kMakeGuide = "down 400,8\nmove pasteboard 0,300\nup pasteboard 0,300\nwait 600\n";

struct MoveCase {
    const char* name;
    const char* script;         // after kMakeGuide
    const char* history;        // what the `history` line after it reports
    std::vector<double> positions;  // of the first spread's guides, in order
    const char* options = "";
};

// Dragging a guide: it follows the pointer and lands as one step; Option/Alt
// at a move leaves a copy behind from that move on; it stops 6 points inside
// its spread's pasteboard; over a ruler it goes; Escape puts it back.
TEST_F(QvhostGuides, DraggingAGuideMovesCopiesOrDeletesItInOneStep) {
    const std::vector<MoveCase> cases = {
        {"a drag moves it", "down pasteboard 100,300\nmove pasteboard 100,320\nmove pasteboard 100,350\nup pasteboard 100,350\n",
         "undo \"Add New Guide\", \"Move Guide\"", {350}},
        {"Option/Alt pressed during the drag copies",
         "down pasteboard 100,300\nmove pasteboard 100,320\nmove pasteboard 100,350 option\nup pasteboard 100,350 option\n",
         "undo \"Add New Guide\", \"Move Guide\"", {350, 300}},
        {"Option/Alt let go before the release moves only",
         "down pasteboard 100,300\nmove pasteboard 100,320 option\nmove pasteboard 100,350\nup pasteboard 100,350\n",
         "undo \"Add New Guide\", \"Move Guide\"", {350}},
        {"a release over a ruler deletes it", "down pasteboard 100,300\nmove pasteboard 100,200\nup 400,8\n",
         "undo \"Add New Guide\", \"Move Guide\"", {}},
        {"Escape puts it back", "down pasteboard 100,300\nmove pasteboard 100,350\nkey escape\nup pasteboard 100,350\n",
         "undo \"Add New Guide\"; redo nothing", {300}},
        {"a drag back to the start records nothing",
         "down pasteboard 100,300\nmove pasteboard 100,350\nmove pasteboard 100,300\nup pasteboard 100,300\n",
         "undo \"Add New Guide\"; redo nothing", {300}},
        // At 25 % the pasteboard's bottom (500 points below the page) is in
        // view: the guide stops 6 points inside it.
        {"a drag past the spread stops inside it", "down pasteboard 100,300\nmove pasteboard 100,1500\nup pasteboard 100,1500\n",
         "undo \"Add New Guide\", \"Move Guide\"", {792 + 500 - 6}, " --zoom 25"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = Play(std::string(kMakeGuide) + c.script + "history\n", c.options);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(std::string("history: ") + c.history), std::string::npos) << run.out;
        const nlohmann::json saved = ReadJson(In("saved.json"));
        ASSERT_FALSE(saved.is_discarded());
        const std::vector<nlohmann::json> guides = NewGuides(saved);
        ASSERT_EQ(guides.size(), c.positions.size()) << saved["spreads"][0]["items"];
        const double pixel = std::string(c.options).empty() ? kPixel : 4.1;
        for (size_t i = 0; i < guides.size(); ++i) {
            EXPECT_EQ(guides[i]["orientation"], "horizontal");
            EXPECT_NEAR(guides[i]["position"].get<double>(), c.positions[i], pixel) << guides[i];
            EXPECT_EQ(guides[i]["page"], 101) << "a copy spans the page as its original does";
        }
    }
}

// A click on a guide selects it; Shift-clicking it again takes it out.
TEST_F(QvhostGuides, AClickSelectsAGuideAndShiftClickTakesItOut) {
    ProgramRun run = Play(std::string(kMakeGuide) +
                          "click pasteboard 400,500\nwait 600\nselection\n"
                          "click pasteboard 100,300\nwait 600\nselection\n"
                          "click pasteboard 100,300 shift\nselection\nhistory\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(qvhost_e2e::PlayedLine(run.out, 7), "selection: nothing") << run.out;
    EXPECT_EQ(qvhost_e2e::PlayedLine(run.out, 10), "selection: 192 guide") << run.out;
    EXPECT_EQ(qvhost_e2e::PlayedLine(run.out, 12), "selection: nothing") << run.out;
    EXPECT_NE(run.out.find("history: undo \"Add New Guide\"; redo nothing"), std::string::npos) << run.out;
}

// A page guide the file gives the swatch "Deep Blue" is drawn in that
// colour, one pixel high, across its page only; one whose view threshold of
// 150 % the opening zoom (the fitted 93 %) does not reach is not drawn.
TEST_F(QvhostGuides, AGuideIsDrawnAcrossItsPageInItsColourWhenTheZoomReachesItsThreshold) {
    std::ifstream in(Brochure());
    nlohmann::json document = nlohmann::json::parse(in);
    const std::string plain = In("plain.qvdoc.json"), coloured = In("coloured.qvdoc.json"), hidden = In("hidden.qvdoc.json");
    std::ofstream(plain) << document.dump();
    nlohmann::json guide = {{"uid", 900}, {"kind", "guide"}, {"layer", 11}, {"orientation", "horizontal"},
                            {"position", 300}, {"page", 101}, {"color", {{"swatch", 20}}}};
    document["spreads"][0]["items"].push_back(guide);
    std::ofstream(coloured) << document.dump();
    document["spreads"][0]["items"].back()["viewThreshold"] = 1.5;
    std::ofstream(hidden) << document.dump();
    for (const std::string& doc : {plain, coloured, hidden}) {
        ProgramRun run = qvh::test::RunQvhost("open " + doc + " --play " + WriteScript("snapshot " + doc + ".png\n"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
    }
    qvh::test::Picture without(plain + ".png"), with(coloured + ".png"), below(hidden + ".png");
    ASSERT_TRUE(without.Ok() && with.Ok() && below.Ok());
    const qvhost_e2e::Box box = qvhost_e2e::DifferenceBox(without, with);
    ASSERT_FALSE(box.Empty());
    EXPECT_LE(box.bottom - box.top, 2) << "a line one pixel high";
    // Across the page (612 points at 93.1 %), not the pasteboard.
    EXPECT_NEAR(box.right - box.left, 612 * 0.931, 4);
    EXPECT_TRUE(with.HasColor(box.left, box.top, box.right, box.bottom, 0x1f3b73));
    EXPECT_TRUE(qvhost_e2e::DifferenceBox(without, below).Empty());
}

// Two guides made, then both selected with Edit > Select All Guides.
const char* kTwoGuidesSelected =
    "down 400,8\nmove pasteboard 0,300\nup pasteboard 0,300\nwait 600\n"
    "down 8,400\nmove pasteboard -100,300\nup pasteboard -100,300\nwait 600\n"
    "menu Edit \"Select All Guides\"\nselection\n";

// The options dialog gives the selected guides a threshold in one step;
// values it cannot use keep it open, say why and change nothing.
TEST_F(QvhostGuides, TheOptionsDialogSetsTheThresholdOfTheSelectedGuidesOrSaysWhyNot) {
    struct Case {
        const char* typed;
        const char* result;       // the menu line's result
        double threshold;         // what the guides hold after it (0: none saved)
        bool step;                // whether it leaves an undo step
    };
    const std::vector<Case> cases = {
        {"150", "done", 1.5, true},
        // The threshold they have already: nothing changes, nothing is recorded.
        {"0", "done", 0, false},
        {"abc", "kept open: the view threshold \"abc\" is not a number", 0, false},
        {"-5", "kept open: the view threshold must lie between 0 % and 4000 %", 0, false},
        {"1e308", "kept open: the view threshold must lie between 0 % and 4000 %", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ProgramRun run = Play(std::string(kTwoGuidesSelected) + "menu Layout \"Ruler Guides...\" " + c.typed + "\nhistory\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("selection: 192 guide, 193 guide"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string("menu \"Layout\" \"Ruler Guides...\" \"") + c.typed + "\": " + c.result),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(c.step ? "history: undo \"Add New Guide\", \"Add New Guide\", \"Ruler Guides\"; redo nothing"
                                       : "history: undo \"Add New Guide\", \"Add New Guide\"; redo nothing"),
                  std::string::npos)
            << run.out;
        const std::vector<nlohmann::json> guides = NewGuides(ReadJson(In("saved.json")));
        ASSERT_EQ(guides.size(), 2u);
        for (const nlohmann::json& guide : guides) EXPECT_EQ(guide.value("viewThreshold", 0.0), c.threshold) << guide;
    }
}

// Guides whose thresholds differ open the dialog with an empty threshold;
// a colour typed alone colours them and leaves each threshold as it was, in
// one step.
TEST_F(QvhostGuides, AThresholdLeftEmptyKeepsEachGuidesOwnWhileTheColourChanges) {
    std::ifstream in(Brochure());
    nlohmann::json document = nlohmann::json::parse(in);
    document["spreads"][0]["items"].push_back({{"uid", 900}, {"kind", "guide"}, {"layer", 11}, {"orientation", "horizontal"},
                                              {"position", 300}, {"viewThreshold", 0.5}});
    document["spreads"][0]["items"].push_back({{"uid", 901}, {"kind", "guide"}, {"layer", 11}, {"orientation", "vertical"},
                                              {"position", 200}, {"viewThreshold", 0.75}});
    const std::string doc = In("mixed.qvdoc.json");
    std::ofstream(doc) << document.dump();
    ProgramRun run = qvh::test::RunQvhost(
        "open " + doc + " --play " +
        WriteScript("menu Edit \"Select All Guides\"\nmenu Layout \"Ruler Guides...\" \"\" \"Deep Blue\"\nhistory\n") +
        " --save " + In("saved.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("history: undo \"Ruler Guides\"; redo nothing"), std::string::npos) << run.out;
    const std::vector<nlohmann::json> guides = NewGuides(ReadJson(In("saved.json")));
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_EQ(guides[0]["viewThreshold"], 0.5);
    EXPECT_EQ(guides[1]["viewThreshold"], 0.75);
    for (const nlohmann::json& guide : guides) EXPECT_EQ(guide["color"], (nlohmann::json{{"swatch", 20}})) << guide;
}

// Select All Guides takes the guides the zoom shows: a guide of threshold
// 150 % at 149 % is left out, at 150 % taken.
TEST_F(QvhostGuides, SelectAllGuidesTakesOnlyTheGuidesTheZoomShows) {
    std::ifstream in(Brochure());
    nlohmann::json document = nlohmann::json::parse(in);
    document["spreads"][0]["items"].push_back({{"uid", 900}, {"kind", "guide"}, {"layer", 11}, {"orientation", "horizontal"},
                                              {"position", 300}, {"page", 101}, {"viewThreshold", 1.5}});
    document["spreads"][0]["items"].push_back(
        {{"uid", 901}, {"kind", "guide"}, {"layer", 11}, {"orientation", "vertical"}, {"position", 200}});
    const std::string doc = In("guides.qvdoc.json");
    std::ofstream(doc) << document.dump();
    for (auto [zoom, selected] : {std::pair{"149", "901 guide"}, std::pair{"150", "900 guide, 901 guide"}}) {
        SCOPED_TRACE(zoom);
        ProgramRun run = qvh::test::RunQvhost("open " + doc + " --zoom " + zoom + " --play " +
                                              WriteScript("menu Edit \"Select All Guides\"\nselection\n"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(std::string("selection: ") + selected + "\n"), std::string::npos) << run.out;
    }
}

} // namespace
