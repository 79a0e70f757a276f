// The tests' second X client (see x11_output.h): a connection of its own,
// so that what it reads is what the server shows to any program.
#include "x11_output.h"

#if QV_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace qvh::test {

#if !QV_HAVE_X11

// Connects to an X server as an ordinary program, so that windows owned by another connection can
// be read back and driven with made-up input. Reads ask the server for attributes, properties or
// pixels and turn a refusal into nullopt. The input calls each fill an XEvent and pass it to Send,
// which posts it and waits for the server; resizing and remapping are plain requests followed by
// the same wait. All of them depend on the connection made in the constructor and give up at once
// without it. A build without X11 has stubs that refuse in the same way, so callers need no
// conditional code.
X11TestClient::X11TestClient(const std::string&) {}
X11TestClient::~X11TestClient() = default;
std::optional<uint32_t> X11TestClient::ReadPixel(unsigned long, int, int) { return std::nullopt; }
std::optional<X11TestClient::Image> X11TestClient::ReadImage(unsigned long) { return std::nullopt; }
std::optional<std::pair<int, int>> X11TestClient::WindowSize(unsigned long) { return std::nullopt; }
std::optional<std::string> X11TestClient::WindowTitle(unsigned long) { return std::nullopt; }
bool X11TestClient::SendButton(unsigned long, bool, unsigned, int, int, unsigned, unsigned long) { return false; }
bool X11TestClient::SendMotion(unsigned long, int, int, unsigned) { return false; }
bool X11TestClient::SendKey(unsigned long, bool, unsigned long, unsigned) { return false; }
bool X11TestClient::SendCloseRequest(unsigned long) { return false; }
bool X11TestClient::SendFocusOut(unsigned long, bool) { return false; }
bool X11TestClient::ResizeWindow(unsigned long, int, int) { return false; }
bool X11TestClient::Remap(unsigned long) { return false; }
bool X11TestClient::Send(unsigned long, long, void*) { return false; }

#else

