// qvhost open --play: a script of input played into the layout window as a
// person runs it from a shell. A script that cannot be read is one error
// before anything opens; a line that cannot be carried out stops the play
// there; each press says what it started; a snapshot is what the window
// shows, the same picture --out writes of the same state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

using qvh::test::ProgramRun;

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }
std::string Brochure() { return (Samples() / "brochure.qvdoc.json").string(); }

class QvhostPlay : public qvhost_e2e::FolderTest {
protected:
    QvhostPlay() : FolderTest("qvhost-play") {}

    // Writes `text` as the script `name` in the test's folder.
    std::string Script(const std::string& text, const std::string& name = "play.txt") {
        const fs::path path = fFolder / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(QvhostPlay, AScriptThatCannotBeReadIsOneErrorAndNothingOpens) {
    struct Case {
        std::string arguments;  // after "open BROCHURE"
        std::string error;      // the one line on stderr
    };
    const std::string script = In("play.txt");
    Script("# clicks\nclick 10,10\nclick 10;10\n");
    Script("down 1,1\n", "held.txt");
    Script("snapshot " + In("missing/a.png") + "\n", "nofolder.txt");
    Script("wait 5\nsnapshot " + fFolder.string() + "\n", "folder.txt");
    const Case cases[] = {
        {"--play " + script,
         "qvhost: " + script + ":3: \"10;10\" is not a point: X,Y in window pixels or pasteboard X,Y\n"},
        {"--play " + In("held.txt"),
         "qvhost: " + In("held.txt") + ":1: the script ends with the button down: an up is missing\n"},
        {"--play " + In("nofolder.txt"), "qvhost: " + In("nofolder.txt") + ":1: snapshot " + In("missing/a.png") +
                                             ": cannot write into " + In("missing") + ": No such file or directory\n"},
        {"--play " + In("folder.txt"),
         "qvhost: " + In("folder.txt") + ":2: snapshot " + fFolder.string() + ": it is a folder\n"},
        {"--play " + In("absent.txt"),
         "qvhost: " + In("absent.txt") + ": cannot read the file: No such file or directory\n"},
        {"--play " + fFolder.string(), "qvhost: " + fFolder.string() + ": cannot read the file: it is a folder\n"},
        {"--play", "qvhost: --play wants the name of a script file, got nothing\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " " + c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");  // nothing loaded, nothing opened
    }
    ProgramRun load = qvh::test::RunQvhost("load --play " + script);
    EXPECT_EQ(load.status, 2);
    EXPECT_EQ(load.err, "qvhost: --play is an option of open, not of load\n");
}

TEST_F(QvhostPlay, ASnapshotIsWhatTheWindowShowsTheSamePictureOutWritesOfTheSameState) {
    const std::string script = Script("click 500,380\nwait 200\nsnapshot " + In("snapshot.png") + "\n");
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --scale 1.5 --play " + script + " --out " +
                                          In("out.png"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("play: line 3: snapshot \"" + In("snapshot.png") + "\": wrote 1536x1152 pixels\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("qvhost: played " + script + "\n"), std::string::npos) << run.out;
    qvh::test::Picture snapshot(In("snapshot.png")), out(In("out.png"));
    ASSERT_TRUE(snapshot.Ok() && out.Ok());
    ASSERT_EQ(snapshot.Width(), 1536);
    ASSERT_EQ(snapshot.Height(), 1152);
    ASSERT_EQ(out.Width(), snapshot.Width());
    ASSERT_EQ(out.Height(), snapshot.Height());
    EXPECT_EQ(snapshot.Differences(out), 0);
    // The window shows the document: pages and items, not a blank surface.
    EXPECT_TRUE(snapshot.HasInk(0, 0, snapshot.Width(), snapshot.Height()));
}

TEST_F(QvhostPlay, EachPressIsReportedWithWhereItWentAndPasteboardPointsWithTheirWindowPoint) {
    // The brochure's window opens fitted to its first page, with the view
    // centred on the pasteboard point (0, 396).
    const std::string script = Script(
        "move 20,20\n"
        "click 500,380 shift\n"
        "wait 600\n"
        "right-click 500,380\n"
        "key z command\n"
        "snapshot " + In("a.png") + "\n"
        "double-click pasteboard 0,396\n");
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Only presses, keys and snapshots are reported, in line order, after the window opened.
    std::regex line("play: line ([0-9]+): ([^:]+)(: .*)?\n");
    std::vector<std::string> reported;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), line), end; it != end; ++it)
        reported.push_back((*it)[1].str() + " " + (*it)[2].str());
    const std::vector<std::string> expected = {
        "2 click 500,380 shift",
        "4 right-click 500,380",
        "5 key z command",
        "6 snapshot \"" + In("a.png") + "\"",
    };
    ASSERT_GE(reported.size(), 5u) << run.out;
    EXPECT_EQ(std::vector<std::string>(reported.begin(), reported.begin() + 4), expected) << run.out;
    // A pasteboard point is said with the window point it fell on: the
    // view's centre lies in the window's middle, give or take the rulers and
    // scroll bars.
    std::smatch centre;
    ASSERT_TRUE(std::regex_search(run.out, centre,
                                  std::regex("play: line 7: double-click pasteboard 0,396 \\(window ([0-9]+),([0-9]+)\\): ")))
        << run.out;
    EXPECT_NEAR(std::stoi(centre[1].str()), 512, 20);
    EXPECT_NEAR(std::stoi(centre[2].str()), 384, 20);
    EXPECT_LT(run.out.find("window: \"Brochure"), run.out.find("play: line 2"));
    EXPECT_LT(run.out.find("play: line 7"), run.out.find("qvhost: played"));
}

TEST_F(QvhostPlay, ALineThatCannotBeCarriedOutStopsThePlayThereAndNothingIsWritten) {
    const std::string script = Script("click 500,380\ntool \"no such tool\"\nsnapshot " + In("never.png") + "\n");
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + script + " --out " + In("out.png") +
                                          " --save " + In("saved.qvdoc.json"));
    EXPECT_EQ(run.status, 2);
    // The one error names the tools the toolbox has.
    const std::string start = "qvhost: " + script + ":2: no tool named \"no such tool\": the toolbox has ";
    const std::string saveLine = "qvhost: --save " + In("saved.qvdoc.json") + ": not saved, the play stopped\n";
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    const size_t save = run.err.find(saveLine);
    ASSERT_NE(save, std::string::npos) << run.err;
    EXPECT_EQ(save + saveLine.size(), run.err.size()) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    EXPECT_NE(run.out.find("play: line 1: click 500,380: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("play: line 3"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("qvhost: played"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("qvhost: closed the layout window\n"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(In("never.png")));
    EXPECT_FALSE(fs::exists(In("out.png")));
    EXPECT_FALSE(fs::exists(In("saved.qvdoc.json")));
}

// The trackers presses start: the layout view's event handler chooses the
// tool's tracker from the active tool, the last selection tool and the keys
// held; the selection tools' trackers then hand a press on an item to its
// move tracker and leave the empty pasteboard or page to the host's
// selection tracking. The brochure opens on its first page, which spans the
// pasteboard from (-306, 0) to (306, 792); its image frame's picture sits at
// (-270, 96)-(-200, 140), its two-column text frame at (-270, 468)-(270, 720)
// with the gutter from -9 to 9.
TEST_F(QvhostPlay, PressesStartTheTrackersTheToolAndTheKeysChoose) {
    struct Press {
        std::string lines;    // lines before the press and the press itself
        std::string tracker;  // what the press line reports
    };
    const Press presses[] = {
        // The selection tool is active as the window opens.
        {"click pasteboard -240,115", "MoveTracker (118844)"},     // on the image
        {"click pasteboard -450,300", "PointerTracker (118797)"},  // on the empty pasteboard
        {"click pasteboard 0,650", "PointerTracker (118797)"},     // on the page, in the gutter
        {"keydown space\nclick pasteboard 10,600", "GrabberHandTracker (118822)"},
        // Command selects through to the text frame.
        {"keyup space\nclick pasteboard 20,550 command option", "MoveTracker (118844)"},
        {"tool DirectSelectTool\nclick pasteboard -240,115", "MoveTracker (118844)"},
        // With the direct selection tool Command and Option convert the
        // direction of path points.
        {"click pasteboard -450,300 command option", "ConvertDirectionToolTracker"},
        {"tool ScaleTool\nclick pasteboard 0,650", "ScaleTracker (118841)"},
        // Command lends the pointer to the last selection tool, which selects
        // through; with Option that is the group selection, which selects the
        // item under the point and hands the press to the move tracker (on
        // the empty pasteboard it tracks itself).
        {"click pasteboard 10,600 command", "MoveTracker (118844)"},
        {"click pasteboard 20,550 command option", "MoveTracker (118844)"},
        {"click pasteboard -450,500 command option", "GroupSelectTracker (118811)"},
    };
    std::string text;
    for (const Press& p : presses) text += p.lines + "\n";
    text += "snapshot " + In("after.png") + "\n";
    const std::string script = Script(text);
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    // Each press line's report, in order.
    std::vector<std::string> reported;
    std::regex pressLine("play: line [0-9]+: click [^:]*: (.*)\n");
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), pressLine), end; it != end; ++it)
        reported.push_back((*it)[1].str());
    ASSERT_EQ(reported.size(), std::size(presses)) << run.out;
    for (size_t i = 0; i < std::size(presses); ++i) {
        SCOPED_TRACE(presses[i].lines);
        // The first tracker is the one the press chose (it may hand on to others).
        EXPECT_EQ(reported[i].substr(0, presses[i].tracker.size()), presses[i].tracker) << reported[i];
    }
    // Tool lines say so; the snapshot is what the window shows at the end.
    EXPECT_NE(run.out.find(": tool \"ScaleTool\"\n"), std::string::npos) << run.out;
    qvh::test::Picture after(In("after.png"));
    ASSERT_TRUE(after.Ok());
    EXPECT_EQ(after.Width(), 1024);
    EXPECT_EQ(after.Height(), 768);
    EXPECT_TRUE(after.HasInk(0, 0, after.Width(), after.Height()));
}

