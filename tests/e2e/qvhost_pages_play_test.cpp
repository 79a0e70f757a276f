// qvhost open --play with the page tool: clicking and Shift-clicking pages,
// what the view shows of them, the undo step a page selection joins, the
// master overlay, the deletion of spreads and selecting from a script, each
// played as a person runs qvhost from a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;
using qvhost_e2e::PlayedLine;

fs::path Samples() { return fs::path(QV_TEST_SAMPLES_DIR); }
std::string Brochure() { return (Samples() / "brochure.qvdoc.json").string(); }

// Zoomed out to 25 %: the three spreads of the brochure in the window.
constexpr const char* kZoomOut =
    "wheel pasteboard 0,700 0,-1 option\n"
    "wheel pasteboard 0,700 0,-1 option\n"
    "wheel pasteboard 0,700 0,-1 option\n"
    "tool PageTool\n";
// Lines of the script after kZoomOut count from 5.
constexpr int kFirst = 5;

class QvhostPagesPlay : public qvhost_e2e::FolderTest {
protected:
    QvhostPagesPlay() : FolderTest("qvhost-pages") {}
    ProgramRun Play(const std::string& lines, const std::string& extra = {}) {
        return qvh::test::RunQvhost("open " + Brochure() + " --play " + WriteScript(std::string(kZoomOut) + lines) +
                                    extra);
    }
    // How many pixels of the picture differ from `other` inside the box.
    static int Differing(const qvh::test::Picture& a, const qvh::test::Picture& b, int left, int top, int right,
                         int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (a.At(x, y) != b.At(x, y)) ++n;
        return n;
    }
};

// Page 121 with a click, 122 with Shift: both selected, 121 the key page.
// A step made after the first click (the deletion of the first spread) is
// undone with the Shift-click after it: the selection returns to 121 alone.
// A second click on the page alone selected sends no change.
TEST_F(QvhostPagesPlay, ClickAndShiftClickSelectPagesAndUndoTakesTheSelectionBackWithTheStepBeforeIt) {
    ProgramRun run = Play("click pasteboard -300,1200\n"          // 5
                          "snapshot " + In("none.png") + "\n"     // 6 (after the first click)
                          "click pasteboard 300,1200 shift\n"     // 7
                          "pages\n"                               // 8
                          "snapshot " + In("two.png") + "\n"      // 9
                          "click pasteboard 300,1200 shift\n"     // 10: 122 leaves
                          "pages\n"                               // 11
                          "menu Layout \"Select All Pages\"\n"    // 12
                          "pages\n"                               // 13
                          "click pasteboard -300,1200\n"          // 14
                          "history\n"                             // 15
                          "click pasteboard -300,1200\n"          // 16: the same page again
                          "history\n"                             // 17
                          "pages\n");                             // 18
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, kFirst), "click pasteboard -300,1200 (window 437,441): PageToolTracker (15791618); selected 121");
    EXPECT_EQ(PlayedLine(run.out, 8), "pages: 121 (key), 122");
    EXPECT_EQ(PlayedLine(run.out, 11), "pages: 121") << "a change of the list lets the key go";
    EXPECT_EQ(PlayedLine(run.out, 13), "pages: 101, 121, 122, 141, 142");
    EXPECT_EQ(PlayedLine(run.out, 15), "history: undo nothing; redo nothing") << "selections are no steps";
    EXPECT_EQ(PlayedLine(run.out, 17), PlayedLine(run.out, 15));
    EXPECT_EQ(PlayedLine(run.out, 18), "pages: 121 (key)");
    // Page 122 (window 587,441 at the click) is framed once selected; the
    // first spread, which nothing selected, looks the same in both pictures.
    const qvh::test::Picture one(In("none.png")), two(In("two.png"));
    ASSERT_TRUE(one.Ok() && two.Ok());
    EXPECT_GT(Differing(one, two, 512, 300, 665, 500), 0);
    EXPECT_EQ(Differing(one, two, 400, 100, 625, 300), 0);
}

TEST_F(QvhostPagesPlay, UndoReturnsToTheFirstPageWithTheStepBeforeTheShiftClick) {
    ProgramRun run = Play("click pasteboard -300,1200\n"                 // 5: 121
                          "menu Layout \"Delete Spread\"\n"              // 6: deletes 121's spread
                          "pages\n"                                      // 7
                          "menu Edit Undo\n"                             // 8
                          "pages\n"                                      // 9
                          "click pasteboard -300,1200\n"                 // 10: 121 again
                          "pages select 142\n"                           // 11: the script's way
                          "pages select 121 141 scroll 1\n"              // 12
                          "pages\n"                                      // 13
                          "menu Layout \"Delete Spread\"\n"              // 14: 121's and 141's spreads
                          "pages\n"                                      // 15
                          "history\n"                                    // 16
                          "menu Edit Undo\n"                             // 17
                          "pages\n",                                     // 18
                          " --save " + In("saved.json"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 6), "menu \"Layout\" \"Delete Spread\": done");
    EXPECT_EQ(PlayedLine(run.out, 7), "pages: nothing") << "the deleted spread's page left first";
    EXPECT_EQ(PlayedLine(run.out, 9), "pages: 121 (key)");
    EXPECT_EQ(PlayedLine(run.out, 11), "pages select 142: 142");
    EXPECT_EQ(PlayedLine(run.out, 13), "pages: 121, 141");
    EXPECT_EQ(PlayedLine(run.out, 15), "pages: nothing");
    EXPECT_EQ(PlayedLine(run.out, 16), "history: undo \"Delete Spread\"; redo nothing");
    EXPECT_EQ(PlayedLine(run.out, 18), "pages: 121, 141");
    // The undo left the document with its three spreads.
    const nlohmann::json saved = ReadJson(In("saved.json"));
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_EQ(saved["spreads"].size(), 3u);
}

