#pragma once
// Resizes a page by its handles: through the master page whose size the
// page follows (a page with the master layout policy whose whole master
// chain has its size), live from the first step, never about the centre.
// The resize is kept only when Option/Alt is held at the button-up;
// otherwise every live step is undone.
#include "doc/uid.h"
#include "tracking/CRectResizeTracker.h"

class PageResizeTracker : public CRectResizeTracker {
public:
    explicit PageResizeTracker(IZQUnknown* boss);
    ~PageResizeTracker() override;
    bool16 BeginTracking(IEvent* event) override;
    bool16 EndTracking(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    bool16 WantTimer() const override;
    void NotifyContinueTracking() override;
    bool16 IsOptionKeyPressed() const override { return 0; }
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 ComputeResizeMatrix(ZQMatrix& m) override;
    void DrawResizeFeedback(bool16 starting) override;

    UIDRef GetTargetRef() const { return fTargetRef; }
    UIDRef GetMasterRef() const { return fMasterRef; }

private:
    UIDRef fPageRef;
    UIDRef fTargetRef;
    UIDRef fMasterRef;
    UIDRef fItemRef;
    ZQMatrix fAdjustmentMatrix;
};