// Wheel and gesture lines move the view as a person's wheel and fingers do;
// what the window shows afterwards is what --out writes of the same state.
TEST_F(QvhostPlay, TheWheelAndGesturesMoveTheViewAndTheSnapshotIsWhatOutWrites) {
    const std::string script = Script("snapshot " + In("opened.png") + "\n"
                                      "wheel 500,380 0,1 option\n"
                                      "wheel 500,380 0,1 option\n"
                                      "wheel 500,380 0,-1\n"
                                      "gesture begin 600,400\n"
                                      "gesture magnify 600,400 0.5\n"
                                      "gesture end 600,400\n"
                                      "gesture begin 600,400\n"
                                      "gesture pan 600,400\n"
                                      "gesture pan 550,380\n"
                                      "gesture pan 500,360\n"
                                      "gesture end 500,360\n"
                                      "snapshot " + In("moved.png") + "\n");
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + script + " --out " + In("out.png"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    // Every line says what it did: the wheel and gesture lines where the
    // view stands after them, the snapshots what they wrote.
    std::regex line("play: line ([0-9]+): ");
    std::vector<std::string> reported;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), line), end; it != end; ++it)
        reported.push_back((*it)[1].str());
    EXPECT_EQ(reported, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}))
        << run.out;
    EXPECT_NE(run.out.find("play: line 2: wheel 500,380 0,1 option: zoom 100.0%, centre ("), std::string::npos)
        << run.out;
    qvh::test::Picture opened(In("opened.png")), moved(In("moved.png")), out(In("out.png"));
    ASSERT_TRUE(opened.Ok() && moved.Ok() && out.Ok());
    EXPECT_GT(opened.Differences(moved), 0);
    EXPECT_EQ(moved.Differences(out), 0);
}

