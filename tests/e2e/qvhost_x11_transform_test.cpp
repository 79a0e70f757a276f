// Rotating and placing as a person does it at an X11 window (a private
// Xvfb, the pointer, button and keys through XTest): a Shift-drag from the
// selection's rotation zone turns the picture, and a place drag with arrow
// keys lays out a contact sheet. Each saves the document the same input
// played as a script saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/picture.h"
#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"
#include "qvhost_x11_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;
using namespace qvhost_x11;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }
// The window: 1000x700 at 100 %.
constexpr const char* kWindow = "--size 1000x700 --zoom 100";

class QvhostX11Transform : public qvhost_e2e::FolderTest {
protected:
    QvhostX11Transform() : FolderTest("qvhost-x11-transform") {}
    // The same input played as a script, saved as played.json.
    void PlayScript(const std::string& before, const std::string& script) {
        std::ofstream(In("play.txt")) << before << script;
        qvh::test::ProgramRun played = qvh::test::RunQvhost("open " + Brochure() + " " + kWindow + " --play " +
                                                            In("play.txt") + " --save " + In("played.json"));
        ASSERT_EQ(played.status, 0) << played.out << played.err;
    }
    nlohmann::json Saved(const std::string& name) const {
        return nlohmann::json::parse(Text(In(name)), nullptr, false);
    }
};

#if QV_HAVE_XTEST

// qvhost on a private display with the brochure, `before` played first (a
// script's lines that a person gives no other way: loading the place gun);
// the window found and in use once it has painted.
struct Session {
    Xvfb xvfb;
    RunningQvhost qvhost;
    std::unique_ptr<Person> person;
    size_t at = 0;
};

void Start(Session& s, const std::string& before, const std::string& folderIn, const std::string& scriptPath,
           const std::string& saved) {
    std::string why;
    ASSERT_TRUE(s.xvfb.Start(&why)) << why;
    std::string args = "open " + Brochure() + " " + kWindow + " --display " + s.xvfb.Display() + " --seconds 120";
    if (!before.empty()) {
        std::ofstream(scriptPath) << before;
        args += " --play " + scriptPath;
    }
    ASSERT_TRUE(s.qvhost.Start(args + " --save " + saved, folderIn));
    s.at = s.qvhost.Await(before.empty() ? "draw: on the" : "qvhost: played", 0, 60);
    ASSERT_NE(s.at, std::string::npos) << s.qvhost.Out() << s.qvhost.Err();
    s.person = std::make_unique<Person>(s.xvfb.Display());
    ASSERT_TRUE(s.person->Usable()) << "no XTest or XFixes on " << s.xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !s.qvhost.Exited(); ++i, Person::Pause(10))
        window = s.person->FindWindow("Brochure");
    ASSERT_NE(window, 0u) << s.qvhost.Out() << s.qvhost.Err();
    s.person->Use(window);
}

void Finish(Session& s) {
    s.person->Close();
    ASSERT_EQ(s.qvhost.Wait(60), 0) << s.qvhost.Out() << s.qvhost.Err();
    EXPECT_NE(s.qvhost.Out().find("qvhost: saved"), std::string::npos) << s.qvhost.Out();
}

