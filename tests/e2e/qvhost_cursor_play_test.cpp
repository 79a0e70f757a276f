// The cursor tells what a press would do: played rests and keys in a layout
// window (`qvhost open --play`), with `cursor` lines printing the cursor the
// view shows, as a person sees it before pressing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using qvh::test::ProgramRun;

// Plays short scripts against the sample brochure in a real qvhost process and compares the
// `cursor:` lines it prints with expected numbers. Each test builds its script as text, the
// fixture writes it to a file and runs the program on it, and the result is picked out of the
// captured output by script line number. The expected numbers therefore depend on the order and
// count of script lines as much as on the cursor shown.
std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

class QvhostCursor : public qvhost_e2e::FolderTest {
protected:
    QvhostCursor() : FolderTest("qvhost-cursor") {}
    // The exit status is not checked here, so callers assert it before they read any played line.
    // `options` goes in front of `--play` and may be empty.
    ProgramRun Play(const std::string& options, const std::string& script) {
        return qvh::test::RunQvhost("open " + Brochure() + " " + options + " --play " + WriteScript(script));
    }
    static std::string Line(const ProgramRun& run, int number) { return qvhost_e2e::PlayedLine(run.out, number); }
};

TEST_F(QvhostCursor, TheDirectSelectionsZoomCursorsStopAtTheEndsOfTheZoom) {
    struct Case {
        const char* what;
        const char* zoom;
        const char* keys;  // held while the pointer rests
        const char* cursor;
    };
    // 4000 and 5 are the ends of the range `--zoom` accepts. At either end the key combination
    // that would go further expects 300, while at 3900 both directions still have room and expect
    // 291 and 292.
    const Case cases[] = {
        {"Command+Space at the largest zoom", "4000", "keydown command\nkeydown space\n", "cursor: 300"},
        {"Command+Space below it", "3900", "keydown command\nkeydown space\n", "cursor: 291"},
        {"Command+Option+Space above the smallest zoom", "3900", "keydown command\nkeydown option\nkeydown space\n",
         "cursor: 292"},
        {"Command+Option+Space at the smallest zoom", "5", "keydown command\nkeydown option\nkeydown space\n",
         "cursor: 300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string keys = c.keys;
        int held = 0;
        std::string release;
        // Builds the matching key releases by prepending, so the last key pressed is the first let
        // go: "keydown command, keydown space" becomes "keyup space, keyup command" with `held` at
        // 2. The 8 is the length of "keydown ".
        for (size_t at = 0; (at = keys.find("keydown ", at)) != std::string::npos; ++at) {
            const size_t end = keys.find('\n', at);
            release = "keyup " + keys.substr(at + 8, end - at - 8) + "\n" + release;
            ++held;
        }
        // The second move, one pixel on, gives the view a pointer move with the keys already down.
        ProgramRun run = Play(std::string("--zoom ") + c.zoom,
                              "tool DirectSelectTool\nmove 500,400\n" + keys + "move 501,400\ncursor\n" + release);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(Line(run, 4 + held), c.cursor) << run.out;
    }
}

// One run carries tool, selection and pointer from step to step, so inserting a script line shifts
// every later number below.
TEST_F(QvhostCursor, EachToolShowsWhatAPressWouldDo) {
    // The picture frame selected: its reference point stands at its centre
    // (pasteboard 0,266).
    ProgramRun run = Play("",
                          "move 500,400\n"
                          "cursor\n"                      // 2: the selection tool over the page
                          "keydown space\n"
                          "cursor\n"                      // 4: Space lends the hand
                          "keyup space\n"
                          "tool DirectSelectTool\n"
                          "keydown option\n"
                          "move 501,400\n"
                          "cursor\n"                      // 9: Option: the group's member
                          "keyup option\n"
                          "tool PointerTool\n"
                          "click pasteboard -240,115\n"
                          "tool ScaleTool\n"
                          "move pasteboard 0,266\n"
                          "cursor\n"                      // 15: over the reference point
                          "move pasteboard -200,150\n"
                          "cursor\n"                      // 17: over the selection
                          "tool GrabberHandTool\n"
                          "move 500,401\n"
                          "cursor\n"                      // 20: the hand
                          "down 500,401\n"
                          "cursor\n"                      // 22: grabbing
                          "wait 600\n"
                          "cursor\n"                      // 24: the overview
                          "up 500,401\n"
                          "cursor\n");                    // 26: ready again
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Line(run, 2), "cursor: 0");
    EXPECT_EQ(Line(run, 4), "cursor: 370");
    EXPECT_EQ(Line(run, 9), "cursor: 304");
    EXPECT_EQ(Line(run, 15), "cursor: 290");
    EXPECT_EQ(Line(run, 17), "cursor: 310");
    EXPECT_EQ(Line(run, 20), "cursor: 370");
    // The press alone changes the hand to 371; holding it through the wait gives 429, and the
    // release returns to 370.
    EXPECT_EQ(Line(run, 22), "cursor: 371");
    EXPECT_EQ(Line(run, 24), "cursor: 429");
    EXPECT_EQ(Line(run, 26), "cursor: 370");
}

} // namespace
