#pragma once
// Step and repeat of the selected page items: whether they can be repeated,
// whether the copies stay on the spread, the repetition as one command, and
// the selection of the copies.
#include "runtime/alloc.h"
#include "sel/editing_suites.h"

class StepAndRepeatSuiteLayoutCSB : public CZQUnknown<IStepAndRepeatSuite>, public qvh::HostAllocated {
public:
    explicit StepAndRepeatSuiteLayoutCSB(IZQUnknown* boss);
    bool16 CanStepAndRepeat() override;
    bool16 CanRepeatWithGuideFlagSet() override;
    bool16 CanRepeatWithGuideFlagClear() override;
    bool16 IsRepeatOnSpread(const ZQReal* offset, int32 count, int32 gridCount) override;
    ErrorCode StepAndRepeat(const ZQReal* offset, int32 count, int32 gridCount, int32 value) override;
    ErrorCode SelectRepeatedItems(const UIDList& items) override;

private:
    UIDList Selected() const;
    bool16 CanRepeatWithGuideFlag(bool wanted);
};
