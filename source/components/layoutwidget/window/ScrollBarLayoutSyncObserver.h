#pragma once
// The observer of a layout window's scroll-bar sync. Around a continuous
// scroll through the bars it switches the view's scrolling information on
// and off, so that what changed meanwhile is drawn when the scroll ends; it
// refreshes the bars when the document's spreads or the view's active
// spread change.
#include "widgets/scroll_bar.h"

class CScrollBarLayoutSyncObserver : public ScrollBarPanoramaSyncObserver {
public:
    explicit CScrollBarLayoutSyncObserver(IZQUnknown* boss);
    ~CScrollBarLayoutSyncObserver() override;

    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* data) override;
    void LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) override;

private:
    void SetRecording(bool16 recording);
    void Refresh();
};

// The form the sync's boss carries: it also turns a bar's change of value
// into a move of the panorama.
class WScrollBarLayoutSyncObserver : public CScrollBarLayoutSyncObserver {
public:
    explicit WScrollBarLayoutSyncObserver(IZQUnknown* boss);
    ~WScrollBarLayoutSyncObserver() override;

    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* data) override;
};
