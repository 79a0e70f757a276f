// The widget utility: widgets found below a panel.
#include "widgets/widget_utils.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"

namespace {

class WidgetUtils : public CZQUnknown<IWidgetUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    IZQUnknown* QueryRelatedWidget(IZQUnknown* parent, const WidgetID& widgetID, const ZQIID& id) override {
        InterfacePtr<IPanelControlData> children(parent, IID_IPANELCONTROLDATA);
        IControlView* widget = children ? children->FindWidget(widgetID, IPanelControlData::kAnyDepth) : nullptr;
        return widget ? widget->QueryInterface(id) : nullptr;
    }
};

void ContributeWidgetUtils(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<WidgetUtils>(kWidgetUtilsImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IWIDGETUTILS, kWidgetUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gWidgetUtilsContributor(&ContributeWidgetUtils);

} // namespace
