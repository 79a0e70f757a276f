#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Events, event handlers and the keyboard focus.
//
// A widget's boss carries its event handler (IEventHandler, 264). Pointer
// events reach the handlers of the widget under the point and of its
// ancestors (a press the panels' first, see UI_Window::DispatchEvent); key
// events the handler that holds the key focus. Each operation answers whether it handled the
// event (a 16-bit boolean).
//
// The key focus is kept by the application (interfaces 267 and IID_IKEYFOCUSPOLICY on its
// boss): IID_IKEYFOCUSPOLICY decides whether a widget may take or give up the focus and is
// told when it did; 267 reports the handler that holds it and moves it.
#include <vector>

#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "win/regions.h"

class IControlView;
namespace qelui::ui {
struct PointerEvent;
}

constexpr ZQIID IID_IEVENTHANDLER{264};
constexpr ZQIID IID_IKEYFOCUSHANDLER{267};
constexpr ZQIID IID_IKEYFOCUSPOLICY{1731};
constexpr ZQIID IID_IWIDGETSTATEQUERY{91167};

// The operating system's message an event came from: its number, its
// lParam and the window it was sent to. Gesture events come as WM_GESTURE
// (win/gestures.h), whose lParam is the gesture-information handle that
// GetGestureInfo reads; other events carry message 0.
class OS_Event {
public:
    OS_Event() = default;
    OS_Event(uint32_t msg, uint64_t lParam, void* hWnd) : fMsg(msg), fLParam(lParam), fHWnd(hWnd) {}
    uint32_t GetMsg() const { return fMsg; }
    uint64_t GetLParam() const { return fLParam; }
    void* GetHWnd() const { return fHWnd; }

private:
    uint32_t fMsg = 0;
    uint64_t fLParam = 0;
    void* fHWnd = nullptr;
};

// One input event. The host's events are QLEvent objects.
class IEvent {
public:
    // The kinds (the key kinds 16 and 18 are the callers' numbers).
    enum EventType : int32 {
        kNull = 0,
        kLButtonDn = 1,
        kLButtonUp = 2,
        kRButtonDn = 3,
        kRButtonUp = 4,
        kButtonDblClk = 5,
        kButtonTrplClk = 6,
        kMouseMove = 7,
        kMouseDrag = 8,
        kMouseWheel = 9,
        kGesture = 10,
        kMultiTouch = 11,
        kKeyDown = 16,
        kKeyCmd = 17,
        kKeyUp = 18,
        kTablet = 24,
    };
    // Gesture kinds.
    enum GestureKind : int32 {
        kGestureNone = 0,
        kGestureBegin = 1,
        kGestureEnd = 2,
        kGestureRotate = 3,
        kGestureMagnify = 4,
        kGestureDirectional = 5,
        kGesturePan = 6,
    };

    virtual ~IEvent() = default;
    // Modifiers (Linux: Command = Control, Option/Alt = Alt).
    virtual bool16 OptionAltKeyDown() const = 0;
    virtual bool16 CmdKeyDown() const = 0;
    virtual bool16 ShiftKeyDown() const = 0;
    virtual int32 GetVirtualKey() const = 0;
    virtual char16_t GetChar() const = 0;
    // The point in screen pixels.
    virtual POINT GlobalWhere() const = 0;
    // The wheel's movement (x: horizontal, y: vertical, in lines).
    virtual void GetMouseWheelAmount(ZQPoint& amount, int32 which = 0) const = 0;
    // Marks the event handled (1) or not (0).
    virtual void SetUI_DoEventHandledState(bool16 handled) = 0;
    virtual bool16 GetUI_DoEventHandledState() const = 0;
    virtual EventType GetType() const = 0;
    virtual GestureKind GetGestureKind() const = 0;
    virtual ZQReal GetGestureDegrees() const = 0;
    virtual ZQReal GetGestureMagnifyFactor() const = 0;
    virtual int32 GetGestureDirection() const = 0;
    virtual bool16 IsMouseButtonReleased() const = 0;
    virtual uint64_t GetWParam() const = 0;
    virtual void* GetHWnd() const = 0;

    // The buttons held when the event happened (kLeftButton, ...; a
    // button-up no longer holds its button).
    enum Button : uint32_t { kLeftButton = 0x1, kRightButton = 0x2, kMiddleButton = 0x4 };
    virtual uint32_t GetButtons() const = 0;
    // 1 for a press, 2 for the second of a double click, 3 for a triple.
    virtual int32 GetClickCount() const = 0;
    // The point in the window's pixels (the dispatch fills it in).
    virtual ZQPoint WindowWhere() const = 0;
    virtual void SetWindowWhere(const ZQPoint& window) = 0;
    // When it happened: the clock's milliseconds (GetTickCount).
    virtual uint32_t GetTime() const = 0;
    // The modifier keys held, as kShiftModifier | kCommandModifier | ...
    enum Modifier : uint32_t { kShiftModifier = 0x1, kCommandModifier = 0x2, kOptionAltModifier = 0x4 };
    virtual uint32_t GetModifiers() const = 0;
    // The operating system's message of the event.
    virtual OS_Event GetOSEvent() const = 0;
};

