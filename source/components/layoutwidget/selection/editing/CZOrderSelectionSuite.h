/*
 * Supplies a full set of default answers, so a derived stacking-order suite overrides just the
 * moves it supports and inherits a refusal for the others.
 */
#pragma once
// The base of the stacking-order suites: every question answers no and
// every action fails until a suite says otherwise; the sibling operations
// are each suite's own.
#include "runtime/alloc.h"
#include "sel/editing_suites.h"

class CZOrderSelectionSuite : public CZQUnknown<IZOrderSelectionSuite>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // A suite that overrides one of these questions has to override the matching action as well.
    // If CanSelectAbove alone answers 1, the inherited SelectAbove still returns kFailure, so the
    // move is offered and then fails. The arguments are left unnamed because no default looks at
    // them.
    bool16 CanSelectAbove(IControlView*, int32, const ZQPoint&, const ZQRect&) override { return 0; }
    bool16 CanSelectBelow(IControlView*, int32, const ZQPoint&, const ZQRect&) override { return 0; }
    bool16 CanSelectTop(IControlView*, int32, const ZQPoint&, const ZQRect&) override { return 0; }
    bool16 CanSelectBottom(IControlView*, int32, const ZQPoint&, const ZQRect&) override { return 0; }
    bool16 CanSelectParent(IControlView*) override { return 0; }
    bool16 CanSelectChild(IControlView*) override { return 0; }
    ErrorCode SelectAbove(IControlView*, int32, const ZQPoint&, const ZQRect&) override { return kFailure; }
    ErrorCode SelectBelow(IControlView*, int32, const ZQPoint&, const ZQRect&) override { return kFailure; }
    ErrorCode SelectTop(IControlView*, int32, const ZQPoint&, const ZQRect&) override { return kFailure; }
    ErrorCode SelectBottom(IControlView*, int32, const ZQPoint&, const ZQRect&) override { return kFailure; }
    ErrorCode SelectParent(IControlView*) override { return kFailure; }
    ErrorCode SelectChild(IControlView*) override { return kFailure; }
};
