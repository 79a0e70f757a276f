// Windows shown on an X11 display: each test starts its own Xvfb, opens a
// host on it and checks, from a second X client, what the X11 windows show
// and that the input sent to them reaches the host's widgets. A display that
// cannot be opened (or goes away) leaves the host headless, reported once.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "src/toolkit/x11_output.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "runtime/event_loop.h"
#include "toolkit/input_script.h"
#include "toolkit_test_support.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace {

using namespace toolkit_test;
using qelui::ui::UI_Window;
using qvh::test::X11TestClient;
namespace x11 = qvh::detail::x11;

// X values the tests send (X.h and keysymdef.h numbers).
constexpr unsigned kShiftMask = 1u << 0;
// These bits are or-ed together into the state argument of the client's send calls. The tests
// below expect Control to arrive as the host's command flag and Mod1 as its option flag.
constexpr unsigned kControlMask = 1u << 2;
constexpr unsigned kMod1Mask = 1u << 3;
// The state of an X event describes the moment before it, so a button's press goes out without its
// own mask and its release with it.
constexpr unsigned kButton1Mask = 1u << 8;
// The keysym of a Latin-1 character is its character code, here a small e. The host is expected to
// turn it into virtual key 69, the code of the capital letter, whether or not Shift is down.
constexpr unsigned long kKeyE = 0x0065;
constexpr unsigned long kKeyEscape = 0xFF1B;
constexpr unsigned long kKeyLeft = 0xFF51;

// A full path, because access() and execl() both take it as it stands and do not search PATH.
constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Any failure of stat() counts as absence, so a path that cannot be examined reads as missing.
// Sockets, files and directories are all the same here.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// A private X server on a display number no other server holds.
class Xvfb {
public:
    // Covers a fixture that ends without reaching its TearDown. After an earlier Stop() this does
    // nothing.
    ~Xvfb() { Stop(); }

    // Tries up to 20 display numbers and returns true with the server running and listening. On
    // failure it writes the reason through why, which must not be null, and leaves fPid unset, so
    // Stop() has nothing to end.
    bool Start(std::string* why) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            // The number lies between 300 and 899 and depends on the process, so test processes
            // running side by side tend to start apart. With pid 1000 the first attempt gives 300
            // + 7000 % 600 = 700 and the second 300 + 7031 % 600 = 731. Twenty steps of 31 stay
            // below 600, so no number comes up twice.
            const int number = 300 + static_cast<int>((getpid() * 7 + attempt * 31) % 600);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            // A lock file without a socket also rules a number out. Another server can still take
            // the number after this check, which is why the wait below watches for an early exit
            // of the child.
            if (Exists(socket) || Exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            const pid_t pid = fork();
            if (pid < 0) break;
            if (pid == 0) {
                // The server goes with the test process, however that ends.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                // The server's standard streams go to /dev/null so its messages do not mix with
                // the test output. If that cannot be opened, the child keeps the inherited
                // streams.
                const int null = open("/dev/null", O_RDWR);
                if (null >= 0) {
                    dup2(null, 0);
                    dup2(null, 1);
                    dup2(null, 2);
                }
                const std::string display = ":" + std::to_string(number);
                execl(kXvfb, "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                // Reached when execl() fails, since it does not return otherwise. _exit() skips
                // the exit handlers and buffered output the child copied from the test process;
                // the parent sees the exit and tries another number.
                _exit(127);
            }
            // Its socket appears once it listens; a server that exits first
            // lost the number to another one.
            for (int i = 0; i < 1000; ++i) {
                int status = 0;
                // With WNOHANG the call returns 0 while the child runs and its pid once it has
                // exited. This comes before the socket check so that the socket of a server that
                // won the number is not taken for one made by a child already gone.
                if (waitpid(pid, &status, WNOHANG) == pid) break;
                if (Exists(socket)) {
                    // Stored once the server listens. A positive fPid is what tells Stop() that
                    // there is a process to end.
                    fPid = pid;
                    fNumber = number;
                    return true;
                }
                // 1000 rounds of 10 ms give a server about ten seconds to come up before this
                // attempt is given up.
                usleep(10000);
            }
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        *why = "no Xvfb could be started";
        return false;
    }

    // Asks the server to end and waits until it has, so its connections are gone on return and no
    // zombie is left. Resetting fPid makes a second call harmless, which matters because a test,
    // TearDown and the destructor may all call this.
    void Stop() {
        if (fPid <= 0) return;
        kill(fPid, SIGTERM);
        waitpid(fPid, nullptr, 0);
        fPid = -1;
    }

    // The display name in the form X clients take, such as ":731". It names a server once Start()
    // has returned true.
    std::string Display() const { return ":" + std::to_string(fNumber); }

private:
    pid_t fPid = -1;
    int fNumber = -1;
};

// A host on a fresh Xvfb, and a second client on the same server.
class X11WindowTest : public qvh::test::HostTest {
protected:
    // The server must listen before the host is made, because the host opens its display while it
    // is constructed. The widgets come last, since their bosses have to be defined on that host
    // first. A fatal failure here skips the test body, but TearDown still runs, so it has to cope
    // with members that were never set.
    void SetUp() override {
        // A missing X11 build or server is a failure and not a skip, so these tests cannot drop
        // out of a run unnoticed.
        if (!x11::IsSupported()) FAIL() << "this host was built without X11 (libx11-dev, cairo-xlib)";
        if (access(kXvfb, X_OK) != 0) FAIL() << "Xvfb is not installed (" << kXvfb << "): no X11 window to test";
        std::string why;
        ASSERT_TRUE(fXvfb.Start(&why)) << why;
        // Cleared before the host exists, so whatever its start reports is kept for the tests that
        // count the entries at their end.
        qvh::AssertionLog::Clear();
        qvh::HostConfig config;
        config.printAssertions = false;
        config.x11Display = fXvfb.Display();
        fHost = std::make_unique<qvh::Host>(config);
        ASSERT_TRUE(x11::IsDisplayOpen()) << qvh::test::AssertionTexts();
        DefineToolkitTestBosses(fBosses);
        DefineInputWidget(fBosses);
        Log().clear();
        // A second connection of its own: it reads what the server really holds, independent of
        // what the host believes it has drawn.
        client = std::make_unique<X11TestClient>(fXvfb.Display());
        ASSERT_TRUE(client->IsOpen());

        panel = NewView(kHostToolkitPanelBoss);
        input = NewView(kInputWidgetBoss);
        blue = NewView(kPaintWidgetBoss);
        ASSERT_TRUE(panel && input && blue);
        // The input widget paints red by default, so one pixel tells which widget is drawn at a
        // point.
        As<PaintWidget>(blue.get())->color = 0x0000FF;
        // The panel has the 120 by 90 size most tests give their window. The two children do not
        // overlap: (20, 20) lies in the input widget and (100, 70) in the blue one, and the tests
        // rely on both points.
        panel->SetFrame({0, 0, 120, 90}, 0);
        Add(panel.get(), input.get(), {10, 10, 60, 50});
        Add(panel.get(), blue.get(), {60, 40, 110, 80});
    }
    // The views are let go before the base class tears down, and the server stops last, so a
    // display still open stays reachable until then.
    void TearDown() override {
        panel = InterfacePtr<IControlView>();
        input = InterfacePtr<IControlView>();
        blue = InterfacePtr<IControlView>();
        client.reset();
        HostTest::TearDown();
        fXvfb.Stop();
    }