// The picture is selected; a press just beyond its lower right handle (the
// rotation zone) with Shift held through the drag turns it 45 degrees
// about its centre.
TEST_F(QvhostX11Transform, AShiftDragFromTheRotationZoneTurnsThePicture) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    PlayScript("", "click 261,69\nwait 700\ndown 779,398\nmove 800,330 shift\nmove 815,250 shift\n"
                   "move 823,149 shift\nup 823,149 shift\nwait 700\nsnapshot " + In("played.png") + "\n");
    Session s;
    Start(s, "", In("out.txt"), In("before.txt"), In("typed.json"));
    if (HasFatalFailure()) return;
    Person& person = *s.person;
    person.Click(261, 69);
    s.at = s.qvhost.Await("press: MoveTracker", s.at);
    ASSERT_NE(s.at, std::string::npos) << s.qvhost.Out();
    Person::Pause(700);
    person.MoveTo(779, 398);
    person.Button(true);
    s.at = s.qvhost.Await("press: RotateTracker", s.at);
    ASSERT_NE(s.at, std::string::npos) << s.qvhost.Out();
    person.Key(XK_Shift_L, true);
    for (auto [x, y] : {std::pair{800, 330}, {815, 250}, {823, 149}}) {
        person.MoveTo(x, y);
        Person::Pause(30);
    }
    Person::Pause(100);
    person.Button(false);
    person.Key(XK_Shift_L, false);
    Person::Pause(700);
    // The window shows what the played window drew, pixel for pixel.
    const qvh::test::Picture played(In("played.png"));
    ASSERT_TRUE(played.Ok());
    int differ = 0, looked = 0;
    for (int y = 5; y < played.Height(); y += 37)
        for (int x = 5; x < played.Width(); x += 41, ++looked)
            if ((played.At(x, y) & 0xFFFFFFu) != person.PixelAt(x, y)) ++differ;
    EXPECT_EQ(differ, 0) << "of " << looked;
    Finish(s);
    const nlohmann::json typed = Saved("typed.json"), script = Saved("played.json");
    ASSERT_TRUE(typed.is_object());
    EXPECT_EQ(typed, script) << typed["spreads"][0].dump() << "\n" << script["spreads"][0].dump();
    // A turn of 45 degrees, counter-clockwise as seen.
    const nlohmann::json m = script["spreads"][0]["items"][0]["transform"];
    ASSERT_TRUE(m.is_array()) << script["spreads"][0].dump();
    EXPECT_NEAR(m[0].get<double>(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(m[1].get<double>(), -std::sqrt(0.5), 1e-12);
}

// Three pictures loaded; a drag on the pasteboard with Right pressed twice
// while the button is held places them in a row of three cells, one step.
TEST_F(QvhostX11Transform, ArrowKeysDuringAPlaceDragLayOutAContactSheet) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    for (const char* name : {"one.png", "two.png", "three.png"})
        qvh::test::Picture(40, 20, {0.2, 0.6, 0.3}).Save(In(name));
    const std::string load = "place " + In("one.png") + " " + In("two.png") + " " + In("three.png") + "\n";
    PlayScript(load, "down 60,500\nmove 120,540\nkey right\nkey right\nmove 180,580\nup 180,580\n");
    Session s;
    Start(s, load, In("out.txt"), In("before.txt"), In("typed.json"));
    if (HasFatalFailure()) return;
    Person& person = *s.person;
    person.MoveTo(60, 500);
    person.Button(true);
    s.at = s.qvhost.Await("press: PlacePITracker", s.at);
    ASSERT_NE(s.at, std::string::npos) << s.qvhost.Out();
    person.MoveTo(120, 540);
    Person::Pause(50);
    person.Type(XK_Right);
    Person::Pause(50);
    person.Type(XK_Right);
    Person::Pause(50);
    person.MoveTo(180, 580);
    Person::Pause(100);
    person.Button(false);
    Person::Pause(700);
    Finish(s);
    const nlohmann::json typed = Saved("typed.json"), script = Saved("played.json");
    ASSERT_TRUE(typed.is_object());
    EXPECT_EQ(typed, script) << typed["spreads"][0].dump() << "\n" << script["spreads"][0].dump();
    int placed = 0;
    for (const nlohmann::json& spread : script["spreads"])
        for (const nlohmann::json& item : spread["items"])
            if (item.value("image", "").find(In("")) == 0) ++placed;
    EXPECT_EQ(placed, 3) << script.dump();
}

#else

TEST_F(QvhostX11Transform, AShiftDragFromTheRotationZoneTurnsThePicture) {
    FAIL() << "built without XTest or XFixes (libxtst-dev, libxfixes-dev): no person at an X11 window to test";
}

#endif

} // namespace
