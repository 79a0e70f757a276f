// The scrap, the clipboard controller and the page-item commands of
// sel/scrap.h, with the lock state of page items and the removal, lock and
// duplicate utilities.
#include "sel/scrap.h"

#include <algorithm>
#include <cmath>

#include "../doc/database_internal.h"
#include "../doc/documents_internal.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "subj/subject.h"

namespace qvh::detail {
namespace {

// Each number links a class registered in Contribute to the boss tables further down that name it.
// Register and table have to use the same constant, as nothing else joins the two.
constexpr ImplementationID kClipboardControllerImpl{210510};
constexpr ImplementationID kPageItemScrapHandlerImpl{210511};
constexpr ImplementationID kPageItemScrapDataImpl{210512};
constexpr ImplementationID kCopyToScrapCmdDataImpl{210513};
constexpr ImplementationID kCopyToScrapCmdImpl{210514};
constexpr ImplementationID kDuplicateCmdImpl{210515};
constexpr ImplementationID kDuplicateOffsetDataImpl{210516};
constexpr ImplementationID kPasteFromScrapCmdImpl{210517};
constexpr ImplementationID kStepAndRepeatCmdImpl{210518};
constexpr ImplementationID kStepAndRepeatCmdDataImpl{210519};
constexpr ImplementationID kSetLockCmdImpl{210521};
constexpr ImplementationID kShowHideCmdImpl{210682};
constexpr ImplementationID kItemRemovalUtilsImpl{210522};
constexpr ImplementationID kDuplicateCmdUtilsImpl{210524};
constexpr ImplementationID kTransformRecordUtilsImpl{210525};
constexpr ImplementationID kPasteOffsetDataImpl{210526};

// Copies of one Duplicate move this far when the caller gives no offset.
constexpr ZQPoint kDefaultDuplicateOffset{12, 12};

// Do returns nothing, so a command reports failure through the global error code. Being void
// itself, this can stand in a return statement, as in `return Fail(Name(), "no items given")`,
// which for a copy leaves the message "Copy: no items given".
void Fail(const std::string& name, const std::string& why) {
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why);
}

// The id has to be the one that belongs to T, because the cast is unchecked. The pointer returned
// takes over the reference that Instantiate hands out. A null database or an invalid UID gives an
// empty pointer, so callers test the result and not their arguments.
template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id) {
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

// Having page item data is not enough: the object must also hang under a parent in the hierarchy.
// StepAndRepeatCmd relies on this, as it puts each copy under its original's parent.
bool IsPageItem(IDataBase* db, UID uid) {
    auto data = Get<IPageItemData>(db, uid, IID_IPAGEITEMDATA);
    InterfacePtr<IHierarchy> node(data.get(), IID_IHIERARCHY);
    return data && node && node->GetParentUID() != kInvalidUID;
}

// The empty list is refused explicitly, since all_of would answer true for it. The commands that
// call this can then dereference what Get returns for each item without testing it again.
bool AllPageItems(const UIDList& items) {
    if (items.IsEmpty() || !items.GetDataBase()) return false;
    return std::all_of(items.Items().begin(), items.Items().end(),
                       [&](UID uid) { return IsPageItem(items.GetDataBase(), uid); });
}

// ---- the scrap's page-item flavour handler

class PageItemScrapHandler : public CZQUnknown<IDataExchangeHandler>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    PMFlavor GetFlavor() const override { return kPageItemFlavor; }
    IDataBase* GetDataBase() const override { return fDataBase; }
    void PrepareForInternalize(int32_t) override { ++fPrepared; }
    // Counts the layer's children at the time of the call, so it follows each copy and clear with
    // no flag to keep up to date. Before Bind the database is null, Get gives nothing and the
    // answer is 0.
    bool16 HasData() const override {
        auto layer = Get<IHierarchy>(fDataBase, fParent, IID_IHIERARCHY);
        return layer && layer->GetChildCount() > 0 ? 1 : 0;
    }
    // Called by the clipboard controller right after it creates the handler. The database is only
    // pointed to here; the controller owns it and deletes it.
    void Bind(IDataBase* db, UID parent) {
        fDataBase = db;
        fParent = parent;
    }
    UID Parent() const { return fParent; }

private:
    IDataBase* fDataBase = nullptr;
    UID fParent{0};
    int32_t fPrepared = 0;
};

