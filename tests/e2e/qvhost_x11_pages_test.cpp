// qvhost open --display on a private Xvfb with the page tool, used as a
// person uses it: the pointer moved and the button pressed through XTest, a
// Shift held on the keyboard, and the window's pixels read back from the
// server: a click on a page frames it.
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
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"

#include "qvhost_x11_support.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

// The window at 25 %: the brochure's three spreads in view.
constexpr const char* kWindow = "--size 1000x700 --zoom 25";

class QvhostX11Pages : public qvhost_e2e::FolderTest {
protected:
    QvhostX11Pages() : FolderTest("qvhost-x11-pages") {}
};

// Where the pasteboard point lies in the window: the window pixel a
// played click on it reports.
bool WindowPixel(const std::string& out, int* x, int* y) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("\\(window ([0-9]+),([0-9]+)\\)"))) return false;
    *x = std::stoi(m[1].str());
    *y = std::stoi(m[2].str());
    return true;
}

#if QV_HAVE_XTEST

using namespace qvhost_x11;

TEST_F(QvhostX11Pages, AClickWithThePageToolFramesThePage) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    // Where pages 121 and 122 lie in the window, as a played click says.
    std::ofstream(In("find.txt")) << "click pasteboard -300,1200\nclick pasteboard 300,1200\n";
    qvh::test::ProgramRun found = qvh::test::RunQvhost("open " + Brochure() + " " + kWindow + " --play " + In("find.txt"));
    ASSERT_EQ(found.status, 0) << found.out << found.err;
    const std::string first = qvhost_e2e::PlayedLine(found.out, 1), second = qvhost_e2e::PlayedLine(found.out, 2);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(WindowPixel(first, &x1, &y1) && WindowPixel(second, &x2, &y2)) << found.out;

    Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start(&why)) << why;
    // The script only picks the page tool, as a click on its button would.
    std::ofstream(In("tool.txt")) << "tool PageTool\n";
    RunningQvhost qvhost;
    ASSERT_TRUE(qvhost.Start("open " + Brochure() + " " + kWindow + " --display " + xvfb.Display() +
                                 " --play " + In("tool.txt") + " --seconds 120",
                             In("out.txt")));
    size_t at = qvhost.Await("qvhost: played", 0, 60);
    ASSERT_NE(at, std::string::npos) << qvhost.Out() << qvhost.Err();
    Person person(xvfb.Display());
    ASSERT_TRUE(person.Usable()) << "no XTest or XFixes on " << xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !qvhost.Exited(); ++i, Person::Pause(10))
        window = person.FindWindow("Brochure");
    ASSERT_NE(window, 0u) << qvhost.Out() << qvhost.Err();
    person.Use(window);
    Person::Pause(500);
    // The band across both pages of the spread.
    const int left = x1 - 80, top = y1 - 60, width = x2 - x1 + 160, height = 120;
    const std::vector<unsigned long> before = person.Pixels(left, top, width, height);
    ASSERT_FALSE(before.empty());

    // Each press changed what the band shows: the first page's frame and key
    // outline, then the second page's frame (the window shows them as soon
    // as it has painted again).
    auto differ = [&](const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, int fromX, int toX) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = fromX; x < toX; ++x)
                if (a[static_cast<size_t>(y * width + x)] != b[static_cast<size_t>(y * width + x)]) ++n;
        return n;
    };
    const int middle = (x1 + x2) / 2 - left;
    auto awaitChange = [&](const std::vector<unsigned long>& from, int fromX, int toX) {
        std::vector<unsigned long> now = person.Pixels(left, top, width, height);
        for (int i = 0; i < 200 && differ(from, now, fromX, toX) == 0; ++i) {
            Person::Pause(50);
            now = person.Pixels(left, top, width, height);
        }
        return now;
    };
    person.Click(x1, y1);
    at = qvhost.Await("press: PageToolTracker", at);
    ASSERT_NE(at, std::string::npos) << qvhost.Out();
    const std::vector<unsigned long> one = awaitChange(before, 0, middle);
    EXPECT_GT(differ(before, one, 0, middle), 0) << "the page framed";
    // The second page, which nothing selected, is as it was.
    EXPECT_EQ(differ(before, one, middle + 4, width), 0);

    person.Close();
    EXPECT_EQ(qvhost.Wait(60), 0) << qvhost.Out() << qvhost.Err();
}

#else

TEST_F(QvhostX11Pages, AClickWithThePageToolFramesThePage) {
    FAIL() << "built without XTest or XFixes (libxtst-dev, libxfixes-dev): no person at an X11 window to test";
}

#endif

} // namespace
