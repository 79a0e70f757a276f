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

QV_REGISTER_IMPLEMENTATION(GroupComponent, kGroupComponentImpl)

namespace {

// The suite `iid` of the selection of the context's front view.
template <typename Suite>
InterfacePtr<Suite> QueryActiveSuite(IActiveContext* context, ZQIID iid) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<IControlView> view(context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW))
                                            : nullptr);
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view.get()) : nullptr);
    return InterfacePtr<Suite>(manager ? static_cast<Suite*>(utils->QuerySuite(iid, manager.get())) : nullptr);
}

// The group alert (some items are locked) and the overrideable group alert
// (the items lie on several layers), this plug-in's dialogs.
constexpr RsrcID kGroupAlertRsrcID{3000};
constexpr RsrcID kGroupOverrideableAlertRsrcID{3050};

// The key under which the session remembers "Don't show again" for the
// warning before groups with effects are ungrouped.
constexpr int32 kUngroupWithEffectsWarningID = 118786;

// A new group alert from the application's dialog manager, opened; none
// without the manager or the dialog's resource.
void OpenGroupAlert(RsrcID resource) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application.get(), IID_IDIALOGMGR);
    if (!dialogs) return;
    const RsrcSpec spec{static_cast<int32>(WLocaleSetting::GetLocale().GetLocaleWord()), kLayoutUIPluginID,
                        kViewRsrcType, resource, 1};
    InterfacePtr<IDialog> dialog(dialogs->CreateNewDialog(spec, IDialogMgr::kMovableModal, 1, 1, 0));
    if (dialog) dialog->Open(nullptr, 1);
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
    // buttons then group (or not). The overrideable alert follows the group
    // alert only with the group alert's answer in hand; a dialog that
    // cannot be waited for gives none, so after the group alert it is not
    // opened.
    OpenGroupAlert(locked ? kGroupAlertRsrcID : kGroupOverrideableAlertRsrcID);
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