// Sits on the same boss as PageItemScrapHandler and asks it for the place of the scrap, so the
// database and parent are stored once.
class PageItemScrapData : public CZQUnknown<IPageItemScrapData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void GetRootNode(UIDRef* parent) const override {
        if (!parent) return;
        // The cast holds because kPageItemScrapHandlerBoss pairs this class with
        // PageItemScrapHandler. Putting either of them on a boss with another partner would break
        // it.
        InterfacePtr<IDataExchangeHandler> handler(fBoss, IID_IDATAEXCHANGEHANDLER);
        auto* own = static_cast<PageItemScrapHandler*>(handler.get());
        *parent = own ? UIDRef(own->GetDataBase(), own->Parent()) : UIDRef();
    }
    // Lists the direct children of the scrap's spread layer, in their hierarchy order. What is
    // nested inside an item is not listed by itself. With no handler or an unbound one the loop
    // does not run and the list is empty.
    UIDList GetItems() const override {
        UIDRef parent;
        GetRootNode(&parent);
        UIDList items(parent.GetDataBase());
        auto layer = Get<IHierarchy>(parent.GetDataBase(), parent.GetUID(), IID_IHIERARCHY);
        for (int32_t i = 0; layer && i < layer->GetChildCount(); ++i) items.Append(layer->GetChildUID(i));
        return items;
    }
    void SetTransformEntries(const std::vector<ZQMatrix>& entries) override { fEntries = entries; }
    std::vector<ZQMatrix> GetTransformEntries() const override { return fEntries; }

private:
    // Kept exactly as last set; nothing here matches the number of entries to the number of items
    // on the scrap.
    std::vector<ZQMatrix> fEntries;
};

// ---- the clipboard controller, on the session

class ClipboardController : public CZQUnknown<IClipboardController>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The handler goes first because it points into the scrap database. fActive is not released,
    // since no reference was taken when it was set.
    ~ClipboardController() override {
        fHandler.reset();
        delete fScrap;
    }
    // The first request for the page-item flavour builds the scrap; other flavours get null
    // without building it. The caller receives a reference of its own and must release it, which
    // an InterfacePtr does.
    IDataExchangeHandler* QueryHandler(PMFlavor flavor) override {
        if (flavor != kPageItemFlavor || !EnsureScrap()) return nullptr;
        fHandler->AddRef();
        return fHandler.get();
    }
    IDataExchangeHandler* GetActiveScrapHandler() const override { return fActive; }
    // Takes no reference, so whoever sets a handler has to keep it alive until it is replaced or
    // cleared with null.
    void SetActiveScrapHandler(IDataExchangeHandler* handler) override { fActive = handler; }
    // Const for callers, yet the first call may create the database, hence the cast. EnsureScrap's
    // answer is not looked at: the database is returned even if its handler could not be made.
    IDataBase* GetScrapDataBase() const override {
        const_cast<ClipboardController*>(this)->EnsureScrap();
        return fScrap;
    }
    // Tells only whether use of the clipboard has been refused, not whether there is anything on
    // it; a paste has to ask HasData as well.
    bool16 CanUseClipboard() const override { return fRefused ? 0 : 1; }
    void BeginCopy() override { ++fDepth; }
    // Copies may nest, and only the end of the outermost one is counted. Begin, Begin, End, End
    // takes the depth through 1, 2, 1, 0 and adds one copy. An End without a Begin finds depth 0
    // and changes nothing.
    void EndCopy() override {
        if (fDepth > 0 && --fDepth == 0) ++fCopies;
    }
    int32_t CountCopies() const override { return fCopies; }
    void SetClipboardRefused(bool16 refused) override { fRefused = refused != 0; }

