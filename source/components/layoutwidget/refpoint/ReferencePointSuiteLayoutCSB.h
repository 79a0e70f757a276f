#pragma once
// The reference point of the layout selection (page items, path points and
// guides): the selected items' point at each position, the anchor of a
// single selected path point, the constraints of a selection that reduces to
// a line or a point, and the requests that move the front view's point.
#include "public/interfaces/IReferencePointSuite.h"
#include "runtime/alloc.h"

class ReferencePointSuiteLayoutCSB : public CZQUnknown<IReferencePointSuite>, public qvh::HostAllocated {
public:
    explicit ReferencePointSuiteLayoutCSB(IZQUnknown* boss);
    bool16 HasReferencePoint() override;
    uint32 GetDefaultReferencePosition() override;
    uint32 GetReferencePosition(IControlView* view) override;
    uint32 GetReferencePointState(IControlView* view) override;
    ZQLine GetReferenceLine(IControlView* view) override;
    bool16 CanChangeReferencePosition() override;
    ZQPoint CalculateReferencePoint(IControlView* view, uint32 position, ZQRect* bounds) override;
    ErrorCode ApplyReferencePosition(IControlView* view, uint32 position, const ZQPoint& point,
                                     const ZQRect* bounds) override;
    ErrorCode ChangeReferencePosition(IControlView* view, uint32 position) override;

private:
    UIDList Items() const;
    int32 GuideCount(const UIDList& items) const;
    // The anchor of the one selected path point, in pasteboard coordinates.
    bool SinglePointAnchor(ZQPoint* anchor) const;
};
