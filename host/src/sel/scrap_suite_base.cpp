// The host's base of scrap suites (CScrapSuite_Extensible in sel/scrap.h):
// Cut and Paste around the derived suite's Copy and Clear.
#include "doc/document.h"
#include "doc/document_model.h"
#include "widgets/control_view.h"
#include "om/utils.h"
#include "sel/scrap.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"

namespace {

// The spread layer a paste into the document of `db` goes to: the
// document's active layer on its current spread (else its first spread).
UIDRef PasteParent(IDataBase* db) {
    if (!db) return {};
    InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    InterfacePtr<ICurrentSpread> current(document.get(), IID_ICURRENTSPREAD);
    InterfacePtr<ISpreadList> spreads(document.get(), IID_ISPREADLIST);
    InterfacePtr<IActiveLayer> active(document.get(), IID_IACTIVELAYER);
    InterfacePtr<ILayerList> layers(document.get(), IID_ILAYERLIST);
    if (!document || !spreads || !layers) return {};
    UID spread = current ? current->GetCurrentSpreadUID() : kInvalidUID;
    if (spread == kInvalidUID || spreads->GetSpreadIndex(spread) < 0) spread = spreads->GetNthSpreadUID(0);
    UID layer = active ? active->GetActiveLayerUID() : kInvalidUID;
    if (layer == kInvalidUID && layers->GetCount() > 0) layer = layers->GetNthLayerUID(layers->GetCount() - 1);
    const UID spreadLayer = qvh::model::SpreadLayerFor(document.get(), spread, layer, false);
    return spreadLayer == kInvalidUID ? UIDRef() : UIDRef(db, spreadLayer);
}

} // namespace

bool16 CScrapSuite_Extensible::CanCut(IClipboardController* controller) {
    return CanCopy(controller) && CanClear() ? 1 : 0;
}

bool16 CScrapSuite_Extensible::CanPaste(IClipboardController* controller) {
    if (!controller || !controller->CanUseClipboard()) return 0;
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(kPageItemFlavor));
    return handler && handler->HasData() ? 1 : 0;
}

void CScrapSuite_Extensible::BuildFlavorListForInternalize(IDataExchangeController*, std::vector<PMFlavor>* flavors) {
    if (flavors) flavors->push_back(kPageItemFlavor);
}

ErrorCode CScrapSuite_Extensible::Cut(IClipboardController* controller) {
    if (!CanCut(controller)) return kFailure;
    SequencePtr sequence;
    sequence->SetName("Cut");
    ErrorCode result = Copy(controller);
    if (result == kSuccess) result = Clear();
    if (result != kSuccess && ErrorUtils::ZQGetGlobalErrorCode() == kSuccess)
        ErrorUtils::ZQSetGlobalErrorCode(result, "Cut: the selection could not be cut");
    return result;
}

ErrorCode CScrapSuite_Extensible::Paste(IClipboardController* controller, IControlView* view, bool16 flag) {
    if (!controller || !controller->CanUseClipboard()) return kFailure;
    return PasteFromScrap(controller, view, flag);
}

ErrorCode CScrapSuite_Extensible::PasteFromScrap(IDataExchangeController* controller, IControlView* view, bool16) {
    InterfacePtr<IDataExchangeHandler> handler(controller ? controller->QueryHandler(kPageItemFlavor) : nullptr);
    InterfacePtr<IPageItemScrapData> scrap(handler.get(), IID_IPAGEITEMSCRAPDATA);
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(view && utils ? utils->QueryViewSelectionManager(view) : nullptr);
    if (!scrap || !manager) return kFailure;
    const UIDList items = scrap->GetItems();
    const UIDRef parent = PasteParent(manager->GetDataBase());
    if (items.IsEmpty() || !parent.GetDataBase()) return kFailure;
    SequencePtr sequence;
    sequence->SetName("Paste");
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPasteFromScrapCmdBoss));
    InterfacePtr<ICopyToScrapCmdData> data(command.get(), IID_ICOPYTOSCRAPCMDDATA);
    if (!data) return kFailure;
    data->Set(command.get(), new UIDList(items), parent, handler.get());
    const ErrorCode result = CmdUtils::ProcessCommand(command.get());
    InterfacePtr<ILayoutSelectionSuite> select(
        static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)));
    if (result == kSuccess && select)
        select->SelectPageItems(*command->GetItemList(), Selection::kReplace, Selection::kDontScroll);
    return result;
}
