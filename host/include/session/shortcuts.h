#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Keyboard shortcuts at work. A key that goes down in a window and that no
// widget takes (no tracker runs, and the widget holding the key focus, if
// any, declines it) is looked up among the application's shortcuts: first
// those given with IShortcutManager::AddShortcut (the latest first), then the
// host's own set below. The action found is brought up to date for the
// session's active context (the front window's) and performed through the
// action manager when it is enabled, exactly as its menu item would be; a
// disabled action does nothing, as a greyed item does.
//
// The host's own set (context "DefaultContext"; Command is Control on
// Linux), each shortcut in force while its action is registered:
//
//   Undo Command+Z            Redo Command+Shift+Z
//   Cut Command+X             Copy Command+C            Paste Command+V
//   Clear Delete, Backspace   Duplicate Command+Option+Shift+D
//   "Step and Repeat..." Command+Option+U
//   "Select All" Command+A    "Deselect All" Command+Shift+A, Escape
//   "Select First Object Above" Command+Option+Shift+]
//   "Select Next Object Above" Command+Option+]
//   "Select Next Object Below" Command+Option+[
//   "Select Last Object Below" Command+Option+Shift+[
//   Group Command+G           Ungroup Command+Shift+G
//   the nudges: an arrow moves the selected page items by the keyboard
//   increment (1 point) that way, Shift+arrow by ten times it
//
// A shortcut's modifier value is the sum of kShortcutCommand,
// kShortcutShift and kShortcutOption of the keys held with it (the GPU
// preview's 16 is Command).
//
// Main thread only.
#include <functional>
#include <string>

#include "ids/id_type.h"
#include "runtime/geometry.h"

class IActiveContext;
class IEvent;

constexpr int32 kShortcutCommand = 0x10;
constexpr int32 kShortcutShift = 0x20;
constexpr int32 kShortcutOption = 0x40;

namespace qvh::Nudge {

// The host's nudge actions, served by its nudge component (no menu holds
// them). Host-chosen (the actions area).
constexpr ClassID kNudgeActionComponentBoss{0xF08040};
constexpr ActionID kNudgeLeftAction{0xF08041};
constexpr ActionID kNudgeRightAction{0xF08042};
constexpr ActionID kNudgeUpAction{0xF08043};
constexpr ActionID kNudgeDownAction{0xF08044};
constexpr ActionID kNudgeLeftTenAction{0xF08045};
constexpr ActionID kNudgeRightTenAction{0xF08046};
constexpr ActionID kNudgeUpTenAction{0xF08047};
constexpr ActionID kNudgeDownTenAction{0xF08048};

// The keyboard increment, in points (the host keeps no unit preferences).
constexpr ZQReal kKeyboardIncrement = 1.0;

} // namespace qvh::Nudge

namespace qvh::Shortcuts {

// The modifier value of the keys held.
int32 ModifierValue(bool shift, bool command, bool option);

// The action the key `virtualKey` with the modifier value `modifiers` calls
// for, among the registered actions; 0 when none.
ActionID Find(int32 virtualKey, int32 modifiers);

// What a shortcut did: the action, its name and "done", "not enabled",
// "cancelled" (its dialog was cancelled) or "failed".
struct Outcome {
    ActionID action;
    std::string name;
    std::string result;
};

// Performs the shortcut of the key down `event` (a kKeyDown) for `context`
// (nil: the session's active context); false when the key has no
// shortcut, else true with `outcome` (may be nil) filled in.
bool Dispatch(IEvent* event, IActiveContext* context = nullptr, Outcome* outcome = nullptr);

// Told of every shortcut Dispatch carried out (an empty function: nobody).
void SetListener(std::function<void(const Outcome&)> listener);

} // namespace qvh::Shortcuts
QVHOST_PUBLIC_END
