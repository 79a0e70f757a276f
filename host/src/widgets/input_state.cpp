// The input state between events, kept by the session (on the utilities
// boss), so that every host starts afresh.
#include "widgets/input_state.h"

#include <cstdlib>
#include <set>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "tracking/layout_tracker.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "widgets/event_handler.h"
#include "dispatch_internal.h"
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/widgets/event_handler.h"
#include "testkit/hooks/widgets/input_state.h"

namespace {

// Host-chosen (presentation mode area: 0xF0B100-0xF0B1FF).
constexpr ZQIID IID_IHOSTINPUTSTATE{0xF0B101};
constexpr ImplementationID kHostInputStateImpl{0xF0B107};

// What is known of the mouse and keys between events. NoteInputEvent feeds it from real events and
// the test functions set it directly; the queries below just read it.
class IHostInputState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTINPUTSTATE;
    // Global position from the last event that was not a key event.
    POINT mouse{0, 0};
    std::set<int32> keys;
    // Bits of the buttons now held, using the button values of IEvent.
    uint32_t buttons = 0;
    // Follows the left button alone, so it can be true while the right button is held.
    bool released = true;
    POINT press{0, 0};
};

class HostInputState final : public CZQUnknown<IHostInputState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
};

void ContributeInputState(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostInputState>(kHostInputStateImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IHOSTINPUTSTATE, kHostInputStateImpl}}});
}
qvh::detail::HostBossContributorRegistrar gInputState(&ContributeInputState);

// Keys form a set, so repeated downs of a held key leave one entry and a single up clears it.
void SetKey(IHostInputState& state, int32 key, bool pressed) {
    if (pressed)
        state.keys.insert(key);
    else
        state.keys.erase(key);
}

} // namespace

POINT GetGlobalMouseLocation() {
    Utils<IHostInputState> state;
    return state ? state->mouse : POINT{0, 0};
}

bool16 IsVirtualKeyPressed(int32 virtualKey) {
    Utils<IHostInputState> state;
    return state && state->keys.count(virtualKey) ? 1 : 0;
}
bool16 IsShiftKeyPressed() { return IsVirtualKeyPressed(kVirtualKeyShift); }
// The command key is the Control key here, in step with what NoteInputEvent records for
// CmdKeyDown.
bool16 IsCommandKeyPressed() { return IsVirtualKeyPressed(kVirtualKeyControl); }
bool16 IsOptionAltKeyPressed() { return IsVirtualKeyPressed(kVirtualKeyAlt); }
bool16 IsSpaceKeyPressed() { return IsVirtualKeyPressed(kVirtualKeySpace); }

// Combines the three modifiers into one mask; the space key has its own query and is not part of
// it.
uint32_t GetKBSCModifierKeys() {
    return (IsShiftKeyPressed() ? IEvent::kShiftModifier : 0u) | (IsCommandKeyPressed() ? IEvent::kCommandModifier : 0u) |
           (IsOptionAltKeyPressed() ? IEvent::kOptionAltModifier : 0u);
}

bool16 IsMouseButtonDown(uint32_t button) {
    Utils<IHostInputState> state;
    if (!state) return 0;
    // A button of 0 asks for any button. With several bits given, one held button among them is
    // enough.
    return (button ? (state->buttons & button) : state->buttons) ? 1 : 0;
}

bool16 IsMouseButtonReleased() {
    Utils<IHostInputState> state;
    // Without a state the button counts as released, so a caller waiting for the release does not
    // wait forever.
    return !state || state->released ? 1 : 0;
}

// Compares the place of the event with the latest mouse position, so it turns true once the mouse
// has passed the slop while a button is held. The flag and the result are the same, and the flag
// is cleared even if the call gives up early.
bool16 IsUserStartingDrag(IEvent* event, bool16& dragFlag, void*) {
    dragFlag = 0;
    Utils<IHostInputState> state;
    if (!event || !state || !state->buttons) return 0;
    const POINT from = event->GlobalWhere();
    const POINT now = state->mouse;
    dragFlag = DragState::PassesSlop(ZQPoint{static_cast<ZQReal>(from.x), static_cast<ZQReal>(from.y)},
                                     ZQPoint{static_cast<ZQReal>(now.x), static_cast<ZQReal>(now.y)})
                   ? 1
                   : 0;
    return dragFlag;
}