private:
    // The scrap: a document of its own with one spread and one spread
    // layer, made the first time it is wanted.
    bool EnsureScrap() {
        // A set fScrap means that creation has been tried, so it is not tried again; whether it
        // worked is read from the handler.
        if (fScrap) return fHandler != nullptr;
        // Stored in the member at once, so the destructor frees the database even if a later step
        // returns early.
        fScrap = CreateDocumentDatabase("Scrap", false);
        IDocument* document = DocumentOf(fScrap);
        if (!document) return false;
        const UID layer = model::AddLayer(document, "Scrap");
        const UID spread = model::AddSpread(document, {});
        // Needs both the layer and the spread made just above, as a spread layer is where the two
        // meet. Its UID is the parent under which copied items are placed.
        const UID spreadLayer = model::SpreadLayerFor(document, spread, layer, false);
        // Made once and then kept, so each copy, paste and query works on the same spread layer.
        fHandler.reset(CreateObject2<IDataExchangeHandler>(kPageItemScrapHandlerBoss));
        if (auto* own = static_cast<PageItemScrapHandler*>(fHandler.get())) own->Bind(fScrap, spreadLayer);
        return fHandler != nullptr;
    }

    // Owned by this object and deleted in the destructor.
    Database* fScrap = nullptr;
    InterfacePtr<IDataExchangeHandler> fHandler;
    // Uncounted, unlike fHandler.
    IDataExchangeHandler* fActive = nullptr;
    int32_t fDepth = 0, fCopies = 0;
    bool fRefused = false;
};

// ---- command data

class CopyToScrapCmdData : public CZQUnknown<ICopyToScrapCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~CopyToScrapCmdData() override { delete fItems; }
    // Takes ownership of `items`, so callers pass a freshly allocated list. A second call deletes
    // the list of the first, and the destructor deletes the last one. The items may live in
    // another database than the parent: for a paste they are on the scrap and the parent is in the
    // document.
    void Set(ICommand* command, UIDList* items, const UIDRef& parent, IDataExchangeHandler* handler) override {
        // The command changes the parent's database (the scrap's for a copy).
        if (command) command->SetTarget(parent.GetDataBase());
        delete fItems;
        fItems = items;
        fParent = parent;
        fHandler = handler;
    }
    const UIDList* GetItems() const override { return fItems; }
    UIDRef GetParent() const override { return fParent; }
    IDataExchangeHandler* GetHandler() const override { return fHandler; }

private:
    UIDList* fItems = nullptr;
    UIDRef fParent;
    IDataExchangeHandler* fHandler = nullptr;  // uncounted: the clipboard keeps it
};

// Holds the offset for both Duplicate and Paste. The two differ in the value they start from,
// which is why the field is open to the derived class.
class DuplicateOffsetData : public CZQUnknown<IDuplicateOffsetData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetOffset(const ZQPoint& offset) override { fOffset = offset; }
    ZQPoint GetOffset() const override { return fOffset; }

protected:
    ZQPoint fOffset = kDefaultDuplicateOffset;
};

// A paste puts the copies where its caller says, from where they lay on
// their spread: unmoved unless told.
class PasteOffsetData final : public DuplicateOffsetData {
public:
    // Replaces the inherited start of (12, 12) at construction, so a paste whose caller never
    // calls SetOffset does not shift its copies.
    explicit PasteOffsetData(IZQUnknown* boss) : DuplicateOffsetData(boss) { fOffset = {0, 0}; }
};

class StepAndRepeatCmdData : public CZQUnknown<IStepAndRepeatCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // A null dx or dy counts as no movement on that axis. The last two arguments are ignored.
    void Set(int32_t count, int32_t grid, const ZQReal* dx, const ZQReal* dy, int32_t, int32_t) override {
        fCount = count;
        fGrid = grid;
        fOffset = {dx ? *dx : 0, dy ? *dy : 0};
    }
    int32_t GetCount() const override { return fCount; }
    int32_t GetGridCount() const override { return fGrid; }
    ZQPoint GetOffset() const override { return fOffset; }

private:
    // A grid count of -1 selects the plain row of copies; other values are taken as a number of
    // columns. Left unset, the count of 0 yields no copies.
    int32_t fCount = 0, fGrid = -1;
    ZQPoint fOffset{0, 0};
};

// ---- commands