// The host's event: every field set by whoever makes it.
class QLEvent : public IEvent, public qvh::HostAllocated {
public:
    QLEvent() = default;
    QLEvent(EventType type, POINT global) : type(type), global(global) {}
    // The host event of a toolkit pointer event (`node`: the node it is for,
    // may be nil): its kind, point, time, message and gesture step; the
    // event carries the pointer event.
    QLEvent(qelui::ui::PointerEvent* pointerEvent, void* node);

    bool16 OptionAltKeyDown() const override { return optionAlt; }
    bool16 CmdKeyDown() const override { return command; }
    bool16 ShiftKeyDown() const override { return shift; }
    int32 GetVirtualKey() const override { return virtualKey; }
    char16_t GetChar() const override { return character; }
    POINT GlobalWhere() const override { return global; }
    void GetMouseWheelAmount(ZQPoint& amount, int32) const override { amount = wheel; }
    void SetUI_DoEventHandledState(bool16 value) override { handled = value ? 1 : 0; }
    bool16 GetUI_DoEventHandledState() const override { return handled; }
    EventType GetType() const override { return type; }
    GestureKind GetGestureKind() const override { return gesture; }
    ZQReal GetGestureDegrees() const override { return degrees; }
    ZQReal GetGestureMagnifyFactor() const override { return magnify; }
    int32 GetGestureDirection() const override { return direction; }
    bool16 IsMouseButtonReleased() const override { return buttonReleased; }
    uint64_t GetWParam() const override { return wParam; }
    void* GetHWnd() const override { return hWnd; }
    uint32_t GetButtons() const override { return buttons; }
    int32 GetClickCount() const override {
        if (clickCount > 0) return clickCount;
        return type == kButtonTrplClk ? 3 : type == kButtonDblClk ? 2 : 1;
    }
    ZQPoint WindowWhere() const override { return window; }
    void SetWindowWhere(const ZQPoint& where) override { window = where; }
    uint32_t GetTime() const override { return time; }
    uint32_t GetModifiers() const override {
        return (shift ? kShiftModifier : 0u) | (command ? kCommandModifier : 0u) | (optionAlt ? kOptionAltModifier : 0u);
    }
    OS_Event GetOSEvent() const override { return osEvent; }
    // The toolkit's pointer event this event carries (gesture steps carry
    // one: toolkit/gesture_capture.h); nil when none. Not owned.
    qelui::ui::PointerEvent* GetPointerEvent() const { return pointer; }

    EventType type = kNull;
    POINT global{0, 0};
    bool16 optionAlt = 0, command = 0, shift = 0;
    int32 virtualKey = 0;
    char16_t character = 0;
    ZQPoint wheel{0, 0};
    bool16 handled = 0;
    GestureKind gesture = kGestureNone;
    ZQReal degrees = 0, magnify = 1;
    int32 direction = 0;
    bool16 buttonReleased = 0;
    uint64_t wParam = 0;
    void* hWnd = nullptr;
    uint32_t buttons = 0;
    int32 clickCount = 0;  // 0: as the type says
    ZQPoint window{0, 0};
    uint32_t time = 0;
    OS_Event osEvent;
    qelui::ui::PointerEvent* pointer = nullptr;
};

class IEventHandler : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IEVENTHANDLER;
    virtual bool16 LButtonDn(IEvent* e) = 0;
    virtual bool16 LButtonUp(IEvent* e) = 0;
    virtual bool16 RButtonDn(IEvent* e) = 0;
    virtual bool16 RButtonUp(IEvent* e) = 0;
    virtual bool16 ButtonDblClk(IEvent* e) = 0;
    virtual bool16 ButtonTrplClk(IEvent* e) = 0;
    virtual bool16 MouseMove(IEvent* e) = 0;
    virtual bool16 MouseDrag(IEvent* e) = 0;
    virtual bool16 MouseWheel(IEvent* e) = 0;
    virtual bool16 KeyDown(IEvent* e) = 0;
    virtual bool16 KeyCmd(IEvent* e) = 0;
    virtual bool16 KeyUp(IEvent* e) = 0;
    virtual bool16 Deactivate(IEvent* e) = 0;
    virtual bool16 Suspend(IEvent* e) = 0;
    virtual bool16 TabletEvent(IEvent* e) = 0;
    virtual bool16 GestureEvent(IEvent* e) = 0;
    virtual bool16 MultiTouchEvent(IEvent* e) = 0;
    // Whether the widget can hold the key focus; whether Tab stops at it.
    virtual bool16 CanHaveKeyFocus() const = 0;
    virtual bool16 WantsTabKeyFocus() const = 0;
};

