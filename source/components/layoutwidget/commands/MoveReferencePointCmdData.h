#pragma once
// The data of the move-reference-point command (and of the command that
// sets the session's default position): the view, the position, the new and
// the previous point, and the bounds the point goes with. It holds no
// references: the view is kept as given and never released.
#include "commands/IMoveReferencePointCmdData.h"
#include "runtime/alloc.h"

class MoveReferencePointCmdData : public CZQUnknown<IMoveReferencePointCmdData>, public qvh::HostAllocated {
public:
    explicit MoveReferencePointCmdData(IZQUnknown* boss);
    void Set(ILayoutCmdTarget* target, uint32 position, const ZQPoint& point, const ZQRect& bounds) override;
    void SetPreviousPoint(const ZQPoint& point) override { fPrevious = point; }
    ILayoutCmdTarget* GetTarget() const override { return fTarget; }
    uint32 GetPosition() const override { return fPosition; }
    ZQPoint GetPreviousPoint() const override { return fPrevious; }
    ZQPoint GetPoint() const override { return fPoint; }
    ZQRect GetBounds() const override { return fBounds; }

private:
    ILayoutCmdTarget* fTarget = nullptr;
    uint32 fPosition = kRefCustom;
    ZQPoint fPoint{};
    ZQPoint fPrevious{};
    ZQRect fBounds{};
};
