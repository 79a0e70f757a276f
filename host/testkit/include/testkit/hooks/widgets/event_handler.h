#pragma once
// The test kit's hooks into the host behind "widgets/event_handler.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "widgets/event_handler.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// What IID_IWIDGETSTATEQUERY answers for a widget (until cleared or the widget goes).
void SetWidgetHiddenByHost(const IControlView* widget, bool hidden);
void SetWidgetDisabledByHost(const IControlView* widget, bool disabled);
// Makes IID_IKEYFOCUSPOLICY refuse to let `widget` take / give up the key focus.
void RefuseKeyFocusTake(const IControlView* widget, bool refuse);
void RefuseKeyFocusGiveUp(const IControlView* widget, bool refuse);
// The calls IID_IKEYFOCUSPOLICY received, oldest first.
struct KeyFocusCall {
    enum class Kind { kCanTake, kTaken, kCanGiveUp, kGivenUp } kind;
    const IControlView* widget;
    int32 reason;
};
std::vector<KeyFocusCall> KeyFocusCalls();
void ClearKeyFocusCalls();
} // namespace qvh::test

QVHOST_PUBLIC_END