// Calls the operation of `handler` that matches the event's type (0 for a
// type without one or a nil handler).
bool16 DeliverEvent(IEventHandler* handler, IEvent* event);

// Default bodies: nothing handled, no key focus.
class CEventHandler : public CZQUnknown<IEventHandler>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 LButtonDn(IEvent*) override { return 0; }
    bool16 LButtonUp(IEvent*) override { return 0; }
    bool16 RButtonDn(IEvent*) override { return 0; }
    bool16 RButtonUp(IEvent*) override { return 0; }
    bool16 ButtonDblClk(IEvent*) override { return 0; }
    bool16 ButtonTrplClk(IEvent*) override { return 0; }
    bool16 MouseMove(IEvent*) override { return 0; }
    bool16 MouseDrag(IEvent*) override { return 0; }
    bool16 MouseWheel(IEvent*) override { return 0; }
    bool16 KeyDown(IEvent*) override { return 0; }
    bool16 KeyCmd(IEvent*) override { return 0; }
    bool16 KeyUp(IEvent*) override { return 0; }
    bool16 Deactivate(IEvent*) override { return 0; }
    bool16 Suspend(IEvent*) override { return 0; }
    bool16 TabletEvent(IEvent*) override { return 0; }
    bool16 GestureEvent(IEvent*) override { return 0; }
    bool16 MultiTouchEvent(IEvent*) override { return 0; }
    bool16 CanHaveKeyFocus() const override { return 0; }
    bool16 WantsTabKeyFocus() const override { return 0; }
};

// The event handler base of a hosted widget: nothing handled, no key focus;
// pen and multi-touch events are handed to the nearest ancestor widget's
// handler.
class QLHostedWidgetEH : public CEventHandler {
public:
    using CEventHandler::CEventHandler;
    bool16 TabletEvent(IEvent* e) override;
    bool16 MultiTouchEvent(IEvent* e) override;

protected:
    // The handler of the nearest ancestor widget that has one (with a
    // reference), nil when none.
    IEventHandler* QueryParentHandler() const;
};

// The event handler base of a hosted control.
class QLControlEventHandler : public QLHostedWidgetEH {
public:
    using QLHostedWidgetEH::QLHostedWidgetEH;
};

// 267 on the application's boss: who holds the key focus.
class IKeyFocusHandler : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IKEYFOCUSHANDLER;
    // The event handler (264) of the widget holding the key focus, with
    // a reference; nil when no widget holds it or the holder has none.
    virtual IEventHandler* QueryKeyFocus() const = 0;
    // The widget holding the key focus (borrowed), nil when none.
    virtual IControlView* GetKeyFocusWidget() const = 0;
    // The holder gives the focus up (asked through IID_IKEYFOCUSPOLICY like any other
    // giving up); `release` 0 does nothing.
    virtual void ReleaseKeyFocus(bool16 release) = 0;
    // Hands the key focus to the widget of `handler` (the boss's
    // control view, through its toolkit node when it has one) when
    // `takeFocus`; answers whether the widget holds it afterwards.
    virtual bool16 SetKeyFocus(IEventHandler* handler, bool16 takeFocus) = 0;
};

// IID_IKEYFOCUSPOLICY on the application's boss: whether a widget may take or give up the
// key focus, and the notices that it did.
class IKeyFocusPolicy : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IKEYFOCUSPOLICY;
    // A shown, enabled widget may take it (unless a test refuses).
    virtual bool16 CanTakeKeyFocus(IControlView* widget, int32 reason) const = 0;
    // The widget now holds the focus.
    virtual void KeyFocusTaken(IControlView* widget, int32 reason) = 0;
    // The holder may give it up (unless a test refuses).
    virtual bool16 CanGiveUpKeyFocus(IControlView* widget) const = 0;
    // The widget no longer holds it.
    virtual void KeyFocusGivenUp(IControlView* widget) = 0;
};

// The key-focus handler for `handler` (the application's 267) with a
// reference; nil without a session application.
IKeyFocusHandler* QueryKeyFocusHandler(IEventHandler* handler);

// IID_IWIDGETSTATEQUERY on the session: whether the host holds a widget hidden or disabled
// beyond its own state. Answers 0 unless a test set it.
class IWidgetStateQuery : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IWIDGETSTATEQUERY;
    virtual int32 IsWidgetDisabled(const IControlView* widget) const = 0;
    virtual int32 IsWidgetHidden(const IControlView* widget) const = 0;
};

// Host-chosen implementation IDs of the widget area.
constexpr ImplementationID kHostKeyFocusHandlerImpl{0xF03201};
constexpr ImplementationID kHostKeyFocusPolicyImpl{0xF03202};
constexpr ImplementationID kHostWidgetStateQueryImpl{0xF03203};
constexpr ImplementationID kHostEventHandlerImpl{0xF03204};
QVHOST_PUBLIC_END
