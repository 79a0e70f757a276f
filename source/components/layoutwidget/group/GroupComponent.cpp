#include "group/GroupComponent.h"

#include "public/ids/LayoutUIActionIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/group_suites.h"
#include "session/alerts.h"
#include "sel/selection.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/locale.h"
#include "widgets/control_view.h"
#include "widgets/widget_data.h"
#include "utils/SelectionOfView.h"

QV_REGISTER_IMPLEMENTATION(GroupComponent, kGroupComponentImpl)

namespace {

// The suite `iid` of the selection of the context's front view.
template <typename Suite>
InterfacePtr<Suite> QueryActiveSuite(IActiveContext* context, ZQIID iid) {
    InterfacePtr<IControlView> view(context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW))
                                            : nullptr);
    InterfacePtr<ISelectionManager> manager = layoutselection::OfView(view.get());
    return layoutselection::QuerySuite<Suite>(manager.get(), iid);
}

// The group alert (some items are locked) and the overrideable group alert
// (the items lie on several layers), this plug-in's dialogs.
constexpr RsrcID kGroupAlertRsrcID{3000};
constexpr RsrcID kGroupOverrideableAlertRsrcID{3050};

// The key under which the session remembers "Don't show again" for the
// warning before groups with effects are ungrouped.
constexpr int32 kUngroupWithEffectsWarningID = 118786;

// A new group alert from the application's dialog manager, not yet open;
// none without the manager or the dialog's resource.
InterfacePtr<IDialog> CreateGroupAlert(RsrcID resource) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    if (!dialogs) return InterfacePtr<IDialog>();
    const RsrcSpec spec{static_cast<int32>(WLocaleSetting::GetLocale().GetLocaleWord()), kLayoutUIPluginID,
                        kViewRsrcType, resource, 1};
    return InterfacePtr<IDialog>(dialogs->CreateNewDialog(spec, IDialogMgr::kMovableModal, 1, 1, 0));
}

// The widget-ID data of a dialog's panel, through which the two alerts hand
// on the button that closed the first.
InterfacePtr<IWidgetIDData> RecordedButton(IDialog* dialog) {
    return InterfacePtr<IWidgetIDData>(dialog ? dialog->GetDialogPanel() : nullptr, IID_IWIDGETIDDATA);
}

} // namespace

const char* UngroupWithEffectsAlertKey(int32 groups) {
    return groups > 1 ? "kUngroupingMultipleGroupsWithEffectsAppliedAlert"
                      : "kUngroupingOneGroupWithEffectsAppliedAlert";
}

void GroupComponent::UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint&, IZQUnknown*) {
    auto suite = QueryActiveSuite<IGroupItemSuite>(context, IID_IGROUPITEMSUITE);
    if (!suite) return;
    for (int32 i = list.Length() - 1; i >= 0; --i) {
        const ActionID action = list.GetNthAction(i);
        // Entries are only ever enabled here: what the manager handed in
        // disabled stays so.
        if ((action == kGroupActionID && suite->CanGroup()) || (action == kUngroupActionID && suite->CanUngroup()))
            list.SetNthActionState(i, kActionEnabled);
    }
}

void GroupComponent::DoAction(IActiveContext* context, ActionID action, const ZQPoint&, IZQUnknown*) {
    if (action == kGroupActionID) Group(context);
    else if (action == kUngroupActionID) Ungroup(context);
}

void GroupComponent::Group(IActiveContext* context) {
    auto suite = QueryActiveSuite<IGroupItemSuite>(context, IID_IGROUPITEMSUITE);
    if (!suite) {
        QV_ASSERT_FAIL("No IID_IGROUPITEMSUITE on any CSB --- GroupComponent::DoAction()!");
        return;
    }
    const bool locked = suite->GroupHasLockedItems() != 0;
    const bool layers = suite->GroupSpansLayers() != 0;
    if (!locked && !layers) {
        suite->GroupSelection();
        return;
    }
    // Either case needs the user's word, asked in the group alerts, whose
    // buttons then group (or not). With both, the overrideable alert follows
    // the group alert once it has closed, told which button closed it,
    // unless that was Cancel.
    if (!layers || !locked) {
        InterfacePtr<IDialog> alert = CreateGroupAlert(locked ? kGroupAlertRsrcID : kGroupOverrideableAlertRsrcID);
        if (alert) alert->Open(nullptr, 1);
        return;
    }
    InterfacePtr<IDialog> first = CreateGroupAlert(kGroupAlertRsrcID);
    if (!first) return;
    first->Open(nullptr, 1);
    first->WaitForDialog(0);
    InterfacePtr<IWidgetIDData> closedBy = RecordedButton(first.get());
    const WidgetID button = closedBy ? closedBy->Get() : WidgetID{0};
    if (button == kCancelButtonWidgetID) return;
    InterfacePtr<IDialog> second = CreateGroupAlert(kGroupOverrideableAlertRsrcID);
    if (!second) return;
    if (InterfacePtr<IWidgetIDData> handedOn = RecordedButton(second.get())) handedOn->Set(button);
    second->Open(nullptr, 1);
}

void GroupComponent::Ungroup(IActiveContext* context) {
    auto suite = QueryActiveSuite<IGroupItemSuite>(context, IID_IGROUPITEMSUITE);
    if (!suite) {
        QV_ASSERT_FAIL("No IID_IGROUPITEMSUITE on any CSB --- GroupComponent::DoAction()!");
        return;
    }
    // Groups that carry effects lose them: the user is warned first and may
    // stop, or ask not to be warned again.
    if (auto count = QueryActiveSuite<IUngroupSuite>(context, IID_IUNGROUPSUITE)) {
        int32 groups = 0, withEffects = 0;
        count->CountGroupsToUngroup(&groups, &withEffects);
        if (withEffects != 0) {
            ZQString message;
            message.SetKey(UngroupWithEffectsAlertKey(groups));
            const int16 answer = CAlert::WarningAlertWithDontShowAgain(
                message, kUngroupWithEffectsWarningID, 1, CAlert::kRememberFirstButton, kNullString, kNullString,
                kNullString, 1);
            if (answer == CAlert::kDontShowAgainCancel) return;
        }
    }
    suite->UngroupSelection();
}
