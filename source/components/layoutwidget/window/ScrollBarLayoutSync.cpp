#include "window/ScrollBarLayoutSync.h"

#include <cmath>

#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/database.h"
#include "subj/subject.h"

QV_REGISTER_IMPLEMENTATION(ScrollBarLayoutSync, kScrollBarLayoutSyncImpl)

namespace {

constexpr ZQReal kTolerance = 1e-8;

void AttachLazily(ISubject* subject, IObserver* observer, const ZQIID& protocol) {
    if (!subject || !observer || subject->IsAttached(observer, protocol, IID_IOBSERVER)) return;
    subject->AttachObserver(observer, protocol, IID_IOBSERVER, kLazyAttachment);
}

} // namespace

ScrollBarLayoutSync::ScrollBarLayoutSync(IZQUnknown* boss) : ScrollBarPanoramaSync(boss) {}
ScrollBarLayoutSync::~ScrollBarLayoutSync() = default;

void ScrollBarLayoutSync::Init(IControlView* xBar, IControlView* yBar, IPanorama* panorama, int16 flag) {
    ScrollBarPanoramaSync::Init(xBar, yBar, panorama, flag);
    if (!panorama) return;
    InterfacePtr<ILayoutControlData> controlData(panorama, IID_ILAYOUTCONTROLDATA);
    if (!controlData) return;
    InterfacePtr<IObserver> observer(fBoss, IID_IOBSERVER);
    IDataBase* database = controlData->GetSpreadRef().GetDataBase();
    if (database) {
        InterfacePtr<ISubject> document(UIDRef(database, database->GetRootUID()), IID_ISUBJECT);
        AttachLazily(document.get(), observer.get(), IID_ISPREADLIST);
        AttachLazily(document.get(), observer.get(), kScrollBarDocumentProtocol);
    }
    InterfacePtr<ISubject> view(controlData.get(), IID_ISUBJECT);
    AttachLazily(view.get(), observer.get(), IID_IACTIVESPREADPROTOCOL);
}

ZQReal ScrollBarLayoutSync::ClampOffsetAxis(ZQReal o, ZQReal lo, ZQReal hi, ZQReal extent, ZQReal scale) {
    // A scale that cannot be divided by leaves the offset alone.
    if (!(scale > kTolerance) || !std::isfinite(scale)) return o;
    if ((hi - lo) * scale - kTolerance <= extent) return o;  // the pasteboard fits the view
    if (extent <= (hi + o) * scale + kTolerance) {
        if ((lo + o) * scale > kTolerance) return -lo;  // a gap before the near edge
        return o;
    }
    return (extent - hi * scale) / scale;  // a gap after the far edge
}

void ScrollBarLayoutSync::SizeChanged() {
    ScrollBarPanoramaSync::SizeChanged();
    IPanorama* panorama = GetPanorama();
    if (!panorama) return;
    InterfacePtr<IControlView> view(panorama, IID_ICONTROLVIEW);
    if (!view) return;
    const ZQPoint current = panorama->GetScrollOffset_neg();
    const ZQRect frame = view->GetFrame();
    const ZQRect bounds = panorama->GetBounds();
    const ZQPoint target{
        ClampOffsetAxis(current.x, bounds.left, bounds.right, frame.Width(), panorama->GetXScaleFactor(1)),
        ClampOffsetAxis(current.y, bounds.top, bounds.bottom, frame.Height(), panorama->GetYScaleFactor(1))};
    if (std::fabs(target.x - current.x) < kTolerance && std::fabs(target.y - current.y) < kTolerance) return;
    // The move is this sync's own: its observer must not hear it back.
    InterfacePtr<ISubject> subject(panorama, IID_ISUBJECT);
    if (subject) subject->SuspendNotifications(1);
    panorama->ScrollTo_neg(target, 1, nullptr);
    if (subject) subject->SuspendNotifications(0);
}
