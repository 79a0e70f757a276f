#pragma once
// Carries out a press of one of the four page navigation buttons: it shows
// the target in the widget at once, then moves the view with the host's
// set-page command (stepping by page) or set-spread command and a centring
// of the spread (stepping by spread). Lives on the navigation panel.
#include "om/unknown.h"
#include "subj/observer.h"

class CPageNavigateObserver : public CObserver {
public:
    explicit CPageNavigateObserver(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
    ~CPageNavigateObserver() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

private:
    int32 fReversed = -1;
};
