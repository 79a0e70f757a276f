#pragma once
// A person at a private X11 display, for the end-to-end tests that give
// qvhost real input: a private Xvfb (a display number of its own, ready
// before any client connects), qvhost running on it with its output read
// as it grows, and the pointer, the button and the keys given through XTest
// (the server makes the events, as from a mouse and a keyboard).
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if QV_HAVE_XTEST
// After everything else: Xlib's macros (None, Bool, Status) must reach
// nothing but the including file's own calls.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#endif

namespace qvhost_x11 {

using Clock = std::chrono::steady_clock;

inline std::string Qvhost() { return std::string(QV_TEST_BIN_DIR) + "/qvhost"; }

inline std::string Text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

#if QV_HAVE_XTEST

inline constexpr const char* kXvfb = "/usr/bin/Xvfb";

// A private X server on a display number no other server holds: Xvfb
// chooses a free number itself and writes it to a pipe once it takes
// clients, so that tests starting servers at the same time never share one
// and no client connects before the server is ready.
class Xvfb {
public:
    ~Xvfb() { Stop(); }
    bool Start(std::string* why) {
        int ready[2];
        if (pipe(ready) != 0) {
            *why = "no pipe for Xvfb's display number";
            return false;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            close(ready[0]);
            close(ready[1]);
            *why = "Xvfb could not be started";
            return false;
        }
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(ready[0]);
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            const std::string fd = std::to_string(ready[1]);
            // -noreset: qvhost looks at the display before it opens it, and a
            // server whose last client has gone resets, refusing the next
            // client while it does; a desktop's server always has clients.
            execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            *why = "Xvfb exited before it took clients";
            return false;
        }
        fPid = pid;
        fNumber = std::stoi(number);
        return true;
    }
    void Stop() {
        if (fPid <= 0) return;
        kill(fPid, SIGTERM);
        waitpid(fPid, nullptr, 0);
        fPid = -1;
    }
    std::string Display() const { return ":" + std::to_string(fNumber); }

private:
    pid_t fPid = -1;
    int fNumber = -1;
};

// qvhost running on the display, its standard output in a file read as it grows.
class RunningQvhost {
public:
    bool Start(const std::string& arguments, const std::string& outFile) {
        fOut = outFile;
        fPid = fork();
        if (fPid < 0) return false;
        if (fPid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open((outFile + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0) _exit(126);
            dup2(out, 1);
            dup2(err, 2);
            const std::string command = "exec " + Qvhost() + " " + arguments;
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return true;
    }
    ~RunningQvhost() {
        if (fPid > 0) {
            kill(fPid, SIGKILL);
            waitpid(fPid, nullptr, 0);
        }
    }
    std::string Out() const { return Text(fOut); }
    std::string Err() const { return Text(fOut + ".err"); }
    // Waits until the output holds `text` after the first `from` bytes;
    // where it ends, or npos after `seconds`.
    size_t Await(const std::string& text, size_t from, double seconds = 30) const {
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (Clock::now() < end) {
            const std::string out = Out();
            const size_t at = out.size() > from ? out.find(text, from) : std::string::npos;
            if (at != std::string::npos) return at + text.size();
            if (Exited()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::string::npos;
    }
    bool Exited() const {
        if (fStatus >= 0) return true;
        int status = 0;
        if (waitpid(fPid, &status, WNOHANG) != fPid) return false;
        fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        fPid = -1;
        return true;
    }
    // The exit status once it has ended (-1 when it did not end in time).
    int Wait(double seconds) {
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!Exited() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return fStatus;
    }

private:
    std::string fOut;
    mutable pid_t fPid = -1;
    mutable int fStatus = -1;
};

// A person at the display: the pointer, the button and the keys through
// XTest, and what the server shows (the window, the cursor).
class Person {
public:
    explicit Person(const std::string& display) : fDisplay(XOpenDisplay(display.c_str())) {}
    ~Person() {
        if (fDisplay) XCloseDisplay(fDisplay);
    }
    bool Usable() const {
        int event = 0, error = 0, major = 0, minor = 0;
        return fDisplay && XTestQueryExtension(fDisplay, &event, &error, &major, &minor) &&
               XFixesQueryExtension(fDisplay, &event, &error);
    }
    // The top-level window whose name starts with `title`; 0 when none shows.
    Window FindWindow(const std::string& title) {
        Window root = DefaultRootWindow(fDisplay), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(fDisplay, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(fDisplay, children[i], &name) && name) {
                if (std::string(name).rfind(title, 0) == 0) found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
        return found;
    }
    void Use(Window window) {
        fWindow = window;
        Window child = 0;
        XTranslateCoordinates(fDisplay, window, DefaultRootWindow(fDisplay), 0, 0, &fOriginX, &fOriginY, &child);
    }
    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(fDisplay, -1, fOriginX + x, fOriginY + y, 0);
        XFlush(fDisplay);
    }
    void Button(bool press) {
        XTestFakeButtonEvent(fDisplay, 1, press, 0);
        XFlush(fDisplay);
    }
    void Click(int x, int y) {
        MoveTo(x, y);
        Button(true);
        Button(false);
    }
    void Key(KeySym sym, bool press) {
        XTestFakeKeyEvent(fDisplay, XKeysymToKeycode(fDisplay, sym), press, 0);
        XFlush(fDisplay);
    }
    void Type(KeySym sym, KeySym modifier = NoSymbol) {
        if (modifier != NoSymbol) Key(modifier, true);
        Key(sym, true);
        Key(sym, false);
        if (modifier != NoSymbol) Key(modifier, false);
    }
    // The name of the cursor the server shows now ("" when it has none).
    std::string CursorName() {
        XFixesCursorImage* image = XFixesGetCursorImage(fDisplay);
        if (!image) return "";
        std::string name = image->name ? image->name : "";
        XFree(image);
        return name;
    }
    // Waits until the cursor shown is `name`; the last one seen.
    std::string AwaitCursor(const std::string& name, double seconds = 10) {
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        std::string seen = CursorName();
        while (seen != name && Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            seen = CursorName();
        }
        return seen;
    }
    // The colour the window shows at (x, y) of its own pixels: 0xRRGGBB.
    uint32_t PixelAt(int x, int y) {
        XImage* image = XGetImage(fDisplay, fWindow, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0xFFFFFFFFu;
        const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return pixel;
    }
    // The pixels the server shows of the window's rectangle, row by row.
    std::vector<unsigned long> Pixels(int left, int top, int width, int height) {
        std::vector<unsigned long> pixels;
        XSync(fDisplay, False);
        XImage* image = XGetImage(fDisplay, fWindow, left, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image) return pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }
    // The window manager's close request.
    void Close() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = fWindow;
        event.xclient.message_type = XInternAtom(fDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(fDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(fDisplay, fWindow, False, NoEventMask, &event);
        XFlush(fDisplay);
    }
    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    Display* fDisplay;
    Window fWindow = 0;
    int fOriginX = 0, fOriginY = 0;
};

#endif

} // namespace qvhost_x11