// Copies what its IID_ICOPYTOSCRAPCMDDATA names under the parent; its item list then holds the
// copies. Copying to the scrap empties it first unless the append flag is set.
class CopyItemsCmd : public Command {
public:
    using Command::Command;

protected:
    // Serves both as the command's name and as the prefix of its error messages.
    virtual std::string Name() const = 0;
    // Runs before anything is changed. The base asks only that both databases exist; derived
    // commands that write into a document ask more.
    virtual bool Check(const UIDList& items, const UIDRef& parent) {
        return items.GetDataBase() && parent.GetDataBase();
    }
    virtual ZQPoint Offset() const { return {0, 0}; }
    // Called once the check has passed and before the first copy is made, so a refused command
    // leaves its target as it was.
    virtual void BeforeCopy(const UIDRef&) {}
    void Do() override {
        // The originals come from the data interface and not from the command's own item list,
        // which is kept for the result.
        InterfacePtr<ICopyToScrapCmdData> data(fBoss, IID_ICOPYTOSCRAPCMDDATA);
        const UIDList* items = data ? data->GetItems() : nullptr;
        if (!items || items->IsEmpty()) return Fail(Name(), "no items given");
        const UIDRef parent = data->GetParent();
        if (!Check(*items, parent)) return Fail(Name(), "the items cannot be copied there");
        BeforeCopy(parent);
        UIDList copies = model::CopyItems(*items, parent, Offset());
        // Fails only if no copy at all came back; a shorter list than asked for is accepted.
        if (copies.Length() == 0) return Fail(Name(), "nothing could be copied");
        // From here on the item list names the copies. The suite's paste selects exactly this list
        // afterwards.
        SetItemList(copies);
    }
    std::string CreateName() override { return Name(); }
};

// Copying onto the scrap: replaces what lies there, or adds to it when the append flag is set.
class CopyToScrapCmd : public CopyItemsCmd {
public:
    using CopyItemsCmd::CopyItemsCmd;

protected:
    std::string Name() const override { return "Copy"; }
    void BeforeCopy(const UIDRef& parent) override {
        InterfacePtr<IBoolData> append(fBoss, IID_ISCRAPAPPENDFLAGDATA);
        if (append && append->GetBool()) return;
        auto layer = Get<IHierarchy>(parent.GetDataBase(), parent.GetUID(), IID_IHIERARCHY);
        // Takes the last child each time, so no index shifts under the loop, and ends when none is
        // left. The child is detached from the layer before it is deleted, so the layer never
        // lists a deleted object. The layer itself stays, because the handler is bound to it.
        while (layer && layer->GetChildCount() > 0) {
            const UID child = layer->GetChildUID(layer->GetChildCount() - 1);
            layer->RemoveChild(child);
            DeleteTree(parent.GetDataBase(), child);
        }
    }
    // The scrap is no document: copying to it is never undone.
    void DoNotify() override { SetCommandState(kDone); }

private:
    // Deletes from the leaves up, because the children's UIDs can be read only while their parent
    // exists. For a group of A and B the order is B, A, group. The node pointer goes out of scope
    // with the if statement, so it is released before its object is deleted.
    static void DeleteTree(IDataBase* db, UID uid) {
        if (auto node = Get<IHierarchy>(db, uid, IID_IHIERARCHY))
            for (int32_t i = node->GetChildCount() - 1; i >= 0; --i) DeleteTree(db, node->GetChildUID(i));
        db->DeleteUID(uid);
    }
};

// What Duplicate and Paste share: a target that must be part of a hierarchy, and a notice that
// items were added.
class IntoDocumentCmd : public CopyItemsCmd {
public:
    using CopyItemsCmd::CopyItemsCmd;

protected:
    // Does not test the parent's database separately: Get gives an empty layer for a null
    // database, so the layer test covers it.
    bool Check(const UIDList& items, const UIDRef& parent) override {
        auto layer = Get<IHierarchy>(parent.GetDataBase(), parent.GetUID(), IID_IHIERARCHY);
        return layer && items.GetDataBase();
    }
    void DoNotify() override {
        SetCommandState(kDone);
        TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
    }
};

