// qvhost open --display on a private Xvfb, used as a person uses it: the
// pointer moved, the button pressed and the keys typed through XTest (the
// server makes the events, as from a mouse and a keyboard), and the cursor
// read back from the server (XFixes). The document it saves is the one the
// same input played as a script gives.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"

#include "qvhost_x11_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

// The input a person gives below, as a script: the same window pixels, the
// same order (the waits keep apart the presses a person makes seconds apart).
// The picture is selected and dragged 20 right and 10 down, its lower right
// handle dragged out, the resize undone with Ctrl+Z, then the text frame
// selected and deleted.
constexpr const char* kScript =
    "click 261,69\n"
    "wait 700\n"
    "down 261,69\n"
    "move 271,74\n"
    "move 281,79\n"
    "up 281,79\n"
    "wait 700\n"
    "down 791,400\n"
    "move 801,405\n"
    "move 811,410\n"
    "up 811,410\n"
    "move 600,600\n"
    "wait 700\n"
    "key z command\n"
    "click 400,550\n"
    "wait 700\n"
    "key delete\n";
// The window: 1000x700 at 100 %, a view of an odd width and height.
constexpr const char* kWindow = "--size 1000x700 --zoom 100";

class QvhostX11Person : public qvhost_e2e::FolderTest {
protected:
    QvhostX11Person() : FolderTest("qvhost-x11-person") {}
};

#if QV_HAVE_XTEST

using namespace qvhost_x11;

TEST_F(QvhostX11Person, AClickADragCtrlZAndDeleteGiveTheDocumentTheScriptGives) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    // The same input played as a script.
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
    // The window has painted once its drawing is reported.
    size_t at = qvhost.Await("draw: on the", 0, 60);
    ASSERT_NE(at, std::string::npos) << qvhost.Out() << qvhost.Err();
    Person person(xvfb.Display());
    ASSERT_TRUE(person.Usable()) << "no XTest or XFixes on " << xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !qvhost.Exited(); ++i, Person::Pause(10))
        window = person.FindWindow("Brochure");
    ASSERT_NE(window, 0u) << qvhost.Out() << qvhost.Err();
    person.Use(window);

    // At rest over the window: the arrow qvhost gave it.
    person.MoveTo(600, 600);
    EXPECT_EQ(person.AwaitCursor("left_ptr"), "left_ptr");

    // The picture: a click selects it, a drag moves it.
    person.Click(261, 69);
    at = qvhost.Await("press: MoveTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(700);
    person.MoveTo(261, 69);
    person.Button(true);
    at = qvhost.Await("press: MoveTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    person.MoveTo(271, 74);
    person.MoveTo(281, 79);
    Person::Pause(100);
    person.Button(false);
    Person::Pause(700);

    // Its lower right handle, dragged down and right: the resize's cursor
    // along the falling diagonal shows while the button is down, and after
    // the release while the pointer rests on the handle it dragged; the
    // arrow again once the pointer leaves it.
    person.MoveTo(791, 400);
    person.Button(true);
    at = qvhost.Await("press: PageItemResizeTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    person.MoveTo(801, 405);
    person.MoveTo(811, 410);
    EXPECT_EQ(person.AwaitCursor("top_left_corner"), "top_left_corner");
    person.Button(false);
    EXPECT_EQ(person.AwaitCursor("top_left_corner"), "top_left_corner");
    person.MoveTo(600, 600);
    EXPECT_EQ(person.AwaitCursor("left_ptr"), "left_ptr");
    Person::Pause(700);

    // Ctrl+Z undoes the resize; the text frame, clicked, goes with Delete.
    person.Type(XK_z, XK_Control_L);
    at = qvhost.Await("key: Undo: done", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    person.Click(400, 550);
    at = qvhost.Await("press: MoveTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(700);
    person.Type(XK_Delete);
    at = qvhost.Await("key: Clear: done", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();

    person.Close();
    ASSERT_EQ(qvhost.Wait(60), 0) << qvhost.Out() << qvhost.Err();
    EXPECT_NE(qvhost.Out().find("qvhost: saved"), std::string::npos) << qvhost.Out();
    // What the person did is what the script did.
    const nlohmann::json typed = nlohmann::json::parse(Text(In("typed.json")), nullptr, false);
    const nlohmann::json script = nlohmann::json::parse(Text(In("played.json")), nullptr, false);
    ASSERT_TRUE(typed.is_object());
    EXPECT_EQ(typed, script) << typed["spreads"][0].dump() << "\n" << script["spreads"][0].dump();
    // And that is a moved picture without its text frame.
    ASSERT_EQ(script["spreads"][0]["items"].size(), 2u) << script["spreads"][0].dump();
    EXPECT_EQ(script["spreads"][0]["items"][0]["transform"], nlohmann::json::parse("[1, 0, 0, 1, 20, 10]"));
}

#else

TEST_F(QvhostX11Person, AClickADragCtrlZAndDeleteGiveTheDocumentTheScriptGives) {
    FAIL() << "built without XTest or XFixes (libxtst-dev, libxfixes-dev): no person at an X11 window to test";
}

#endif

} // namespace