    // Runs the loop until `done` holds, a bounded number of times.
    bool PumpUntil(const std::function<bool()>& done) {
        // 500 rounds with 2 ms of sleep allow at least a second before the wait fails. Input and
        // answers cross the server, so they may turn up several rounds after they were sent.
        for (int i = 0; i < 500; ++i) {
            // The loop runs before the condition is checked, so work already queued counts in the
            // first round.
            host().GetEventLoop().RunUntilIdle();
            if (done()) return true;
            usleep(2000);
        }
        return false;
    }
    // Every pixel the X11 window shows is the surface's.
    void ExpectXWindowShowsSurface(const UI_Window& window) {
        const unsigned long id = x11::NativeWindowOf(window);
        ASSERT_NE(id, 0u);
        // The server does not order requests of different connections against each other. What the
        // host has drawn must therefore be through before the client reads.
        x11::Sync();
        // A read may yield nothing while the window is not yet viewable, so it is repeated until
        // an image comes back. The last one read is the one compared.
        std::optional<X11TestClient::Image> image;
        ASSERT_TRUE(PumpUntil([&] { return (image = client->ReadImage(id)).has_value(); }))
            << "the X11 window is not viewable";
        // The sizes are checked first so that the loop below stays inside both pictures. A failed
        // assertion leaves this helper, not the test that called it.
        ASSERT_EQ(image->width, window.GetPixelWidth());
        ASSERT_EQ(image->height, window.GetPixelHeight());
        // The surface carries alpha in its top byte and the X11 picture is compared without it:
        // 0xFF00FF00 on the surface has to match 0x00FF00 in the window.
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                ASSERT_EQ(image->At(x, y), window.GetPixel(x, y) & 0xFFFFFF) << "at " << x << "," << y;
    }
    // Turns window coordinates into the screen coordinates events carry, by adding the window's
    // origin. With the origin at (100, 50), the point (20, 25) becomes (120, 75). The panel must
    // be the content of a window for this to mean anything.
    POINT Global(int x, int y) const {
        const POINT origin = As<AbstractControlView>(panel.get())->GetWindowScreenOrigin();
        return POINT{origin.x + x, origin.y + y};
    }