// Copies within one document. The originals stay as they are, and the copies are shifted by the
// offset on the command's boss.
class DuplicateCmd : public IntoDocumentCmd {
public:
    using IntoDocumentCmd::IntoDocumentCmd;

protected:
    std::string Name() const override { return "Duplicate"; }
    // Compares the databases first, so items from elsewhere are turned away before the parent is
    // looked up. Paste has no such test, because its items come from the scrap's database.
    bool Check(const UIDList& items, const UIDRef& parent) override {
        return parent.GetDataBase() == items.GetDataBase() && IntoDocumentCmd::Check(items, parent);
    }
    ZQPoint Offset() const override {
        InterfacePtr<IDuplicateOffsetData> offset(fBoss, IID_IDUPLICATEOFFSETDATA);
        return offset ? offset->GetOffset() : kDefaultDuplicateOffset;
    }
};

// Adds only its name and offset to the shared behaviour; the check for a hierarchy under the
// parent is the inherited one.
class PasteFromScrapCmd : public IntoDocumentCmd {
public:
    using IntoDocumentCmd::IntoDocumentCmd;

protected:
    std::string Name() const override { return "Paste"; }
    ZQPoint Offset() const override {
        InterfacePtr<IDuplicateOffsetData> offset(fBoss, IID_IDUPLICATEOFFSETDATA);
        // Without the data interface the copies stay unmoved, whereas Duplicate falls back to its
        // default offset.
        return offset ? offset->GetOffset() : ZQPoint{0, 0};
    }
};

// Copies of the item list, one step of the offset apart: `count` copies in
// a row, or a grid of `count` rows by `grid` columns of which the original
// is the first cell. Each copy goes under its original's parent.
class StepAndRepeatCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const std::string name = "Step and Repeat";
        InterfacePtr<IStepAndRepeatCmdData> data(fBoss, IID_ISTEPANDREPEATCMDDATA);
        // A copy, since SetItemList replaces the command's list with the new items at the end.
        const UIDList items = *GetItemList();
        if (!data || !AllPageItems(items)) return Fail(name, "no page items given");
        IDataBase* db = items.GetDataBase();
        const ZQPoint step = data->GetOffset();
        std::vector<ZQPoint> offsets;
        if (data->GetGridCount() == -1) {
            // Starts at 1, because step 0 is the original. A count of 3 with a step of (10, 5)
            // gives (10, 5), (20, 10) and (30, 15).
            for (int32_t k = 1; k <= data->GetCount(); ++k) offsets.push_back({k * step.x, k * step.y});
        } else {
            // Columns move along x and rows along y. Two rows by three columns with a step of (10,
            // 5) give (10, 0), (20, 0), (0, 5), (10, 5) and (20, 5): five copies, as the cell at
            // row 0, column 0 is the original.
            for (int32_t row = 0; row < data->GetCount(); ++row)
                for (int32_t column = 0; column < data->GetGridCount(); ++column)
                    if (row || column) offsets.push_back({column * step.x, row * step.y});
        }
        UIDList copies(db);
        // Each offset is measured from the original and not from the copy before it. With items A
        // and B and two offsets the list comes out as A, B for the first offset, then A, B for the
        // second.
        for (const ZQPoint& offset : offsets) {
            for (UID uid : items.Items()) {
                auto node = Get<IHierarchy>(db, uid, IID_IHIERARCHY);
                // Copies one item at a time, since the items may have different parents and
                // CopyItems takes a single one. The node needs no test here: AllPageItems has
                // already found a hierarchy on each item.
                UIDList made = model::CopyItems(UIDList(db, uid), UIDRef(db, node->GetParentUID()), offset);
                if (made.IsEmpty()) return Fail(name, "an item could not be copied");
                copies.Append(made.At(0));
            }
        }
        SetItemList(copies);
    }
    void DoNotify() override {
        SetCommandState(kDone);
        TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
    }
    std::string CreateName() override { return "Step and Repeat"; }
};