// Brings the state up to date with one event. Code that asks about keys or buttons while handling
// that event gets the right answer only if this has run before.
void qvh::detail::NoteInputEvent(const IEvent* event) {
    Utils<IHostInputState> state;
    if (!event || !state) return;
    const IEvent::EventType type = event->GetType();
    const bool key = type == IEvent::kKeyDown || type == IEvent::kKeyUp || type == IEvent::kKeyCmd;
    // Key events leave the mouse position alone.
    if (!key) state->mouse = event->GlobalWhere();
    // The modifiers as the event saw them.
    SetKey(*state.operator->(), kVirtualKeyShift, event->ShiftKeyDown());
    // Modifiers are copied from every event, not just key events, so one whose key-up did not
    // arrive is corrected by the next event of any type.
    SetKey(*state.operator->(), kVirtualKeyControl, event->CmdKeyDown());
    SetKey(*state.operator->(), kVirtualKeyAlt, event->OptionAltKeyDown());
    switch (type) {
        case IEvent::kLButtonDn:
        // Double and triple clicks count as presses too; otherwise the button would seem up during
        // the second press of a double click.
        case IEvent::kButtonDblClk:
        case IEvent::kButtonTrplClk:
            state->buttons |= IEvent::kLeftButton;
            state->released = false;
            state->press = event->GlobalWhere();
            break;
        case IEvent::kRButtonDn: state->buttons |= IEvent::kRightButton; break;
        case IEvent::kLButtonUp:
            state->buttons &= ~IEvent::kLeftButton;
            state->released = true;
            break;
        case IEvent::kRButtonUp: state->buttons &= ~IEvent::kRightButton; break;
        case IEvent::kKeyDown:
            // Comes after the modifiers were copied, so a key event for Shift itself has the last
            // word. A virtual key of 0 names no key and is skipped.
            if (event->GetVirtualKey()) SetKey(*state.operator->(), event->GetVirtualKey(), true);
            break;
        case IEvent::kKeyUp:
            if (event->GetVirtualKey()) SetKey(*state.operator->(), event->GetVirtualKey(), false);
            break;
        default: break;
    }
}

void qvh::test::SetGlobalMouseLocation(POINT location) {
    Utils<IHostInputState> state;
    if (state) state->mouse = location;
}

void qvh::test::SetVirtualKeyPressed(int32 virtualKey, bool pressed) {
    Utils<IHostInputState> state;
    if (state) SetKey(*state.operator->(), virtualKey, pressed);
}

void qvh::test::SetMouseButtonDown(uint32_t button, bool down) {
    Utils<IHostInputState> state;
    if (!state) return;
    if (down) {
        state->buttons |= button;
        // Keeps the released flag in step with the left bit, as a real press or release would.
        if (button & IEvent::kLeftButton) state->released = false;
    } else {
        state->buttons &= ~button;
        if (button & IEvent::kLeftButton) state->released = true;
    }
}

// Forgets held keys without waiting for their key-up events; buttons are not affected.
void qvh::ReleaseAllKeys() {
    Utils<IHostInputState> state;
    if (state) state->keys.clear();
}

void qvh::ReleaseAllButtons() {
    Utils<IHostInputState> state;
    if (!state) return;
    state->buttons = 0;
    // Has to be set together with the cleared mask, or IsMouseButtonReleased would still report a
    // held button.
    state->released = true;
}

void qvh::test::ClearInputState() {
    Utils<IHostInputState> state;
    if (!state) return;
    // Clears keys and buttons but keeps the mouse position, which SetGlobalMouseLocation can set.
    state->keys.clear();
    state->buttons = 0;
    state->released = true;
}
