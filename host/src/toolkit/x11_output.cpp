// The X11 output of the toolkit's windows (see x11_output.h).
#include "x11_output.h"

#include <cairo.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/assert.h"
#include "runtime/event_loop.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "win/document_window.h"
#include "win/presentation.h"

#if QV_HAVE_X11
// After the host's headers: Xlib's macros (None, Bool, Status, ...) must not
// reach them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#endif

namespace qvh::detail::x11 {

#if !QV_HAVE_X11

bool IsSupported() { return false; }

bool CanOpenDisplay(const std::string&) { return false; }

bool OpenDisplay(const std::string& name, EventLoop&) {
    if (name.empty()) return false;
    QV_ASSERT_FAIL("X11 display \"%s\" asked for, but this host was built without X11: windows stay headless",
                   name.c_str());
    return false;
}
void CloseDisplay() {}
bool IsDisplayOpen() { return false; }
void WindowCreated(qelui::ui::UI_Window&) {}
void WindowDestroyed(qelui::ui::UI_Window&) {}
void WindowPainted(qelui::ui::UI_Window&, const RECT&) {}
void WindowSurfaceChanged(qelui::ui::UI_Window&) {}
unsigned long NativeWindowOf(const qelui::ui::UI_Window&) { return 0; }
void Sync() {}
int ProtocolErrorCount() { return 0; }
void InstallErrorHandlers() {}
void ShowCursor(int32_t) {}
const char* CursorShapeName(int32_t) { return "left_ptr"; }

#else

namespace {

using qelui::ui::UI_Window;

// The most X events one input stage handles, so that a flood of events
// cannot keep a turn from ending.
constexpr int kMaxEventsPerTurn = 256;
constexpr const char* kDefaultTitle = "qvhost";

struct XWindow {
    UI_Window* ui = nullptr;
    Window id = 0;
    cairo_surface_t* surface = nullptr;  // cairo-xlib, on `id`
    int width = 0;                       // the X11 window's size as last asked for or told (pixels)
    int height = 0;
    std::string title;
    // Its input: click series, the host's input state, the dispatch.
    std::unique_ptr<qvh::WindowInput> input;
};

struct Connection {
    Display* display = nullptr;
    std::string name;
    EventLoop* loop = nullptr;
    EventLoop::HookID hook = 0;
    Atom wmProtocols = 0, wmDelete = 0, netWmName = 0, utf8String = 0;
    std::vector<std::unique_ptr<XWindow>> windows;
    // The cursors made, by cursor-font shape, and the host cursor shown.
    std::vector<std::pair<unsigned, Cursor>> cursors;
    int32_t cursorID = 0;
    bool lost = false;
    bool lostReported = false;
    // The SIGPIPE disposition before the display opened.
    struct sigaction previousPipe {};
    bool pipeIgnored = false;
};

Connection* gConnection = nullptr;
int gProtocolErrors = 0;

// What a broken connection leaves: Xlib cannot free a display (nor cairo a
// surface on it) without talking to the server, and any further call on it
// may spin, so they are kept here, untouched, for the rest of the process.
struct Abandoned {
    std::vector<Display*> displays;
    std::vector<cairo_surface_t*> surfaces;
};
Abandoned& AbandonedResources() {
    static auto* abandoned = new Abandoned;
    return *abandoned;
}

// Never fatal: a request on a window that has just gone, a read of an
// unmapped window by a test client.
int CountProtocolError(Display*, XErrorEvent*) {
    ++gProtocolErrors;
    return 0;
}

// The connection broke (the server went away). Xlib calls this, then the
// exit handler below instead of ending the process.
int QuietIOError(Display*) { return 0; }

void ConnectionLost(Display* display, void*) {
    if (gConnection && gConnection->display == display) gConnection->lost = true;
}

// Reports a broken connection once; answers whether the connection is usable.
bool Usable() {
    if (!gConnection) return false;
    if (gConnection->lost) {
        if (!gConnection->lostReported) {
            gConnection->lostReported = true;
            QV_ASSERT_FAIL("the connection to the X11 display \"%s\" was lost: windows go on headless",
                           gConnection->name.c_str());
        }
        return false;
    }
    return true;
}

XWindow* Find(const UI_Window& ui) {
    if (!gConnection) return nullptr;
    for (auto& w : gConnection->windows)
        if (w->ui == &ui) return w.get();
    return nullptr;
}

XWindow* Find(Window id) {
    if (!gConnection) return nullptr;
    for (auto& w : gConnection->windows)
        if (w->id == id) return w.get();
    return nullptr;
}

// The presentation whose platform window owns `ui` (borrowed), nil for a
// toolkit window no presentation owns.
IDocumentPresentation* PresentationOf(const UI_Window* ui) {
    for (IDocumentPresentation* presentation : qvh::Windows::ZOrder()) {
        InterfacePtr<IWindow> window(presentation, IID_IWINDOW);
        if (window && window->GetUIWindow() == ui) return presentation;
    }
    return nullptr;
}

void SetTitle(XWindow& w, const std::string& title) {
    if (title == w.title) return;
    w.title = title;
    Display* d = gConnection->display;
    // WM_NAME is Latin-1: plain ASCII there, the full text in _NET_WM_NAME.
    std::string ascii;
    for (unsigned char c : title) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    XStoreName(d, w.id, ascii.c_str());
    XChangeProperty(d, w.id, gConnection->netWmName, gConnection->utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

void UpdateTitle(XWindow& w) {
    std::string title = kDefaultTitle;
    if (IDocumentPresentation* presentation = PresentationOf(w.ui)) {
        ZQString shortTitle, menuTitle, fullTitle;
        presentation->GetPresentationLabels(&shortTitle, &menuTitle, &fullTitle);
        std::string full = fullTitle.GetUTF8String();
        if (!full.empty()) title = full;
    }
    SetTitle(w, title);
}

// Puts the pixels [l, r) x [t, b) of `image` (32-bit pixels in the
// server's byte order, as a 24-bit true-colour visual takes them) straight
// into the window: cairo's shared-memory upload, which a copy through
// cairo takes for some regions, loses a block of its bookkeeping each time.
// False when the visual takes other pixels (then cairo copies).
bool PutPixels(XWindow& w, cairo_surface_t* image, int l, int t, int r, int b) {
    Display* d = gConnection->display;
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    if (DefaultDepth(d, screen) != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF || cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return false;
    unsigned char* pixels = cairo_image_surface_get_data(image);
    if (!pixels) return false;
    XImage* frame = XCreateImage(d, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(pixels),
                                 static_cast<unsigned>(cairo_image_surface_get_width(image)),
                                 static_cast<unsigned>(cairo_image_surface_get_height(image)), 32,
                                 cairo_image_surface_get_stride(image));
    if (!frame) return false;
    if (frame->bits_per_pixel != 32) {
        frame->data = nullptr;
        XDestroyImage(frame);
        return false;
    }
    // cairo's pixels are native-endian words.
    const int host = 1;
    frame->byte_order = *reinterpret_cast<const char*>(&host) == 1 ? LSBFirst : MSBFirst;
    XPutImage(d, w.id, DefaultGC(d, screen), frame, l, t, l, t, static_cast<unsigned>(r - l),
              static_cast<unsigned>(b - t));
    frame->data = nullptr;  // the surface's, not the image's to free
    XDestroyImage(frame);
    return true;
}

// Copies device pixels [x, x + width) x [y, y + height) of the window's
// image surface to its X11 window.
void Copy(XWindow& w, int x, int y, int width, int height) {
    cairo_surface_t* image = w.ui->GetSurface();
    if (!image || !w.surface) return;
    const int pw = w.ui->GetPixelWidth(), ph = w.ui->GetPixelHeight();
    const int l = std::max(0, x), t = std::max(0, y);
    const int r = std::min(pw, x + width), b = std::min(ph, y + height);
    if (r <= l || b <= t) return;
    cairo_surface_flush(image);
    if (PutPixels(w, image, l, t, r, b)) {
        if (!gConnection->lost) XFlush(gConnection->display);
        return;
    }
    cairo_t* cr = cairo_create(w.surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_fill(cr);
    cairo_destroy(cr);
    if (gConnection->lost) return;
    cairo_surface_flush(w.surface);
    if (gConnection->lost) return;
    XFlush(gConnection->display);
}

// --- Cursors ----------------------------------------------------------------------

// The shape of the server's cursor font each host cursor ID shows: the
// pointer over the layout as the tools and trackers set it.
struct PointerShape {
    int32_t id;
    unsigned shape;  // XC_...
    const char* name;
};
constexpr PointerShape kArrowShape{0, XC_left_ptr, "left_ptr"};
constexpr PointerShape kCursorShapes[] = {
    kArrowShape,
    {271, XC_fleur, "fleur"},                         // dragging out
    {275, XC_plus, "plus"},                           // moving a copy
    {5275, XC_plus, "plus"},                          //   snapped
    {276, XC_fleur, "fleur"},                         // moving
    {5276, XC_fleur, "fleur"},                        //   snapped
    {314, XC_fleur, "fleur"},                         // over the selection, to move it
    {277, XC_sb_v_double_arrow, "sb_v_double_arrow"}, // resizing up and down
    {278, XC_sb_h_double_arrow, "sb_h_double_arrow"}, // resizing left and right
    {279, XC_top_right_corner, "top_right_corner"},   // resizing along the rising diagonal
    {280, XC_top_left_corner, "top_left_corner"},     // resizing along the falling diagonal
    {290, XC_exchange, "exchange"},                   // rotating
    {291, XC_plus, "plus"},                           // zooming in
    {292, XC_circle, "circle"},                       // zooming out
    {300, XC_dotbox, "dotbox"},                       // no further zoom
    {304, XC_top_left_arrow, "top_left_arrow"},       // selecting a group's member
    {307, XC_top_left_arrow, "top_left_arrow"},       //   with Command
    {310, XC_cross, "cross"},                         // transforming the selection
    {370, XC_hand2, "hand2"},                         // the hand, ready to grab
    {371, XC_hand1, "hand1"},                         // the hand, grabbing
    {389, XC_hand2, "hand2"},                         // a click that unlocks
    {415, XC_crosshair, "crosshair"},                 // a drop on a stroke
    {416, XC_crosshair, "crosshair"},                 // a drop on a fill
    {417, XC_plus, "plus"},                           // a drop into a frame
    {418, XC_plus, "plus"},
    {377, XC_plus, "plus"},
    {426, XC_plus, "plus"},                           // a drop that places a new item
    {423, XC_pencil, "pencil"},                       // drawing
    {429, XC_sizing, "sizing"},                       // the hand's overview frame
};

const PointerShape& ShapeOf(int32_t id) {
    for (const PointerShape& shape : kCursorShapes)
        if (shape.id == id) return shape;
    return kArrowShape;
}

// The cursor of `shape`, made when first needed and kept with the connection.
Cursor CursorOf(const PointerShape& shape) {
    for (const auto& [made, cursor] : gConnection->cursors)
        if (made == shape.shape) return cursor;
    const Cursor cursor = XCreateFontCursor(gConnection->display, shape.shape);
    if (!cursor) return 0;
    // Named, so that what shows can be told from outside (XFixes).
    int event = 0, error = 0;
    if (XFixesQueryExtension(gConnection->display, &event, &error)) XFixesSetCursorName(gConnection->display, cursor, shape.name);
    gConnection->cursors.emplace_back(shape.shape, cursor);
    return cursor;
}

void DefineCursor(XWindow& w) {
    if (const Cursor cursor = CursorOf(ShapeOf(gConnection->cursorID))) XDefineCursor(gConnection->display, w.id, cursor);
}

void Destroy(XWindow& w) {
    if (gConnection->lost) {
        if (w.surface) AbandonedResources().surfaces.push_back(w.surface);
    } else {
        if (w.surface) cairo_surface_destroy(w.surface);
        if (w.id) XDestroyWindow(gConnection->display, w.id);
    }
    w.surface = nullptr;
    w.id = 0;
}

// --- X events to host events ---------------------------------------------------

// Windows virtual-key numbers, which the host's callers use (E = 69, the
// arrows 37 to 40, Escape 27; Command is Control on Linux).
int32 VirtualKeyOf(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z) return static_cast<int32>('A' + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z) return static_cast<int32>('A' + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9) return static_cast<int32>('0' + (sym - XK_0));
    if (sym >= XK_F1 && sym <= XK_F24) return static_cast<int32>(0x70 + (sym - XK_F1));
    if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<int32>(0x60 + (sym - XK_KP_0));
    switch (sym) {
        case XK_BackSpace: return 0x08;
        case XK_Tab:
        case XK_ISO_Left_Tab: return 0x09;
        case XK_Return:
        case XK_KP_Enter: return 0x0D;
        case XK_Shift_L:
        case XK_Shift_R: return 0x10;
        case XK_Control_L:
        case XK_Control_R: return 0x11;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R: return 0x12;
        case XK_Pause: return 0x13;
        case XK_Caps_Lock: return 0x14;
        case XK_Escape: return 0x1B;
        case XK_space: return 0x20;
        case XK_Prior: case XK_KP_Prior: return 0x21;
        case XK_Next: case XK_KP_Next: return 0x22;
        case XK_End: case XK_KP_End: return 0x23;
        case XK_Home: case XK_KP_Home: return 0x24;
        case XK_Left: case XK_KP_Left: return 0x25;
        case XK_Up: case XK_KP_Up: return 0x26;
        case XK_Right: case XK_KP_Right: return 0x27;
        case XK_Down: case XK_KP_Down: return 0x28;
        case XK_Insert: case XK_KP_Insert: return 0x2D;
        case XK_Delete: case XK_KP_Delete: return 0x2E;
        case XK_KP_Multiply: return 0x6A;
        case XK_KP_Add: return 0x6B;
        case XK_KP_Subtract: return 0x6D;
        case XK_KP_Decimal: return 0x6E;
        case XK_KP_Divide: return 0x6F;
        case XK_semicolon: return 0xBA;
        case XK_equal: return 0xBB;
        case XK_comma: return 0xBC;
        case XK_minus: return 0xBD;
        case XK_period: return 0xBE;
        case XK_slash: return 0xBF;
        case XK_grave: return 0xC0;
        case XK_bracketleft: return 0xDB;
        case XK_backslash: return 0xDC;
        case XK_bracketright: return 0xDD;
        case XK_apostrophe: return 0xDE;
        default: return 0;
    }
}

// The character a keysym types (Latin-1 and the Unicode keysyms), 0 when none.
char16_t CharacterOf(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<char16_t>(sym);
    if (sym >= 0x01000100 && sym <= 0x0100FFFF) return static_cast<char16_t>(sym - 0x01000000);
    switch (sym) {
        case XK_Return:
        case XK_KP_Enter: return u'\r';
        case XK_Tab: return u'\t';
        case XK_BackSpace: return u'\b';
        case XK_Escape: return 0x1B;
        default: return 0;
    }
}

qvh::InputModifiers ModifiersOf(unsigned state) {
    qvh::InputModifiers modifiers;
    modifiers.shift = (state & ShiftMask) != 0;
    modifiers.command = (state & ControlMask) != 0;  // Command is Control
    modifiers.optionAlt = (state & Mod1Mask) != 0;   // Option/Alt is Alt
    return modifiers;
}

// The window point of an X11 window pixel (device pixels through the
// window's scale factor).
ZQPoint WindowPointOf(const UI_Window& ui, int x, int y) {
    const double scale = ui.GetScaleFactor();
    return ZQPoint{std::floor(x / scale), std::floor(y / scale)};
}

// Each handler below hands the event to the window's input, which
// dispatches it; the window (and `w`) may be gone afterwards.
void OnButton(XWindow& w, const XButtonEvent& e, bool press) {
    const ZQPoint point = WindowPointOf(*w.ui, e.x, e.y);
    const qvh::InputModifiers modifiers = ModifiersOf(e.state);
    using Button = qvh::WindowInput::Button;
    switch (e.button) {
        case Button1:
        case Button3: {
            const Button button = e.button == Button1 ? Button::kLeft : Button::kRight;
            if (press)
                w.input->Press(button, point, modifiers, static_cast<int64_t>(e.time));
            else
                w.input->Release(button, point, modifiers, static_cast<int64_t>(e.time));
            break;
        }
        // The wheel: one notch a press; positive away from the user (up)
        // and to the left, as the host's handlers read it.
        case Button4:
        case Button5:
        case 6:
        case 7:
            if (!press) return;
            w.input->Wheel(point, modifiers,
                           e.button == Button4   ? ZQPoint{0, 1}
                           : e.button == Button5 ? ZQPoint{0, -1}
                           : e.button == 6       ? ZQPoint{1, 0}
                                                 : ZQPoint{-1, 0},
                           static_cast<int64_t>(e.time));
            break;
        default:
            return;  // the middle button: no host event
    }
}

void OnMotion(XWindow& w, const XMotionEvent& e) {
    w.input->Move(WindowPointOf(*w.ui, e.x, e.y), ModifiersOf(e.state), (e.state & Button1Mask) != 0,
                  static_cast<int64_t>(e.time));
}

void OnKey(XWindow& w, XKeyEvent& e, bool press) {
    const int32 virtualKey = VirtualKeyOf(XLookupKeysym(&e, 0));
    KeySym typed = NoSymbol;
    char buffer[16];
    XLookupString(&e, buffer, sizeof buffer, &typed, nullptr);
    w.input->Key(press, virtualKey, CharacterOf(typed), ModifiersOf(e.state), static_cast<int64_t>(e.time));
}

// The window no longer has the keyboard: the releases of the keys held now
// go to another window, so nothing counts as held any more.
void OnFocusOut(const XFocusChangeEvent& e) {
    // Grabs (a window manager's, a menu's) hand the keyboard back.
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
    qvh::ReleaseAllKeys();
}

void OnConfigure(XWindow& w, const XConfigureEvent& e) {
    // Also sent for moves: only a new size matters.
    if (e.width == w.width && e.height == w.height) return;
    w.width = e.width;
    w.height = e.height;
    if (w.surface) cairo_xlib_surface_set_size(w.surface, e.width, e.height);
    UI_Window* ui = w.ui;
    const double scale = ui->GetScaleFactor();
    const ZQPoint size{std::max(1.0, std::round(e.width / scale)), std::max(1.0, std::round(e.height / scale))};
    // Through the presentation, which keeps its size ranges and frames the
    // content; the toolkit window follows it. A size it refuses comes back
    // to the X11 window through WindowSurfaceChanged.
    if (DocumentPresentation* base = DocumentPresentation::From(PresentationOf(ui)))
        base->SetSize(size);
    else
        ui->SetSize(static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
    // A size kept at a range's end leaves the toolkit window as it was: the
    // X11 window goes back to it.
    WindowSurfaceChanged(*ui);
}

void OnCloseRequest(XWindow& w) {
    // A window no presentation owns has nobody to close it: ignored.
    if (IDocumentPresentation* presentation = PresentationOf(w.ui)) presentation->ClosePresentation(1);
}

void Handle(XEvent& event) {
    XWindow* w = Find(event.xany.window);
    if (!w) return;  // a window that has gone
    switch (event.type) {
        case Expose:
            Copy(*w, event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
            break;
        case ConfigureNotify:
            OnConfigure(*w, event.xconfigure);
            break;
        case ButtonPress:
        case ButtonRelease:
            OnButton(*w, event.xbutton, event.type == ButtonPress);
            break;
        case MotionNotify: {
            // Only the latest of a run of motions of one window matters.
            Display* d = gConnection->display;
            XEvent next;
            while (XEventsQueued(d, QueuedAlready) > 0) {
                XPeekEvent(d, &next);
                if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
                XNextEvent(d, &event);
            }
            OnMotion(*w, event.xmotion);
            break;
        }
        case KeyPress:
        case KeyRelease:
            OnKey(*w, event.xkey, event.type == KeyPress);
            break;
        case FocusOut:
            OnFocusOut(event.xfocus);
            break;
        case ClientMessage:
            if (event.xclient.message_type == gConnection->wmProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == gConnection->wmDelete)
                OnCloseRequest(*w);
            break;
        default:
            break;
    }
}

// The input stage: every queued X event, without waiting for more.
bool PumpEvents() {
    if (!Usable()) return false;
    bool did = false;
    for (int i = 0; i < kMaxEventsPerTurn; ++i) {
        if (!Usable() || XPending(gConnection->display) <= 0) break;
        XEvent event;
        XNextEvent(gConnection->display, &event);
        did = true;
        Handle(event);
    }
    Usable();  // reports a connection that broke while reading
    return did;
}

} // namespace

bool IsSupported() { return true; }

void InstallErrorHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    XSetErrorHandler(&CountProtocolError);
    XSetIOErrorHandler(&QuietIOError);
}

bool CanOpenDisplay(const std::string& name) {
    if (name.empty()) return false;
    InstallErrorHandlers();
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

bool OpenDisplay(const std::string& name, EventLoop& loop) {
    if (name.empty()) return false;
    if (gConnection) CloseDisplay();
    InstallErrorHandlers();
    Display* display = XOpenDisplay(name.c_str());
    if (!display) {
        QV_ASSERT_FAIL("cannot open the X11 display \"%s\": windows stay headless", name.c_str());
        return false;
    }
    XSetIOErrorExitHandler(display, &ConnectionLost, nullptr);
    gProtocolErrors = 0;
    gConnection = new Connection;
    gConnection->display = display;
    gConnection->name = name;
    // A write to a server that went away must break the connection, not
    // end the process: SIGPIPE is ignored while the display is open (unless
    // the program set its own disposition).
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGPIPE, nullptr, &gConnection->previousPipe) == 0 &&
        gConnection->previousPipe.sa_handler == SIG_DFL && sigaction(SIGPIPE, &ignore, nullptr) == 0)
        gConnection->pipeIgnored = true;
    gConnection->loop = &loop;
    gConnection->wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    gConnection->wmDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    gConnection->netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    gConnection->utf8String = XInternAtom(display, "UTF8_STRING", False);
    gConnection->hook = loop.AddHook(EventLoop::Stage::kInput, [] { return PumpEvents(); });
    return true;
}

void CloseDisplay() {
    if (!gConnection) return;
    Connection* connection = gConnection;
    // The loop may have shut down (dropping its hooks) or gone already with
    // its host; a hook ID of a loop that still runs is removed.
    if (connection->hook && EventLoop::Current() == connection->loop) connection->loop->RemoveHook(connection->hook);
    for (auto& w : connection->windows) Destroy(*w);
    connection->windows.clear();
    if (!connection->lost)
        for (const auto& [shape, cursor] : connection->cursors) XFreeCursor(connection->display, cursor);
    connection->cursors.clear();
    if (connection->lost) {
        AbandonedResources().displays.push_back(connection->display);
    } else {
        XSync(connection->display, False);
        XCloseDisplay(connection->display);
    }
    if (connection->pipeIgnored) sigaction(SIGPIPE, &connection->previousPipe, nullptr);
    gConnection = nullptr;
    delete connection;
}

bool IsDisplayOpen() { return gConnection && !gConnection->lost; }

void WindowCreated(UI_Window& ui) {
    if (!Usable() || Find(ui)) return;
    Display* d = gConnection->display;
    const int screen = DefaultScreen(d);
    auto w = std::make_unique<XWindow>();
    w->ui = &ui;
    w->width = std::max(1, static_cast<int>(ui.GetPixelWidth()));
    w->height = std::max(1, static_cast<int>(ui.GetPixelHeight()));
    w->id = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(w->width),
                                static_cast<unsigned>(w->height), 0, BlackPixel(d, screen), WhitePixel(d, screen));
    XSelectInput(d, w->id,
                 ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XSetWMProtocols(d, w->id, &gConnection->wmDelete, 1);
    SetTitle(*w, kDefaultTitle);
    DefineCursor(*w);
    w->input = std::make_unique<qvh::WindowInput>(ui, reinterpret_cast<void*>(static_cast<uintptr_t>(w->id)));
    w->surface = cairo_xlib_surface_create(d, w->id, DefaultVisual(d, screen), w->width, w->height);
    XMapWindow(d, w->id);
    XFlush(d);
    gConnection->windows.push_back(std::move(w));
}

void WindowDestroyed(UI_Window& ui) {
    if (!gConnection) return;
    auto& windows = gConnection->windows;
    auto it = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w->ui == &ui; });
    if (it == windows.end()) return;
    Destroy(**it);
    windows.erase(it);
    if (!gConnection->lost) XFlush(gConnection->display);
}

void WindowPainted(UI_Window& ui, const RECT& area) {
    if (!Usable()) return;
    XWindow* w = Find(ui);
    if (!w) return;
    UpdateTitle(*w);
    const double scale = ui.GetScaleFactor();
    const int l = static_cast<int>(std::floor(area.left * scale));
    const int t = static_cast<int>(std::floor(area.top * scale));
    const int r = static_cast<int>(std::ceil(area.right * scale));
    const int b = static_cast<int>(std::ceil(area.bottom * scale));
    Copy(*w, l, t, r - l, b - t);
}

void WindowSurfaceChanged(UI_Window& ui) {
    if (!Usable()) return;
    XWindow* w = Find(ui);
    if (!w) return;
    const int pw = std::max(1, static_cast<int>(ui.GetPixelWidth()));
    const int ph = std::max(1, static_cast<int>(ui.GetPixelHeight()));
    if (pw == w->width && ph == w->height) return;
    w->width = pw;
    w->height = ph;
    XResizeWindow(gConnection->display, w->id, static_cast<unsigned>(pw), static_cast<unsigned>(ph));
    if (w->surface) cairo_xlib_surface_set_size(w->surface, pw, ph);
    XFlush(gConnection->display);
}

unsigned long NativeWindowOf(const UI_Window& ui) {
    XWindow* w = Find(ui);
    return w ? static_cast<unsigned long>(w->id) : 0;
}

void Sync() {
    if (Usable()) XSync(gConnection->display, False);
    Usable();
}

int ProtocolErrorCount() { return gProtocolErrors; }

void ShowCursor(int32_t cursorID) {
    if (!Usable()) return;
    const bool changed = ShapeOf(cursorID).shape != ShapeOf(gConnection->cursorID).shape;
    gConnection->cursorID = cursorID;
    if (!changed) return;
    for (auto& w : gConnection->windows) DefineCursor(*w);
    XFlush(gConnection->display);
}

const char* CursorShapeName(int32_t cursorID) { return ShapeOf(cursorID).name; }

#endif

} // namespace qvh::detail::x11
