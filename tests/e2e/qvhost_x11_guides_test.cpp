// qvhost open --display on a private Xvfb, used as a person drags a guide
// out of the top ruler: the pointer moved and the button pressed through
// XTest, Alt held on the keyboard for the other orientation, and the
// document saved as the window closes.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "qvhost_e2e_test_support.h"

#include "qvhost_x11_support.h"

namespace {

namespace fs = std::filesystem;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

class QvhostX11Guides : public qvhost_e2e::FolderTest {
protected:
    QvhostX11Guides() : FolderTest("qvhost-x11-guides") {}
};

#if QV_HAVE_XTEST

using namespace qvhost_x11;

// Out of the top ruler a horizontal guide, with Alt held a vertical one;
// each lands on the page under the release.
TEST_F(QvhostX11Guides, DraggingOutOfTheTopRulerMakesAGuideWhereTheButtonGoesUp) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start(&why)) << why;
    RunningQvhost qvhost;
    ASSERT_TRUE(qvhost.Start("open " + Brochure() + " --size 1024x768 --display " + xvfb.Display() + " --save " +
                                 In("saved.json") + " --seconds 120",
                             In("out.txt")));
    Person person(xvfb.Display());
    ASSERT_TRUE(person.Usable()) << "no XTest or XFixes on " << xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !qvhost.Exited(); ++i, Person::Pause(10))
        window = person.FindWindow("Brochure");
    ASSERT_NE(window, 0u) << qvhost.Out() << qvhost.Err();
    person.Use(window);
    Person::Pause(500);

    size_t at = 0;
    // Down on the ruler, a drag into the page, up there.
    auto drag = [&](int toX, int toY) {
        person.MoveTo(400, 8);
        Person::Pause(100);
        person.Button(true);
        at = qvhost.Await("press: GuideCreationTracker", at);
        for (int step = 1; step <= 5; ++step, Person::Pause(30)) person.MoveTo(400 + (toX - 400) * step / 5, 8 + (toY - 8) * step / 5);
        person.Button(false);
        Person::Pause(300);
    };
    drag(500, 300);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    person.Key(XK_Alt_L, true);
    Person::Pause(100);
    drag(300, 400);
    person.Key(XK_Alt_L, false);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();

    person.Close();
    ASSERT_EQ(qvhost.Wait(60), 0) << qvhost.Out() << qvhost.Err();
    const nlohmann::json saved = ReadJson(In("saved.json"));
    ASSERT_FALSE(saved.is_discarded()) << qvhost.Out();
    std::vector<std::string> made;
    for (const auto& item : saved["spreads"][0]["items"])
        if (item["kind"] == "guide") {
            made.push_back(item["orientation"].get<std::string>());
            EXPECT_EQ(item.value("page", 0), 101) << item;
        }
    EXPECT_EQ(made, (std::vector<std::string>{"horizontal", "vertical"})) << saved["spreads"][0]["items"];
}

#else

TEST_F(QvhostX11Guides, DraggingOutOfTheTopRulerMakesAGuideWhereTheButtonGoesUp) {
    FAIL() << "built without XTest or XFixes (libxtst-dev, libxfixes-dev): no person at an X11 window to test";
}

#endif

} // namespace
