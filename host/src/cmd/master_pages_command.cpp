// The insert-master-spreads command (kNewMasterSpreadCmdBoss) and its data (IID_INEWMASTERSPREADCMDDATA).
#include <algorithm>
#include <set>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/spread.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "subj/subject.h"

namespace qvh::detail {
namespace {

// A master spread holds 1 to 10 pages, as a document's pages per
// spread may (the file format takes the same range).
constexpr int32_t kMaxPagesPerSpread = 10;

// The request for a new master spread: the document, the number of its pages and its place among
// the masters. The values are stored unchecked. NewMasterSpreadCmd refuses a bad page count and
// clamps the position.
class NewMasterSpreadCmdData : public CZQUnknown<INewMasterSpreadCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDRef& document, int32_t pagesPerSpread, int32_t position) override {
        fDocument = document;
        fPages = pagesPerSpread;
        fPosition = position;
    }
    UIDRef GetDocument() const override { return fDocument; }
    int32_t GetPagesPerSpread() const override { return fPages; }
    int32_t GetPosition() const override { return fPosition; }

private:
    UIDRef fDocument;
    // One page at the front is the default, but the document starts as a null reference and has to
    // be set for the command to run.
    int32_t fPages = 1;
    int32_t fPosition = 0;
};

void Fail(const std::string& name, const std::string& why) {
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why);
}

// The document whose UIDRef `ref` is (its database's root), nil otherwise.
IDocument* DocumentOfRef(const UIDRef& ref) {
    IDataBase* db = ref.GetDataBase();
    // A reference to some other object of the same database is refused too: the caller has to name
    // the document itself, not a spread or page in it.
    if (!db || ref.GetUID() != db->GetRootUID()) return nullptr;
    InterfacePtr<IDocument> doc(static_cast<IDocument*>(db->Instantiate(ref.GetUID(), IID_IDOCUMENT)));
    return doc.get();  // the database keeps it alive
}

// 0 "A", 25 "Z", 26 "AA", 27 "AB", ... (the letters of a spreadsheet column).
std::string LetterName(int32_t n) {
    std::string name;
    // Each step takes one letter from the right, and the "- 1" is there because no letter stands
    // for zero. For 27, k is 28: 27 % 26 gives "B", k becomes 1 and gives "A", then 0 ends it with
    // "AB". The 64-bit k keeps n + 1 from overflowing at the largest n.
    for (int64_t k = int64_t{n} + 1; k > 0; k = (k - 1) / 26) name.insert(name.begin(), char('A' + (k - 1) % 26));
    return name;
}

// The first letter name that no master spread of the document has.
std::string FreeMasterName(IDocument* doc) {
    InterfacePtr<IMasterSpreadList> masters(doc, IID_IMASTERSPREADLIST);
    std::set<std::string> used;
    for (int32_t i = 0; masters && i < masters->GetMasterSpreadCount(); ++i) {
        InterfacePtr<IMasterSpread> master(static_cast<IMasterSpread*>(
            doc->GetDataBase()->Instantiate(masters->GetNthMasterSpreadUID(i), IID_IMASTERSPREAD)));
        // Names go into a set, so duplicates do no harm. A document without masters leaves it
        // empty and the answer is "A"; with "A" and "C" taken, it is "B".
        if (master) used.insert(master->GetName());
    }
    // One of the first count + 1 names is free.
    for (int32_t n = 0;; ++n)
        if (!used.count(LetterName(n))) return LetterName(n);
}

// Makes one master spread with a free letter name and fills it with pages of the document's page
// size. All the input is checked before the first change to the document, and the new spread's UID
// ends up in the item list.
class NewMasterSpreadCmd : public Command {
public:
    using Command::Command;
    // Callers name the document in the data; the item list is the result.
    IDataBase* GetTargetDataBase() const override {
        InterfacePtr<INewMasterSpreadCmdData> data(fBoss, IID_INEWMASTERSPREADCMDDATA);
        IDataBase* db = data ? data->GetDocument().GetDataBase() : nullptr;
        return db ? db : Command::GetTargetDataBase();
    }

protected:
    void Do() override {
        const std::string name = "Insert Master Spreads";
        InterfacePtr<INewMasterSpreadCmdData> data(this, IID_INEWMASTERSPREADCMDDATA);
        if (!data) return Fail(name, "no master spread data");
        IDocument* doc = DocumentOfRef(data->GetDocument());
        if (!doc) return Fail(name, "the command names no document");
        IDataBase* db = doc->GetDataBase();
        const int32_t count = data->GetPagesPerSpread();
        if (count < 1 || count > kMaxPagesPerSpread)
            return Fail(name, "the number of pages must be 1 to " + std::to_string(kMaxPagesPerSpread) + ", got " +
                                  std::to_string(count));
        InterfacePtr<IMasterSpreadList> masters(doc, IID_IMASTERSPREADLIST);
        if (!masters) return Fail(name, "the document has no master-spread list");

        model::SpreadSpec spec;
        spec.master = true;
        spec.masterName = FreeMasterName(doc);
        // With three masters, position 9 becomes 3, behind the last, and a negative one becomes 0.
        // The name above doesn't depend on this place, so a master inserted in front may well be
        // called "D".
        spec.index = std::clamp(data->GetPosition(), 0, masters->GetMasterSpreadCount());
        // The spread must exist before its pages, since AddPage below takes its UID as the owner.
        const UID master = model::AddSpread(doc, spec);
        if (master == kInvalidUID) return Fail(name, "the host could not make a master spread");

        ZQPoint size = model::kDefaultPageSize;
        InterfacePtr<IZQUnknown> workspace(InstantiateRef(doc->GetDocWorkSpace(), IID_IZQUNKNOWN));
        InterfacePtr<IPageSetupPrefs> setup(workspace.get(), IID_IPAGESETUPPREFS);
        // The page setup wins over the built-in size. A document without that preference still
        // gets its master, at the default size.
        if (setup) size = setup->GetPageSize();
        for (int32_t i = 0; i < count; ++i) {
            model::PageSpec page;
            page.size = size;
            if (model::AddPage(doc, master, page) == kInvalidUID) return Fail(name, "the host could not make a page");
        }
        // Runs after the last page is in, when the new spread has its final extent.
        model::StackSpreads(doc);
        // The list holds the one new master spread, not its pages. A caller that needs the pages
        // asks the spread for them.
        SetItemList(UIDList(db, master));
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kNewMasterSpreadCmdBoss, IID_IMASTERSPREADLIST, this);
    }
    std::string CreateName() override { return "Insert Master Spreads"; }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<NewMasterSpreadCmdData>(kNewMasterSpreadCmdDataImpl);
    RegisterHostImplementation<NewMasterSpreadCmd>(kNewMasterSpreadCmdImpl);
    // Both interfaces go on one boss. GetTargetDataBase and Do find the data only through this
    // entry, and the IDs must be those registered just above.
    all.bosses.push_back({kNewMasterSpreadCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kNewMasterSpreadCmdImpl},
                           {IID_INEWMASTERSPREADCMDDATA, kNewMasterSpreadCmdDataImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
