// The delete-spread command (cmd/spread_commands.h).
#include "cmd/spread_commands.h"

#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"

namespace qvh::detail {
namespace {

// Deletes whole spreads with their pages and items as one undoable command. Do checks the full
// list before it changes anything, tells listeners while the spreads still exist, then removes
// each one, picks a new current spread if needed and restacks the rest. DoNotify sends the same
// notice again in the done state.
constexpr const char* kName = "Delete Spread";

void Fail(const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, std::string(kName) + ": " + why); }

// Deletes children before their parent, from last to first, so the indexes still to visit stay
// valid. The inner block releases `node` before its UID is deleted.
void DeleteTree(IDataBase* db, UID uid) {
    {
        InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
        for (int32_t i = node ? node->GetChildCount() - 1 : -1; i >= 0; --i) DeleteTree(db, node->GetChildUID(i));
    }
    db->DeleteUID(uid);
}

class DeleteSpreadCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        // A copy, because SetItemList below replaces the command's own list.
        const UIDList spreads = *GetItemList();
        IDataBase* db = spreads.GetDataBase();
        if (!db || spreads.IsEmpty()) return Fail("no spreads given");
        InterfacePtr<IDocument> doc(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
        InterfacePtr<ISpreadList> list(doc.get(), IID_ISPREADLIST);
        if (!doc || !list) return Fail("the spreads are not in a document");
        UIDList unique = spreads;
        unique.Join(unique);
        for (UID uid : unique.Items())
            if (list->GetSpreadIndex(uid) < 0) return Fail("UID " + std::to_string(uid.Get()) + " is not a spread of the document");
        // With three spreads, two may go; naming all three is refused.
        if (unique.Length() >= list->GetSpreadCount()) return Fail("a document keeps at least one spread");
        // Told before anything goes, the command not yet done.
        const CommandState state = GetCommandState();
        SetCommandState(kNotDone);
        SetItemList(unique);
        qvh::TellDocumentChange(db, kDeleteSpreadCmdBoss, IID_ISPREADLIST, this);
        SetCommandState(state);

        InterfacePtr<ICurrentSpread> current(doc.get(), IID_ICURRENTSPREAD);
        const UID shown = current ? current->GetCurrentSpreadUID() : kInvalidUID;
        int32_t shownIndex = -1;
        for (UID uid : unique.Items()) {
            // Read before RemoveSpread, after which the spread has no index.
            const int32_t index = list->GetSpreadIndex(uid);
            if (uid == shown) shownIndex = index;
            InterfacePtr<ISpread> spread(static_cast<ISpread*>(db->Instantiate(uid, IID_ISPREAD)));
            std::vector<UID> pages;
            // Page UIDs are gathered while the spread can still be asked for them.
            for (int32_t i = 0; spread && i < spread->GetNumPages(); ++i) pages.push_back(spread->GetNthPageUID(i));
            list->RemoveSpread(uid);
            for (UID page : pages) db->DeleteUID(page);
            DeleteTree(db, uid);
        }
        // The spread that moved into the gap is shown, or the last one: deleting the shown third
        // of three gives index 2 with two left, so min(2, 1) picks the second.
        if (current && shownIndex >= 0)
            current->SetCurrentSpreadUID(list->GetNthSpreadUID(std::min(shownIndex, list->GetSpreadCount() - 1)));
        model::StackSpreads(doc.get());
    }
    void DoNotify() override {
        SetCommandState(kDone);
        qvh::TellDocumentChange(GetTargetDataBase(), kDeleteSpreadCmdBoss, IID_ISPREADLIST, this);
    }
    std::string CreateName() override { return kName; }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<DeleteSpreadCmd>(kDeleteSpreadCmdImpl);
    all.bosses.push_back({kDeleteSpreadCmdBoss, std::nullopt, {{IID_ICOMMAND, kDeleteSpreadCmdImpl}}, "DeleteSpreadCmd"});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