    // Declared before the client and the views, so it is destroyed after them when TearDown did
    // not end the server already.
    Xvfb fXvfb;
    std::unique_ptr<X11TestClient> client;
    InterfacePtr<IControlView> panel, input, blue;
};

TEST_F(X11WindowTest, EachPaintReachesTheXWindowAndExposeRefreshesItFromTheSurface) {
    UI_Window window(120, 90);
    window.SetContentView(panel.get());
    host().GetEventLoop().RunUntilIdle();
    const unsigned long id = x11::NativeWindowOf(window);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(client->WindowSize(id), (std::pair<int, int>{120, 90}));
    ExpectXWindowShowsSurface(window);
    EXPECT_EQ(client->ReadPixel(id, 20, 20), 0xFF0000u);  // the input widget paints red
    EXPECT_EQ(client->ReadPixel(id, 100, 70), 0x0000FFu);

    // A repaint of one widget reaches the X11 window.
    As<PaintWidget>(input.get())->color = 0x00FF00;
    // The test sets the colour field directly, so the widget has to be invalidated by hand for the
    // loop to paint it.
    input->InvalidateRect(nullptr);
    host().GetEventLoop().RunUntilIdle();
    x11::Sync();
    EXPECT_EQ(client->ReadPixel(id, 20, 20), 0x00FF00u);
    ExpectXWindowShowsSurface(window);

    // What the server lost comes back from the surface, without a paint.
    const int paints = window.GetPaintCount();
    // An X server need not keep the contents of an unmapped window. Mapping it again brings an
    // Expose, which the host has to answer for the green pixel to return.
    ASSERT_TRUE(client->Remap(id));
    ASSERT_TRUE(PumpUntil([&] { return client->ReadPixel(id, 20, 20) == 0x00FF00u; }))
        << "an Expose did not refresh the window";
    ExpectXWindowShowsSurface(window);
    // The count taken before the remap is unchanged, so the pixels came from the stored surface
    // and no widget was asked to draw.
    EXPECT_EQ(window.GetPaintCount(), paints);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(X11WindowTest, TheXWindowFollowsTheSurfaceSizeAndScaleFactor) {
    UI_Window window(120, 90);
    window.SetContentView(panel.get());
    ASSERT_TRUE(window.SetScaleFactor(2.0f));
    host().GetEventLoop().RunUntilIdle();
    const unsigned long id = x11::NativeWindowOf(window);
    x11::Sync();
    // The X11 window is measured in device pixels: 120 by 90 window units at a factor of 2 make
    // 240 by 180.
    EXPECT_EQ(client->WindowSize(id), (std::pair<int, int>{240, 180}));
    ExpectXWindowShowsSurface(window);

    window.SetSize(150, 100);
    host().GetEventLoop().RunUntilIdle();
    x11::Sync();
    EXPECT_EQ(client->WindowSize(id), (std::pair<int, int>{300, 200}));
    ExpectXWindowShowsSurface(window);

    // A resize on the display resizes a window no presentation owns
    // directly, in window units.
    ASSERT_TRUE(client->ResizeWindow(id, 260, 140));
    // The way back divides by the factor: 260 by 140 device pixels become 130 by 70 window units.
    // It is polled because the change reaches the host as an event.
    ASSERT_TRUE(PumpUntil([&] { return window.GetWidth() == 130 && window.GetHeight() == 70; }));
    ExpectXWindowShowsSurface(window);
}

TEST_F(X11WindowTest, ButtonsMotionWheelAndKeysBecomeHostEventsAtTheWidgetUnderThePointer) {
    UI_Window window(120, 90);
    window.SetContentView(panel.get());
    host().GetEventLoop().RunUntilIdle();
    const unsigned long id = x11::NativeWindowOf(window);
    ASSERT_NE(id, 0u);
    // Key events go to the key-focus holder.
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
    InterfacePtr<IEventHandler> handler(input.get(), IID_IEVENTHANDLER);
    ASSERT_TRUE(focus && handler);
    ASSERT_TRUE(focus->SetKeyFocus(handler.get(), 1));

    // One input and the host event it must become. The input is a function so that it is sent in
    // its turn, after the log was cleared, and check may be null where the type says enough.
    struct Case {
        const char* what;
        std::function<bool()> send;
        IEvent::EventType type;
        std::function<void(const Received&)> check;
    };
    // The rows run in this order against one window, and presses are followed by their releases,
    // so no button stays down for a later row. The lambdas refer to locals of this test.
    const Case cases[] = {
        {"button 1 press", [&] { return client->SendButton(id, true, 1, 20, 25); }, IEvent::kLButtonDn,
         [&](const Received& r) {
             EXPECT_EQ(r.global, Global(20, 25));
             EXPECT_FALSE(r.released);
             // The host's own mouse position must follow the event, apart from the position stored
             // in the event.
             EXPECT_EQ(GetGlobalMouseLocation(), Global(20, 25));
         }},
        {"button 1 release", [&] { return client->SendButton(id, false, 1, 21, 25, kButton1Mask); },
         IEvent::kLButtonUp, [&](const Received& r) { EXPECT_TRUE(r.released); }},
        {"button 3 press", [&] { return client->SendButton(id, true, 3, 30, 30); }, IEvent::kRButtonDn, nullptr},
        {"button 3 release", [&] { return client->SendButton(id, false, 3, 30, 30); }, IEvent::kRButtonUp,
         [&](const Received& r) { EXPECT_TRUE(r.released); }},
        {"wheel up", [&] { return client->SendButton(id, true, 4, 30, 30); }, IEvent::kMouseWheel,
         [&](const Received& r) { EXPECT_EQ(r.wheel, (ZQPoint{0, 1})); }},
        {"wheel down", [&] { return client->SendButton(id, true, 5, 30, 30); }, IEvent::kMouseWheel,
         [&](const Received& r) { EXPECT_EQ(r.wheel, (ZQPoint{0, -1})); }},
        {"motion with button 1", [&] { return client->SendMotion(id, 40, 30, kButton1Mask); }, IEvent::kMouseDrag,
         [&](const Received& r) { EXPECT_EQ(r.global, Global(40, 30)); }},
        {"motion", [&] { return client->SendMotion(id, 41, 31); }, IEvent::kMouseMove, nullptr},
        {"press with modifiers",
         [&] { return client->SendButton(id, true, 1, 20, 20, kShiftMask | kControlMask | kMod1Mask); },
         IEvent::kLButtonDn,
         [&](const Received& r) {
             EXPECT_TRUE(r.shift);
             EXPECT_TRUE(r.command);  // Command is Control
             EXPECT_TRUE(r.optionAlt);
         }},
        {"key e", [&] { return client->SendKey(id, true, kKeyE); }, IEvent::kKeyDown,
         [&](const Received& r) {
             // The virtual key names the key and the character what it types: the shifted row
             // below keeps 69 while its character becomes a capital E.
             EXPECT_EQ(r.virtualKey, 69);
             EXPECT_EQ(r.character, u'e');
             EXPECT_FALSE(r.shift);
         }},
        {"shifted key e", [&] { return client->SendKey(id, true, kKeyE, kShiftMask); }, IEvent::kKeyDown,
         [&](const Received& r) {
             EXPECT_EQ(r.virtualKey, 69);
             EXPECT_EQ(r.character, u'E');
             EXPECT_TRUE(r.shift);
         }},
        {"escape up", [&] { return client->SendKey(id, false, kKeyEscape); }, IEvent::kKeyUp,
         [&](const Received& r) { EXPECT_EQ(r.virtualKey, 27); }},
        {"left arrow", [&] { return client->SendKey(id, true, kKeyLeft); }, IEvent::kKeyDown,
         [&](const Received& r) { EXPECT_EQ(r.virtualKey, 0x25); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        ASSERT_TRUE(c.send());
        ASSERT_TRUE(PumpUntil([] { return !Log().empty(); })) << "no host event";
        // Exactly one event per input. This also guards the access to the first entry that
        // follows.
        ASSERT_EQ(Log().size(), 1u);
        EXPECT_EQ(Log()[0].type, c.type);
        if (c.check) c.check(Log()[0]);
    }

    // Over the other widget, whose handler records nothing, the input widget
    // hears nothing.
    Log().clear();
    ASSERT_TRUE(client->SendButton(id, true, 1, 100, 70));
    // Events sent by one client arrive in the order they were sent, so once this press is logged
    // the one over the blue widget has been handled too. A single entry at (20, 20) then proves
    // that the earlier press did not reach the input widget.
    ASSERT_TRUE(client->SendButton(id, true, 1, 20, 20, 0, 999999));  // a marker after it
    ASSERT_TRUE(PumpUntil([] { return !Log().empty(); }));
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].global, Global(20, 20));
}

TEST_F(X11WindowTest, QuickSecondAndThirdPressesAreDoubleAndTripleClicks) {
    UI_Window window(120, 90);
    window.SetContentView(panel.get());
    host().GetEventLoop().RunUntilIdle();
    const unsigned long id = x11::NativeWindowOf(window);
    ASSERT_NE(id, 0u);
    // The times are in milliseconds and each row is judged against the ones before it. 1000, 1200
    // and 1400 lie 200 apart and within a pixel, giving single, double and triple. 3000 comes 1500
    // after its predecessor, and 3100 is quick enough but 20 pixels away, so both start over.
    // Reordering the rows changes what they mean.
    const struct {
        unsigned long time;
        int x;
        IEvent::EventType type;
    } presses[] = {
        {1000, 20, IEvent::kLButtonDn},    {1200, 21, IEvent::kButtonDblClk}, {1400, 20, IEvent::kButtonTrplClk},
        {1500, 20, IEvent::kLButtonDn},    // after a triple click a new series begins
        {3000, 20, IEvent::kLButtonDn},    // too late
        {3100, 40, IEvent::kLButtonDn},    // too far
    };
    for (const auto& p : presses) {
        Log().clear();
        ASSERT_TRUE(client->SendButton(id, true, 1, p.x, 20, 0, p.time));
        ASSERT_TRUE(PumpUntil([] { return !Log().empty(); }));
        // The first entry is judged, since the log was emptied before the press. No releases are
        // sent between the presses, so the series rests on time and place alone.
        EXPECT_EQ(Log()[0].type, p.type) << "press at " << p.time;
    }
}

TEST_F(X11WindowTest, TheXEventsStateIsTheHostsHeldKeysAndALostKeyboardLetsThemGo) {
    UI_Window window(120, 90);
    window.SetContentView(panel.get());
    host().GetEventLoop().RunUntilIdle();
    const unsigned long id = x11::NativeWindowOf(window);
    ASSERT_NE(id, 0u);
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
    InterfacePtr<IEventHandler> handler(input.get(), IID_IEVENTHANDLER);
    ASSERT_TRUE(focus && handler && focus->SetKeyFocus(handler.get(), 1));
    constexpr unsigned long kKeyControl = 0xFFE3, kKeySpace = 0x0020;
    struct Case {
        const char* what;
        std::function<bool()> send;
        IEvent::EventType type;
        // Taken by the widget while it handled the event, not read after the loop went idle.
        bool command, space, button;  // held while the event was handled
    };
    // The state sent with a key is the one before it, yet the host must already count the change.
    // Control down goes out with an empty state and is expected as held; control up goes out with
    // the Control mask and is expected as released.
    const Case cases[] = {
        {"control down", [&] { return client->SendKey(id, true, kKeyControl); }, IEvent::kKeyDown, true, false, false},
        {"press with control", [&] { return client->SendButton(id, true, 1, 20, 20, kControlMask); },
         IEvent::kLButtonDn, true, false, true},
        {"release", [&] { return client->SendButton(id, false, 1, 20, 20, kControlMask | kButton1Mask); },
         IEvent::kLButtonUp, true, false, false},
        {"space down", [&] { return client->SendKey(id, true, kKeySpace, kControlMask); }, IEvent::kKeyDown, true,
         true, false},
        // Space is not a modifier of the X state: it stays held until its release.
        {"motion", [&] { return client->SendMotion(id, 30, 30, kControlMask); }, IEvent::kMouseMove, true, true, false},
        {"control up", [&] { return client->SendKey(id, false, kKeyControl, kControlMask); }, IEvent::kKeyUp, false,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        ASSERT_TRUE(c.send());
        ASSERT_TRUE(PumpUntil([] { return !Log().empty(); })) << "no host event";
        EXPECT_EQ(Log()[0].type, c.type);
        EXPECT_EQ(Log()[0].commandHeld, c.command);
        EXPECT_EQ(Log()[0].spaceHeld, c.space);
        EXPECT_EQ(Log()[0].buttonDown, c.button);
    }
    // No row released the space key, so it must still be down here, although the last row's X
    // state named nothing but Control.
    EXPECT_TRUE(IsSpaceKeyPressed());
    // A grab takes the keyboard only for a while: the keys stay held.
    ASSERT_TRUE(client->SendFocusOut(id, true));
    ASSERT_TRUE(client->SendKey(id, true, kKeyE));  // a marker after it
    // The log was not cleared after the last row and still holds its one event, so a size above 1
    // means the marker has arrived and the focus change before it has been handled.
    ASSERT_TRUE(PumpUntil([] { return Log().size() > 1; }));
    EXPECT_TRUE(IsSpaceKeyPressed());
    // Another window takes the keyboard: its releases go there, so nothing
    // counts as held here any more.
    ASSERT_TRUE(client->SendFocusOut(id));
    // The held key itself is polled, without relying on a widget event to mark the loss of the
    // keyboard.
    ASSERT_TRUE(PumpUntil([] { return !IsSpaceKeyPressed(); })) << "space stayed held";
    // The marker above pressed the e key and never released it, so it has to be let go together
    // with the space key.
    EXPECT_FALSE(IsVirtualKeyPressed(69));
}

TEST_F(X11WindowTest, APlayedScriptReachesTheWidgetsAsTheSameEventsAsTheXWindowsInput) {
    UI_Window window(120, 90);
    window.SetContentView(panel.get());
    host().GetEventLoop().RunUntilIdle();
    const unsigned long id = x11::NativeWindowOf(window);
    ASSERT_NE(id, 0u);
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
    InterfacePtr<IEventHandler> handler(input.get(), IID_IEVENTHANDLER);
    ASSERT_TRUE(focus && handler && focus->SetKeyFocus(handler.get(), 1));
    // A person holds each modifier with its key: the key's press comes with
    // the state before it, its release with the state that holds it.
    constexpr unsigned long kShiftL = 0xFFE1, kControlL = 0xFFE3, kAltL = 0xFFE9;
    // The same input as the script below, step by step. Its first line is the first three entries,
    // the move the next three, the up one entry, the right click six with its two modifiers around
    // it, and the key four: 17 in all.
    const std::vector<std::function<bool()>> sent = {
        [&] { return client->SendKey(id, true, kShiftL); },
        [&] { return client->SendButton(id, true, 1, 20, 25, kShiftMask); },
        [&] { return client->SendKey(id, false, kShiftL, kShiftMask | kButton1Mask); },
        [&] { return client->SendKey(id, true, kShiftL, kButton1Mask); },
        [&] { return client->SendMotion(id, 30, 30, kShiftMask | kButton1Mask); },
        [&] { return client->SendKey(id, false, kShiftL, kShiftMask | kButton1Mask); },
        [&] { return client->SendButton(id, false, 1, 30, 30, kButton1Mask); },
        [&] { return client->SendKey(id, true, kControlL); },
        [&] { return client->SendKey(id, true, kAltL, kControlMask); },
        [&] { return client->SendButton(id, true, 3, 40, 20, kControlMask | kMod1Mask); },
        [&] { return client->SendButton(id, false, 3, 40, 20, kControlMask | kMod1Mask); },
        [&] { return client->SendKey(id, false, kAltL, kControlMask | kMod1Mask); },
        [&] { return client->SendKey(id, false, kControlL, kControlMask); },
        [&] { return client->SendKey(id, true, kShiftL); },
        [&] { return client->SendKey(id, true, kKeyE, kShiftMask); },
        [&] { return client->SendKey(id, false, kKeyE, kShiftMask); },
        [&] { return client->SendKey(id, false, kShiftL, kShiftMask); },
    };
    Log().clear();
    // Both runs start from the same pointer position. The key events before the first click carry
    // it, and the comparison at the end includes it.
    qvh::test::SetGlobalMouseLocation({0, 0});
    for (const auto& send : sent) {
        const size_t before = Log().size();
        ASSERT_TRUE(send());
        // Waiting for the log to grow after each step shows that each one makes an event of its
        // own. Sent all at once, a silent step could hide behind its neighbours.
        ASSERT_TRUE(PumpUntil([&] { return Log().size() > before; })) << "no host event";
    }
    // A copy, because the log is cleared for the second run.
    const std::vector<Received> fromX11 = Log();

    Log().clear();
    qvh::test::SetGlobalMouseLocation({0, 0});
    std::string error;
    auto script = qvh::InputScript::Parse(
        "down 20,25 shift\nmove 30,30 shift\nup 30,30\nright-click 40,20 command option\nkey e shift\n", "same.txt",
        &error);
    ASSERT_TRUE(script) << error;
    auto failure = script->Play(window, nullptr);
    ASSERT_FALSE(failure) << failure->message;
    // Read without running the loop again, so the script must have delivered its events by the
    // time Play() returns.
    const std::vector<Received> played = Log();

    // The sizes must agree before the loop indexes both lists by the same position.
    ASSERT_EQ(played.size(), fromX11.size());
    for (size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i + 1));
        const Received &a = fromX11[i], &b = played[i];
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.global, b.global);
        EXPECT_EQ(a.virtualKey, b.virtualKey);
        EXPECT_EQ(a.character, b.character);
        EXPECT_EQ(std::tie(a.shift, a.command, a.optionAlt, a.released), std::tie(b.shift, b.command, b.optionAlt, b.released));
        EXPECT_EQ(std::tie(a.shiftHeld, a.commandHeld, a.optionHeld, a.spaceHeld, a.buttonDown),
                  std::tie(b.shiftHeld, b.commandHeld, b.optionHeld, b.spaceHeld, b.buttonDown));
        EXPECT_EQ(a.mouse, b.mouse);
    }
}

