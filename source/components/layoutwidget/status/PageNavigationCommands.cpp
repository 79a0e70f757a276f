/*
 * Builds and processes the host commands that change what a layout view shows. Both functions bind
 * their command to the document and to one window's layout control data, put the target spread in
 * the item list, and return without doing anything if a part they need is absent. A page move also
 * names the page itself, while a spread move is followed by a second command that centres the
 * spread.
 */
#include "status/PageNavigationCommands.h"

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "widgets/control_view.h"

namespace page_navigation {

void GoToPage(IDocument* document, ILayoutControlData* controlData, UID page, bool commandKey) {
    IDataBase* database = document ? document->GetDataBase() : nullptr;
    if (!database || !controlData || page == kInvalidUID) return;
    // The hierarchy gives the spread that holds the page: the command takes that spread as its
    // item and the page through IUIDData.
    InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(database->Instantiate(page, IID_IHIERARCHY)));
    if (!hierarchy) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPageCmdBoss));
    InterfacePtr<ILayoutCmdData> layoutData(command.get(), IID_ILAYOUTCMDDATA);
    InterfacePtr<IUIDData> pageData(command.get(), IID_IUIDDATA);
    InterfacePtr<IBoolData> flag(command.get(), IID_IBOOLDATA);
    // The flag is left out of this check because it is optional; without it the command is still
    // processed.
    if (!command || !layoutData || !pageData) return;
    layoutData->Set(GetUIDRef(document), controlData);
    pageData->Set(UIDRef(database, page));
    if (flag) flag->Set(commandKey ? 1 : 0);
    command->SetItemList(UIDList(database, hierarchy->GetSpreadUID()));
    CmdUtils::ProcessCommand(command.get());
}

void GoToSpread(IDocument* document, ILayoutControlData* controlData, UID spread) {
    IDataBase* database = document ? document->GetDataBase() : nullptr;
    if (!database || !controlData || spread == kInvalidUID) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
    InterfacePtr<ILayoutCmdData> layoutData(command.get(), IID_ILAYOUTCMDDATA);
    if (!command || !layoutData) return;
    layoutData->Set(GetUIDRef(document), controlData);
    command->SetItemList(UIDList(database, spread));
    CmdUtils::ProcessCommand(command.get());
    // Centring acts on the visible spread, so it has to follow the set-spread command; run earlier
    // it would centre the spread being left. If it cannot be made, the view has still changed
    // spread.
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<IControlView> view(controlData, IID_ICONTROLVIEW);
    if (!utils || !view) return;
    InterfacePtr<ICommand> centre(utils->CreateCenterVisibleSpreadCmd(view.get(), nullptr, 1));
    if (centre) CmdUtils::ProcessCommand(centre.get());
}

} // namespace page_navigation
