// The eyedropper at a real X11 window (a private Xvfb): a person's click
// through XTest picks the frame's paint, the next click gives it to another
// frame, Escape empties the tool so that the click after picks again; the
// document saved is the one the same clicks played as a script give.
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

std::string Card() { return (fs::path(QV_TEST_SAMPLES_DIR) / "eyedropper.qvdoc.json").string(); }

// The window: 1000x700 at 100 %; the eyedropper made active by the script
// the window starts with. The window pixels of the source frame (100), the
// green frame (101) and the cream frame (102).
constexpr const char* kWindow = "--size 1000x700 --zoom 100";
constexpr int kSourceX = 310, kSourceY = 50;
constexpr int kGreenX = 510, kGreenY = 50;
constexpr int kCreamX = 700, kCreamY = 40;

class QvhostX11EyeDropper : public qvhost_e2e::FolderTest {
protected:
    QvhostX11EyeDropper() : FolderTest("qvhost-x11-eyedropper") {}
};

#if QV_HAVE_XTEST

using namespace qvhost_x11;

TEST_F(QvhostX11EyeDropper, ARealClickPicksTheNextAppliesAndEscapeMakesTheClickAfterPickAgain) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    // The same clicks played as a script.
    std::ofstream(In("tool.txt")) << "tool EyedropperTool\n";
    std::ofstream(In("play.txt")) << "tool EyedropperTool\n"
                                  << "click " << kSourceX << "," << kSourceY << "\nwait 700\n"
                                  << "click " << kGreenX << "," << kGreenY << "\nwait 700\n"
                                  << "key escape\n"
                                  << "click " << kCreamX << "," << kCreamY << "\nwait 700\n"
                                  << "click " << kGreenX << "," << kGreenY << "\n";
    qvh::test::ProgramRun played = qvh::test::RunQvhost("open " + Card() + " " + kWindow + " --play " + In("play.txt") +
                                                        " --save " + In("played.json"));
    ASSERT_EQ(played.status, 0) << played.out << played.err;

    Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start(&why)) << why;
    RunningQvhost qvhost;
    ASSERT_TRUE(qvhost.Start("open " + Card() + " " + kWindow + " --play " + In("tool.txt") + " --display " +
                                 xvfb.Display() + " --seconds 120 --save " + In("typed.json"),
                             In("out.txt")));
    size_t at = qvhost.Await("qvhost: played", 0, 60);
    ASSERT_NE(at, std::string::npos) << qvhost.Out() << qvhost.Err();
    Person person(xvfb.Display());
    ASSERT_TRUE(person.Usable()) << "no XTest or XFixes on " << xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !qvhost.Exited(); ++i, Person::Pause(10))
        window = person.FindWindow("Swatch Card");
    ASSERT_NE(window, 0u) << qvhost.Out() << qvhost.Err();
    person.Use(window);

    // The pick, then the apply: the eyedropper's tracker takes each press.
    person.Click(kSourceX, kSourceY);
    at = qvhost.Await("press: EyeDropperTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(700);
    person.Click(kGreenX, kGreenY);
    at = qvhost.Await("press: EyeDropperTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(700);
    // Escape empties the tool: the cream frame's click picks its paint,
    // which the green frame then takes.
    person.Type(XK_Escape);
    Person::Pause(300);
    person.Click(kCreamX, kCreamY);
    at = qvhost.Await("press: EyeDropperTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(700);
    person.Click(kGreenX, kGreenY);
    at = qvhost.Await("press: EyeDropperTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    Person::Pause(300);

    person.Close();
    ASSERT_EQ(qvhost.Wait(60), 0) << qvhost.Out() << qvhost.Err();
    const nlohmann::json typed = nlohmann::json::parse(Text(In("typed.json")), nullptr, false);
    const nlohmann::json script = nlohmann::json::parse(Text(In("played.json")), nullptr, false);
    ASSERT_TRUE(typed.is_object()) << qvhost.Out();
    EXPECT_EQ(typed["spreads"], script["spreads"]) << typed["spreads"][0].dump() << "\n" << script["spreads"][0].dump();
    // And that is the green frame painted as the cream one.
    const auto& items = script["spreads"][0]["items"];
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[1]["fill"], items[2]["fill"]) << items.dump();
    EXPECT_EQ(items[1]["stroke"], items[2]["stroke"]) << items.dump();
    EXPECT_EQ(items[1]["tints"], items[2]["tints"]) << items.dump();
}

#else

TEST_F(QvhostX11EyeDropper, ARealClickPicksTheNextAppliesAndEscapeMakesTheClickAfterPickAgain) {
    FAIL() << "built without XTest or XFixes (libxtst-dev, libxfixes-dev): no person at an X11 window to test";
}

#endif

} // namespace
