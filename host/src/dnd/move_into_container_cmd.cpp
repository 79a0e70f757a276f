// The command that puts page items into a container (dnd/drag_drop.h:
// kMoveIntoContainerCmdBoss).
#include "dnd/drag_drop.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"

namespace {

// Moves page items into a container of the same document without shifting them on the pasteboard.
// The container comes in through the command's IUIDData and the items through its item list. Do
// checks the container and every item first, then announces the old places, re-parents the items
// one by one and recomputes their matrices. DoNotify announces the result.
constexpr ImplementationID kMoveIntoContainerCmdImpl{0xF1A011};

class MoveIntoContainerCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const std::string name = "Move into Container";
        InterfacePtr<IUIDData> target(this, IID_IUIDDATA);
        const UIDList items = *GetItemList();
        IDataBase* db = items.GetDataBase();
        // UIDs mean something only within their own database, so a container from another document
        // is refused before its UID is looked up here.
        if (!target || !db || target->GetRef().GetDataBase() != db)
            return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": no container of the items' document given");
        const UID containerUID = target->GetUID();
        InterfacePtr<IHierarchy> container(static_cast<IHierarchy*>(db->Instantiate(containerUID, IID_IHIERARCHY)));
        InterfacePtr<ITransform> containerTransform(container.get(), IID_ITRANSFORM);
        if (!container || !containerTransform)
            return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": UID " + std::to_string(containerUID.Get()) +
                                                                  " is not a page item");
        // Every item is checked before any moves: nothing goes into itself
        // or into what it holds, and each item lies in something.
        for (UID uid : items.Items()) {
            InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
            InterfacePtr<ITransform> transform(item.get(), IID_ITRANSFORM);
            if (!item || !transform || item->GetParentUID() == kInvalidUID)
                return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": UID " + std::to_string(uid.Get()) +
                                                                      " is not a page item in a layer or container");
            // Climbs from the container itself to the top of its hierarchy. With container 30
            // inside group 20 inside layer 10, moving item 20 is refused at the second step and
            // moving 30 at the first. Without this the hierarchy could become a loop.
            for (InterfacePtr<IHierarchy> up(container.get(), IID_IHIERARCHY); up; up.reset(up->QueryParent()))
                if (::GetUID(up.get()) == uid)
                    return ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": UID " + std::to_string(uid.Get()) +
                                                                          " would go into itself");
        }
        // Comes after the checks, so a refused command announces nothing, and before the first
        // change, while the old places can still be read.
        qvh::TellPageItemChange(this, kMoveCmdBoss, kPageItemTransformProtocol);  // where the items were
        // Read once for all items. This holds because no item is the container or one of its
        // ancestors, so moving them does not move the container.
        const ZQMatrix containerToPasteboard = containerTransform->GetInnerToPasteboardMatrix();
        for (UID uid : items.Items()) {
            InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
            InterfacePtr<ITransform> transform(item.get(), IID_ITRANSFORM);
            InterfacePtr<IHierarchy> oldParent(item ? item->QueryParent() : nullptr);
            if (!item || !transform || !oldParent) continue;  // checked above
            // The item keeps its place on the pasteboard and comes in front
            // of the container's other children.
            const ZQMatrix toPasteboard = transform->GetInnerToPasteboardMatrix();
            // The item's pasteboard matrix has to be taken before this, since it depends on the
            // old parent. An item already in the container goes through the same steps and so
            // comes to the front.
            oldParent->RemoveChild(uid);
            container->AddChild(uid);
            item->SetParent(containerUID);
            // The new matrix times the container's must give the old pasteboard matrix again. With
            // plain offsets, an item at (150, 80) in a container at (100, 50) gets (50, 30).
            transform->SetInnerToParentMatrix(toPasteboard * containerToPasteboard.Inverse());
        }
    }
    void DoNotify() override {
        // Both notices carry kMoveCmdBoss and not this command's own boss, so observers of moves
        // see this as one.
        qvh::TellDocumentChange(GetTargetDataBase(), kMoveCmdBoss, IID_ITRANSFORM, this);
        qvh::TellPageItemChange(this, kMoveCmdBoss, kPageItemTransformProtocol);
    }
    std::string CreateName() override { return "Move into Container"; }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<MoveIntoContainerCmd>(kMoveIntoContainerCmdImpl);
    all.bosses.push_back({kMoveIntoContainerCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kMoveIntoContainerCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}});
}
qvh::detail::HostBossContributorRegistrar gMoveIntoContainer(&Contribute);

} // namespace
