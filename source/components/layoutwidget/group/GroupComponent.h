#pragma once
// The Group and Ungroup actions of the layout: grouping the selection (with
// the group alerts first when some items are locked or lie on several
// layers) and ungrouping the selected groups (with a warning first when
// groups with effects would lose them).
#include "runtime/alloc.h"
#include "session/action_manager.h"

class GroupComponent : public CActionComponent, public qvh::HostAllocated {
public:
    using CActionComponent::CActionComponent;
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint& mousePoint,
                            IZQUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint& mousePoint, IZQUnknown* widget) override;

private:
    void Group(IActiveContext* context);
    void Ungroup(IActiveContext* context);
};

// The message key of the warning shown before groups with effects are
// ungrouped, by the number of groups an ungroup sets free.
const char* UngroupWithEffectsAlertKey(int32 groups);
