// The host's base of scrap suites (CScrapSuite_Extensible in sel/scrap.h):
// Cut and Paste around the derived suite's Copy and Clear.
#include <algorithm>
#include <cmath>

#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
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
    // The current spread and the active layer are optional, as both have fallbacks below. The
    // document and its two lists are not.
    if (!document || !spreads || !layers) return {};
    UID spread = current ? current->GetCurrentSpreadUID() : kInvalidUID;
    // A remembered spread may no longer be in the document. A negative index shows that, and the
    // first spread is used instead.
    if (spread == kInvalidUID || spreads->GetSpreadIndex(spread) < 0) spread = spreads->GetNthSpreadUID(0);
    UID layer = active ? active->GetActiveLayerUID() : kInvalidUID;
    // With no active layer the last one in the list is taken.
    if (layer == kInvalidUID && layers->GetCount() > 0) layer = layers->GetNthLayerUID(layers->GetCount() - 1);
    const UID spreadLayer = qvh::model::SpreadLayerFor(document.get(), spread, layer, false);
    // An empty reference has a null database, which is what PasteFromScrap tests for.
    return spreadLayer == kInvalidUID ? UIDRef() : UIDRef(db, spreadLayer);
}

} // namespace

// A cut is a copy followed by a clear, so both must be possible.
bool16 CScrapSuite_Extensible::CanCut(IClipboardController* controller) {
    return CanCopy(controller) && CanClear() ? 1 : 0;
}

bool16 CScrapSuite_Extensible::CanPaste(IClipboardController* controller) {
    // Asked before QueryHandler, so a refused clipboard does not cause the scrap to be created.
    if (!controller || !controller->CanUseClipboard()) return 0;
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(kPageItemFlavor));
    return handler && handler->HasData() ? 1 : 0;
}

void CScrapSuite_Extensible::BuildFlavorListForInternalize(IDataExchangeController*, std::vector<PMFlavor>* flavors) {
    // Adds to the caller's list without clearing it. This is the one flavour for which
    // ClipboardController returns a handler.
    if (flavors) flavors->push_back(kPageItemFlavor);
}

ErrorCode CScrapSuite_Extensible::Cut(IClipboardController* controller) {
    if (!CanCut(controller)) return kFailure;
    // Lives until the function returns, so the copy and the clear both fall within the sequence
    // named "Cut".
    SequencePtr sequence;
    sequence->SetName("Cut");
    ErrorCode result = Copy(controller);
    // Clears only after a successful copy; otherwise the selection would be removed without being
    // on the scrap.
    if (result == kSuccess) result = Clear();
    // An error already set by the copy or the clear is more precise, so the general message is
    // used only when there is none.
    if (result != kSuccess && ErrorUtils::ZQGetGlobalErrorCode() == kSuccess)
        ErrorUtils::ZQSetGlobalErrorCode(result, "Cut: the selection could not be cut");
    return result;
}

ErrorCode CScrapSuite_Extensible::Paste(IClipboardController* controller, IControlView* view, bool16 flag) {
    // PasteFromScrap does not ask whether the clipboard may be used, so that is settled here.
    if (!controller || !controller->CanUseClipboard()) return kFailure;
    return PasteFromScrap(controller, view, flag);
}

// Works in the spread's coordinates, except for `visible`, which is in pasteboard coordinates.
// Copies keep their place if their common box is wholly in view, and are centred in the view if
// not. They then step aside until none lies exactly on an existing item.
ZQPoint qvh::Scrap::PasteOffset(const std::vector<ZQRect>& landing, const ZQMatrix& spreadToPasteboard,
                                const ZQRect& visible, const std::vector<ZQRect>& occupied, bool inPlace) {
    if (inPlace || landing.empty()) return {0, 0};
    // Starts from a real box, so that the union does not take in the origin by accident.
    ZQRect box = landing.front();
    for (const ZQRect& r : landing) box = box.Union(r);
    ZQPoint offset{0, 0};
    if (!visible.ContainsRect(spreadToPasteboard.Transform(box))) {
        const ZQPoint centre = spreadToPasteboard.Inverse().Transform(visible.GetCenter());
        // Rounded to whole units: a box centred at (50, 50) and a view centred at (300.4, 200)
        // give (250, 150).
        offset = {std::round(centre.x - box.GetCenter().x), std::round(centre.y - box.GetCenter().y)};
    }
    auto same = [](const ZQRect& a, const ZQRect& b) {
        // The boxes are results of floating-point transforms, so equal places may differ in the
        // last digits.
        constexpr ZQReal kTol = 1e-6;
        return std::fabs(a.left - b.left) < kTol && std::fabs(a.top - b.top) < kTol &&
               std::fabs(a.right - b.right) < kTol && std::fabs(a.bottom - b.bottom) < kTol;
    };
    // However many copies lie there already, the next goes beside them.
    for (size_t step = 0; step <= occupied.size(); ++step) {
        const ZQPoint at{offset.x + step * kPasteStep.x, offset.y + step * kPasteStep.y};
        const bool taken = std::any_of(landing.begin(), landing.end(), [&](const ZQRect& r) {
            const ZQRect moved{r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y};
            // Only a box that coincides on all four sides counts as taken; mere overlap is
            // allowed.
            return std::any_of(occupied.begin(), occupied.end(), [&](const ZQRect& o) { return same(o, moved); });
        });
        if (!taken) return at;
    }
    // Reached when every place tried was taken; the copies then go to the first one.
    return offset;
}

