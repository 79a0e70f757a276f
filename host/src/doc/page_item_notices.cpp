// Notices of page-item changes on a document's subject, and the host
// commands that add and delete page items.
#include "doc/page_item_notices.h"

#include <algorithm>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "runtime/alloc.h"
#include "subj/subject.h"

namespace qvh {

// Goes through the ISubject of the database's root object, so observers attached to the document
// hear about changes to its items. A null database, or a root without a subject, makes this a
// silent no-op.
void TellDocumentChange(IDataBase* db, const ClassID& message, const ZQIID& protocol, void* changedBy) {
    if (!db) return;
    InterfacePtr<ISubject> subject(static_cast<ISubject*>(db->Instantiate(db->GetRootUID(), IID_ISUBJECT)));
    if (subject) subject->ModelChange(db, message, protocol, changedBy, nullptr);
}

// The command's own target database decides which document is told. The command travels along as
// changedBy, which is why the commands below set their item list before calling this.
void TellPageItemChange(ICommand* command, const ClassID& message, const ZQIID& protocol) {
    if (command) TellDocumentChange(command->GetTargetDataBase(), message, protocol, command);
}

} // namespace qvh

namespace qvh::detail {
namespace {

// Only records the error and does not throw, so a caller has to leave by itself. Returning void
// lets Do write "return Fail(...)" in one step.
void Fail(const std::string& name, const std::string& why) {
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why);
}

class NewPageItemCmdData : public CZQUnknown<INewPageItemCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDRef& parent, const model::ItemSpec& spec) override {
        fParent = parent;
        fSpec = spec;
    }
    UIDRef GetParent() const override { return fParent; }
    const model::ItemSpec& GetSpec() const override { return fSpec; }

private:
    UIDRef fParent;
    model::ItemSpec fSpec;
};

class NewPageItemCmd : public Command {
public:
    using Command::Command;
    // The new item enters the item list only at the end of Do, so the database is taken from the
    // parent held in the command data. The base class answers when there is no data or the parent
    // has no database.
    IDataBase* GetTargetDataBase() const override {
        InterfacePtr<INewPageItemCmdData> data(fBoss, IID_INEWPAGEITEMCMDDATA);
        IDataBase* db = data ? data->GetParent().GetDataBase() : nullptr;
        return db ? db : Command::GetTargetDataBase();
    }

protected:
    void Do() override {
        const std::string name = "New Page Item";
        InterfacePtr<INewPageItemCmdData> data(this, IID_INEWPAGEITEMCMDDATA);
        IDataBase* db = data ? data->GetParent().GetDataBase() : nullptr;
        InterfacePtr<IDocument> doc(db ? static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT))
                                       : nullptr);
        // A null doc covers three cases: no command data, a parent without a database, and a root
        // object that is not a document.
        if (!doc) return Fail(name, "the parent is not in a document");
        UID item = model::AddItem(doc.get(), data->GetParent().GetUID(), data->GetSpec());
        if (item == kInvalidUID) return Fail(name, "the host could not make the item");
        // From here on the list names the new item; DoNotify sends this command as the source of
        // the change.
        SetItemList(UIDList(db, item));
    }
    void DoNotify() override {
        // Told as done: the item exists and is where it will stay.
        SetCommandState(kDone);
        TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
    }
    std::string CreateName() override { return "New Page Item"; }
};

// Deletes `uid` and everything under it.
void DeleteTree(IDataBase* db, UID uid) {
    {
        // The inner block releases node before DeleteUID runs, so this function no longer holds an
        // interface on the object it deletes.
        InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
        // Children go before their parent, last to first: three children are visited as 2, 1, 0,
        // so removing one does not shift those still to come. An object without a hierarchy starts
        // at -1 and skips the loop.
        for (int32_t i = node ? node->GetChildCount() - 1 : -1; i >= 0; --i) DeleteTree(db, node->GetChildUID(i));
    }
    db->DeleteUID(uid);
}

