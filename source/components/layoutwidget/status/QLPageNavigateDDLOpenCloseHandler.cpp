/*
 * Rebuilds the page box's drop-down just before it opens and gives up the key focus once it has
 * closed. Opening finds the layout's document, then grows two lists in step: the strings shown to
 * the user and a local UID list whose entry at a position belongs to the string at the same
 * position. The UID list is stored once complete, then searched for the page reference in the
 * box's widget data to set the selection.
 */
#include "status/QLPageNavigateDDLOpenCloseHandler.h"

#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "status/IPageNavigateWidgetData.h"
#include "status/PageListWindow.h"
#include "status/StatusLookups.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "widgets/widget_data.h"

QV_REGISTER_IMPLEMENTATION(QLPageNavigateDDLOpenCloseHandler, kQLPageNavigateDDLOpenCloseHandlerImpl)

void QLPageNavigateDDLOpenCloseHandler::HandlePreOpenDropDown() {
    InterfacePtr<IStringListData> strings(fBoss, IID_ISTRINGLISTDATA);
    InterfacePtr<ILayoutControlData> controlData(status_lookups::QueryLayoutControlDataOfWidget(fBoss));
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    // This exit comes before the list is cleared, so without a document or its page and master
    // lists the previous entries and selection stay as they are.
    if (!strings || !pages || !masters) return;
    IDataBase* database = document->GetDataBase();
    strings->Clear(0);
    UIDList uids(database);
    const int32 n = pages->GetPageCount();

    // The page the window's view shows (the middle of the document when it
    // shows none of its pages).
    InterfacePtr<IControlView> view(controlData.get(), IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    int32 current = n - 1;
    if (view && utils) {
        current = pages->GetPageIndex(utils->GetVisiblePageUID(view.get(), nullptr));
        // With 10 pages and none of them visible this gives index 4, the page numbered 5.
        if (current < 0) current = n / 2 - 1;
    }
    for (int32 i : page_list::PagesToList(n, current, {}, IsCommandKeyPressed() != 0)) {
        strings->AddString(std::to_string(i + 1), IStringListData::kAtEnd, 0, 0);
        uids.Append(pages->GetNthPageUID(i));
    }
    if (masters->GetMasterSpreadCount() > 0) {
        // The dash takes a UID entry as well; without it each master after it would be paired with
        // its neighbour's UID.
        strings->AddString("-", IStringListData::kAtEnd, 0, 0);
        uids.Append(kInvalidUID);
        for (int32 i = 0; i < masters->GetMasterSpreadCount(); ++i) {
            InterfacePtr<ISpread> spread(masters->QueryNthMasterSpread(i));
            InterfacePtr<IMasterSpread> master(spread.get(), IID_IMASTERSPREAD);
            strings->AddString(master ? master->GetName() : "", IStringListData::kAtEnd, 0, 0);
            uids.Append(masters->GetNthMasterSpreadUID(i));
        }
    }
    if (InterfacePtr<IUIDListData> list{fBoss, IID_IUIDLISTDATA}) list->Set(uids);
    // The entry of what the box shows: the page, or the master spread.
    InterfacePtr<IPageNavigateWidgetData> data(status_lookups::QueryWidgetData(fBoss));
    const UID shown = data ? data->GetPageRef().GetUID() : kInvalidUID;
    // An invalid UID is not searched for, because it could match the dash's entry; the first entry
    // is selected instead. A valid UID that is not in the list gives a negative location, which
    // becomes no selection below.
    const int32 at = shown == kInvalidUID ? 0 : uids.Location(shown);
    if (InterfacePtr<IListSelectionData> selection{fBoss, IID_ILISTSELECTIONDATA})
        selection->Select(at < 0 ? IListSelectionData::kNoSelection : at);
}

void QLPageNavigateDDLOpenCloseHandler::HandlePostCloseDropDown() {
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(nullptr));
    if (focus) focus->ReleaseKeyFocus(1);
}
