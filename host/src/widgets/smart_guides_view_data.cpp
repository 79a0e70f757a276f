// What the smart guides know about one view: the rotations of the items on
// the spreads a rotation by hand happens on (see widgets/smart_guides_view_data.h).
#include "widgets/smart_guides_view_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/page_item.h"
#include "runtime/alloc.h"
#include "runtime/transform_geometry.h"

namespace qvh::detail {
namespace {

// The signed difference from `a` to `b` on the circle (-180 to 180).
ZQReal AngleBetween(ZQReal a, ZQReal b) { return std::remainder(b - a, 360.0); }

class HostSmartGuidesViewData final : public CZQUnknown<ISmartGuidesViewData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Nothing is kept between questions: the items are read as they are now.
    void ViewContentChanged() override {}

    bool16 ProposeRotation(ZQReal& proposed, ZQReal rotation, const UIDList& moving) override {
        if (!std::isfinite(rotation)) return 0;
        bool16 found = 0;
        ZQReal nearest = 0;
        ForEachOtherItem(moving, [&](UID, ZQReal r) {
            const ZQReal d = AngleBetween(rotation, r);
            if (!found || std::fabs(d) < std::fabs(nearest)) nearest = d;
            found = 1;
        });
        // Expressed next to `rotation`, so that the two compare directly.
        if (found) proposed = rotation + nearest;
        return found;
    }

    bool16 FindItemsRotatedBy(ZQReal rotation, const UIDList& moving, UIDList& found) override {
        if (!std::isfinite(rotation)) return 0;
        UIDList items(moving.GetDataBase());
        ForEachOtherItem(moving, [&](UID uid, ZQReal r) {
            if (std::fabs(AngleBetween(rotation, r)) < kSameRotation) items.Append(uid);
        });
        found = items;
        return items.IsEmpty() ? 0 : 1;
    }

private:
    // Rotations closer than this are one (degrees).
    static constexpr ZQReal kSameRotation = 1e-6;
    // Rotations nearer 0 than this are none: an unrotated item is no guide.
    static constexpr ZQReal kNoRotation = 1e-8;

    // Each page item of the spreads of `moving` that is not one of them and
    // is turned, with its rotation as seen.
    template <typename Visit>
    static void ForEachOtherItem(const UIDList& moving, Visit visit) {
        IDataBase* db = moving.GetDataBase();
        if (!db || moving.IsEmpty()) return;
        std::vector<UID> spreads;
        for (int32 i = 0; i < moving.Length(); ++i) {
            InterfacePtr<IHierarchy> item(moving.GetRef(i), IID_IHIERARCHY);
            const UID spread = item ? item->GetSpreadUID() : kInvalidUID;
            if (spread != kInvalidUID && std::find(spreads.begin(), spreads.end(), spread) == spreads.end())
                spreads.push_back(spread);
        }
        for (UID spreadUID : spreads) {
            InterfacePtr<IHierarchy> spread(UIDRef(db, spreadUID), IID_IHIERARCHY);
            for (int32 l = 0; spread && l < spread->GetChildCount(); ++l) {
                InterfacePtr<IHierarchy> layer(UIDRef(db, spread->GetChildUID(l)), IID_IHIERARCHY);
                for (int32 c = 0; layer && c < layer->GetChildCount(); ++c) {
                    const UID uid = layer->GetChildUID(c);
                    if (moving.Contains(uid)) continue;
                    InterfacePtr<ITransform> transform(UIDRef(db, uid), IID_ITRANSFORM);
                    if (!transform) continue;
                    const ZQReal r = Geometry::VisibleRotationOf(InnerToPasteboardMatrix(transform.get()));
                    if (std::fabs(AngleBetween(0, r)) >= kNoRotation) visit(uid, r);
                }
            }
        }
    }
};

void Contribute(HostBossContribution&) {
    RegisterHostImplementation<HostSmartGuidesViewData>(kHostSmartGuidesViewDataImpl);
}
HostBossContributorRegistrar gSmartGuidesViewData(&Contribute);

} // namespace
} // namespace qvh::detail
