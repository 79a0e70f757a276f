// The widgets of dialogs: static texts, push buttons and the dialog's panel
// (widgets/widget_data.h).
#include "widgets/widget_data.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "../om/value_data.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"

namespace {

// Holds the text of static texts and buttons, and also of the edit boxes, check boxes and radio
// buttons in dialog_controller.cpp, which name the same implementation ID.
class HostTextControlData final : public qvh::detail::ValueData<ITextControlData, std::string> {
public:
    using ValueData::ValueData;
    std::string GetString() const override { return Value(); }
    void SetString(const std::string& text) override { SetValue(text); }
};

// The ID is WidgetID{0} until Set is called.
class HostWidgetIDData final : public qvh::detail::ValueData<IWidgetIDData, WidgetID> {
public:
    explicit HostWidgetIDData(IZQUnknown* boss) : ValueData(boss, WidgetID{0}) {}
    void Set(const WidgetID& widget) override { SetValue(widget); }
    WidgetID Get() const override { return Value(); }
};

// Registers the implementations that the boss entries refer to by ID. The text data must stay
// registered here even if the bosses below stop using it, because the field widgets need it too.
void ContributeDialogWidgets(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostTextControlData>(kHostTextControlDataImpl);
    qvh::detail::RegisterHostImplementation<HostWidgetIDData>(kHostWidgetIDDataImpl);
    contribution.bosses.push_back({kHostStaticTextWidgetBoss,
                                   kHostWidgetBoss,
                                   {{IID_ITEXTCONTROLDATA, kHostTextControlDataImpl}},
                                   "StaticText"});
    // A button carries a subject besides its text, so observers can attach to it; the entry for
    // static texts adds none.
    contribution.bosses.push_back({kHostButtonWidgetBoss,
                                   kHostWidgetBoss,
                                   {{IID_ITEXTCONTROLDATA, kHostTextControlDataImpl}, {IID_ISUBJECT, kHostSubjectImpl}},
                                   "Button"});
    // Adds a widget ID to the plain panel, so that a dialog's panel can be identified itself.
    contribution.bosses.push_back(
        {kHostDialogPanelBoss, kHostPanelWidgetBoss, {{IID_IWIDGETIDDATA, kHostWidgetIDDataImpl}}, "DialogPanel"});
}
qvh::detail::HostBossContributorRegistrar gDialogWidgets(&ContributeDialogWidgets);

} // namespace