namespace {

// The header keeps the connection as void* so that it need not include Xlib; each use casts it
// back here.
Display* D(void* display) { return static_cast<Display*>(display); }

// A broken connection (the server was stopped) must not end the test process.
void IgnoreLostConnection(Display*, void*) {}

// Event times far apart unless a test gives its own.
Time gNextTime = 100000;
// Zero means "pick a time". A given time leaves the counter alone: asking with 0, 5000, 0 in a
// fresh process gives 110000, 5000, 120000. X times are milliseconds, so picked times lie ten
// seconds apart and two clicks do not merge into a double click by accident; a test that wants one
// passes close times itself. The counter is shared by all clients of the process.
Time NextTime(unsigned long given) {
    if (given) return given;
    gNextTime += 10000;
    return gNextTime;
}

// IsViewable needs the window and all its ancestors to be mapped. XGetImage on a window that is
// not viewable is a protocol error, so this is asked first.
bool Viewable(Display* d, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

X11TestClient::X11TestClient(const std::string& display) {
    // With an empty name fDisplay stays null, and every later call answers false or nullopt.
    if (display.empty()) return;
    // A failed request (a window that is not there, not viewable) must not
    // end the test process either.
    qvh::detail::x11::InstallErrorHandlers();
    // The error handlers are process-wide and must be in place before the first request can fail,
    // hence before the connection is opened.
    fDisplay = XOpenDisplay(display.c_str());
    // Xlib ends the process after an I/O error unless the display has an exit handler of its own.
    // This one belongs to the connection, so it can only be set once that is open.
    if (fDisplay) XSetIOErrorExitHandler(D(fDisplay), &IgnoreLostConnection, nullptr);
}

X11TestClient::~X11TestClient() {
    if (fDisplay) XCloseDisplay(D(fDisplay));
}

// The coordinates are the window's own and must lie inside it; otherwise the server refuses the
// image and the answer is nullopt.
std::optional<uint32_t> X11TestClient::ReadPixel(unsigned long window, int x, int y) {
    if (!fDisplay) return std::nullopt;
    Display* d = D(fDisplay);
    // Flushes this client's earlier requests and waits until they are handled. It does not wait
    // for the window's owner to have painted.
    XSync(d, False);
    if (!Viewable(d, window)) return std::nullopt;
    XImage* image = XGetImage(d, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Drops whatever the server keeps above the 24 colour bits: 0xFF336699 becomes 0x336699. The
    // result is 0xRRGGBB on a visual with eight bits per channel in that order.
    return static_cast<uint32_t>(pixel & 0xFFFFFF);
}

std::optional<X11TestClient::Image> X11TestClient::ReadImage(unsigned long window) {
    if (!fDisplay) return std::nullopt;
    Display* d = D(fDisplay);
    XSync(d, False);
    XWindowAttributes attributes;
    // The attributes are needed twice, for the map state and for the size of the image, so they
    // are fetched once here instead of through Viewable.
    if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    // The window can be resized or unmapped between the two requests; the server then refuses the
    // image and Xlib returns null.
    if (!image) return std::nullopt;
    Image result;
    result.width = attributes.width;
    result.height = attributes.height;
    result.pixels.reserve(static_cast<size_t>(result.width) * result.height);
    // Rows are the outer loop because Image::At finds a pixel at y * width + x: in an image 3
    // wide, (2, 1) is entry 5.
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
            result.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return result;
}

// Works for an unmapped window too. The attribute request waits for its reply, and requests are
// handled in order, so no XSync is needed to see this client's earlier ones.
std::optional<std::pair<int, int>> X11TestClient::WindowSize(unsigned long window) {
    if (!fDisplay) return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(D(fDisplay), window, &attributes)) return std::nullopt;
    return std::pair<int, int>{attributes.width, attributes.height};
}

std::optional<std::string> X11TestClient::WindowTitle(unsigned long window) {
    if (!fDisplay) return std::nullopt;
    Display* d = D(fDisplay);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    // The length counts 32-bit units, so at most 16384 bytes of title are read. A window without
    // the property leaves data null and gives nullopt.
    if (XGetWindowProperty(d, window, name, 0, 4096, False, utf8, &type, &format, &count, &after, &data) != Success ||
        !data)
        return std::nullopt;
    // UTF8_STRING data has format 8, so count is a number of bytes.
    std::string title(reinterpret_cast<const char*>(data), count);
    XFree(data);
    return title;
}

bool X11TestClient::Send(unsigned long window, long mask, void* event) {
    if (!fDisplay) return false;
    Display* d = D(fDisplay);
    // With propagation off, the event goes to the clients that selected one of the mask's event
    // types on this very window and never climbs to a parent. True means that the event could be
    // encoded and sent, not that someone took it.
    const Status sent = XSendEvent(d, window, False, mask, static_cast<XEvent*>(event));
    // After this the server has passed the event on, but its receiver may not have read it yet.
    XSync(d, False);
    return sent != 0;
}

bool X11TestClient::SendButton(unsigned long window, bool press, unsigned button, int x, int y, unsigned state,
                               unsigned long time) {
    if (!fDisplay) return false;
    Display* d = D(fDisplay);
    XEvent event{};
    XButtonEvent& e = event.xbutton;
    e.type = press ? ButtonPress : ButtonRelease;
    e.display = d;
    e.window = window;
    e.root = DefaultRootWindow(d);
    e.time = NextTime(time);
    e.x = x;
    e.y = y;
    e.x_root = x;
    e.y_root = y;
    // Passed on as given. In a real X event the state is that from just before it, so a release of
    // button 1 normally carries Button1Mask and its press does not.
    e.state = state;
    e.button = button;
    e.same_screen = True;
    return Send(window, press ? ButtonPressMask : ButtonReleaseMask, &event);
}

bool X11TestClient::SendMotion(unsigned long window, int x, int y, unsigned state) {
    if (!fDisplay) return false;
    Display* d = D(fDisplay);
    XEvent event{};
    XMotionEvent& e = event.xmotion;
    e.type = MotionNotify;
    e.display = d;
    e.window = window;
    e.root = DefaultRootWindow(d);
    e.time = NextTime(0);
    e.x = x;
    e.y = y;
    e.x_root = x;
    e.y_root = y;
    e.state = state;
    e.same_screen = True;
    // The mask selects who receives the event: a client listening only for motion with a button
    // held does not get it, even when the state names a button.
    return Send(window, PointerMotionMask, &event);
}

bool X11TestClient::SendKey(unsigned long window, bool press, unsigned long keysym, unsigned state) {
    if (!fDisplay) return false;
    Display* d = D(fDisplay);
    // Events carry keycodes, not keysyms, so the key is looked up in the server's current mapping.
    // Shift is not derived from the keysym: for a capital letter the caller puts ShiftMask in the
    // state.
    const KeyCode code = XKeysymToKeycode(d, keysym);
    // No key of the mapping produces this keysym, so there is nothing to send.
    if (code == 0) return false;
    XEvent event{};
    XKeyEvent& e = event.xkey;
    e.type = press ? KeyPress : KeyRelease;
    e.display = d;
    e.window = window;
    e.root = DefaultRootWindow(d);
    e.time = NextTime(0);
    e.state = state;
    e.keycode = code;
    e.same_screen = True;
    return Send(window, press ? KeyPressMask : KeyReleaseMask, &event);
}

bool X11TestClient::SendFocusOut(unsigned long window, bool grab) {
    if (!fDisplay) return false;
    XEvent event{};
    XFocusChangeEvent& e = event.xfocus;
    e.type = FocusOut;
    e.display = D(fDisplay);
    e.window = window;
    // The mode is the one difference between the two cases, and the receiver has to tell them
    // apart by it.
    e.mode = grab ? NotifyGrab : NotifyNormal;
    e.detail = NotifyNonlinear;
    return Send(window, FocusChangeMask, &event);
}

bool X11TestClient::SendCloseRequest(unsigned long window) {
    if (!fDisplay) return false;
    Display* d = D(fDisplay);
    XEvent event{};
    XClientMessageEvent& e = event.xclient;
    e.type = ClientMessage;
    e.display = d;
    e.window = window;
    e.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // Tells Xlib to send the data as five 32-bit values, which is why the atom and the time go
    // into data.l.
    e.format = 32;
    e.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.data.l[1] = CurrentTime;
    // A client message reaches its window's owner whatever it selected.
    return Send(window, NoEventMask, &event);
}

bool X11TestClient::ResizeWindow(unsigned long window, int width, int height) {
    // X does not allow a width or height of zero, and a negative one would turn into a huge
    // unsigned number.
    if (!fDisplay || width < 1 || height < 1) return false;
    XResizeWindow(D(fDisplay), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(D(fDisplay), False);
    // The request has been handled, which need not mean the size was taken: a window manager may
    // redirect it. WindowSize tells the outcome.
    return true;
}

bool X11TestClient::Remap(unsigned long window) {
    if (!fDisplay) return false;
    Display* d = D(fDisplay);
    // Both requests go over one connection and are handled in this order, so the window ends up
    // mapped.
    XUnmapWindow(d, window);
    XMapWindow(d, window);
    XSync(d, False);
    return true;
}

#endif

} // namespace qvh::test