TEST_F(X11WindowTest, APresentationWindowTakesItsTitleSizeAndCloseRequestFromTheDisplay) {
    IDocument* document = qvh::model::NewDocument("Journal");
    IDocumentPresentation* presentation = qvh::test::OpenTestWindow(document);
    ASSERT_NE(presentation, nullptr);
    // A plain pointer into the open window. It is good until the window closes and is not used
    // after the close request below.
    UI_Window* ui = nullptr;
    {
        // Not held past here: the window boss would outlive its closing.
        InterfacePtr<IWindow> platform(presentation, IID_IWINDOW);
        ASSERT_TRUE(platform);
        ui = platform->GetUIWindow();
    }
    ASSERT_NE(ui, nullptr);
    host().GetEventLoop().RunUntilIdle();
    const unsigned long id = x11::NativeWindowOf(*ui);
    ASSERT_NE(id, 0u);
    x11::Sync();
    EXPECT_EQ(client->WindowTitle(id), "qvhost");  // no labels yet
    // The title follows the presentation's full title at the next paint.
    const std::string title = "Journal \xE2\x80\x94 \xC3\x9C" "bersicht";
    presentation->SetPresentationLabels(ZQString("Journal"), ZQString("Journal"), ZQString(title));
    ui->Invalidate(nullptr);
    host().GetEventLoop().RunUntilIdle();
    x11::Sync();
    EXPECT_EQ(client->WindowTitle(id), title);

    // A user's resize goes through the presentation, which keeps its ranges.
    DocumentPresentation* base = DocumentPresentation::From(presentation);
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(client->ResizeWindow(id, 640, 480));
    ASSERT_TRUE(PumpUntil([&] { return base->GetSize() == ZQPoint{640, 480}; }));
    EXPECT_EQ(ui->GetWidth(), 640);
    EXPECT_EQ(ui->GetHeight(), 480);
    // The window is 640 wide at this point, so the new maximum of 500 narrows it at once while the
    // height stays 480.
    base->ChangeWidthRange(100, 500);
    host().GetEventLoop().RunUntilIdle();
    x11::Sync();
    EXPECT_EQ(client->WindowSize(id), (std::pair<int, int>{500, 480}));
    ASSERT_TRUE(client->ResizeWindow(id, 800, 300));
    // The width of 800 is cut to 500 and the height of 300 is taken as asked.
    ASSERT_TRUE(PumpUntil([&] { return base->GetSize() == ZQPoint{500, 300}; }));
    x11::Sync();
    // The presentation settles first; the X11 window was already made 800 wide by the client and
    // has to be set back, which takes further rounds.
    ASSERT_TRUE(PumpUntil([&] { return client->WindowSize(id) == std::pair<int, int>{500, 300}; }))
        << "the X11 window did not take the size the presentation kept";
    // Beyond the range again: the presentation's size does not change, and
    // the X11 window still goes back to it.
    ASSERT_TRUE(client->ResizeWindow(id, 900, 300));
    ASSERT_TRUE(PumpUntil([&] { return client->WindowSize(id) == std::pair<int, int>{500, 300}; }))
        << "the X11 window kept a size the presentation refused";
    EXPECT_EQ(base->GetSize(), (ZQPoint{500, 300}));

    // The window manager's close button closes the presentation, and its
    // X11 window goes with it.
    ASSERT_TRUE(client->SendCloseRequest(id));
    // This test opened a single window, so an empty order means that it has closed.
    ASSERT_TRUE(PumpUntil([&] { return qvh::Windows::ZOrder().empty(); })) << "the close request was not obeyed";
    x11::Sync();
    // The client gets no size for a window the server no longer knows.
    EXPECT_FALSE(client->WindowSize(id).has_value());
}

