#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A played script of input: a plain-text file of mouse, key, tool, wait and
// snapshot lines that a window takes as if a person made them. The events go
// through the window's input (toolkit/window_input.h), the road the X11
// window's input takes, and the event loop runs between them: after each
// event until it is idle (due timers, scheduled commands, tasks,
// notifications, idle tasks, the paint), and through `wait` lines for that
// long on its clock (with a manual clock, at once and timer by timer).
//
// The format, one line each (blank lines and `#` comments are skipped;
// words are separated by spaces, a word in double quotes may hold spaces,
// \" and \\):
//
//   down POINT [MODIFIER...]          the (left) button goes down at POINT
//   move POINT [MODIFIER...]          the pointer moves (a drag while down)
//   up POINT [MODIFIER...]            the button goes up
//   click POINT [MODIFIER...]         down and up
//   double-click POINT [MODIFIER...]  two clicks
//   right-click POINT [MODIFIER...]   the right button goes down and up
//   wheel POINT DX,DY [MODIFIER...]   the wheel turns DX notches to the left and
//                                     DY away from the user (-100 to 100 each,
//                                     fractions allowed) with the pointer at POINT
//   gesture PHASE POINT [VALUE]       one step of a touch gesture with the fingers
//                                     at POINT: begin, end, pan, rotate DEGREES,
//                                     magnify CHANGE (the relative change of the
//                                     step, above -1) or directional N (1 to 4)
//   key KEY [MODIFIER...]             the key goes down and up
//   keydown KEY / keyup KEY           the key goes down and stays held / up
//   tool NAME                         makes the toolbox's tool NAME (any case) active
//   wait MS                           lets MS milliseconds (0 to 3600000) pass
//   snapshot FILE [window N]          writes what the window shows as a PNG (or
//                                     what the document's window N shows, as it
//                                     stands, without bringing it to the front)
//   selection                         reports what the layout view's selection holds
//   history                           reports the document's undo history
//   dialog [type LABEL TEXT | click LABEL]
//                                     types TEXT into the field after the text
//                                     LABEL of the open dialog, or clicks its
//                                     button, check box or radio button LABEL,
//                                     and reports its fields (or that it closed)
//   refpoint                          reports the view's transform reference point:
//                                     its position, its pasteboard point, the
//                                     session's default position and whether it
//                                     is shown
//   readout                           reports the session's read-out of a live
//                                     edit: its text and orientation, or hidden
//   cursor                            reports the cursor the layout view shows (its ID)
//   view                              reports the view's zoom and the pasteboard point
//                                     at its centre
//   menu MENU ITEM [VALUE...]         chooses the item ITEM of the application's
//                                     menu MENU ("Edit", "Object"; any case), as a
//                                     person chooses it for the window; an item
//                                     that opens a dialog takes the VALUEs as
//                                     what is typed into it (session/edit_menu.h)
//   window new                        opens a further layout window of the
//                                     document, as Window > New Window does, and
//                                     the lines after it play into that window,
//                                     which is in front
//   window open [DOC]                 opens a further layout window of the
//                                     document, or of the document file DOC
//                                     (closed when the play ends), and the
//                                     lines after it play into it
//   window N                          brings the document's window N (counted
//                                     from 1 in the order they opened) to the
//                                     front, as a person clicking it, and the
//                                     lines after it play into it
//   answer BUTTON [TEXT] [dont-show-again]
//                                     the next alert (or the next whose text is
//                                     TEXT) is answered with BUTTON (1 to 3), as
//                                     a person presses it, with its "Don't show
//                                     again" box ticked when the last word says
//                                     so (session/alerts.h); a modal dialog
//                                     open after a line takes the answers meant
//                                     for it the same way, BUTTON counting its
//                                     buttons (session/dialogs.h)
//   eyedropper [prefs NAME on|off...] [side fill|stroke]
//                                     sets the eyedropper's preferences (a
//                                     category: stroke, fill, object,
//                                     dimensions; or what one lists:
//                                     fill-color, fill-tint, stroke-color,
//                                     stroke-tint, stroke-weight, left, top,
//                                     width, height) or the graphic state's
//                                     active side, then reports what the
//                                     eyedropper holds
//   open FILE                         opens the document FILE in a layout
//                                     window of its own, in front; the lines
//                                     after it play into it
//   save FILE                         saves the front window's document as FILE
//   close                             closes the front window's document (one
//                                     the script opened) with its windows; the
//                                     lines after it play into the first
//                                     document's window
//   document N                        brings the first window of document N
//                                     (1 the one the play started in, then
//                                     those opened, in order) to the front
//   drag-out                          the held button goes up outside every
//                                     window (a drag and drop ends there, and
//                                     drops nothing)
//   type TEXT                         types TEXT, key by key, into the widget
//                                     that holds the key focus (a click on a
//                                     box gives it the focus; key return then
//                                     commits what was typed), and reports
//                                     what that widget shows
//   status                            reports the window's status area: the
//                                     page box, the enabling of the four page
//                                     buttons and the zoom box
//   dropdown pagebox                  opens the page box's list as a click on
//                                     its arrow does and reports its entries
//
// POINT is X,Y in window pixels from the window's left top (whole numbers),
// or `pasteboard X,Y` in the pasteboard coordinates of the window's layout
// view (points, as the rulers count them), taken where the view stands when
// the line plays. MODIFIER is shift, command (Control on Linux; also cmd,
// ctrl), option (Alt; also alt): its key goes down (a key event) before the
// line's events and up after them, unless a keydown holds it. KEY is a
// letter, a digit, escape, return, tab, backspace, delete, space, left,
// right, up, down, home, end, pageup, pagedown, f1 to f12, shift, command,
// option, or one of = - , . / ; ' [ ] \ `. Keys and modifiers are read
// without regard to case. A key held with keydown is held for every event
// until its keyup (shift, command and option then count as modifiers of
// every event).
//
// For the wheel the modifiers are its flags as the views read them: option
// zooms, command swaps the axes, shift takes the larger step.
//
// Two presses at one place with no wait between them are a double click, as
// from a mouse: put a wait of more than WindowInput::kMultiClickMs between
// them for two single clicks.
//
// Reading checks the whole script before anything plays: a line that cannot
// be read is one error, "NAME:LINE: reason". So are a down while the
// button is down, an up or a keyup of what is not down, a keydown of a key
// held already, a gesture step outside a gesture's begin and end, a begin
// inside one, a window line (or an open, close or document line) while a
// key is down or inside a gesture, an open, close or document line while
// the button is down (a button held across a window line carries its drag
// into that window), a drag-out while the button is up, and a script that
// ends with the button or a key down or inside a gesture.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ids/id_type.h"
#include "runtime/geometry.h"
#include "session/alerts.h"
#include "toolkit/window_input.h"

