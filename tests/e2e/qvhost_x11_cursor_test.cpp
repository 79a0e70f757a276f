// The cursor a person sees on an X11 window (a private Xvfb, input through
// XTest, the cursor read back through XFixes by the name the host gives each
// cursor-font cursor): the arrow at rest over the layout, the open hand while
// Space is held, the grabbing hand while Space and the button are down, the
// zoom cursor with Control and Space, and the arrow again when the keys go up.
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
#include <sstream>
#include <string>
#include <thread>

#include "testkit/program_run.h"
#include "qvhost_e2e_test_support.h"

#include "qvhost_x11_support.h"

namespace {

namespace fs = std::filesystem;

std::string Brochure() { return (fs::path(QV_TEST_SAMPLES_DIR) / "brochure.qvdoc.json").string(); }

class QvhostX11Cursor : public qvhost_e2e::FolderTest {
protected:
    QvhostX11Cursor() : FolderTest("qvhost-x11-cursor") {}
};

#if QV_HAVE_XTEST

using namespace qvhost_x11;

TEST_F(QvhostX11Cursor, TheCursorSaysWhatAPressWouldDo) {
    if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << ")";
    Xvfb xvfb;
    std::string why;
    ASSERT_TRUE(xvfb.Start(&why)) << why;
    RunningQvhost qvhost;
    ASSERT_TRUE(qvhost.Start("open " + Brochure() + " --size 1000x700 --zoom 100 --display " + xvfb.Display() +
                                 " --seconds 120 --save " + In("saved.json"),
                             In("out.txt")));
    ASSERT_NE(qvhost.Await("draw: on the", 0, 60), std::string::npos) << qvhost.Out() << qvhost.Err();
    Person person(xvfb.Display());
    ASSERT_TRUE(person.Usable()) << "no XTest or XFixes on " << xvfb.Display();
    Window window = 0;
    for (int i = 0; i < 3000 && !window && !qvhost.Exited(); ++i, Person::Pause(10))
        window = person.FindWindow("Brochure");
    ASSERT_NE(window, 0u) << qvhost.Out() << qvhost.Err();
    person.Use(window);

    // At rest over the page with the selection tool: the arrow.
    person.MoveTo(600, 500);
    person.MoveTo(601, 500);
    EXPECT_EQ(person.AwaitCursor("left_ptr"), "left_ptr");
    // Space held: a press would grab the view.
    person.Key(XK_space, true);
    EXPECT_EQ(person.AwaitCursor("hand2"), "hand2");
    // The press: grabbing.
    person.Button(true);
    person.MoveTo(640, 520);
    EXPECT_EQ(person.AwaitCursor("hand1"), "hand1");
    person.Button(false);
    EXPECT_EQ(person.AwaitCursor("hand2"), "hand2") << "Space is still held";
    person.Key(XK_space, false);
    EXPECT_EQ(person.AwaitCursor("left_ptr"), "left_ptr");
    // Control and Space: a press would zoom in.
    person.Key(XK_Control_L, true);
    person.Key(XK_space, true);
    EXPECT_EQ(person.AwaitCursor("plus"), "plus");
    person.Key(XK_space, false);
    person.Key(XK_Control_L, false);
    EXPECT_EQ(person.AwaitCursor("left_ptr"), "left_ptr");
    person.Close();
    EXPECT_EQ(qvhost.Wait(30), 0) << qvhost.Out() << qvhost.Err();
}

#else

TEST_F(QvhostX11Cursor, TheCursorSaysWhatAPressWouldDo) {
    FAIL() << "built without XTest or XFixes (libxtst-dev, libxfixes-dev): no person at an X11 window to test";
}

#endif

} // namespace
