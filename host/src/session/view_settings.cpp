// Small view settings of the session: the view-mode scope utility, the
// default transform reference point of the session workspace, and the
// view-mode preference of the workspaces.
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "session/default_ref_point.h"
#include "session/view_mode.h"
#include "session/view_mode_scope.h"
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/session/view_mode_scope.h"

namespace qvh::detail {
namespace {

class HostViewModeScopeUtils final : public CZQUnknown<IViewModeScopeUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetViewModeScope() const override { return fScope; }
    void Set(int32 scope) { fScope = scope; }

private:
    int32 fScope = kViewModeScopeDocument;
};

class HostDefaultRefPointPosition final : public CZQUnknown<IDefaultRefPointPosition>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetPosition(uint32 position) override { fPosition = position; }
    uint32 GetPosition() const override { return fPosition; }

private:
    uint32 fPosition = 4;
};

void ContributeViewSettings(HostBossContribution& contribution) {
    RegisterHostImplementation<HostViewModeScopeUtils>(kViewModeScopeUtilsImpl);
    RegisterHostImplementation<HostDefaultRefPointPosition>(kDefaultRefPointPositionImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IVIEWMODESCOPEUTILS, kViewModeScopeUtilsImpl}}});
    contribution.addIns.push_back(
        {kSessionWorkspaceBoss, {{IID_IDEFAULTREFPOINTPOSITION, kDefaultRefPointPositionImpl}}});
    // The view-mode preference of the session and of each document (reached
    // through QuerySessionPreferences / QueryPreferences). A
    // document's preference is not saved with the document; it starts normal.
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_IPREVIEWPREFS, kPreviewPrefsImpl}}});
    contribution.addIns.push_back({kDocWorkspaceBoss, {{IID_IPREVIEWPREFS, kPreviewPrefsImpl}}});
}
HostBossContributorRegistrar gViewSettings(&ContributeViewSettings);

} // namespace
} // namespace qvh::detail

void qvh::test::SetViewModeScope(int32 scope) {
    Utils<IViewModeScopeUtils> utils;
    if (auto* host = dynamic_cast<qvh::detail::HostViewModeScopeUtils*>(utils.get())) host->Set(scope);
}
