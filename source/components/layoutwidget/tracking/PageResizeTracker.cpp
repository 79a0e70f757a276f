#include "tracking/PageResizeTracker.h"

#include <cmath>

#include "doc/page_item.h"
#include "doc/spread.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "runtime/geometry_ops.h"
#include "tracking/interaction_tunables.h"
#include "widgets/input_state.h"
#include "tracking/resize_tracking.h"

QV_REGISTER_IMPLEMENTATION(PageResizeTracker, kPageResizeTrackerImpl)

namespace {

constexpr ZQReal kTol = kZQRealTolerance;
// The layout policy of a page that follows its master's size.
constexpr int32 kUseMasterPolicy = 5;
// The state bits that make a tracker live at once: mouse steady and moved.
constexpr uint32_t kLiveAtOnce = 0x180;

ZQRect PreferredBounds(const UIDRef& object) {
    InterfacePtr<IGeometry> geometry(object, IID_IGEOMETRY);
    return geometry ? Geometry::GetBounds(geometry.get(), Geometry::ResolvePreferredBounds(Geometry::kPathBounds))
                    : ZQRect{};
}

ZQMatrix InnerToPasteboardOf(const UIDRef& object) {
    InterfacePtr<ITransform> transform(object, IID_ITRANSFORM);
    return transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
}

bool SameRect(const ZQRect& a, const ZQRect& b) {
    return std::fabs(a.left - b.left) < kTol && std::fabs(a.top - b.top) < kTol && std::fabs(a.right - b.right) < kTol &&
           std::fabs(a.bottom - b.bottom) < kTol;
}

// The master page that `page`'s size follows: the deepest master of its
// chain when every link has the page's size, else invalid.
UIDRef FindMasterPage(const UIDRef& page) {
    IDataBase* db = page.GetDataBase();
    InterfacePtr<IPageLayoutPolicy> policy(page, IID_IPAGELAYOUTPOLICY);
    if (!db || !policy || policy->GetLayoutPolicy() != kUseMasterPolicy) return kInvalidUIDRef;
    UIDRef master = kInvalidUIDRef;
    ZQRect bounds = PreferredBounds(page);
    UIDRef p = page;
    for (int guard = 0; guard < 64; ++guard) {
        InterfacePtr<IAppliedMaster> applied(p, IID_IAPPLIEDMASTER);
        if (!applied || applied->GetMasterSpreadUID() == kInvalidUID) break;
        InterfacePtr<ISpread> spread(UIDRef(db, applied->GetMasterSpreadUID()), IID_ISPREAD);
        const UID m = spread ? spread->GetNthPageUID(applied->GetMasterPageIndex(0)) : kInvalidUID;
        if (m == kInvalidUID || m == p.GetUID()) break;
        // A master page lies on its own pasteboard: the pages are compared
        // by their own boxes (the host maps a master page onto a page by
        // their places alone, which keeps boxes).
        if (!SameRect(PreferredBounds(UIDRef(db, m)), bounds)) return kInvalidUIDRef;
        master = UIDRef(db, m);
        bounds = PreferredBounds(master);
        p = master;
    }
    return master;
}

} // namespace

PageResizeTracker::PageResizeTracker(IZQUnknown* boss) : CRectResizeTracker(boss) {}

PageResizeTracker::~PageResizeTracker() = default;

bool16 PageResizeTracker::BeginTracking(IEvent* event) {
    IResizeTrackerData* data = ResizeData();
    UIDList* items = data ? data->GetItemList() : nullptr;
    if (!items || items->IsEmpty()) return 0;
    fPageRef = items->GetRef(0);
    fMasterRef = kInvalidUIDRef;
    QV_ASSERT_MSG(fAdjustmentMatrix.IsIdentity(), "fAdjustmentMatrix.IsIdentity()");
    fAdjustmentMatrix = ZQMatrix{};
    fMasterRef = FindMasterPage(fPageRef);
    fItemRef = items->GetRef(0);
    if (fMasterRef.GetDataBase() == nullptr) {
        fTargetRef = fPageRef;
    } else {
        fTargetRef = fMasterRef;
        items->Replace(0, fMasterRef.GetUID());
        const ZQRect pb = PreferredBounds(fPageRef), mb = PreferredBounds(fMasterRef);
        const ZQMatrix pm = InnerToPasteboardOf(fPageRef), mm = InnerToPasteboardOf(fMasterRef);
        fAdjustmentMatrix = Geometry::MoveTriangleMatrix(
            pm.Transform(pb.LeftTop()), pm.Transform(ZQPoint{pb.left, pb.bottom}), pm.Transform(pb.RightBottom()),
            mm.Transform(mb.LeftTop()), mm.Transform(ZQPoint{mb.left, mb.bottom}), mm.Transform(mb.RightBottom()));
    }
    // The document's page-resize notices are not offered by the
    // host: nothing to tell at the start.
    const bool16 began = CRectResizeTracker::BeginTracking(event);
    if (began) TimerMessage(kLiveAtOnce);
    return began;
}

void PageResizeTracker::ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) {
    CRectResizeTracker::ContinueDrag(fAdjustmentMatrix.IsIdentity() ? where : fAdjustmentMatrix.Transform(where),
                                     mouseDidMove);
}

bool16 PageResizeTracker::ComputeResizeMatrix(ZQMatrix& m) {
    const ZQRect& r = fResizeRect;
    const ZQRect n = m.Transform(r);
    const bool overlaps = n.left < r.right - kTol && n.top < r.bottom - kTol && r.left + kTol < n.right &&
                          r.top + kTol < n.bottom;
    if (!(m.Determinant() > kTol && overlaps)) m = fResizeMatrix.Determinant() > kTol ? fResizeMatrix : ZQMatrix{};
    return CRectResizeTracker::ComputeResizeMatrix(m);
}

void PageResizeTracker::DrawResizeFeedback(bool16 starting) {
    IResizeTrackerData* data = ResizeData();
    UIDList* items = data ? data->GetItemList() : nullptr;
    if (fMasterRef.GetDataBase() == nullptr || !items || items->IsEmpty()) {
        CRectResizeTracker::DrawResizeFeedback(starting);
        return;
    }
    // The outline goes where the page is, not where its master lies.
    IGeometry* master = fSelPageGeometry;
    InterfacePtr<IGeometry> page(fPageRef, IID_IGEOMETRY);
    fSelPageGeometry = page.get();
    items->Replace(0, fPageRef.GetUID());
    CRectResizeTracker::DrawResizeFeedback(starting);
    items->Replace(0, fMasterRef.GetUID());
    fSelPageGeometry = master;
}

void PageResizeTracker::NotifyContinueTracking() {
    // The resize-outline consumer (IID_IDYNAMICTRACKERDATA) is not on the host's tracker
    // bosses: nothing to hand it.
    CRectResizeTracker::NotifyContinueTracking();
}

bool16 PageResizeTracker::WantTimer() const {
    // A page is live from the first step: it needs no steady timer.
    return 0;
}

bool16 PageResizeTracker::EndTracking(IEvent* event) {
    if (!::IsOptionAltKeyPressed()) {
        // Without Option/Alt the drag only showed the page's new size. The
        // abort ends the tracking with everything a normal end does: the
        // session's resize key goes and the tracking feedback ends.
        AbortTracking(event);
        return 1;
    }
    return CRectResizeTracker::EndTracking(event);
}

void PageResizeTracker::AbortTracking(IEvent* event) { CRectResizeTracker::AbortTracking(event); }
