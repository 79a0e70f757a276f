#include "window/ScrollBarLayoutSyncObserver.h"

#include <algorithm>
#include <limits>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutScrollingInfo.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "window/ScrollBarLayoutSync.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(WScrollBarLayoutSyncObserver, kWScrollBarLayoutSyncObserverImpl)

CScrollBarLayoutSyncObserver::CScrollBarLayoutSyncObserver(IZQUnknown* boss) : ScrollBarPanoramaSyncObserver(boss) {}
CScrollBarLayoutSyncObserver::~CScrollBarLayoutSyncObserver() = default;

void CScrollBarLayoutSyncObserver::SetRecording(bool16 recording) {
    InterfacePtr<IScrollBarPanoramaSync> sync(fBoss, IID_ISCROLLBARPANORAMASYNC);
    IPanorama* panorama = sync ? sync->GetPanorama() : nullptr;
    InterfacePtr<ILayoutScrollingInfo> info(panorama, IID_ILAYOUTSCROLLINGINFO);
    if (info) info->SetRecording(recording ? 1 : 0);
}

void CScrollBarLayoutSyncObserver::Update(const ClassID& message, ISubject* subject, const ZQIID& protocol,
                                          void* data) {
    if (message == kScrollBarTrackingBeganMsg) {
        SetRecording(1);
    } else if (message == kScrollBarTrackingEndedMsg) {
        SetRecording(0);
    } else {
        ScrollBarPanoramaSyncObserver::Update(message, subject, protocol, data);
    }
}

void CScrollBarLayoutSyncObserver::Refresh() {
    InterfacePtr<IScrollBarPanoramaSync> sync(fBoss, IID_ISCROLLBARPANORAMASYNC);
    IPanorama* panorama = sync ? sync->GetPanorama() : nullptr;
    InterfacePtr<IControlView> view(panorama, IID_ICONTROLVIEW);
    InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
    if (!view || !controlData || !controlData->GetDocument()) return;
    view->InvalidateTransform();
    sync->SizeChanged();
    sync->UpdateScrollBars();
}

void CScrollBarLayoutSyncObserver::LazyUpdate(ISubject* /*subject*/, const ZQIID& protocol,
                                              const LazyNotificationData* /*data*/) {
    if (protocol == IID_ISPREADLIST || protocol == kScrollBarDocumentProtocol || protocol == IID_IMASTERSPREADLIST ||
        protocol == IID_IACTIVESPREADPROTOCOL) {
        Refresh();
        return;
    }
    QV_ASSERT_FAIL("Unexpected message ID.");
}

WScrollBarLayoutSyncObserver::WScrollBarLayoutSyncObserver(IZQUnknown* boss) : CScrollBarLayoutSyncObserver(boss) {}
WScrollBarLayoutSyncObserver::~WScrollBarLayoutSyncObserver() = default;

void WScrollBarLayoutSyncObserver::Update(const ClassID& message, ISubject* subject, const ZQIID& protocol,
                                          void* data) {
    if (message != kScrollBarValueChangedMsg) {
        CScrollBarLayoutSyncObserver::Update(message, subject, protocol, data);
        return;
    }
    const auto* change = static_cast<const ScrollBarValueChange*>(data);
    if (!change || change->current == change->previous) return;
    InterfacePtr<IScrollBarPanoramaSync> sync(fBoss, IID_ISCROLLBARPANORAMASYNC);
    if (!sync) return;
    // The difference of two 32-bit positions can leave the 32-bit range.
    const int64_t difference = static_cast<int64_t>(change->current) - change->previous;
    const int64_t limit = std::numeric_limits<int32>::max();
    sync->UpdatePanorama(change->orientation, static_cast<int32>(std::clamp(difference, -limit, limit)));
}
