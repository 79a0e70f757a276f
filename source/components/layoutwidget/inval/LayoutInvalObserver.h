#pragma once
// Watches the settings of the document's workspace and of the session's
// workspace that change how the whole document looks in a layout view
// (attached by the view's control data under IID_ILAYOUTINVALOBSERVER): such
// a change invalidates the whole view and the cached drawings of the
// document's spreads and pages.
#include "subj/observer.h"

class LayoutInvalObserver : public CObserver {
public:
    explicit LayoutInvalObserver(IZQUnknown* boss);

    void Update(const ClassID& change, ISubject* subject, const ZQIID& protocol, void* changedBy) override;

private:
    bool ChangeAffectsView(const ClassID& change, const ZQIID& protocol, void* changedBy);
};