// One command for locking and unlocking: any value but 0 locks, and 0 unlocks. The value has to be
// set before the command runs, and its name depends on it too.
class SetLockCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<IIntData> value(fBoss, IID_IINTDATA);
        const UIDList items = *GetItemList();
        // The whole list is checked before the first item is touched, so one wrong item means that
        // none changes. The check also guarantees the page item data that the loop uses untested.
        if (!value || !AllPageItems(items)) return Fail(CreateName(), "no page items given");
        for (UID uid : items.Items())
            Get<IPageItemData>(items.GetDataBase(), uid, IID_IPAGEITEMDATA)->SetLocked(value->GetInt() ? 1 : 0);
    }
    // Views redraw what shows the lock (its badge, the handles' colour).
    void DoNotify() override {
        TellDocumentChange(GetItemList()->GetDataBase(), kSetLockCmdBoss, IID_ILOCKSTATE, this);
    }
    std::string CreateName() override {
        InterfacePtr<IIntData> value(fBoss, IID_IINTDATA);
        // A missing value reads as "Lock", so the failure message raised in Do carries that name.
        return value && !value->GetInt() ? "Unlock" : "Lock";
    }
};

// Built like SetLockCmd, but driven by a boolean interface and changing visibility. The list is
// again checked as a whole before any item changes.
class ShowHideCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<IBoolData> value(fBoss, IID_IBOOLDATA);
        const UIDList items = *GetItemList();
        if (!value || !AllPageItems(items)) return Fail(CreateName(), "no page items given");
        for (UID uid : items.Items())
            Get<IPageItemData>(items.GetDataBase(), uid, IID_IPAGEITEMDATA)->SetVisible(value->GetBool() ? 1 : 0);
    }
    void DoNotify() override {
        TellDocumentChange(GetItemList()->GetDataBase(), kShowHideCmdBoss, IID_ISHOWHIDEPROTOCOL, this);
    }
    std::string CreateName() override {
        InterfacePtr<IBoolData> value(fBoss, IID_IBOOLDATA);
        // Here a missing value reads as "Hide".
        return value && value->GetBool() ? "Show" : "Hide";
    }
};

// ---- page items and utilities

class ItemRemovalUtils : public CZQUnknown<IItemRemovalUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Answers 0 for an empty list, although DeleteItems treats an empty list as success.
    bool16 CanDelete(const UIDList& items) override { return AllPageItems(items) ? 1 : 0; }
    // Does not ask CanDelete itself; a caller who wants that check makes it first. Nothing to
    // delete is no error, so an empty list returns success without creating a command.
    ErrorCode DeleteItems(const UIDList& items) override {
        if (items.IsEmpty()) return kSuccess;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeleteCmdBoss));
        InterfacePtr<IIntData> mode(command.get(), IID_IINTDATA);
        if (!command || !mode) return kFailure;
        mode->Set(1);
        command->SetItemList(items);
        return CmdUtils::ProcessCommand(command.get());
    }
    bool16 CanDuplicate(const UIDList& items) override { return AllPageItems(items) ? 1 : 0; }
};

class DuplicateCmdUtils : public CZQUnknown<IDuplicateCmdUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Returns a command that is ready to process but has not run, with a reference the caller must
    // release. Null means that the list was empty or that the command or one of its data
    // interfaces was not available.
    ICommand* CreateDuplicateCommand(const UIDList& items, const ZQPoint* offset, const UIDRef& parent,
                                     int32_t) override {
        if (items.IsEmpty()) return nullptr;
        ICommand* command = CmdUtils::CreateCommand(kDuplicateCmdBoss);
        InterfacePtr<ICopyToScrapCmdData> data(command, IID_ICOPYTOSCRAPCMDDATA);
        InterfacePtr<IDuplicateOffsetData> moved(command, IID_IDUPLICATEOFFSETDATA);
        if (!command || !data || !moved) {
            // The command is a raw pointer, so this early way out has to release it by hand.
            if (command) command->Release();
            return nullptr;
        }
        // The data interface takes over this copy of the list, so the caller's own list need not
        // outlive the call.
        data->Set(command, new UIDList(items), parent, nullptr);
        moved->SetOffset(offset ? *offset : kDefaultDuplicateOffset);
        // Starts empty but bound to the items' database; CopyItemsCmd::Do fills it with the
        // copies.
        command->SetItemList(UIDList(items.GetDataBase()));
        return command;
    }
    ICommand* CreateDuplicatePointsCommand(const UIDList& items, const PathSelectionList& selection,
                                           std::vector<std::vector<PointSelector>>* points, const ZQPoint* offset,
                                           const UIDRef& parent, int32_t flag) override {
        // The points are filled only if this succeeds; after a null result the caller's vector is
        // left as it was.
        ICommand* command = CreateDuplicateCommand(items, offset, parent, flag);
        if (command && points) {
            points->clear();
            // One entry per item in the order of the list, so that index i of the points belongs
            // to index i of the items.
            for (UID uid : items.Items()) points->push_back(selection.GetSelectors(uid));
        }
        return command;
    }
};

