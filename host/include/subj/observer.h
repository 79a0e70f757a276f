#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's base of observer implementations. It keeps the observer IID it
// attaches under and an enabled flag; Update, LazyUpdate, AutoAttach and
// AutoDetach do nothing until a subclass overrides them.
#include "runtime/alloc.h"
#include "subj/subject.h"

class CObserver : public CZQUnknown<IObserver>, public qvh::HostAllocated {
public:
    // `observerIID` is what GetAttachIID answers (callers pass e.g. IID_IOBSERVER, 282).
    explicit CObserver(IZQUnknown* boss, const ZQIID& observerIID = IID_IOBSERVER);
    // Every subject and the lazy queue forget this observer, so a subject
    // never calls an observer that is gone.
    ~CObserver() override;
    CObserver(const CObserver&) = delete;
    CObserver& operator=(const CObserver&) = delete;

    void Update(const ClassID& /*message*/, ISubject* /*subject*/, const ZQIID& /*protocol*/,
                void* /*changedBy*/) override {}
    void LazyUpdate(ISubject* /*subject*/, const ZQIID& /*protocol*/,
                    const LazyNotificationData* /*data*/) override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    void SetAttachIID(const ZQIID& observerIID) override { fAttachIID = observerIID; }
    ZQIID GetAttachIID() const override { return fAttachIID; }
    // Observers start enabled.
    void SetEnabled(bool16 enabled) override { fEnabled = enabled != 0; }
    bool16 IsEnabled() const override { return fEnabled ? 1 : 0; }

private:
    ZQIID fAttachIID;
    bool fEnabled = true;
};
QVHOST_PUBLIC_END
