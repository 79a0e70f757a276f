// The unit preferences on the session workspace and on document workspaces.
#include "session/unit_prefs.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "session/active_context.h"
#include "session/workspace.h"

namespace qvh::detail {
namespace {

class UnitPrefs final : public CZQUnknown<IUnitPrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQReal GetKeyboardIncrement() const override { return fIncrement; }
    // The increment is in points.
    void SetKeyboardIncrement(ZQReal points) override { fIncrement = points; }

private:
    ZQReal fIncrement = kDefaultKeyboardIncrement;
};

// Session and document workspaces both get the interface, so a lookup through either can find an
// increment.
void ContributeUnitPrefs(HostBossContribution& contribution) {
    RegisterHostImplementation<UnitPrefs>(kUnitPrefsImpl);
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_IUNITPREFS, kUnitPrefsImpl}}});
    contribution.addIns.push_back({kDocWorkspaceBoss, {{IID_IUNITPREFS, kUnitPrefsImpl}}});
}
HostBossContributorRegistrar gUnitPrefs(&ContributeUnitPrefs);

} // namespace
} // namespace qvh::detail

namespace qvh {

// Without a context the session's active one is used. The result is null when there is still no
// context, or when it yields no workspace or the workspace has no unit preferences, so callers
// must test it.
IUnitPrefs* QueryContextUnitPrefs(IActiveContext* context) {
    if (!context) {
        ISession* session = GetExecutionContextSession();
        context = session ? session->GetActiveContext() : nullptr;
    }
    // The workspace that the context supplies decides whose preferences are read. The workspace is
    // held just for this lookup and let go on return, while the preferences go out as a plain
    // pointer for the caller to manage.
    InterfacePtr<IWorkspace> workspace(context ? static_cast<IWorkspace*>(context->QueryContextInterface(IID_IWORKSPACE))
                                               : nullptr);
    return workspace ? static_cast<IUnitPrefs*>(workspace->QueryPreferences(IID_IUNITPREFS)) : nullptr;
}

} // namespace qvh
