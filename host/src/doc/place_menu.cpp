// File > Place...: the files the user chooses go into the front document's
// place gun (see doc/place_gun.h).
#include "doc/place_gun.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/document.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "sel/selection.h"
#include "session/action_manager.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/edit_menu.h"
#include "session/menu_manager.h"
#include "widgets/control_view.h"

namespace qvh::detail {
namespace {

// Ties the action component interface to PlaceFileAction: ContributePlaceMenu registers the class
// under this ID and names the same ID in the boss it adds, so the two uses must agree.
constexpr ImplementationID kPlaceFileActionImpl{0xF11022};
constexpr const char* kFileMenu = "Main:&File";
constexpr ZQReal kPlacePosition = 300.0;

// The document of the context's front layout view (a reference added), or nil.
IDocument* QueryFrontDocument(IActiveContext* context) {
    // The document is reached step by step: view, the view's selection manager, that manager's
    // database, and the object at the database's root UID. A nil at one step makes the later ones
    // nil too, so a missing context or view ends in nil without a check by the caller.
    InterfacePtr<IControlView> view(context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW))
                                            : nullptr);
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(view && utils ? utils->QueryViewSelectionManager(view.get()) : nullptr);
    IDataBase* db = manager ? manager->GetDataBase() : nullptr;
    return db ? static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)) : nullptr;
}

class PlaceFileAction final : public CActionComponent, public HostAllocated {
public:
    using CActionComponent::CActionComponent;
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint&, IZQUnknown*) override {
        InterfacePtr<IDocument> document(QueryFrontDocument(context));
        // Only this action's entry is touched, and only to enable it. With no front document its
        // state stays as the list came in.
        for (int32 i = 0; i < list.Length(); ++i)
            if (list.GetNthAction(i) == kPlaceFileAction && document) list.SetNthActionState(i, kActionEnabled);
    }
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint&, IZQUnknown*) override {
        if (action != kPlaceFileAction) return;
        InterfacePtr<IDocument> document(QueryFrontDocument(context));
        const std::vector<std::string> files = EditMenu::DialogValues();
        // No file chosen: the choice was cancelled, the gun is as it was.
        if (!document || files.empty()) {
            EditMenu::ReportResult("cancelled");
            return;
        }
        // The inner call loads the gun first, and its result is then put into words for the
        // report.
        EditMenu::ReportResult(DescribePlaceGunLoad(document.get(), LoadPlaceGun(document.get(), files)));
    }
};

void ContributePlaceMenu(HostBossContribution& all) {
    RegisterHostImplementation<PlaceFileAction>(kPlaceFileActionImpl);
    all.bosses.push_back({kPlaceFileActionComponentBoss,
                          std::nullopt,
                          {{IID_IACTIONCOMPONENT, kPlaceFileActionImpl}},
                          "PlaceFileAction"});
}
// The constructor receives the function while static objects are initialised, so the boss is
// contributed without a direct call to ContributePlaceMenu.
HostBossContributorRegistrar gPlaceMenu(&ContributePlaceMenu);

} // namespace

// Called with the host's other menus, once the application's managers exist.
void InstallPlaceMenu() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    // The menu manager is asked for on the action manager's own object, so a nil action manager
    // must be ruled out together with it below.
    InterfacePtr<IMenuManager> menus(actions.get(), IID_IMENUMANAGER);
    // An action ID that is already registered ends the call here, so a second call adds no second
    // menu item.
    if (!actions || !menus || actions->IsActionIDRegistered(kPlaceFileAction)) return;
    // The menu item is added only when the action was accepted, so the menu never gets an entry
    // from here whose action was refused.
    if (actions->AddAction(kPlaceFileActionComponentBoss, kPlaceFileAction, "Place...", "KBSCE File menu"))
        menus->AddMenuItem(kPlaceFileAction, kFileMenu, kPlacePosition);
    EditMenu::TakeDialogValues(kPlaceFileAction);
}

} // namespace qvh::detail
