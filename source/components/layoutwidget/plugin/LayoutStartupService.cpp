/*
 * Sets up the layout's session-wide pieces at start-up and takes down the observer and threads at
 * shutdown. Startup walks from session to application to action manager to menu manager, and the
 * steps after that test the pointers they need, so a missing manager skips only the work that
 * depends on it. Constant tables of actions drive AddGroupActions, which registers an action
 * before placing its menu item. The second service starts the reading of the GPU information that
 * Startup later asks for a verdict.
 */
#include "plugin/LayoutStartupService.h"

#include "public/ids/LayoutUIActionIDs.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/IGPUUtils.h"
#include "session/gpu_info.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "render/bands/LayoutDrawThreadsMgr.h"
#include "om/session.h"
#include "om/utils.h"
#include "session/action_manager.h"
#include "session/application.h"
#include "session/menu_manager.h"
#include "session/text_menu_utils.h"
#include "session/edit_menu.h"

#include <iterator>
#include <tuple>
#include "subj/observer.h"

QV_REGISTER_IMPLEMENTATION(LayoutStartupService, kLayoutStartupServiceImpl)
QV_REGISTER_IMPLEMENTATION(QVGPUSnifferStartupService, kQVGPUSnifferStartupServiceImpl)

namespace {

// The host's action that the text menus carry only when the host says so.
constexpr ActionID kTextMenuAction{8552};
constexpr const char* kTypeMenu = "Main:&Type";
constexpr const char* kTextContextMenu = "RtMouseText";
constexpr ZQReal kTypeMenuPosition = 220.0;
constexpr ZQReal kTextContextMenuPosition = 1205.0;

// Queried afresh by both Startup and Shutdown, so no reference is held between them. The result
// may be null and callers test it.
InterfacePtr<IObserver> QueryReferencePointObserver() {
    return InterfacePtr<IObserver>(GetExecutionContextSession(), IID_IREFERENCEPOINTSELECTIONOBSERVER);
}

// The Object menu's Group and Ungroup, served by the group component.
struct ObjectMenuEntry {
    // The ID ties the parts together: it is checked for an earlier registration, registered with
    // the name, then used again to place the menu item.
    ActionID action;
    const char* name;
    ZQReal position;
};
constexpr ObjectMenuEntry kGroupEntries[] = {{kGroupActionID, "Group", 600.0}, {kUngroupActionID, "Ungroup", 610.0}};
// The Object menu's transform dialogs, in its Transform submenu.
constexpr ObjectMenuEntry kTransformEntries[] = {{kMoveDialogActionID, "Move...", 200.0},
                                                 {kRotateDialogActionID, "Rotate...", 210.0},
                                                 {kScaleDialogActionID, "Scale...", 220.0},
                                                 {kShearDialogActionID, "Shear...", 230.0}};
// The guides' actions: the Layout menu's dialog and delete, the Edit
// menu's Select All Guides.
constexpr ObjectMenuEntry kGuideEntries[] = {{kGuidesDialogActionID, "Ruler Guides...", 300.0},
                                             {kDeleteAllGuidesOnSpreadActionID, "Delete All Guides on Spread", 310.0}};
constexpr ObjectMenuEntry kGuideEditEntries[] = {{kSelectAllGuidesActionID, "Select All Guides", 540.0}};
constexpr const char* kLayoutMenu = "Main:&Layout";
constexpr const char* kEditMenu = "Main:&Edit";
constexpr const char* kObjectMenu = "Main:&Object";
// Colons separate the levels of a menu path, so this names a submenu of kObjectMenu.
constexpr const char* kTransformMenu = "Main:&Object:Transform";

// An action that is already registered is skipped together with its menu item, so entries
// registered by an earlier call are not added again. The menu manager may be null: AddAction
// stands first in the condition, so the action is still registered and only the menu item is left
// out.
void AddGroupActions(IActionManager* actions, IMenuManager* menus) {
    for (const ObjectMenuEntry& entry : kGroupEntries) {
        if (actions->IsActionIDRegistered(entry.action)) continue;
        if (actions->AddAction(kGroupComponentBoss, entry.action, entry.name, "KBSCE Object menu") && menus)
            menus->AddMenuItem(entry.action, kObjectMenu, entry.position, 0, 0, 0, 0);
    }
    // The tables have different lengths, and an array put in a tuple decays to a pointer, so each
    // count travels beside its pointer. That also gives both tuples the same type, which the
    // braced list needs.
    for (auto [entries, count, menu] : {std::tuple{kGuideEntries, std::size(kGuideEntries), kLayoutMenu},
                                        std::tuple{kGuideEditEntries, std::size(kGuideEditEntries), kEditMenu}})
        for (size_t i = 0; i < count; ++i) {
            const ObjectMenuEntry& entry = entries[i];
            if (actions->IsActionIDRegistered(entry.action)) continue;
            if (actions->AddAction(kGuidesActionBoss, entry.action, entry.name, "KBSCE Layout menu") && menus)
                menus->AddMenuItem(entry.action, menu, entry.position, 0, 0, 0, 0);
        }
    // Runs on every call, also when the guide actions were registered before.
    qvh::EditMenu::TakeDialogValues(kGuidesDialogActionID);
    for (const ObjectMenuEntry& entry : kTransformEntries) {
        if (actions->IsActionIDRegistered(entry.action)) continue;
        if (actions->AddAction(kTransformDialogsActionBoss, entry.action, entry.name, "KBSCE Object menu") && menus)
            menus->AddMenuItem(entry.action, kTransformMenu, entry.position, 0, 0, 0, 0);
    }
}

} // namespace

void LayoutStartupService::Startup() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    InterfacePtr<IMenuManager> menus(actions.get(), IID_IMENUMANAGER);

    // The observer reference lives only for this statement; Shutdown makes the matching AutoDetach
    // call.
    if (InterfacePtr<IObserver> observer = QueryReferencePointObserver()) observer->AutoAttach();

    InterfacePtr<IZEBGPUInfo> gpuInfo(session, IID_IZEBGPUINFO);
    // A missing GPU interface is not taken as an unusable GPU: the preview menu is touched only on
    // a definite negative answer.
    if (gpuInfo && !gpuInfo->IsGPUUsable()) {
        Utils<IGPUUtils> gpuUtils;
        if (gpuUtils) gpuUtils->UpdateGPUPreviewMenu(0);
    }

    if (actions) AddGroupActions(actions.get(), menus.get());

    if (!menus) return;
    // Both items are removed first whatever the answer below. Adding then cannot leave a
    // duplicate, and a negative answer leaves the action out of both menus.
    menus->RemoveMenuItem(kTypeMenu, kTextMenuAction);
    menus->RemoveMenuItem(kTextContextMenu, kTextMenuAction);
    Utils<ITextMenuActionUtils> textMenus;
    // A missing utility counts the same as a negative answer.
    if (textMenus && textMenus->ShowsTextMenuAction()) {
        menus->AddMenuItem(kTextMenuAction, kTypeMenu, kTypeMenuPosition, 0, 0, 0, 0);
        menus->AddMenuItem(kTextMenuAction, kTextContextMenu, kTextContextMenuPosition, 0, 0, 0, 0);
    }
}

void LayoutStartupService::Shutdown() {
    if (InterfacePtr<IObserver> observer = QueryReferencePointObserver()) observer->AutoDetach();
    StopLayoutDrawThreads();
}

void QVGPUSnifferStartupService::Startup() {
    InterfacePtr<IZEBGPUInfo> gpuInfo(GetExecutionContextSession(), IID_IZEBGPUINFO);
    if (gpuInfo) gpuInfo->StartReading();
}