// The document's turn and the view the user left are what a save keeps: the
// reopened file shows exactly what the window showed when it was saved.
class QvhostSaveView : public QvhostPlay {
protected:
    void SetUp() override {
        QvhostPlay::SetUp();
        // The brochure's images, beside the saved copy as beside the sample.
        fs::copy(Samples() / "images", fFolder / "images", fs::copy_options::recursive);
    }
    static nlohmann::json Read(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // Plays `script` on the brochure (with `options`), saves, and opens the
    // saved file in a fresh window with the same options (a window in touch
    // mode lays its scroll bars out without the split button's room); what
    // that window shows is `reopened.png`.
    void PlaySaveAndReopen(const std::string& script, const std::string& options = "") {
        ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + Script(script) + " --save " +
                                              In("saved.json") + options);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        ProgramRun reopen =
            qvh::test::RunQvhost("open " + In("saved.json") + " --out " + In("reopened.png") + options);
        ASSERT_EQ(reopen.status, 0) << reopen.out << reopen.err;
        EXPECT_EQ(reopen.err, "");
    }
};

TEST_F(QvhostSaveView, ASpreadTurnedByTheFingersIsSavedTurnedAndReopensAsTheWindowShowedIt) {
    PlaySaveAndReopen("snapshot " + In("opened.png") + "\n"
                      "wheel 700,300 0,1 option\n"
                      "wheel 700,300 0,1 option\n"
                      "gesture begin 600,400\n"
                      "gesture rotate 600,400 30\n"
                      "gesture rotate 600,400 20\n"
                      "gesture end 600,400\n"
                      "snapshot " + In("turned.png") + "\n");
    const nlohmann::json saved = Read(In("saved.json"));
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_EQ(saved["spreads"][0].value("quarterTurns", 0), 1);
    EXPECT_FALSE(saved["spreads"][1].contains("quarterTurns"));
    const nlohmann::json& state = saved["workspace"]["layoutWindowState"];
    EXPECT_EQ(state["fit"], 0) << state;
    EXPECT_NE(state["scale"], nlohmann::json::parse("[1, 1]")) << "the wheel's zoom, not 100 %";
    qvh::test::Picture opened(In("opened.png")), turned(In("turned.png")), reopened(In("reopened.png"));
    ASSERT_TRUE(opened.Ok() && turned.Ok() && reopened.Ok());
    EXPECT_GT(opened.Differences(turned), 0);
    EXPECT_EQ(turned.Differences(reopened), 0);
}

