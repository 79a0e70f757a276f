#pragma once
// The reference point of a text selection and of a selection that holds
// nothing. Neither has a point of its own to constrain: the text answers
// with the frames its story flows through, the empty selection with none;
// both forward position changes to the front view.
#include "public/interfaces/IReferencePointSuite.h"
#include "runtime/alloc.h"

// What the two share: the session default, the stored position, and the
// forwarding of an applied position.
class CReferencePointSuiteForwarding : public CZQUnknown<IReferencePointSuite>, public qvh::HostAllocated {
public:
    explicit CReferencePointSuiteForwarding(IZQUnknown* boss, const char* lineText, const char* defaultText);
    bool16 HasReferencePoint() override { return 0; }
    uint32 GetDefaultReferencePosition() override;
    uint32 GetReferencePosition(IControlView* view) override;
    ZQLine GetReferenceLine(IControlView* view) override;
    bool16 CanChangeReferencePosition() override { return 1; }
    ErrorCode ApplyReferencePosition(IControlView* view, uint32 position, const ZQPoint& point,
                                     const ZQRect* bounds) override;

protected:
    // Moves the front view's point to `position` of `items`; 0 without a view.
    ErrorCode ChangeWith(uint32 position, const UIDList& items);

private:
    const char* fLineText;
    const char* fDefaultText;
};

class ReferencePointSuiteTextCSB : public CReferencePointSuiteForwarding {
public:
    explicit ReferencePointSuiteTextCSB(IZQUnknown* boss);
    uint32 GetReferencePointState(IControlView*) override { return kRefStateNinePositions; }
    ZQPoint CalculateReferencePoint(IControlView* view, uint32 position, ZQRect* bounds) override;
    ErrorCode ChangeReferencePosition(IControlView* view, uint32 position) override;

private:
    // The frames the selected text's story flows through (empty without text).
    UIDList StoryFrames() const;
};

class ReferencePointSuiteDefaultCSB : public CReferencePointSuiteForwarding {
public:
    explicit ReferencePointSuiteDefaultCSB(IZQUnknown* boss);
    uint32 GetReferencePointState(IControlView* view) override;
    ZQPoint CalculateReferencePoint(IControlView* view, uint32 position, ZQRect* bounds) override;
    ErrorCode ChangeReferencePosition(IControlView* view, uint32 position) override;
};
