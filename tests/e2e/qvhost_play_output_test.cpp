// What qvhost open --play prints, as a person reads it in a shell: every
// line that moves the view says where the view stands after it, the end of
// the play gives the window's title and zoom, a menu item that fails says
// why, an answer no alert took is said at the end, and the title and the
// zoom lines count the zoom the same way at every scale factor.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }
std::string Brochure() { return (Samples() / "brochure.qvdoc.json").string(); }

std::string TextOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where a view stands as a line prints it: "zoom 125.0%, centre (-3.4, 394.8)".
struct Standing {
    double zoom = 0, x = 0, y = 0;
    std::string text;
};
const std::regex kStanding("zoom ([0-9.]+)%, centre \\((-?[0-9.]+), (-?[0-9.]+)\\)");
Standing StandingIn(const std::string& text) {
    std::smatch m;
    if (!std::regex_search(text, m, kStanding)) return {};
    return {std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()), m[0].str()};
}

// The lines of `out` that start with `prefix`.
std::vector<std::string> LinesStarting(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

class QvhostPlayOutput : public qvhost_e2e::FolderTest {
protected:
    QvhostPlayOutput() : FolderTest("qvhost-play-output") {}
    std::string Script(const std::string& text, const std::string& name = "play.txt") {
        std::ofstream(fFolder / name, std::ios::binary) << text;
        return In(name);
    }
};

// Each wheel and gesture line prints the zoom and the view's centre after
// it; the zoom steps along the zoom ladder as the title counts it, at
// every scale factor; the line after the play gives the title and the same
// zoom and centre, and the saved file reopens exactly there.
TEST_F(QvhostPlayOutput, WheelAndGestureLinesSayWhereTheViewStandsAndTheEndOfThePlayAgrees) {
    fs::copy(Samples() / "images", fFolder / "images", fs::copy_options::recursive);
    const std::string script = Script("wheel 500,380 0,1 option\n"
                                      "wheel 500,380 0,1 option\n"
                                      "wheel 500,380 0,-1\n"
                                      "gesture begin 600,400\n"
                                      "gesture magnify 600,400 0.5\n"
                                      "gesture end 600,400\n"
                                      "gesture begin 600,400\n"
                                      "gesture pan 600,400\n"
                                      "gesture pan 550,380\n"
                                      "gesture pan 500,360\n"
                                      "gesture end 500,360\n");
    struct Case {
        const char* scale;
        double firstStep, secondStep;  // the two steps up the ladder, in percent
    };
    for (const Case& c : {Case{"1", 100, 125}, Case{"1.5", 150, 200}, Case{"2", 200, 300}}) {
        SCOPED_TRACE(std::string("--scale ") + c.scale);
        const std::string options = std::string(" --scale ") + c.scale;
        ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + options + " --play " + script + " --save " +
                                              In("saved.json"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> played = LinesStarting(run.out, "play: line ");
        ASSERT_EQ(played.size(), 11u) << run.out;
        std::vector<Standing> after;
        for (size_t i = 0; i < played.size(); ++i) {
            SCOPED_TRACE(played[i]);
            EXPECT_EQ(played[i].rfind("play: line " + std::to_string(i + 1) + ": ", 0), 0u);
            after.push_back(StandingIn(played[i]));
            ASSERT_FALSE(after.back().text.empty()) << "no zoom and centre";
        }
        // Option and the wheel: two steps up the ladder about the pointer.
        EXPECT_DOUBLE_EQ(after[0].zoom, c.firstStep);
        EXPECT_DOUBLE_EQ(after[1].zoom, c.secondStep);
        // The wheel alone scrolls down: the zoom stays, the centre moves down.
        EXPECT_DOUBLE_EQ(after[2].zoom, after[1].zoom);
        EXPECT_EQ(after[2].x, after[1].x);
        EXPECT_GT(after[2].y, after[1].y);
        // The magnify zooms by half again, rounded to a whole percent.
        EXPECT_NEAR(after[4].zoom, after[3].zoom * 1.5, 1.0);
        EXPECT_EQ(after[4].zoom, std::round(after[4].zoom));
        // The fingers move left and up: the view's centre goes right and down.
        EXPECT_GT(after[9].x, after[4].x);
        EXPECT_GT(after[9].y, after[4].y);
        EXPECT_EQ(after[10].text, after[9].text);

        // After the play: the title with its zoom, and where the view stands.
        const std::vector<std::string> end = LinesStarting(run.out, "after the play: ");
        ASSERT_EQ(end.size(), 1u) << run.out;
        const std::string title =
            "after the play: window \"Brochure @ " + std::to_string(std::lround(after[10].zoom)) + "%\", ";
        EXPECT_EQ(end[0], title + after[10].text);
        EXPECT_LT(run.out.find("qvhost: played "), run.out.find("after the play: "));

        // The saved view opens again where the play left it.
        ProgramRun reopen = qvh::test::RunQvhost("open " + In("saved.json") + options);
        ASSERT_EQ(reopen.status, 0) << reopen.out << reopen.err;
        const std::vector<std::string> view = LinesStarting(reopen.out, "view: ");
        ASSERT_FALSE(view.empty()) << reopen.out;
        EXPECT_EQ(StandingIn(view[0]).text, after[10].text) << reopen.out;
    }
}

// The title and the view's zoom line count a zoom alike: a point at 72 per
// inch over the device pixels it covers. --zoom asks for that zoom, and a
// window fitted to its page says its fit the same way in both.
TEST_F(QvhostPlayOutput, TheTitleAndTheZoomLineAgreeAtEveryScaleFactor) {
    for (const char* scale : {"1", "1.25", "1.5", "2"}) {
        for (const char* zoom : {"", " --zoom 90", " --zoom 250"}) {
            SCOPED_TRACE(std::string(scale) + zoom);
            ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --scale " + scale + zoom);
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            std::smatch title, line;
            ASSERT_TRUE(std::regex_search(run.out, title, std::regex("\nwindow: \"Brochure @ ([0-9]+)%\"\n")))
                << run.out;
            ASSERT_TRUE(std::regex_search(run.out, line, std::regex("\nview: [0-9]+x[0-9]+ pixels, zoom ([0-9.]+)%")))
                << run.out;
            const double percent = std::stod(line[1].str());
            EXPECT_EQ(std::stol(title[1].str()), std::lround(percent)) << run.out;
            if (*zoom) {
                EXPECT_DOUBLE_EQ(percent, std::stod(std::string(zoom).substr(8))) << run.out;
            }
        }
    }
    // The fitted page covers as many device pixels at every scale factor:
    // its zoom grows with the scale factor.
    ProgramRun one = qvh::test::RunQvhost("open " + Brochure());
    ProgramRun two = qvh::test::RunQvhost("open " + Brochure() + " --scale 2");
    EXPECT_NE(one.out.find("window: \"Brochure @ 93%\"\n"), std::string::npos) << one.out;
    EXPECT_NE(two.out.find("window: \"Brochure @ 186%\"\n"), std::string::npos) << two.out;
}

// A menu item that fails says why: Step and Repeat names the limit its
// copies would pass, and how many do fit, which then succeeds.
TEST_F(QvhostPlayOutput, AMenuItemThatFailsSaysWhy) {
    struct Case {
        const char* values;  // after menu Edit "Step and Repeat...", with the brochure's frames selected
        const char* said;
    };
    const Case cases[] = {
        {"999 1 1", "failed: the last of 999 copies 1, 1 points apart would lie off the spread and its pasteboard "
                    "(at most 323 fit)"},
        {"324 1 1", "failed: the last of 324 copies 1, 1 points apart would lie off the spread and its pasteboard "
                    "(at most 323 fit)"},
        {"323 1 1", "done"},
        {"5 0 -300", "failed: the last of 5 copies 0, -300 points apart would lie off the spread and its pasteboard "
                     "(at most 1 fit)"},
        {"1 0 -300", "done"},
        // A grid: its rows go down, its columns across.
        {"4 2 10 300", "failed: the last of 4 rows 300 points apart would lie off the spread and its pasteboard "
                       "(at most 1 fit)"},
        {"1 2 10 300", "done"},
        {"2 9 500 10", "failed: the last of 9 columns 500 points apart would lie off the spread and its pasteboard "
                       "(at most 1 fit)"},
        {"0 10 10", "failed: a count of 0 makes no copy"},
        {"3 0 10 10", "failed: a grid of 3 rows and 0 columns holds nothing"},
    };
    std::string text;
    for (const Case& c : cases)
        text += std::string("menu Edit \"Select All\"\nmenu Edit \"Step and Repeat...\" ") + c.values +
                "\nmenu Edit Undo\n";
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + Script(text));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<std::string> repeats = LinesStarting(run.out, "play: line ");
    std::vector<std::string> said;
    for (const std::string& line : repeats)
        if (line.find("\"Step and Repeat...\"") != std::string::npos) said.push_back(line.substr(line.rfind("\": ") + 3));
    ASSERT_EQ(said.size(), std::size(cases)) << run.out;
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(said[i], cases[i].said) << cases[i].values;
}

// An answer line that no alert or dialog took is said at the end of the
// play, in line order; one an alert took is not.
TEST_F(QvhostPlayOutput, AnAnswerNoAlertTookIsSaidAtTheEnd) {
    const std::string file = std::string(QV_TEST_HOST_FIXTURES_DIR) + "/grouping.qvdoc.json";
    // A click on a member selects the group, whose effects make Ungroup warn.
    const std::string script = Script("click pasteboard 120,620\n"
                                      "answer 3\n"
                                      "answer 1 \"Never shown\"\n"
                                      "menu Object Ungroup\n"
                                      "answer 2 dont-show-again\n");
    ProgramRun run = qvh::test::RunQvhost("open " + file + " --play " + script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[OK, Cancel]: answered 3\n"), std::string::npos) << run.out;
    const std::string played = "qvhost: played " + script + "\n";
    const size_t end = run.out.find(played);
    ASSERT_NE(end, std::string::npos) << run.out;
    const std::string after = run.out.substr(end + played.size());
    EXPECT_EQ(LinesStarting(after, "play: line "),
              (std::vector<std::string>{
                  "play: line 3: answer 1 \"Never shown\": no alert or dialog came up for this answer",
                  "play: line 5: answer 2 dont-show-again: no alert or dialog came up for this answer"}))
        << run.out;
    // A play whose answers were all taken says nothing more.
    ProgramRun taken = qvh::test::RunQvhost("open " + file + " --play " +
                                            Script("click pasteboard 120,620\nanswer 3\nmenu Object Ungroup\n", "all.txt"));
    ASSERT_EQ(taken.status, 0) << taken.out << taken.err;
    EXPECT_EQ(taken.out.find("no alert or dialog came up"), std::string::npos) << taken.out;
}

// A script saved with a UTF-8 byte-order mark plays as the same script
// without one; the mark anywhere else is no part of a word.
TEST_F(QvhostPlayOutput, AScriptWithAByteOrderMarkPlays) {
    const std::string marked = Script("\xEF\xBB\xBF" "click 500,380\r\nselection\r\n", "marked.txt");
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + marked);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("play: line 1: click 500,380: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("play: line 2: selection: "), std::string::npos) << run.out;
    const std::string inside = Script("click 500,380\n\xEF\xBB\xBF" "selection\n", "inside.txt");
    ProgramRun refused = qvh::test::RunQvhost("open " + Brochure() + " --play " + inside);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.rfind("qvhost: " + inside + ":2: ", 0), 0u) << refused.err;
}

// A tool name the toolbox does not have is told the names it has, and the
// README lists every one of them.
TEST_F(QvhostPlayOutput, AnUnknownToolListsTheToolsThereAreAsTheReadmeDoes) {
    const std::string script = Script("tool Lasso\n");
    ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + script);
    EXPECT_EQ(run.status, 2);
    const std::string start = "qvhost: " + script + ":1: no tool named \"Lasso\": the toolbox has ";
    ASSERT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    const std::string names = run.err.substr(start.size());
    EXPECT_NE(names.find("\"Selection Tool\" (PointerTool), \"Direct Selection Tool\" (DirectSelectTool)"),
              std::string::npos)
        << names;
    // Each name given, and the class name that may stand for it, is one a
    // tool line takes and one the README lists.
    const std::string readme = TextOf(fs::path(QV_TEST_SAMPLES_DIR).parent_path() / "README.md");
    std::regex named("\"([^\"]+)\"(?: \\(([A-Za-z]+)\\))?");
    size_t count = 0;
    std::string lines;
    std::vector<std::string> all;
    for (std::sregex_iterator it(names.begin(), names.end(), named), end; it != end; ++it, ++count) {
        for (size_t part : {1u, 2u}) {
            const std::string name = (*it)[part].str();
            if (name.empty()) continue;
            all.push_back(name);
            EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name << " is not in the README";
        }
        lines += "tool \"" + (*it)[1].str() + "\"\n";
    }
    EXPECT_GE(count, 8u) << names;
    ProgramRun each = qvh::test::RunQvhost("open " + Brochure() + " --play " + Script(lines, "each.txt"));
    ASSERT_EQ(each.status, 0) << each.out << each.err;
    EXPECT_EQ(LinesStarting(each.out, "play: line ").size(), count) << each.out;
}

