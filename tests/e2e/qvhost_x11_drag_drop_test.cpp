// Drag and drop of page items given by a person at a private X11 display
// (qvhost open --display): the pointer, the button and the keys through
// XTest, so that the server makes the events with the modifiers it keeps.
// Alt pressed during a drag turns the move into copies, the arrow keys lay
// out a copy grid, and Escape ends a drag with nothing dropped; the document
// qvhost saves is the one the same input played as a script gives.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"

#include "qvhost_x11_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

// The window: 1000x700 at 100 %. The picture frame lies under 261,69.
constexpr const char* kWindow = "--size 1000x700 --zoom 100";

// The input a person gives below, as a script (the waits keep apart the
// presses a person makes seconds apart):
// - the picture is selected, dragged, and Alt pressed on the way: the drop
//   leaves a copy 30 right and 15 down, the picture where it was;
// - the copy is dragged with Alt held from the start, Up pressed and let go
//   during the drag: a column of three, one new copy between;
// - the picture is dragged and Escape pressed before the release: nothing
//   changes.
constexpr const char* kScript =
    "click 261,69\n"
    "wait 700\n"
    "down 261,69\n"
    "move 271,74\n"
    "keydown option\n"
    "move 281,79\n"
    "move 291,84\n"
    "up 291,84\n"
    "keyup option\n"
    "wait 700\n"
    "keydown option\n"
    "down 291,84\n"
    "move 301,94\n"
    "key up\n"
    "move 331,124\n"
    "up 331,124\n"
    "keyup option\n"
    "wait 700\n"
    "down 261,300\n"
    "move 281,320\n"
    "move 301,340\n"
    "key escape\n"
    "up 301,340\n";

class QvhostX11DragDrop : public qvhost_e2e::FolderTest {
protected:
    QvhostX11DragDrop() : FolderTest("qvhost-x11-dnd") {}
};

#if QV_HAVE_XTEST

using namespace qvhost_x11;

TEST_F(QvhostX11DragDrop, AltMidDragCopiesArrowKeysLayAGridAndEscapeDropsNothing) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    std::ofstream(In("play.txt")) << kScript;
    qvh::test::ProgramRun played = qvh::test::RunQvhost("open " + Brochure() + " " + kWindow + " --play " +
                                                        In("play.txt") + " --save " + In("played.json"));
    ASSERT_EQ(played.status, 0) << played.out << played.err;

    Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start(&why)) << why;
    RunningQvhost qvhost;
    ASSERT_TRUE(qvhost.Start("open " + Brochure() + " " + kWindow + " --display " + xvfb.Display() +
                                 " --seconds 120 --save " + In("typed.json"),
                             In("out.txt")));
    size_t at = qvhost.Await("draw: on the", 0, 60);
    ASSERT_NE(at, std::string::npos) << qvhost.Out() << qvhost.Err();
    Person person(xvfb.Display());
    ASSERT_TRUE(person.Usable()) << "no XTest or XFixes on " << xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !qvhost.Exited(); ++i, Person::Pause(10))
        window = person.FindWindow("Brochure");
    ASSERT_NE(window, 0u) << qvhost.Out() << qvhost.Err();
    person.Use(window);

    // Each press is seen before the next input goes (the press lines qvhost
    // prints for a person's presses); the pauses keep the moves apart.
    auto press = [&](int x, int y) {
        person.MoveTo(x, y);
        person.Button(true);
        at = qvhost.Await("press: MoveTracker", at);
        ASSERT_NE(at, std::string::npos) << qvhost.Out();
    };
    auto moveTo = [&](int x, int y) {
        person.MoveTo(x, y);
        Person::Pause(100);
    };

    person.Click(261, 69);
    at = qvhost.Await("press: MoveTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(700);

    // Alt pressed during the move: copies.
    press(261, 69);
    moveTo(271, 74);
    person.Key(XK_Alt_L, true);
    Person::Pause(100);
    moveTo(281, 79);
    moveTo(291, 84);
    person.Button(false);
    Person::Pause(100);
    person.Key(XK_Alt_L, false);
    Person::Pause(700);

    // Alt from the start, Up during the drag: a grid.
    person.Key(XK_Alt_L, true);
    Person::Pause(100);
    press(291, 84);
    moveTo(301, 94);
    person.Key(XK_Up, true);
    Person::Pause(100);
    person.Key(XK_Up, false);
    Person::Pause(100);
    moveTo(331, 124);
    person.Button(false);
    Person::Pause(100);
    person.Key(XK_Alt_L, false);
    Person::Pause(700);

    // Escape before the release.
    press(261, 300);
    moveTo(281, 320);
    moveTo(301, 340);
    person.Key(XK_Escape, true);
    Person::Pause(100);
    person.Key(XK_Escape, false);
    Person::Pause(100);
    person.Button(false);
    Person::Pause(700);

    person.Close();
    ASSERT_EQ(qvhost.Wait(60), 0) << qvhost.Out() << qvhost.Err();
    const nlohmann::json typed = nlohmann::json::parse(Text(In("typed.json")), nullptr, false);
    const nlohmann::json script = nlohmann::json::parse(Text(In("played.json")), nullptr, false);
    ASSERT_TRUE(typed.is_object());
    EXPECT_EQ(typed, script) << typed["spreads"][0].dump() << "\n" << script["spreads"][0].dump();
    // The script's drops, as it printed them.
    EXPECT_NE(played.out.find("drop: Duplicate (1 item)"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("drop: Duplicate (2 items)"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("drop: nothing dropped: cancelled"), std::string::npos) << played.out;
    // Three items more: the first copy, and the grid's middle copy and its
    // dropped one.
    const nlohmann::json untouched = nlohmann::json::parse(Text(Brochure()), nullptr, false);
    EXPECT_EQ(script["spreads"][0]["items"].size(), untouched["spreads"][0]["items"].size() + 3)
        << script["spreads"][0].dump();
}

#else

TEST_F(QvhostX11DragDrop, AltMidDragCopiesArrowKeysLayAGridAndEscapeDropsNothing) {
    GTEST_SKIP() << "built without XTest";
}

#endif

} // namespace
