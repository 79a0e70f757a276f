#pragma once
// The rules of the page navigation buttons, apart from the widgets: which
// buttons are enabled where the view stands, whether a press steps by page or
// by spread, and where each press goes. Documents bound right to left run the
// buttons in reverse; pages the host marks as skipped are stepped over.
#include <cstdint>
#include <functional>
#include <optional>

#include "ids/id_type.h"
#include "runtime/geometry.h"

namespace page_navigation {

enum class Button { kFirst, kPrevious, kNext, kLast };

// The button of a widget ID, nothing for any other widget.
std::optional<Button> ButtonOfWidget(const WidgetID& widget);

// What a button does in a document bound right to left: first and last, and
// previous and next, change places.
Button RoleOf(Button pressed, bool reversed);

struct Enabling {
    bool first = false, previous = false, next = false, last = false;
    bool operator==(const Enabling&) const = default;
};

// Index i of n pages (isSkipped answers for an index): first needs i != 0 and
// the first page not skipped, last i + 1 != n and the last page not skipped,
// previous an earlier page not skipped, next a later one; the enabling is
// that of the buttons' roles when reversed.
Enabling PageEnabling(int32_t count, int32_t index, const std::function<bool(int32_t)>& isSkipped, bool reversed);
// Index i of n master spreads: no skipping.
Enabling MasterEnabling(int32_t count, int32_t index, bool reversed);

// Whether a press steps by spread: with view flags 1 unless the Command key
// is held, with other flags when it is; always while a master spread is
// shown, and when the whole content already fits the view's width.
bool StepsBySpread(uint32_t viewFlags, bool commandKey, bool masterShown, ZQReal contentWidthOnScreen, ZQReal viewWidth);

// The page a press goes to from page `index` of `count`: the current page
// when the press has nowhere to go.
int32_t PageTarget(Button pressed, bool reversed, int32_t count, int32_t index,
                   const std::function<bool(int32_t)>& isSkipped);

// The spread (or, with `masterShown`, master spread) a press goes to.
// `spreadIndex` is the view's current spread, `masterIndex` the master
// spread shown; canShow answers whether a document spread may be shown.
// Master spreads may always be shown. The answer may lie outside the list
// (next past the last master spread): then the press does nothing.
int32_t SpreadTarget(Button pressed, bool reversed, bool masterShown, int32_t spreadCount, int32_t masterCount,
                     int32_t spreadIndex, int32_t masterIndex, const std::function<bool(int32_t)>& canShow);

} // namespace page_navigation
