// The session's transform preferences (see session/transform_prefs.h).
#include "session/transform_prefs.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Until a setter is called, the getters answer with the starting values below: pasteboard
// coordinates, bounds kind 0 and scale steps that do not add to the scale.
class TransformPrefs final : public CZQUnknown<ITransformPrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    Transform::CoordinateSpace GetCoordinateSpace() const override { return fSpace; }
    // The space is copied, so the caller's object may change or go away afterwards.
    void SetCoordinateSpace(const Transform::CoordinateSpace& space) override { fSpace = space; }
    uint32 GetBoundsKind() const override { return fBoundsKind; }
    void SetBoundsKind(uint32 kind) override { fBoundsKind = kind; }
    bool16 GetScaleStepsAddToScale() const override { return fAdd; }
    // Nonzero input is stored as 1, unlike the bounds kind, which is kept exactly as given.
    void SetScaleStepsAddToScale(bool16 add) override { fAdd = add ? 1 : 0; }

private:
    Transform::CoordinateSpace fSpace = Transform::PasteboardCoordinates();
    uint32 fBoundsKind = 0;
    bool16 fAdd = 0;
};

// The implementation is added to the session workspace alone, so document workspaces get no
// transform preferences from here.
void ContributeTransformPrefs(HostBossContribution& contribution) {
    RegisterHostImplementation<TransformPrefs>(kTransformPrefsImpl);
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_ITRANSFORMPREFS, kTransformPrefsImpl}}});
}
HostBossContributorRegistrar gTransformPrefs(&ContributeTransformPrefs);

} // namespace
} // namespace qvh::detail