// Sends its notices from inside Do, not from DoNotify, because by then the items would be gone.
class DeletePageItemsCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const std::string name = "Delete";
        // A copy, because the loop below replaces the command's own list with one item at a time.
        const UIDList items = *GetItemList();
        IDataBase* db = items.GetDataBase();
        if (!db) return Fail(name, "no items given");
        // All UIDs are checked before the first is touched, so one wrong UID fails the command
        // with nothing told or deleted.
        for (UID uid : items.Items()) {
            InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(uid, IID_IPAGEITEMDATA)));
            InterfacePtr<IHierarchy> hierarchy(data.get(), IID_IHIERARCHY);
            if (!hierarchy) return Fail(name, "UID " + std::to_string(uid.Get()) + " is not a page item");
        }
        for (UID uid : items.Items()) {
            // Told one item at a time, while it is still there to be found.
            SetItemList(UIDList(db, uid));
            TellPageItemChange(this, kItemDeletedMsg, kPageItemHierarchyProtocol);
            InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
            InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
            // Unlinked before the tree is deleted, so the parent does not go on listing a deleted
            // child. Only the top item needs this, since the parents further down are deleted as
            // well.
            if (parent) parent->RemoveChild(uid);
            DeleteTree(db, uid);
        }
        // Puts back the full list, which the loop left at its last item. Its UIDs now name deleted
        // objects.
        SetItemList(items);
    }
    std::string CreateName() override { return "Delete"; }
};

// Makes an empty group under the items' common parent, then moves the items into it. The checks
// all come before AddItem, so a refused list leaves the document as it was.
class GroupPageItemsCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const std::string name = "Group";
        const UIDList items = *GetItemList();
        IDataBase* db = items.GetDataBase();
        // An empty list must stop here, as the loop below would otherwise leave parent at
        // kInvalidUID.
        if (!db || items.IsEmpty()) return Fail(name, "no items given");
        UID parent = kInvalidUID;
        for (UID uid : items.Items()) {
            InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(uid, IID_IPAGEITEMDATA)));
            InterfacePtr<IHierarchy> hierarchy(data.get(), IID_IHIERARCHY);
            if (!hierarchy) return Fail(name, "UID " + std::to_string(uid.Get()) + " is not a page item");
            // The first item sets the parent and the later ones must match it: parents 10, 10, 12
            // fail at the third item.
            if (parent != kInvalidUID && hierarchy->GetParentUID() != parent)
                return Fail(name, "the items do not share one parent");
            parent = hierarchy->GetParentUID();
        }
        InterfacePtr<IDocument> doc(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
        if (!doc) return Fail(name, "the items are not in a document");
        model::ItemSpec spec;
        spec.kind = "group";
        const UID group = model::AddItem(doc.get(), parent, spec);
        if (group == kInvalidUID) return Fail(name, "the host could not make the group");
        InterfacePtr<IHierarchy> from(static_cast<IHierarchy*>(db->Instantiate(parent, IID_IHIERARCHY)));
        InterfacePtr<IHierarchy> to(static_cast<IHierarchy*>(db->Instantiate(group, IID_IHIERARCHY)));
        // In the parent's order, whatever the list's.
        std::vector<UID> ordered;
        // Collected before anything moves, because RemoveChild would shift the indexes being
        // walked. With children 4, 7, 9, 12 and the list 12, 4, the result is 4, 12; a UID listed
        // twice is still taken once. Without a parent hierarchy nothing is collected and the move
        // loop does not run.
        for (int32_t i = 0; from && i < from->GetChildCount(); ++i) {
            const UID child = from->GetChildUID(i);
            if (std::find(items.Items().begin(), items.Items().end(), child) != items.Items().end())
                ordered.push_back(child);
        }
        for (UID uid : ordered) {
            InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
            // The two child lists and the item's own parent link are changed by separate calls;
            // all three have to agree afterwards.
            from->RemoveChild(uid);
            to->AddChild(uid);
            item->SetParent(group);
        }
        // The group replaces the items in the list, so the notice from DoNotify concerns the group
        // and the moved items get none of their own.
        SetItemList(UIDList(db, group));
    }
    void DoNotify() override {
        // The items left their places in the stacking order for the group's.
        SetCommandState(kDone);
        TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
    }
    std::string CreateName() override { return "Group"; }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<NewPageItemCmdData>(kNewPageItemCmdDataImpl);
    RegisterHostImplementation<NewPageItemCmd>(kNewPageItemCmdImpl);
    RegisterHostImplementation<DeletePageItemsCmd>(kDeletePageItemsCmdImpl);
    // The data interface sits on the same boss as the command, which is how Do reaches it by
    // querying itself.
    all.bosses.push_back({kNewPageItemCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kNewPageItemCmdImpl}, {IID_INEWPAGEITEMCMDDATA, kNewPageItemCmdDataImpl}}});
    all.bosses.push_back({kDeletePageItemsCmdBoss, std::nullopt, {{IID_ICOMMAND, kDeletePageItemsCmdImpl}}});
    RegisterHostImplementation<GroupPageItemsCmd>(kGroupPageItemsCmdImpl);
    all.bosses.push_back({kGroupPageItemsCmdBoss, std::nullopt, {{IID_ICOMMAND, kGroupPageItemsCmdImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
