#pragma once
// The guides' menu actions: the guide options dialog (Layout > Ruler
// Guides...), selecting the guides of the current spread (Edit > Select
// All Guides) and deleting them (Layout > Delete All Guides on Spread).
//
// - Select All Guides takes the guides the view shows: on visible, unlocked
//   layers, whose view threshold the view's zoom reaches. It replaces the
//   selection; nothing to take, the selection stays.
// - Ruler Guides... is enabled while guides are selected. From a played
//   `menu Layout "Ruler Guides..." THRESHOLD COLOUR` line the dialog is
//   filled with the values and confirmed, as a person would.
// - Main thread only.
#include "doc/uid.h"
#include "runtime/alloc.h"
#include "session/action_manager.h"

class IControlView;

namespace guides {
// The guides of the view's current spread that the view shows.
UIDList ShownGuidesOfSpread(IControlView* view);
} // namespace guides

class GuidesActionComponent : public CActionComponent, public qvh::HostAllocated {
public:
    using CActionComponent::CActionComponent;
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint& mousePoint,
                            IZQUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint& mousePoint, IZQUnknown* widget) override;
};
