#pragma once
#include "host/export.h"
// The optional X11 output of the toolkit's top-level windows.
//
// A host given a display (HostConfig::x11Display) opens one Xlib
// connection; every UI_Window then also gets an X11 window of its pixel
// size, and each paint copies the painted part of the window's image surface
// to it through a cairo-xlib surface (an Expose copies the exposed part).
// The image surface stays the window's truth: the X11 window only shows it.
//
// X events are read on the event loop's input stage, without blocking, and
// go through the window's input (toolkit/window_input.h), the road the
// played script takes too: buttons 1 and 3 (down, up; a quick second and
// third press of button 1 are a double and a triple click), motion (a drag
// while button 1 is held), the wheel (buttons 4 to 7), keys (XLookupKeysym
// to virtual keys), each with the modifiers of the X event's state, which
// become the host's held keys. When the window loses the keyboard (focus
// out, not a grab) no key counts as held any more. A size change of the X11 window resizes the window through its
// presentation when it has one, and the window manager's close request
// closes that presentation.
//
// An X11 window is mapped as soon as its UI window exists (a presentation
// that is not shown yet is shown all the same) and goes with the UI window
// (a closed presentation's boss that someone still holds keeps it). Its
// title is its presentation's full title, taken at each paint ("qvhost" for
// a window no presentation owns).
//
//
// - A display that cannot be opened is reported once, and the host runs
//   headless. A connection that breaks later is reported once too; the
//   windows go on headless.
// - X protocol errors are counted, never fatal (Xlib's default would end
//   the process).
// - While a display is open SIGPIPE is ignored (when the program left it at
//   its default), so that a server that goes away breaks the connection
//   instead of ending the process.
// - Pointer events move the global mouse location (widgets/input_state.h).
// - Virtual keys are the Windows numbers the callers use (E = 69, Escape 27,
//   arrows 37-40); Command is Control, Option/Alt is Alt.
// - Without X11 at build time every call here is a no-op and asking for a
//   display is reported as above.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/windows.h"

namespace qelui::ui {
class UI_Window;
}

namespace qvh {
class EventLoop;
}

QVHOST_PUBLIC_BEGIN
namespace qvh::detail::x11 {

// Whether this host was built with X11 and cairo-xlib.
bool IsSupported();

// Whether a connection to the display `name` can be made now (made and
// closed again); false for an empty name and without X11.
bool CanOpenDisplay(const std::string& name);

// Opens the host's connection to `name` and adds its input hook to `loop`;
// an empty name does nothing. Answers whether the display is open.
bool OpenDisplay(const std::string& name, EventLoop& loop);
// Destroys the X11 windows still open (their UI windows go on headless) and
// closes the connection.
void CloseDisplay();
bool IsDisplayOpen();

// UI_Window's calls: made, going, painted (`area` in window units), its
// surface replaced (a new size or scale factor).
void WindowCreated(qelui::ui::UI_Window& window);
void WindowDestroyed(qelui::ui::UI_Window& window);
void WindowPainted(qelui::ui::UI_Window& window, const RECT& area);
void WindowSurfaceChanged(qelui::ui::UI_Window& window);

// The pointer's shape over the windows: the host's cursor ID (the session's
// current cursor, widgets/input_services.h) shown as the X cursor of that
// shape, made once per connection from the server's cursor font and named
// after it (XFixes), so that another client can tell which one shows.
// Every window shows the current cursor from the moment it is made.
void ShowCursor(int32_t cursorID);
// The name of the cursor font's shape a cursor ID shows ("left_ptr" for
// the arrow and every ID the host does not know).
const char* CursorShapeName(int32_t cursorID);

// The X11 window (an XID) showing `window`; 0 when it has none.
unsigned long NativeWindowOf(const qelui::ui::UI_Window& window);
// Waits until the X server has handled every request sent so far.
void Sync();
// X protocol errors seen since the display was opened.
int ProtocolErrorCount();
// Process-wide Xlib error handlers that count protocol errors instead of
// ending the process and let a broken connection be noticed (the host's
// connection and the tests' client both rely on them).
void InstallErrorHandlers();

} // namespace qvh::detail::x11
QVHOST_PUBLIC_END

QVHOST_PUBLIC_BEGIN
namespace qvh::test {

// A second, independent X client for tests: reads back what a host window
// shows and sends it synthetic events (XSendEvent), as another program
// would. Every call answers false / nil when the client is not connected.
class X11TestClient {
public:
    explicit X11TestClient(const std::string& display);
    ~X11TestClient();
    X11TestClient(const X11TestClient&) = delete;
    X11TestClient& operator=(const X11TestClient&) = delete;

    bool IsOpen() const { return fDisplay != nullptr; }
    // 0xRRGGBB of a pixel of a viewable window (XGetImage).
    std::optional<uint32_t> ReadPixel(unsigned long window, int x, int y);
    // Every pixel of a viewable window (one XGetImage), 0xRRGGBB row by row.
    struct Image {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    std::optional<Image> ReadImage(unsigned long window);
    // The window's size as the server has it.
    std::optional<std::pair<int, int>> WindowSize(unsigned long window);
    // _NET_WM_NAME of the window.
    std::optional<std::string> WindowTitle(unsigned long window);
    // `state`: X modifier and button masks; `time`: the event's X time.
    bool SendButton(unsigned long window, bool press, unsigned button, int x, int y, unsigned state = 0,
                    unsigned long time = 0);
    bool SendMotion(unsigned long window, int x, int y, unsigned state = 0);
    bool SendKey(unsigned long window, bool press, unsigned long keysym, unsigned state = 0);
    // The window loses the keyboard to another window (`grab`: to a grab,
    // which gives it back).
    bool SendFocusOut(unsigned long window, bool grab = false);
    // The window manager's close request (WM_PROTOCOLS / WM_DELETE_WINDOW).
    bool SendCloseRequest(unsigned long window);
    // Resizes the window as a user would through the window manager.
    bool ResizeWindow(unsigned long window, int width, int height);
    // Unmaps and maps the window again: the server loses what it showed and
    // asks the owner to draw it again (Expose).
    bool Remap(unsigned long window);

private:
    bool Send(unsigned long window, long mask, void* event);

    void* fDisplay = nullptr;  // Display*
};

} // namespace qvh::test
QVHOST_PUBLIC_END