namespace {

// The boxes (path bounds, in their spread's coordinates) of `items`, and of
// the items of the spread `spread` of the database `db`.
std::vector<ZQRect> SpreadBoxes(const UIDList& items) {
    std::vector<ZQRect> boxes;
    // Without the bounds utility the result is empty, and PasteOffset answers an empty landing
    // list with no movement.
    Utils<IBoundsUtils> bounds;
    for (int32 i = 0; bounds && i < items.Length(); ++i)
        boxes.push_back(bounds->GetBounds(items.GetRef(i), kSpreadSpace, ZQMatrix{}, Geometry::kPathBounds));
    return boxes;
}
std::vector<ZQRect> ItemBoxesOfSpread(IDataBase* db, UID spread) {
    UIDList items(db);
    InterfacePtr<IHierarchy> node(db ? static_cast<IHierarchy*>(db->Instantiate(spread, IID_IHIERARCHY)) : nullptr);
    // Goes two levels down, from the spread to its layers and on to their items. A group counts as
    // one box, as its members are not visited.
    for (int32 l = 0; node && l < node->GetChildCount(); ++l) {
        InterfacePtr<IHierarchy> layer(node->QueryChild(l));
        for (int32 i = 0; layer && i < layer->GetChildCount(); ++i) items.Append(layer->GetChildUID(i));
    }
    return SpreadBoxes(items);
}

} // namespace

ErrorCode CScrapSuite_Extensible::PasteFromScrap(IDataExchangeController* controller, IControlView* view,
                                                 bool16 inPlace) {
    InterfacePtr<IDataExchangeHandler> handler(controller ? controller->QueryHandler(kPageItemFlavor) : nullptr);
    InterfacePtr<IPageItemScrapData> scrap(handler.get(), IID_IPAGEITEMSCRAPDATA);
    Utils<ISelectionUtils> utils;
    // The view decides the target: the paste goes into the database of its selection manager.
    InterfacePtr<ISelectionManager> manager(view && utils ? utils->QueryViewSelectionManager(view) : nullptr);
    if (!scrap || !manager) return kFailure;
    const UIDList items = scrap->GetItems();
    const UIDRef parent = PasteParent(manager->GetDataBase());
    if (items.IsEmpty() || !parent.GetDataBase()) return kFailure;
    // Where the copies go: the spread's coordinates are the scrap's own.
    InterfacePtr<IHierarchy> layer(parent, IID_IHIERARCHY);
    const UID spread = layer ? layer->GetSpreadUID() : kInvalidUID;
    InterfacePtr<ITransform> spreadTransform(UIDRef(parent.GetDataBase(), spread), IID_ITRANSFORM);
    // Scrap items and spread items are both measured in spread space, so their boxes can be
    // compared directly.
    const ZQPoint offset =
        qvh::Scrap::PasteOffset(SpreadBoxes(items), InnerToPasteboardMatrix(spreadTransform.get()),
                                view->GetContentBounds_(), ItemBoxesOfSpread(parent.GetDataBase(), spread), inPlace);
    SequencePtr sequence;
    sequence->SetName(inPlace ? "Paste in Place" : "Paste");
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPasteFromScrapCmdBoss));
    InterfacePtr<ICopyToScrapCmdData> data(command.get(), IID_ICOPYTOSCRAPCMDDATA);
    InterfacePtr<IDuplicateOffsetData> moved(command.get(), IID_IDUPLICATEOFFSETDATA);
    if (!data || !moved) return kFailure;
    // The command data deletes this copy of the list. It holds the handler uncounted, and the
    // local pointer keeps that alive while the command runs.
    data->Set(command.get(), new UIDList(items), parent, handler.get());
    moved->SetOffset(offset);
    const ErrorCode result = CmdUtils::ProcessCommand(command.get());
    InterfacePtr<ILayoutSelectionSuite> select(
        static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)));
    // After success the command's item list holds the new copies, so these become the selection
    // and not the originals on the scrap. A missing selection suite does not turn the paste into a
    // failure.
    if (result == kSuccess && select)
        select->SelectPageItems(*command->GetItemList(), Selection::kReplace, Selection::kDontScroll);
    return result;
}