class IControlView;
class IDocument;
class IDocumentPresentation;
namespace qelui::ui {
class UI_Window;
}

namespace qvh {

class InputScript {
public:
    // The longest script read from a file.
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr int64_t kMaxWaitMs = 3600000;

    enum class Action {
        kDown, kMove, kUp, kClick, kDoubleClick, kRightClick, kKey, kKeyDown, kKeyUp, kTool, kWait, kSnapshot,
        kWheel, kGesture, kMenu, kSelection, kHistory, kAnswer, kWindow, kPlace, kReferencePoint, kDialog, kReadout,
        kEyeDropper, kOpen, kSave, kClose, kDocument, kCursor, kView, kPages, kDragOut,
        kType, kStatus, kDropdown
    };

    struct Line {
        int number = 0;  // counted from 1
        Action action = Action::kWait;
        // Pointer lines: the point, in window pixels or on the pasteboard.
        bool pasteboard = false;
        ZQPoint point{0, 0};
        InputModifiers modifiers;
        // Key lines: the key and the character it types.
        int32_t virtualKey = 0;
        char16_t character = 0;
        // Key lines: the key's name; tool lines: the tool's; snapshots: the
        // file; menu lines: the menu.
        std::string name;
        // Menu lines: the item, then the values; place lines: the files;
        // pages lines: the pages to select (UIDs), value the scroll choice.
        std::vector<std::string> words;
        int64_t waitMs = 0;
        // Wheel lines: the notches (x to the left, y away from the user).
        ZQPoint wheel{0, 0};
        // Gesture lines: IEvent's gesture kind and the step's value
        // (degrees, the magnify change or the direction).
        int32_t gestureKind = 0;
        double value = 0;
        // Answer lines: the "Don't show again" box is ticked.
        bool dontShowAgain = false;
        // Window lines: the window (counted from 1), 0: a new one;
        // snapshots: the window whose picture is written, 0: the one the
        // lines play into.
        int32_t window = 0;