// The samples' README names every script of samples/play, and the scripts
// whose comments say where they press press there.
TEST_F(QvhostPlayOutput, TheSampleScriptsAreListedAndPressWhereTheirCommentsSay) {
    const std::string readme = TextOf(Samples() / "README.md");
    size_t scripts = 0;
    for (const auto& entry : fs::directory_iterator(Samples() / "play")) {
        ++scripts;
        EXPECT_NE(readme.find("`play/" + entry.path().filename().string() + "`"), std::string::npos)
            << entry.path().filename() << " is not in samples/README.md";
    }
    EXPECT_GE(scripts, 9u);

    struct Case {
        const char* script;
        std::vector<std::string> lines;  // printed in this order
    };
    const Case cases[] = {
        {"brochure-select.txt",
         {": click pasteboard -240,115 (window 288,122): MoveTracker (118844); selected 110\n",
          ": click pasteboard -100,600 shift (window 418,573): MoveTracker (118844); selected 110, 111\n",
          ": down pasteboard -100,600 (window 418,573): MoveTracker (118844); selected 110, 111\n",
          // Through the moved frame to the picture placed in it.
          ": click pasteboard -200,175 command (window 325,178): MoveTracker (118844); selected 182\n",
          ": selection: 182 item\n",
          ": click pasteboard -450,300 (window 93,294): PointerTracker (118797); nothing selected\n"}},
        {"brochure-drag.txt",
         {": down 289,123: MoveTracker (118844); selected 110\n", ": selection: 110 image\n",
          ": history: undo \"Move Item\"; redo nothing\n", ": down 389,123: MoveTracker (118844); selected 110\n",
          ": history: undo \"Move Item\"; redo nothing\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramRun run = qvh::test::RunProgram("cd " + fFolder.string() + " && " + std::string(QV_TEST_BIN_DIR) +
                                               "/qvhost open " + Brochure() + " --play " +
                                               (Samples() / "play" / c.script).string());
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            const size_t found = run.out.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "\n" << run.out;
            if (found != std::string::npos) at = found + line.size();
        }
    }
}

} // namespace
