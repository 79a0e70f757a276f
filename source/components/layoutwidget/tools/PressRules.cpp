/*
 * Supplies the shared steps and press state that a tool's rule table runs in order. The two
 * finders store their hit in the press and let the next rule look, so they must run before any
 * rule that reads lockHit or altHit. Only a hit on a selected item's lock icon settles the press
 * here.
 */
#include "tools/PressRules.h"

#include <algorithm>
#include <array>

#include "om/utils.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "widgets/event_handler.h"

namespace tools {

// Matches exact IDs, not a range: 119042 is found, 119043 is not.
bool IsRolloverTool(ClassID toolClass) {
    constexpr std::array<uint32_t, 6> kRolloverToolClasses = {119041, 119042, 119555, 119573, 1005588, 1005594};
    return std::find(kRolloverToolClasses.begin(), kRolloverToolClasses.end(), toolClass.Get()) !=
           kRolloverToolClasses.end();
}

// A nil event counts as no keys held. The suite is read out of context, so context must stay
// declared before it.
Press::Press(IControlView* view_, IEvent* event_, const ZQPoint& start_)
    : view(view_),
      event(event_),
      start(start_),
      shift(event_ ? event_->ShiftKeyDown() : 0),
      command(event_ ? event_->CmdKeyDown() : 0),
      option(event_ ? event_->OptionAltKeyDown() : 0),
      context(view_),
      suite(context.layoutSuite.get()),
      lockHit(UIDRef::gNull),
      altHit(UIDRef::gNull) {}

PressStep ClickLockIconOfSelectedItem(Press& press) {
    Utils<ILayoutUIUtils> layoutUtils;
    if (!layoutUtils || !press.view) return PressStep::kNext;
    const UIDRef locked = layoutUtils->FindItemAtPoint(press.view, press.start, 1);
    if (locked.GetUID() == kInvalidUID) return PressStep::kNext;
    SelectClickedItem(press.suite, locked, press.shift);
    return PressStep::kDone;
}

PressStep FindLockIconOfAnyItem(Press& press) {
    Utils<ILayoutUIUtils> layoutUtils;
    // Assigned even when the lookup cannot run, so no earlier hit survives.
    press.lockHit = layoutUtils && press.view ? layoutUtils->FindItemAtPoint(press.view, press.start, 0) : UIDRef::gNull;
    return PressStep::kNext;
}

PressStep FindAltTextMarkOfAnyItem(Press& press) {
    Utils<ILayoutUIUtils> layoutUtils;
    press.altHit =
        layoutUtils && press.view ? layoutUtils->FindAltTextItemAtPoint(press.view, press.start, 0) : UIDRef::gNull;
    return PressStep::kNext;
}

} // namespace tools
