#pragma once
// The press decision of a selection tool as an ordered table of rules. A
// press is one object holding what the rules find out (the point, the keys,
// the view's selection, the icons under the point, the tracker found so
// far); each rule is a named step over it that either lets the next rule
// look (kNext) or settles the press (kDone: a tracker was found, or the
// press was handled without one). The order of the rows is the order in
// which a press is looked at; a coming tool writes its own table and shares
// the rules that are the same for it.
#include <array>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "tools/ToolSupport.h"
#include "tracking/tracking.h"

class IControlView;
class IEvent;

namespace tools {

enum class PressStep { kNext, kDone };

// The hit-test flags' select-through bit (Shift and Command without Option).
constexpr int32 kSelectThroughBit = 8;
// The rollover tracker a press hands to under another plug-in's rollover
// tool: its context and tracker type.
constexpr ClassID kRolloverContext{551};
constexpr ClassID kRolloverTrackerType{119555};
// Whether `toolClass` is one of the other plug-ins' rollover tools, under
// which a Command-press may go to the rollover tracker.
bool IsRolloverTool(ClassID toolClass);

// What every selection tool's press knows.
struct Press {
    Press(IControlView* view, IEvent* event, const ZQPoint& start);
    IControlView* view;
    IEvent* event;
    ZQPoint start;
    bool16 shift, command, option;
    PressContext context;
    ILayoutSelectionSuite* suite;
    // The item whose lock icon, and the item whose alt-text mark, lies under
    // the press (any item's; invalid: none).
    UIDRef lockHit;
    UIDRef altHit;
    // The tracker the press hands over to (nil: none yet).
    InterfacePtr<ITracker> sub;
};

template <class P>
struct PressRule {
    const char* what;
    PressStep (*step)(P& press);
};

// Runs the rules in order until one settles the press.
template <class P, size_t N>
void RunPressRules(const std::array<PressRule<P>, N>& rules, P& press) {
    for (const PressRule<P>& rule : rules)
        if (rule.step(press) == PressStep::kDone) return;
}

// Rules both selection tools have.
// The lock icon of a selected item: the item is unlocked and selected (Shift
// adds); the press is done.
PressStep ClickLockIconOfSelectedItem(Press& press);
// The lock icon of any item under the press, kept for the rules after.
PressStep FindLockIconOfAnyItem(Press& press);
// The alt-text mark of any item under the press, kept for the rules after.
PressStep FindAltTextMarkOfAnyItem(Press& press);

} // namespace tools
