// qvhost open --display on a private Xvfb with the corners sample: a person
// turns a frame's live-corner mode on and drags a corner diamond with the
// pointer (XTest), and the document saved is the one the same input played
// as a script gives.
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

std::string Corners() { return (fs::path(QV_TEST_SAMPLES_DIR) / "corners.qvdoc.json").string(); }

// The window: 1000x900 at 100 %, as the played live-corner scripts have it.
constexpr const char* kWindow = "--size 1000x900 --zoom 100";

class QvhostX11LiveCorners : public qvhost_e2e::FolderTest {
protected:
    QvhostX11LiveCorners() : FolderTest("qvhost-x11-live-corners") {}
};

#if QV_HAVE_XTEST

using namespace qvhost_x11;

// A person selects the plain frame, clicks its live-corner switch and drags
// the top left diamond 20 pixels down: the saved file is the one the same
// input played as a script gives, every corner rounded 20.
constexpr const char* kScript =
    "click 366,201\n"
    "wait 700\n"
    "click 440,133\n"
    "wait 700\n"
    "down 278,138\n"
    "move 278,148\n"
    "move 278,158\n"
    "up 278,158\n";

TEST_F(QvhostX11LiveCorners, ARealCornerDragRoundsTheFrameAsTheScriptDoes) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    std::ofstream(In("play.txt")) << kScript;
    qvh::test::ProgramRun played = qvh::test::RunQvhost("open " + Corners() + " " + kWindow + " --play " +
                                                        In("play.txt") + " --save " + In("played.json"));
    ASSERT_EQ(played.status, 0) << played.out << played.err;

    Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start(&why)) << why;
    RunningQvhost qvhost;
    ASSERT_TRUE(qvhost.Start("open " + Corners() + " " + kWindow + " --display " + xvfb.Display() +
                                 " --seconds 120 --save " + In("typed.json"),
                             In("out.txt")));
    size_t at = qvhost.Await("draw: on the", 0, 60);
    ASSERT_NE(at, std::string::npos) << qvhost.Out() << qvhost.Err();
    Person person(xvfb.Display());
    ASSERT_TRUE(person.Usable()) << "no XTest or XFixes on " << xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !qvhost.Exited(); ++i, Person::Pause(10))
        window = person.FindWindow("Corners");
    ASSERT_NE(window, 0u) << qvhost.Out() << qvhost.Err();
    person.Use(window);

    person.Click(366, 201);
    at = qvhost.Await("press: MoveTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(700);
    person.Click(440, 133);
    at = qvhost.Await("press: LiveModeEnableTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(700);
    person.MoveTo(278, 138);
    person.Button(true);
    at = qvhost.Await("press: LiveCornerAdornmentTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    person.MoveTo(278, 148);
    person.MoveTo(278, 158);
    Person::Pause(100);
    person.Button(false);
    Person::Pause(700);

    person.Close();
    ASSERT_EQ(qvhost.Wait(60), 0) << qvhost.Out() << qvhost.Err();
    const nlohmann::json typed = nlohmann::json::parse(Text(In("typed.json")), nullptr, false);
    const nlohmann::json script = nlohmann::json::parse(Text(In("played.json")), nullptr, false);
    ASSERT_TRUE(typed.is_object());
    EXPECT_EQ(typed, script) << typed["spreads"][0].dump() << "\n" << script["spreads"][0].dump();
    EXPECT_EQ(script["spreads"][0]["items"][0]["corners"],
              nlohmann::json::parse(R"([{"radius": 20, "effect": "rounded"}, {"radius": 20, "effect": "rounded"},
                                         {"radius": 20, "effect": "rounded"}, {"radius": 20, "effect": "rounded"}])"));
}

#else

TEST_F(QvhostX11LiveCorners, ARealCornerDragRoundsTheFrameAsTheScriptDoes) {
    FAIL() << "built without XTest or XFixes (libxtst-dev, libxfixes-dev): no person at an X11 window to test";
}

#endif

} // namespace