class TransformRecordUtils : public CZQUnknown<ITransformRecordUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void GetRotationAngles(const UIDList& items, int32_t, std::vector<ZQReal>* angles) override {
        if (!angles) return;
        angles->clear();
        for (UID uid : items.Items()) {
            // Goes as far as the pasteboard, so the angle includes the turns of the parents as
            // well as the item's own.
            auto transform = Get<ITransform>(items.GetDataBase(), uid, IID_ITRANSFORM);
            // The signs work out like this: a = 0 and b = -1 give atan2(1, 0), which is 90
            // degrees. Results lie between -180 and 180.
            const ZQMatrix m = InnerToPasteboardMatrix(transform.get());
            // y grows downwards: a turn counter-clockwise as seen takes x up.
            angles->push_back(std::atan2(-m.b, m.a) * 180.0 / M_PI);
        }
    }
    std::vector<ZQMatrix> GetTransformEntries(const UIDList& items, const ZQMatrix& matrix) override {
        std::vector<ZQMatrix> entries;
        for (UID uid : items.Items()) {
            auto transform = Get<ITransform>(items.GetDataBase(), uid, IID_ITRANSFORM);
            // The item's matrix stands on the left and the given one on the right. Matrix products
            // do not commute, so swapping them would give other entries. One entry is made per
            // item, in list order.
            entries.push_back(InnerToPasteboardMatrix(transform.get()) * matrix);
        }
        return entries;
    }
};

