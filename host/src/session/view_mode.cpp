// The view-mode setting: plain data on a view's or window's boss.
#include "session/view_mode.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

class HostPreviewPrefs final : public CZQUnknown<IPreviewPrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int16 GetViewMode() const override { return fMode; }
    void SetViewMode(int16 mode) override { fMode = mode; }

private:
    int16 fMode = kNormal;
};

void ContributeViewMode(HostBossContribution& contribution) {
    RegisterHostImplementation<HostPreviewPrefs>(kPreviewPrefsImpl);
    // The stand-in layout widget is a view like the plug-in's layout widget.
    contribution.addIns.push_back({kStandInLayoutWidgetBoss, {{IID_IPREVIEWPREFS, kPreviewPrefsImpl}}});
}
HostBossContributorRegistrar gViewMode(&ContributeViewMode);

} // namespace
} // namespace qvh::detail
