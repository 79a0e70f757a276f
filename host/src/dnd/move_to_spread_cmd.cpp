// The command that carries page items onto another spread of their
// document (dnd/drag_drop.h: kMoveToSpreadCmdBoss).
#include "dnd/drag_drop.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"

namespace {

// Carries page items onto another spread of their document, keeping their document layer and their
// place on the pasteboard. The spread's UID comes in through IUIDData and the items through the
// item list. For each item Do finds the target spread's layer for the same document layer, makes
// it the new parent and recomputes the item's matrix. Notices go out before the items move and
// again from DoNotify.
constexpr ImplementationID kMoveToSpreadCmdImpl{0xF13002};

class MoveToSpreadCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const std::string name = "Move to Spread";
        InterfacePtr<IUIDData> target(this, IID_IUIDDATA);
        const UIDList items = *GetItemList();
        IDataBase* db = items.GetDataBase();
        // The spread's UID is looked up in the items' database, so it has to come from that same
        // database.
        if (!target || !db || target->GetRef().GetDataBase() != db)
            return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": no spread of the items' document given");
        const UID spread = target->GetUID();
        InterfacePtr<ISpread> spreadData(static_cast<ISpread*>(db->Instantiate(spread, IID_ISPREAD)));
        // The document is found at the database's root UID. It is needed to look up layers, while
        // spreadData serves only to prove that the UID is a spread.
        InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
        if (!spreadData || !document)
            return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": UID " + std::to_string(spread.Get()) +
                                                                  " is not a spread");
        qvh::TellPageItemChange(this, kMoveCmdBoss, kPageItemTransformProtocol);  // where the items were
        for (UID uid : items.Items()) {
            InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
            InterfacePtr<ITransform> transform(item.get(), IID_ITRANSFORM);
            if (!item || !transform)
                return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": UID " + std::to_string(uid.Get()) +
                                                                      " is not a page item");
            // An item already on the spread is left entirely alone, with its parent and its place
            // in the stacking unchanged.
            if (item->GetSpreadUID() == spread) continue;
            InterfacePtr<ISpreadLayer> layer(static_cast<ISpreadLayer*>(db->Instantiate(item->GetLayerUID(), IID_ISPREADLAYER)));
            if (!layer) return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": an item lies on no layer");
            // A spread layer belongs to one spread, but its document layer spans them. If the
            // item's spread layer belongs to document layer 7, the new parent is the target
            // spread's layer for 7.
            const UID newLayer = qvh::model::SpreadLayerFor(document.get(), spread, layer->GetDocLayerUID(), false);
            InterfacePtr<IHierarchy> newParent(static_cast<IHierarchy*>(db->Instantiate(newLayer, IID_IHIERARCHY)));
            InterfacePtr<ITransform> newParentTransform(newParent.get(), IID_ITRANSFORM);
            // The direct parent, which need not be the layer: an item inside a group leaves the
            // group and lands directly on the new layer.
            InterfacePtr<IHierarchy> oldParent(static_cast<IHierarchy*>(db->Instantiate(item->GetParentUID(), IID_IHIERARCHY)));
            if (!newParent || !oldParent)
                return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": the spread has no layer for an item");
            // The item keeps its place on the pasteboard.
            const ZQMatrix toPasteboard = transform->GetInnerToPasteboardMatrix();
            // A layer without an ITransform gets a default matrix in its place.
            const ZQMatrix parentToPasteboard =
                newParentTransform ? newParentTransform->GetInnerToPasteboardMatrix() : ZQMatrix{};
            // Both matrices are read before this point, because the item's own depends on the
            // parent it is about to lose.
            oldParent->RemoveChild(uid);
            newParent->AddChild(uid);
            item->SetParent(newLayer);
            // Undoes the new parent's matrix so that the item stays put. With plain offsets, an
            // item at (40, 900) under a layer at (0, 1000) gets (40, -100).
            transform->SetInnerToParentMatrix(toPasteboard * parentToPasteboard.Inverse());
        }
    }
    void DoNotify() override {
        // Reported under kMoveCmdBoss, like an ordinary move, so observers need not know this
        // command.
        qvh::TellDocumentChange(GetTargetDataBase(), kMoveCmdBoss, IID_ITRANSFORM, this);
        qvh::TellPageItemChange(this, kMoveCmdBoss, kPageItemTransformProtocol);
    }
    std::string CreateName() override { return "Move to Spread"; }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<MoveToSpreadCmd>(kMoveToSpreadCmdImpl);
    // The boss brings its own IUIDData, which the caller fills with the spread before processing
    // the command.
    all.bosses.push_back({kMoveToSpreadCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kMoveToSpreadCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}});
}
qvh::detail::HostBossContributorRegistrar gMoveToSpread(&Contribute);

} // namespace
