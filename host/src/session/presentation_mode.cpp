// Presentation mode as the host keeps it: touch mode, the windows in the
// mode, the presentation background colour.
#include "session/presentation_mode.h"

#include <algorithm>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "om/utils.h"
#include "session/usage_log.h"
#include "runtime/alloc.h"
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/session/presentation_mode.h"

namespace qvh::detail {
namespace {

class HostTouchModeUtils final : public CZQUnknown<ITouchModeUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsTouchModeOn() const override { return fOn ? 1 : 0; }
    void WriteUsageEvent(const std::string& group, const std::string& event) override {
        InterfacePtr<IUsageLogService> log(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
        if (log && log->IsLoggingOn()) log->Log(group, event, "", 0);
    }
    void Set(bool on) { fOn = on; }

private:
    bool fOn = false;
};

// The boss of any interface: windows are known by their boss.
const void* BossOf(IZQUnknown* object) {
    if (!object) return nullptr;
    InterfacePtr<IZQUnknown> boss(object, IID_IZQUNKNOWN);
    return boss.get();
}

class HostPresentationModeUtils final : public CZQUnknown<IPresentationModeUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    bool16 IsPresentationModeOn(IZQUnknown* window) const override {
        if (!window) return fWindows.empty() ? 0 : 1;
        const void* boss = BossOf(window);
        return std::find(fWindows.begin(), fWindows.end(), boss) != fWindows.end() ? 1 : 0;
    }

    void SetPresentationMode(bool16 on, IZQUnknown* window) override {
        const void* boss = BossOf(window);
        if (!boss) return;
        auto found = std::find(fWindows.begin(), fWindows.end(), boss);
        if (on) {
            if (found == fWindows.end()) fWindows.push_back(boss);
        } else if (found != fWindows.end()) {
            fWindows.erase(found);
        }
    }

    int32 GetArrangementCount() const override { return static_cast<int32>(fWindows.size()); }

private:
    std::vector<const void*> fWindows;
};

class HostPresentationBackgroundColor final : public CZQUnknown<IPresentationBackgroundColor>,
                                               public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    uint32 GetColorIdentifier() const override { return fIdentifier; }
    void SetColorIdentifier(uint32 identifier) override { fIdentifier = identifier; }

private:
    uint32 fIdentifier = 0;
};

void ContributePresentationMode(HostBossContribution& contribution) {
    RegisterHostImplementation<HostTouchModeUtils>(kTouchModeUtilsImpl);
    RegisterHostImplementation<HostPresentationModeUtils>(kPresentationModeUtilsImpl);
    RegisterHostImplementation<HostPresentationBackgroundColor>(kPresentationBackgroundColorImpl);
    contribution.addIns.push_back({kUtilsBoss,
                                   {{IID_ITOUCHMODEUTILS, kTouchModeUtilsImpl},
                                    {IID_IPRESENTATIONMODEUTILS, kPresentationModeUtilsImpl}}});
    contribution.addIns.push_back({kSessionBoss,
                                   {{IID_IPRESENTATIONBACKGROUNDCOLOR, kPresentationBackgroundColorImpl},
                                    {IID_IZOOMREADOUT, kIntDataImpl}}});
}
HostBossContributorRegistrar gPresentationMode(&ContributePresentationMode);

} // namespace
} // namespace qvh::detail

void qvh::SetTouchMode(bool on) {
    Utils<ITouchModeUtils> utils;
    if (auto* host = dynamic_cast<qvh::detail::HostTouchModeUtils*>(utils.get())) host->Set(on);
}

void qvh::test::SetTouchMode(bool on) { qvh::SetTouchMode(on); }