        // Lines with a point (the pointer lines, wheel and gesture lines).
        bool IsPointer() const;
        // Whether the line presses a button (down, click, double-click, right-click).
        bool Presses() const;
        // The line as the script would write it, escaped for a report:
        // "click pasteboard 120.5,-30 shift".
        std::string Describe() const;
    };

    // Reads `text`; `name` names the script in errors. Nothing on failure,
    // and `error` is "NAME:LINE: reason".
    static std::optional<InputScript> Parse(std::string_view text, const std::string& name, std::string* error);
    // Reads the regular file `path` (at most kMaxBytes): "PATH: reason"
    // when it cannot be read, else as Parse.
    static std::optional<InputScript> Read(const std::string& path, std::string* error);

    const std::string& Name() const { return fName; }
    const std::vector<Line>& Lines() const { return fLines; }

    // What playing a line did, told after the line.
    struct Played {
        const Line* line = nullptr;
        // Pointer lines: the window point the line played at.
        ZQPoint windowPoint{0, 0};
        // Lines that press: the trackers the presses started, in order (their
        // boss class and its name).
        struct Tracker {
            ClassID trackerClass{0};
            std::string className;
        };
        std::vector<Tracker> trackers;
        // Snapshots: the picture's size in device pixels.
        int32_t width = 0, height = 0;
        // Menu lines: what the item did ("done", "not enabled", ...).
        std::string menuResult;
        // Key lines: what the key did: the shortcut's action and its result
        // ("Undo: done", "Nudge Left: not enabled"), "taken by the window"
        // (a widget or the running tracker took it) or "nothing".
        std::string keyResult;
        // Selection and history lines: what the window's layout view selects
        // and what its document can undo, as the player found it; place
        // lines: what the document's place gun holds after the line, and the
        // files it refused.
        std::string report;
        // What each drag the line ended dropped, as the drag-and-drop
        // controller tells it ("Move Item (3 items)", "nothing dropped: ...").
        std::vector<std::string> drops;
        // The alerts the line brought up, in order, with their answers.
        std::vector<AlertRecord> alerts;
        // The window the line played into (after a window line: the one the
        // next lines play into), its layout view (may be nil) and its number
        // among the document's windows (from 1; 0 when it is not one).
        qelui::ui::UI_Window* window = nullptr;
        IControlView* view = nullptr;
        int32_t windowNumber = 0;
        // How long the line took on the wall clock (its events and the event
        // loop run after them until idle, the answers to what it brought up;
        // the script's own clock moves only with its waits), and the frames
        // it caused: the paints of the open windows while it played.
        double wallMs = 0;
        int32_t frames = 0;
    };
    struct Failure {
        int line = 0;
        // "NAME:LINE: reason".
        std::string message;
        // The script asked for what cannot be (a tool that does not exist, a
        // pasteboard point without a layout view); else the system failed
        // (a snapshot that could not be written, the window gone).
        bool scriptFault = false;
    };

    // Opens a further layout window of the document and answers it
    // (borrowed), or nil when none could be opened. The host knows no layout
    // window of its own: the program that shows them gives it.
    using WindowOpener = std::function<IDocumentPresentation*(IDocument*)>;

    // Plays every line into `window`, whose layout view `layoutView` (may
    // be nil: pasteboard points then fail) turns pasteboard points into
    // window points; `played` is told after each line. Stops at the first
    // line that fails, with what failed; nothing when every line played.
    // Keys and the button the script holds are let go at a failure.
    // `openWindow` opens the windows of `window new` lines (without it such
    // a line fails).
    std::optional<Failure> Play(qelui::ui::UI_Window& window, IControlView* layoutView,
                                const std::function<void(const Played&)>& played = {},
                                const WindowOpener& openWindow = {}) const;

private:
    std::string fName;
    std::vector<Line> fLines;
};

} // namespace qvh
QVHOST_PUBLIC_END