TEST_F(X11WindowTest, ALostDisplayIsReportedOnceAndTheWindowsGoOnHeadless) {
    UI_Window window(120, 90);
    window.SetContentView(panel.get());
    host().GetEventLoop().RunUntilIdle();
    ASSERT_NE(x11::NativeWindowOf(window), 0u);
    // The client leaves while its server still runs, so that the host's connection is the one that
    // gets lost.
    client.reset();
    fXvfb.Stop();
    // The loss is noticed while the event loop runs, not at the moment the server ends.
    ASSERT_TRUE(PumpUntil([] { return !x11::IsDisplayOpen(); }));
    As<PaintWidget>(input.get())->color = 0x00FF00;
    input->InvalidateRect(nullptr);
    host().GetEventLoop().RunUntilIdle();
    // Read from the surface, with its alpha byte: painting goes on with no display to show it.
    EXPECT_EQ(window.GetPixel(20, 20), 0xFF00FF00u);
    // A window made after the loss must come up without an X11 window and without a second report.
    UI_Window later(50, 50);
    host().GetEventLoop().RunUntilIdle();
    EXPECT_EQ(x11::NativeWindowOf(later), 0u);
    EXPECT_EQ(qvh::AssertionLog::Count("was lost"), 1) << qvh::test::AssertionTexts();
    // One entry in total, and the line above shows it is the loss. The later paint and the new
    // window added nothing.
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u) << qvh::test::AssertionTexts();
}