TEST_F(QvhostPagesPlay, PagesRefuseTheScrapAndAClickOffThePagesLetsThemGo) {
    ProgramRun run = Play("click pasteboard -300,1200\n"   // 5
                          "menu Edit Copy\n"               // 6
                          "menu Edit Cut\n"                // 7
                          "menu Edit Paste\n"              // 8
                          "menu Edit Clear\n"              // 9
                          "pages\n"                        // 10
                          "history\n"                      // 11
                          "key escape\n"                   // 12
                          "pages\n"                        // 13
                          "click pasteboard 900,1200\n"    // 14: off every page
                          "pages\n");                      // 15
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (int line = 6; line <= 9; ++line)
        EXPECT_NE(PlayedLine(run.out, line).find("not enabled"), std::string::npos) << PlayedLine(run.out, line);
    EXPECT_EQ(PlayedLine(run.out, 10), "pages: 121 (key)");
    EXPECT_EQ(PlayedLine(run.out, 11), "history: undo nothing; redo nothing");
    EXPECT_EQ(PlayedLine(run.out, 13), "pages: 121 (key)") << "Escape keeps the pages";
    EXPECT_EQ(PlayedLine(run.out, 15), "pages: nothing");
}

// The master overlay frames the master page over each selected page and
// names it; at 25 % the name is the master's prefix, large enough to read.
TEST_F(QvhostPagesPlay, TheMasterOverlayShowsTheMastersFrameAndName) {
    ProgramRun run = Play("click pasteboard -300,1200\n"                       // 5
                          "snapshot " + In("plain.png") + "\n"                 // 6
                          "menu View \"Master Page Overlay\"\n"                // 7
                          "snapshot " + In("overlay.png") + "\n"               // 8
                          "menu View \"Master Page Overlay\"\n"                // 9
                          "snapshot " + In("off.png") + "\n");                 // 10
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PlayedLine(run.out, 7), "menu \"View\" \"Master Page Overlay\": done");
    const qvh::test::Picture plain(In("plain.png")), overlay(In("overlay.png")), off(In("off.png"));
    ASSERT_TRUE(plain.Ok() && overlay.Ok() && off.Ok());
    // Page 121 spans about window 361..512 across and 357..555 down at 25 %:
    // its frame band and name change its pixels; nothing else does.
    EXPECT_GT(Differing(plain, overlay, 355, 350, 520, 560), 200);
    EXPECT_EQ(Differing(plain, overlay, 600, 0, 1024, 300), 0);
    EXPECT_EQ(Differing(plain, off, 0, 0, plain.Width(), plain.Height()), 0) << "off again: as before";
}

// Selecting from a script scrolls to the pages when asked: choice 1 only
// when they do not lie in the view, choice 2 always.
TEST_F(QvhostPagesPlay, SelectingFromAScriptScrollsToThePagesWhenAsked) {
    struct Case {
        const char* what;
        std::string lines;
        const char* after;
    };
    const std::string kHalf = "wheel pasteboard 0,700 0,-1 option\nwheel pasteboard 0,700 0,-1 option\n";
    const Case cases[] = {
        {"far off, into view", "pages select 141 scroll 1\n", "centre (-306.0, 2052.0)"},
        {"far off, not asked", "pages select 141\n", "centre (0.0, 396.0)"},
        // At 50 % the first page lies wholly in the view.
        {"in view, only when outside", kHalf + "pages select 101 scroll 1\n", "centre (0.0, 236.0)"},
        {"in view, always", kHalf + "pages select 101 scroll 2\n", "centre (0.0, 396.0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = qvh::test::RunQvhost("open " + Brochure() + " --play " + WriteScript(c.lines + "pages\n"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(std::string("after the play: window \"Brochure @ ")), std::string::npos);
        const size_t after = run.out.find("after the play:");
        ASSERT_NE(after, std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.after, after), std::string::npos) << run.out.substr(after);
        EXPECT_NE(run.out.find(": pages: 1"), std::string::npos) << "the pages stay selected\n" << run.out;
    }
}

} // namespace
