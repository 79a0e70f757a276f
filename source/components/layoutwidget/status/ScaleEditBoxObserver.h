#pragma once
// Turns a percentage committed in the zoom box into a zoom of the view
// about its centre. The box keeps what is typed within its limits; text
// that is no number puts the view's zoom back in the box.
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "subj/observer.h"

class ScaleEditBoxObserver : public CObserver {
public:
    explicit ScaleEditBoxObserver(IZQUnknown* boss) : CObserver(boss, IID_ISCALEEDITBOXOBSERVER) {}
    ~ScaleEditBoxObserver() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
};
