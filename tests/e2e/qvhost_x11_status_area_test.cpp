// The status area at an X11 window, used as a person uses it: a click in
// the page box and a typed page number with Return, a click in the zoom box
// and a typed percentage. The document qvhost saves (its current spread and
// the window's zoom) is the one the same input played as a script gives.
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

// The page box (window 140,760), page 4 typed; the zoom box (40,760), 200 %.
constexpr const char* kScript =
    "click 140,760\n"
    "wait 700\n"
    "type 4\n"
    "key return\n"
    "wait 700\n"
    "click 40,760\n"
    "wait 700\n"
    "type 200\n"
    "key return\n"
    "wait 700\n";

class QvhostX11StatusArea : public qvhost_e2e::FolderTest {
protected:
    QvhostX11StatusArea() : FolderTest("qvhost-x11-status") {}
};

#if QV_HAVE_XTEST

using namespace qvhost_x11;

TEST_F(QvhostX11StatusArea, TypingIntoThePageAndZoomBoxesGivesWhatTheScriptGives) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    std::ofstream(In("play.txt")) << kScript;
    qvh::test::ProgramRun played =
        qvh::test::RunQvhost("open " + Brochure() + " --play " + In("play.txt") + " --save " + In("played.json"));
    ASSERT_EQ(played.status, 0) << played.out << played.err;

    Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start(&why)) << why;
    RunningQvhost qvhost;
    ASSERT_TRUE(qvhost.Start("open " + Brochure() + " --display " + xvfb.Display() + " --seconds 120 --save " +
                                 In("typed.json"),
                             In("out.txt")));
    ASSERT_NE(qvhost.Await("draw: on the", 0, 60), std::string::npos) << qvhost.Out() << qvhost.Err();
    Person person(xvfb.Display());
    ASSERT_TRUE(person.Usable()) << "no XTest or XFixes on " << xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !qvhost.Exited(); ++i, Person::Pause(10))
        window = person.FindWindow("Brochure");
    ASSERT_NE(window, 0u) << qvhost.Out() << qvhost.Err();
    person.Use(window);

    person.Click(140, 760);
    Person::Pause(700);
    person.Type(XK_4);
    person.Type(XK_Return);
    Person::Pause(700);
    person.Click(40, 760);
    Person::Pause(700);
    for (KeySym key : {XK_2, XK_0, XK_0, XK_Return}) person.Type(key);
    Person::Pause(700);
    // The window's title follows the zoom the box asked for.
    for (int i = 0; i < 500 && person.FindWindow("Brochure @ 200%") == 0; ++i) Person::Pause(10);

    person.Close();
    ASSERT_EQ(qvhost.Wait(60), 0) << qvhost.Out() << qvhost.Err();
    const nlohmann::json typed = nlohmann::json::parse(Text(In("typed.json")), nullptr, false);
    const nlohmann::json script = nlohmann::json::parse(Text(In("played.json")), nullptr, false);
    ASSERT_TRUE(typed.is_object()) << qvhost.Out();
    EXPECT_EQ(typed, script);
    // Page 4 lies on the third spread.
    EXPECT_EQ(script["currentSpread"], script["spreads"][2]["uid"]) << script.dump().substr(0, 300);
}

#else

TEST_F(QvhostX11StatusArea, TypingIntoThePageAndZoomBoxesGivesWhatTheScriptGives) {
    FAIL() << "built without XTest or XFixes (libxtst-dev, libxfixes-dev): no person at an X11 window to test";
}

#endif

} // namespace