TEST_F(X11WindowTest, QV_X11_DISPLAYNamesADisplayWhenTheConfigurationDoesNotButDISPLAYNever) {
    // Tells an unset variable from an empty one, so that restoring can unset it again. The value
    // is copied because setenv() may invalidate what getenv() returned.
    const auto save = [](const char* name) -> std::optional<std::string> {
        const char* value = getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    const auto savedDisplay = save("DISPLAY"), savedQvDisplay = save("QV_X11_DISPLAY");
    // The fixture's host goes before others are made. Its server keeps running and serves as the
    // display named below.
    fHost.reset();
    // Sets both variables, makes a host whose configuration names no display and reports whether
    // one was opened. The answer is taken before that host is destroyed.
    const auto hostWith = [&](const char* qvDisplay, const char* display) {
        if (qvDisplay)
            setenv("QV_X11_DISPLAY", qvDisplay, 1);
        else
            unsetenv("QV_X11_DISPLAY");
        setenv("DISPLAY", display, 1);
        qvh::HostConfig config;
        config.printAssertions = false;
        auto h = std::make_unique<qvh::Host>(config);
        const bool open = x11::IsDisplayOpen();
        h.reset();
        return open;
    };
    EXPECT_TRUE(hostWith(fXvfb.Display().c_str(), ":0"));
    // DISPLAY names a server known to be running, so a closed display here means that the variable
    // was ignored and not that the connection failed.
    EXPECT_FALSE(hostWith(nullptr, fXvfb.Display().c_str()));
    // Expectations do not leave the test, so the environment is put back even when one of them has
    // failed.
    restore("DISPLAY", savedDisplay);
    restore("QV_X11_DISPLAY", savedQvDisplay);
    // Running without any display named is a normal state and must not be reported.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// --- without a usable display -----------------------------------------------------

// Makes its own host, with the display named by the parameter.
class X11BadDisplayTest : public qvh::test::HostTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Empty on purpose: the base class's setup is not run, because the host has to be made with
    // the display name the test works out from its parameter.
    void SetUp() override {}
};

TEST_P(X11BadDisplayTest, IsReportedOnceAndEveryWindowStaysHeadless) {
    std::string name = GetParam();
    // The parameter "free" stands for a number chosen at run time. The search starts at 900, above
    // the range Xvfb::Start() picks from, so servers of tests running alongside do not get in the
    // way.
    if (name == "free") {
        // A display number no server holds.
        for (int n = 900; n < 1000 && name == "free"; ++n)
            if (!Exists("/tmp/.X11-unix/X" + std::to_string(n))) name = ":" + std::to_string(n);
    }
    qvh::AssertionLog::Clear();
    qvh::HostConfig config;
    config.printAssertions = false;
    config.x11Display = name;
    fHost = std::make_unique<qvh::Host>(config);
    DefineToolkitTestBosses(fBosses);
    EXPECT_FALSE(x11::IsDisplayOpen());
    auto red = NewView(kPaintWidgetBoss);
    {
        // The windows live in a block of their own, so anything reported while they are destroyed
        // is part of the counts below.
        UI_Window first(40, 30), second(20, 20);
        first.SetContentView(red.get());
        host().GetEventLoop().RunUntilIdle();
        EXPECT_EQ(x11::NativeWindowOf(first), 0u);
        EXPECT_EQ(x11::NativeWindowOf(second), 0u);
        EXPECT_EQ(first.GetPixel(5, 5), 0xFFFF0000u);  // painted headless all the same
    }
    // The report has to contain the display name. Together with the total below, this shows that
    // two windows did not lead to a second report.
    EXPECT_EQ(qvh::AssertionLog::Count(name), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u) << qvh::test::AssertionTexts();
}

INSTANTIATE_TEST_SUITE_P(Names, X11BadDisplayTest, ::testing::Values(std::string("free"), std::string("no display")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold letters, digits and underscores, so the
                             // parameter with a space in it needs a name of its own.
                             return info.param == "free" ? std::string("UnusedNumber") : std::string("NotADisplayName");
                         });

TEST(X11DisplayConfigTest, AHostWithoutADisplayOpensNone) {
    // The variable applies to a host whose configuration names no display, so with it set this
    // test could not expect a closed one.
    if (getenv("QV_X11_DISPLAY")) GTEST_SKIP() << "QV_X11_DISPLAY asks every host for a display";
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    EXPECT_FALSE(x11::IsDisplayOpen());
    // Declared after the host, so it is destroyed before it.
    UI_Window window(10, 10);
    EXPECT_EQ(x11::NativeWindowOf(window), 0u);
}

} // namespace
