#pragma once
// Marks the page navigation widget out of date whenever the view moves or
// zooms, its spread or layer changes, or the document's spreads or master
// spreads change; the panel's next draw brings it up to date. Lives on the
// page box's boss and attaches the box's own entry observer with it.
#include "om/unknown.h"
#include "subj/observer.h"

class PageNavigateViewObserver : public CObserver {
public:
    explicit PageNavigateViewObserver(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
    ~PageNavigateViewObserver() override;
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
    void LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) override;

private:
    void MarkOutOfDate(const ZQIID& protocol);
    InterfacePtr<ISubject> fDocument;
    InterfacePtr<ISubject> fView;
};