// Panned by the fingers across curved items wider than the strips each step
// uncovers (each strip takes the items' coverage from the strip before), the
// window shows what a fresh window of the saved file shows.
TEST_F(QvhostSaveView, APanAcrossCurvedItemsShowsWhatTheReopenedFileShows) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < 6; ++i) {
        const double left = 40 + i * 170, top = 60 + (i % 3) * 210;
        items.push_back({{"kind", "ellipse"},
                         {"layer", 10},
                         {"bounds", {left, top, left + 260, top + 150}},
                         {"fill", i % 2 ? "#3a7bd5" : "#e67e22"},
                         {"stroke", {{"color", "#222222"}, {"weight", 2.5}}}});
        const nlohmann::ordered_json curve = {left + 150, top + 120, left + 90, top + 120, left + 210, top + 120};
        items.push_back({{"kind", "path"},
                         {"layer", 10},
                         {"closed", i % 2 == 0},
                         {"points", {{left, top + 200}, curve, {left + 320, top + 230}}},
                         {"fill", "#27ae60"},
                         {"stroke", {{"color", "#c0392b"}, {"weight", 3.5}}}});
    }
    const nlohmann::ordered_json document = {
        {"format", "quorvane-document"}, {"version", 1}, {"name", "Curves"}, {"pageSize", {612, 792}},
        {"pagesPerSpread", 2}, {"layers", {{{"uid", 10}, {"name", "Items"}}}},
        {"spreads", {{{"uid", 100}, {"pages", {nlohmann::ordered_json::object(), nlohmann::ordered_json::object()}},
                      {"items", items}}}}};
    std::ofstream(In("curves.qvdoc.json")) << document.dump(1) << "\n";
    std::string script = "wheel 512,384 0,1 option\nwheel 512,384 0,1 option\nsnapshot " + In("zoomed.png") +
                         "\ngesture begin 600,400\n";
    int x = 600;
    for (int step = 0; step < 24; ++step) script += "gesture pan " + std::to_string(x -= 29) + ",400\n";
    for (int step = 0; step < 10; ++step) script += "gesture pan " + std::to_string(x += 37) + ",400\n";
    script += "gesture end " + std::to_string(x) + ",400\nsnapshot " + In("panned.png") + "\n";
    ProgramRun run = qvh::test::RunQvhost("open " + In("curves.qvdoc.json") + " --play " + Script(script) +
                                          " --save " + In("saved.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ProgramRun reopen = qvh::test::RunQvhost("open " + In("saved.json") + " --out " + In("reopened.png"));
    ASSERT_EQ(reopen.status, 0) << reopen.out << reopen.err;
    qvh::test::Picture zoomed(In("zoomed.png")), panned(In("panned.png")), reopened(In("reopened.png"));
    ASSERT_TRUE(zoomed.Ok() && panned.Ok() && reopened.Ok());
    EXPECT_GT(zoomed.Differences(panned), 0) << "the fingers moved the view";
    EXPECT_EQ(panned.Differences(reopened), 0);
}

// In touch mode the end of a magnify snaps the zoom: near 100 % to exactly
// 100 %, which the saved view then records; without touch mode the zoom
// stays where the fingers left it, and the reopened file shows it so.
TEST_F(QvhostSaveView, InTouchModeAMagnifyEndsAt100PercentAndTheSaveRecordsIt) {
    const std::string magnify = "gesture begin 600,400\n"
                                "gesture magnify 600,400 0.05\n"
                                "gesture end 600,400\n"
                                "snapshot " + In("magnified.png") + "\n";
    struct Case {
        const char* options;
        bool snapped;
    };
    for (const Case& c : {Case{"", false}, Case{" --touch on", true}}) {
        SCOPED_TRACE(c.options);
        PlaySaveAndReopen(magnify, c.options);
        const nlohmann::json state = Read(In("saved.json"))["workspace"]["layoutWindowState"];
        EXPECT_EQ(state["scale"] == nlohmann::json::parse("[1, 1]"), c.snapped) << state;
        EXPECT_EQ(state["fit"], 0) << state;
        EXPECT_EQ(qvh::test::Picture(In("magnified.png")).Differences(qvh::test::Picture(In("reopened.png"))), 0);
    }
}

TEST_F(QvhostPlay, TheSampleScriptsPlayOnTheBrochure) {
    // Run from the test's folder, where the scripts' snapshots go.
    size_t scripts = 0;
    for (const auto& entry : fs::directory_iterator(Samples() / "play")) {
        if (entry.path().extension() != ".txt") continue;
        ++scripts;
        SCOPED_TRACE(entry.path().string());
        ProgramRun run = qvh::test::RunProgram("cd " + fFolder.string() + " && " + std::string(QV_TEST_BIN_DIR) +
                                               "/qvhost open " + Brochure() + " --play " + entry.path().string());
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        std::smatch snapshot;
        ASSERT_TRUE(std::regex_search(run.out, snapshot, std::regex("snapshot \"([^\"]+)\": wrote 1024x768 pixels\n")))
            << run.out;
        EXPECT_TRUE(qvh::test::Picture((fFolder / snapshot[1].str()).string()).Ok());
    }
    EXPECT_GE(scripts, 2u);
}

} // namespace
