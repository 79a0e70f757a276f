// The widgets of dialogs: static texts, push buttons and the dialog's panel
// (widgets/widget_data.h).
#include "widgets/widget_data.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"

namespace {

class HostTextControlData final : public CZQUnknown<ITextControlData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    std::string GetString() const override { return fText; }
    void SetString(const std::string& text) override { fText = text; }

private:
    std::string fText;
};

class HostWidgetIDData final : public CZQUnknown<IWidgetIDData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const WidgetID& widget) override { fWidget = widget; }
    WidgetID Get() const override { return fWidget; }

private:
    WidgetID fWidget{0};
};

void ContributeDialogWidgets(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostTextControlData>(kHostTextControlDataImpl);
    qvh::detail::RegisterHostImplementation<HostWidgetIDData>(kHostWidgetIDDataImpl);
    contribution.bosses.push_back({kHostStaticTextWidgetBoss,
                                   kHostWidgetBoss,
                                   {{IID_ITEXTCONTROLDATA, kHostTextControlDataImpl}},
                                   "StaticText"});
    contribution.bosses.push_back({kHostButtonWidgetBoss,
                                   kHostWidgetBoss,
                                   {{IID_ITEXTCONTROLDATA, kHostTextControlDataImpl}, {IID_ISUBJECT, kHostSubjectImpl}},
                                   "Button"});
    contribution.bosses.push_back(
        {kHostDialogPanelBoss, kHostPanelWidgetBoss, {{IID_IWIDGETIDDATA, kHostWidgetIDDataImpl}}, "DialogPanel"});
}
qvh::detail::HostBossContributorRegistrar gDialogWidgets(&ContributeDialogWidgets);

} // namespace