// Binds the classes to their numbers, then describes which interfaces sit together on which boss.
// A new command needs both: a registration here and a boss entry that names the same number.
void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<TransformRecordUtils>(kTransformRecordUtilsImpl);
    RegisterHostImplementation<ClipboardController>(kClipboardControllerImpl);
    RegisterHostImplementation<PageItemScrapHandler>(kPageItemScrapHandlerImpl);
    RegisterHostImplementation<PageItemScrapData>(kPageItemScrapDataImpl);
    RegisterHostImplementation<CopyToScrapCmdData>(kCopyToScrapCmdDataImpl);
    RegisterHostImplementation<CopyToScrapCmd>(kCopyToScrapCmdImpl);
    RegisterHostImplementation<DuplicateCmd>(kDuplicateCmdImpl);
    RegisterHostImplementation<DuplicateOffsetData>(kDuplicateOffsetDataImpl);
    RegisterHostImplementation<PasteFromScrapCmd>(kPasteFromScrapCmdImpl);
    RegisterHostImplementation<PasteOffsetData>(kPasteOffsetDataImpl);
    RegisterHostImplementation<StepAndRepeatCmd>(kStepAndRepeatCmdImpl);
    RegisterHostImplementation<StepAndRepeatCmdData>(kStepAndRepeatCmdDataImpl);
    RegisterHostImplementation<SetLockCmd>(kSetLockCmdImpl);
    RegisterHostImplementation<ShowHideCmd>(kShowHideCmdImpl);
    RegisterHostImplementation<ItemRemovalUtils>(kItemRemovalUtilsImpl);
    RegisterHostImplementation<DuplicateCmdUtils>(kDuplicateCmdUtilsImpl);
    // Added to the session's own boss, which is where QueryClipboard looks for it.
    all.addIns.push_back({kSessionBoss, {{IID_ICLIPBOARDCONTROLLER, kClipboardControllerImpl}}});
    all.addIns.push_back({kUtilsBoss,
                          {{IID_IITEMREMOVALUTILS, kItemRemovalUtilsImpl},
                           {IID_IDUPLICATECMDUTILS, kDuplicateCmdUtilsImpl},
                           {IID_ITRANSFORMRECORDUTILS, kTransformRecordUtilsImpl}}});
    // Both interfaces must stay on this one boss, since PageItemScrapData finds the handler
    // through it.
    all.bosses.push_back({kPageItemScrapHandlerBoss,
                          std::nullopt,
                          {{IID_IDATAEXCHANGEHANDLER, kPageItemScrapHandlerImpl},
                           {IID_IPAGEITEMSCRAPDATA, kPageItemScrapDataImpl}}});
    // Shares its data class with Duplicate and Paste, but is the one boss of the three that
    // carries the append flag.
    all.bosses.push_back({kCopyToScrapCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kCopyToScrapCmdImpl},
                           {IID_ICOPYTOSCRAPCMDDATA, kCopyToScrapCmdDataImpl},
                           {IID_ISCRAPAPPENDFLAGDATA, kBoolDataImpl}}});
    all.bosses.push_back({kDuplicateCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kDuplicateCmdImpl},
                           {IID_ICOPYTOSCRAPCMDDATA, kCopyToScrapCmdDataImpl},
                           {IID_IDUPLICATEOFFSETDATA, kDuplicateOffsetDataImpl}}});
    // Differs from the duplicate boss in its command and in the offset class, which starts at (0,
    // 0) instead of (12, 12).
    all.bosses.push_back({kPasteFromScrapCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kPasteFromScrapCmdImpl},
                           {IID_ICOPYTOSCRAPCMDDATA, kCopyToScrapCmdDataImpl},
                           {IID_IDUPLICATEOFFSETDATA, kPasteOffsetDataImpl}}});
    all.bosses.push_back({kStepAndRepeatCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kStepAndRepeatCmdImpl},
                           {IID_ISTEPANDREPEATCMDDATA, kStepAndRepeatCmdDataImpl}}});
    // DeleteItems gives up with a failure if the integer interface is not on this boss.
    all.bosses.push_back({kDeleteCmdBoss, std::nullopt,
                          {{IID_ICOMMAND, kDeletePageItemsCmdImpl}, {IID_IINTDATA, kIntDataImpl}}});
    // The lock command reads an integer and the show/hide command below a boolean; whoever creates
    // one must fill the matching interface.
    all.bosses.push_back({kSetLockCmdBoss, std::nullopt, {{IID_ICOMMAND, kSetLockCmdImpl}, {IID_IINTDATA, kIntDataImpl}}});
    all.bosses.push_back({kShowHideCmdBoss, std::nullopt, {{IID_ICOMMAND, kShowHideCmdImpl}, {IID_IBOOLDATA, kBoolDataImpl}}});
}
// Its constructor runs during static initialisation and hands Contribute over; nothing in the file
// calls Contribute directly.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh::Scrap {

// The caller owns the reference returned. Without a session the result is null.
IClipboardController* QueryClipboard() {
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IClipboardController*>(session->QueryInterface(IID_ICLIPBOARDCONTROLLER)) : nullptr;
}

// Each step accepts the null of the step before, so a missing session or handler ends in an empty
// list. Asking for the items creates the scrap if it does not exist yet.
UIDList Items() {
    InterfacePtr<IClipboardController> clipboard(QueryClipboard());
    InterfacePtr<IDataExchangeHandler> handler(clipboard ? clipboard->QueryHandler(kPageItemFlavor) : nullptr);
    InterfacePtr<IPageItemScrapData> data(handler.get(), IID_IPAGEITEMSCRAPDATA);
    return data ? data->GetItems() : UIDList();
}

void Clear() {
    InterfacePtr<IClipboardController> clipboard(QueryClipboard());
    InterfacePtr<IDataExchangeHandler> handler(clipboard ? clipboard->QueryHandler(kPageItemFlavor) : nullptr);
    InterfacePtr<IPageItemScrapData> data(handler.get(), IID_IPAGEITEMSCRAPDATA);
    if (!data) return;
    UIDRef parent;
    data->GetRootNode(&parent);
    // The root node is the spread layer, which stays in place for the handler; only its children
    // are removed, from the last to the first.
    auto layer = detail::Get<IHierarchy>(parent.GetDataBase(), parent.GetUID(), IID_IHIERARCHY);
    while (layer && layer->GetChildCount() > 0) {
        const UID child = layer->GetChildUID(layer->GetChildCount() - 1);
        layer->RemoveChild(child);
        parent.GetDataBase()->DeleteUID(child);
    }
}

} // namespace qvh::Scrap
