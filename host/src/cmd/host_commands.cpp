// The host's command data implementations and host commands.
#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "move_within_format.h"
#include "widgets/panorama.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "doc/swatches.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "runtime/assert.h"
#include "subj/subject.h"

namespace qvh::detail {
namespace {

// ---- data

class IntData : public CZQUnknown<IIntData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(int32_t value) override { fValue = value; }
    int32_t GetInt() const override { return fValue; }

private:
    int32_t fValue = 0;
};

class BoolData : public CZQUnknown<IBoolData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // BoolData keeps the flag as a bool16, so the getter hands back the value that was set, with
    // no conversion to bool on the way. Until Set runs it answers 0.
    void Set(bool16 value) override { fValue = value; }
    bool16 GetBool() const override { return fValue; }

private:
    bool16 fValue = 0;
};

// Holds one object reference for a command. Both setters fill the same UIDRef, so the UID and its
// database can't drift apart; GetUID drops the database, and a caller that needs to instantiate
// the object takes GetRef. Set Page reads its page from here.
class UIDData : public CZQUnknown<IUIDData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDRef& ref) override { fRef = ref; }
    void Set(IDataBase* database, UID uid) override { fRef = UIDRef(database, uid); }
    UIDRef GetRef() const override { return fRef; }
    UID GetUID() const override { return fRef.GetUID(); }

private:
    UIDRef fRef;
};

// Tells a layout command which document it works on and, optionally, which view has to follow.
// LayoutCommandDocument checks the document against the item list, and MakeSpreadCurrent and Set
// Page use the view.
class LayoutCmdData : public CZQUnknown<ILayoutCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDRef& document, ILayoutCmdTarget* view) override {
        fDocument = document;
        fView = view;
    }
    UIDRef GetDocument() const override { return fDocument; }
    ILayoutCmdTarget* GetLayoutControlData() const override { return fView; }

private:
    UIDRef fDocument;
    // A plain pointer that this class neither retains nor releases, so the view must outlive the
    // command's run. Null is a normal value: the document changes and no view is moved.
    ILayoutCmdTarget* fView = nullptr;
};

class UIDListData : public CZQUnknown<IUIDListData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDList& list) override { fList = list; }
    IDataBase* GetDataBase() const override { return fList.GetDataBase(); }
    UIDRef GetRef(int32_t index) const override {
        // Any index outside 0 to Length() - 1 gives the null reference instead of reaching into
        // the list. With three items, 2 is the last good index, and both 3 and -1 answer gNull.
        return index >= 0 && index < fList.Length() ? fList.GetRef(index) : UIDRef::gNull;
    }
    // The pointer leads to the member itself, not to a copy: it lives as long as this data object,
    // and a later Set changes what it shows.
    const UIDList* GetItemList() const override { return &fList; }

private:
    UIDList fList;
};

// The request that Insert Pages reads: where the pages go, how many there are and how their size
// is chosen. Nothing is checked here. The command refuses a bad count and clamps the position, so
// the getters return just what the caller set.
class NewPageCmdData : public CZQUnknown<INewPageCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDRef& spread, int32_t count, int32_t position, int32_t, int32_t, PageSizeChoice size) override {
        fSpread = spread;
        fCount = count;
        fPosition = position;
        fSize = size;
    }
    UIDRef GetSpread() const override { return fSpread; }
    int32_t GetCount() const override { return fCount; }
    int32_t GetPosition() const override { return fPosition; }
    PageSizeChoice GetPageSizeChoice() const override { return fSize; }

private:
    UIDRef fSpread;
    // Without a call to Set the request is one page at the front, but the null spread still makes
    // the command fail, so a caller has to set at least the spread.
    int32_t fCount = 1, fPosition = 0;
    PageSizeChoice fSize = kZQPageSizeDefault;
};

// Names the master for new pages. A master with the invalid UID means that none was asked for, and
// an index of 0 or less lets Insert Pages pick a master page by each page's position in the
// spread.
class ApplyMasterCmdData : public CZQUnknown<IApplyMasterCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDRef& master, int32_t pageIndex) override {
        fMaster = master;
        fIndex = pageIndex;
    }
    UIDRef GetMaster() const override { return fMaster; }
    int32_t GetPageIndex() const override { return fIndex; }

private:
    UIDRef fMaster;
    int32_t fIndex = 0;
};

// Carries a layout policy together with the fact that one was given. Insert Pages asks IsSet first
// and keeps its own default of 1 otherwise, so the initial fPolicy can't be mistaken for a
// caller's choice.
class PageLayoutPolicyCmdData : public CZQUnknown<IPageLayoutPolicyCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(int32_t policy) override {
        fPolicy = policy;
        fSet = 1;
    }
    int32_t GetLayoutPolicy() const override { return fPolicy; }
    bool16 IsSet() const override { return fSet; }

private:
    int32_t fPolicy = 1;
    bool16 fSet = 0;
};

// One offset serves all the items of a move. It is in pasteboard units, and MoveCmd converts it
// separately for each item, because the parents may be scaled or rotated differently.
class MoveCmdData : public CZQUnknown<IMoveCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const ZQPoint& offset, bool16 flag) override {
        fOffset = offset;
        fFlag = flag;
    }
    ZQPoint GetOffset() const override { return fOffset; }
    bool16 GetFlag() const override { return fFlag; }

private:
    ZQPoint fOffset;
    bool16 fFlag = 0;
};

// Holds the colour by value. When its kind is kSwatch the colour refers to a swatch by UID, which
// means something only in the database of the items; SetFillColorCmd looks it up there.
class FillColorCmdData : public CZQUnknown<IFillColorCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const ItemColor& color) override { fColor = color; }
    ItemColor GetColor() const override { return fColor; }

private:
    ItemColor fColor;
};

// ---- commands

// Reports a failure of the command `name`: the global error with the text.
void Fail(const std::string& name, const std::string& why) {
    // This only records the error and does not leave the caller. That is why the commands write
    // "return Fail(...)": without the return, Do would carry on with the input it has just
    // refused.
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why);
}

// The document is the object at the database's root UID. A null database gives null, and so does a
// root without IDocument, so callers have one null check for both cases.
IDocument* DocumentOfDataBase(IDataBase* db) {
    if (!db) return nullptr;
    InterfacePtr<IDocument> doc(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    return doc.get();  // the database keeps it alive
}

// Looks in the ordinary spreads and then in the master spreads; a negative index means not found.
// Master spreads count too, so they can become current and can receive new pages through the
// commands below.
bool IsSpreadOf(IDocument* doc, UID spread) {
    InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
    InterfacePtr<IMasterSpreadList> masters(doc, IID_IMASTERSPREADLIST);
    return (spreads && spreads->GetSpreadIndex(spread) >= 0) || (masters && masters->GetMasterSpreadIndex(spread) >= 0);
}

// The document a layout command names (its IID_ILAYOUTCMDDATA), which must hold the
// command's items.
IDocument* LayoutCommandDocument(Command* command, const std::string& name) {
    InterfacePtr<ILayoutCmdData> data(command, IID_ILAYOUTCMDDATA);
    IDataBase* db = command->GetItemList()->GetDataBase();
    // A command may leave the document out. The reference is then null, the comparison below is
    // skipped, and the document is found from the database of the items alone.
    UIDRef docRef = data ? data->GetDocument() : UIDRef::gNull;
    // Only the databases are compared. This stops a command that names one document from changing
    // another through items that belong there.
    if (docRef.GetDataBase() && docRef.GetDataBase() != db) {
        Fail(name, "the items are not in the document the command names");
        return nullptr;
    }
    IDocument* doc = DocumentOfDataBase(db);
    if (!doc) Fail(name, "the command names no document");
    return doc;
}

// Makes the first UID of the item list the document's active layer. Further items are ignored, and
// the layer is looked up in the document's own layer list before anything is set, so a foreign UID
// leaves the active layer as it was.
class ShowActiveLayerCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        IDocument* doc = LayoutCommandDocument(this, "Show Active Layer");
        if (!doc) return;
        if (GetItemList()->IsEmpty()) return Fail("Show Active Layer", "no layer given");
        UID layer = GetItemList()->At(0);
        InterfacePtr<ILayerList> layers(doc, IID_ILAYERLIST);
        if (layers->GetLayerIndex(layer) < 0)
            return Fail("Show Active Layer", "UID " + std::to_string(layer.Get()) + " is not a layer of the document");
        InterfacePtr<IActiveLayer>(doc, IID_IACTIVELAYER)->SetActiveLayerUID(layer);
    }
    void DoNotify() override { qvh::TellDocumentChange(GetTargetDataBase(), kShowActiveLayerCmdBoss, IID_IACTIVELAYER, this); }
    std::string CreateName() override { return "Show Active Layer"; }
};

// kSetSpreadCmdBoss and kSetPageCmdBoss share what they do: the spread becomes current in the
// document and, given one, in the view.
void MakeSpreadCurrent(Command* command, IDocument* doc, UID spread, const std::string& name) {
    // The check comes before both changes below, so a UID that is no spread leaves the document
    // and the view on their old spread.
    if (!IsSpreadOf(doc, spread))
        return Fail(name, "UID " + std::to_string(spread.Get()) + " is not a spread of the document");
    // The document is updated first and whether or not there is a view, so the current spread is
    // also right for a command run without a window.
    InterfacePtr<ICurrentSpread>(doc, IID_ICURRENTSPREAD)->SetCurrentSpreadUID(spread);
    InterfacePtr<ILayoutCmdData> data(command, IID_ILAYOUTCMDDATA);
    // The selection follows the new spread (resetSelection 1);
    // the change kind is not marked (markKind 0).
    if (ILayoutCmdTarget* view = data ? data->GetLayoutControlData() : nullptr)
        view->SetSpread(UIDRef(doc->GetDataBase(), spread), 1, 0);
}

// Takes the spread from the first place of the item list and leaves the work to MakeSpreadCurrent.
// Unlike Set Page it does not scroll the view itself.
class SetSpreadCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        IDocument* doc = LayoutCommandDocument(this, "Set Spread");
        if (!doc) return;
        if (GetItemList()->IsEmpty()) return Fail("Set Spread", "no spread given");
        MakeSpreadCurrent(this, doc, GetItemList()->At(0), "Set Spread");
    }
    void DoNotify() override { qvh::TellDocumentChange(GetTargetDataBase(), kSetSpreadCmdBoss, IID_ICURRENTSPREAD, this); }
    std::string CreateName() override { return "Set Spread"; }
};

// Needs two inputs: the spread as first item and the page in IID_IUIDDATA. It does what Set Spread
// does and then centres the view on the page.
class SetPageCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        IDocument* doc = LayoutCommandDocument(this, "Set Page");
        if (!doc) return;
        if (GetItemList()->IsEmpty()) return Fail("Set Page", "no spread given");
        UID spreadUID = GetItemList()->At(0);
        InterfacePtr<IUIDData> page(this, IID_IUIDDATA);
        InterfacePtr<ISpread> spread(static_cast<ISpread*>(doc->GetDataBase()->Instantiate(spreadUID, IID_ISPREAD)));
        // GetPageIndex answers below zero for a page of another spread. Testing this before
        // MakeSpreadCurrent means that a mismatched pair changes neither the document nor the
        // view.
        if (!page || !spread || spread->GetPageIndex(page->GetUID()) < 0)
            return Fail("Set Page", "the page is not a page of the spread");
        // The spread has to be current before the scroll below, so that the view already shows the
        // spread on which the page lies.
        MakeSpreadCurrent(this, doc, spreadUID, "Set Page");
        // The view goes to the page: its centre comes to the view's centre,
        // at the view's zoom.
        InterfacePtr<ILayoutCmdData> data(this, IID_ILAYOUTCMDDATA);
        ILayoutCmdTarget* view = data ? data->GetLayoutControlData() : nullptr;
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        InterfacePtr<IGeometry> geometry(
            static_cast<IGeometry*>(doc->GetDataBase()->Instantiate(page->GetUID(), IID_IGEOMETRY)));
        InterfacePtr<ITransform> transform(geometry.get(), IID_ITRANSFORM);
        // Scrolling is an extra. If the view has no panorama, or the page lacks geometry or a
        // transform, the command still succeeds with the spread made current.
        if (panorama && geometry && transform) {
            // The box is taken through the page's matrix into pasteboard coordinates, where pages
            // of different spreads have different places. A box from 0 to 600 across and 1000 to
            // 1800 down gives the centre (300, 1400).
            const ZQRect bounds = geometry->GetPathBoundingBox(InnerToPasteboardMatrix(transform.get()));
            panorama->ScrollViewCenterTo(ZQPoint{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
        }
    }
    // Told under IID_ICURRENTSPREAD, the same protocol as Set Spread, so an observer of the
    // current spread hears both commands; the boss ID tells them apart.
    void DoNotify() override { qvh::TellDocumentChange(GetTargetDataBase(), kSetPageCmdBoss, IID_ICURRENTSPREAD, this); }
    std::string CreateName() override { return "Set Page"; }
};

// Adds 1 to 100 pages to one spread. Do checks the spread and the count, settles size, master and
// layout policy once for the whole run, adds the pages one after another, and at the end puts the
// new pages in the item list as the command's result.
class NewPageCmd : public Command {
public:
    using Command::Command;
    // Callers give the spread in the data, not in the item list.
    IDataBase* GetTargetDataBase() const override {
        // The base class's answer serves only as a fallback, since the item list is filled by Do
        // and can't say beforehand which database will change.
        InterfacePtr<INewPageCmdData> data(fBoss, IID_INEWPAGECMDDATA);
        IDataBase* db = data ? data->GetSpread().GetDataBase() : nullptr;
        return db ? db : Command::GetTargetDataBase();
    }

protected:
    void Do() override {
        const std::string name = "Insert Pages";
        InterfacePtr<INewPageCmdData> data(this, IID_INEWPAGECMDDATA);
        if (!data) return Fail(name, "no page data");
        UIDRef spreadRef = data->GetSpread();
        IDataBase* db = spreadRef.GetDataBase();
        IDocument* doc = DocumentOfDataBase(db);
        if (!doc || !IsSpreadOf(doc, spreadRef.GetUID())) return Fail(name, "the spread is not a spread of a document");
        int32_t count = data->GetCount();
        // The count is refused when out of range, while the position below is clamped: a wrong
        // count would make a wrong number of pages, but a position past the end can sensibly mean
        // "at the end".
        if (count < 1 || count > 100) return Fail(name, "the number of pages must be 1 to 100, got " + std::to_string(count));
        InterfacePtr<ISpread> spread(static_cast<ISpread*>(db->Instantiate(spreadRef.GetUID(), IID_ISPREAD)));
        // On a spread of two pages, position 9 becomes 2, which adds after the last page, and -1
        // becomes 0, which adds before the first.
        int32_t position = std::clamp(data->GetPosition(), 0, spread->GetNumPages());

        // The size is settled in steps, each overriding the one before: the built-in default, the
        // document's page setup if it has one, then the neighbouring page if the caller chose
        // that.
        ZQPoint size = model::kDefaultPageSize;
        InterfacePtr<IZQUnknown> workspace(InstantiateRef(doc->GetDocWorkSpace(), IID_IZQUNKNOWN));
        if (InterfacePtr<IPageSetupPrefs> setup(workspace.get(), IID_IPAGESETUPPREFS); setup) size = setup->GetPageSize();
        if (data->GetPageSizeChoice() == kZQPageSizeNeighbor && spread->GetNumPages() > 0) {
            // The neighbour is the page just before the insertion point. At position 2 that is
            // page 1; at position 0 there is none before, so max makes it page 0, the page that
            // will follow the new ones.
            InterfacePtr<IZQUnknown> neighbour(spread->QueryNthPage(std::max(0, position - 1)));
            InterfacePtr<IGeometry> geometry(neighbour.get(), IID_IGEOMETRY);
            if (geometry) {
                // Without a matrix the box is in the page's own coordinates. Only width and height
                // are taken, so it doesn't matter where the neighbour lies.
                ZQRect r = geometry->GetPathBoundingBox();
                size = {r.Width(), r.Height()};
            }
        }
        UID master{0};
        // Both keep these values when no master is named. The zero in masterPages then makes the
        // loop skip the master altogether, which also keeps the remainder there from dividing by
        // zero.
        int32_t masterIndex = -1, masterPages = 0;
        if (InterfacePtr<IApplyMasterCmdData> apply(this, IID_IAPPLYMASTERCMDDATA); apply) {
            UIDRef m = apply->GetMaster();
            if (m.GetUID() != kInvalidUID) {
                InterfacePtr<IMasterSpreadList> masters(doc, IID_IMASTERSPREADLIST);
                // A UID has meaning only within its database, so the database is compared first;
                // the same number in another document could be a quite different object.
                if (m.GetDataBase() != db || masters->GetMasterSpreadIndex(m.GetUID()) < 0)
                    return Fail(name, "UID " + std::to_string(m.GetUID().Get()) + " is not a master spread of the document");
                master = m.GetUID();
                InterfacePtr<ISpread> ms(static_cast<ISpread*>(db->Instantiate(master, IID_ISPREAD)));
                masterPages = ms ? ms->GetNumPages() : 0;
                masterIndex = apply->GetPageIndex();
            }
        }
        int32_t policy = 1;
        if (InterfacePtr<IPageLayoutPolicyCmdData> p(this, IID_IPAGELAYOUTPOLICYCMDDATA); p && p->IsSet())
            policy = std::clamp(p->GetLayoutPolicy(), 1, 5);
        UIDList pages(db);
        // Each page goes one place further than the last, so the run stays in order: three pages
        // at position 1 land at 1, 2 and 3, and the pages that stood there come after them.
        for (int32_t i = 0; i < count; ++i) {
            model::PageSpec params;
            params.size = size;
            params.index = position + i;
            params.layoutPolicy = policy;
            // With a master of two pages and pages added at 1, 2 and 3, index 0 gives master pages
            // 1, 0 and 1. A given index of 5 is cut to 1, the last master page, for all of them.
            if (master != kInvalidUID && masterPages > 0) {
                params.master = master;
                // Index 0: each new page takes the master page of its own side.
                params.masterPageIndex =
                    masterIndex > 0 ? std::min(masterIndex, masterPages - 1) : (position + i) % masterPages;
            }
            UID page = model::AddPage(doc, spreadRef.GetUID(), params);
            if (page == kInvalidUID) return Fail(name, "the host could not make a page");
            pages.Append(page);
        }
        // Done once after the whole run and not for each page, since only the final number and
        // size of pages matter for how the spreads are placed.
        model::StackSpreads(doc);
        // Replaces the item list, so after the command a caller reads the UIDs of the new pages
        // there, in page order. This is reached only when all the pages were made.
        SetItemList(pages);
    }
    void DoNotify() override { qvh::TellDocumentChange(GetTargetDataBase(), kNewPageCmdBoss, IID_ISPREAD, this); }
    std::string CreateName() override { return "Insert Pages"; }
};

// Moves items by an offset given on the pasteboard. Do first works out the new matrix of each
// item, then shortens the move for all of them if the format requires it, and only then writes.
class MoveCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<IMoveCmdData> data(this, IID_IMOVECMDDATA);
        if (!data) return Fail("Move", "no offset given");
        IDataBase* db = GetItemList()->GetDataBase();
        qvh::TellPageItemChange(this, kMoveCmdBoss, kPageItemTransformProtocol);  // where the items were
        // These three vectors run in parallel: index i is the same item in each. An entry is added
        // to all of them or the command has already returned.
        std::vector<InterfacePtr<ITransform>> transforms;
        std::vector<ZQMatrix> before, after;
        for (UID uid : GetItemList()->Items()) {
            InterfacePtr<IPageItemData> item(static_cast<IPageItemData*>(db ? db->Instantiate(uid, IID_IPAGEITEMDATA) : nullptr));
            InterfacePtr<ITransform> transform(item.get(), IID_ITRANSFORM);
            InterfacePtr<IHierarchy> hierarchy(item.get(), IID_IHIERARCHY);
            // Returning here leaves every item where it was, because no matrix is written until
            // the whole list has passed this loop.
            if (!transform || !hierarchy) return Fail("Move", "UID " + std::to_string(uid.Get()) + " is not a page item");
            // The offset is in pasteboard units: take it into the parent's space.
            InterfacePtr<ITransform> parent(static_cast<ITransform*>(db->Instantiate(hierarchy->GetParentUID(), IID_ITRANSFORM)));
            ZQMatrix toParent = parent ? parent->GetInnerToPasteboardMatrix().Inverse() : ZQMatrix{};
            // The offset is a direction and a length, not a place, so the parent's own position
            // must not be added. Under a parent scaled by 2, an offset of (10, 0) becomes (5, 0),
            // which shows as 10 on the pasteboard again.
            toParent.tx = toParent.ty = 0;
            ZQPoint delta = toParent.Transform(data->GetOffset());
            before.push_back(transform->GetInnerToParentMatrix());
            // The translation is the right-hand factor, so it acts after the item's own matrix, in
            // the parent's space. The scale and rotation of the item stay as they are and only tx
            // and ty change.
            after.push_back(before.back() * ZQMatrix::Translation(delta.x, delta.y));
            transforms.push_back(std::move(transform));
        }
        // The items stop together where a file stops holding them.
        std::vector<ZQMatrix*> moved;
        // The pointers lead into `after`, which must not grow from here on, or they would dangle.
        // KeepMoveWithinFormat writes its shortened moves through them.
        for (ZQMatrix& m : after) moved.push_back(&m);
        // If one item can do only half of its move before it meets the limit, the share is 0.5 and
        // all the items do half, so a group keeps its shape.
        KeepMoveWithinFormat(before, moved);
        for (size_t i = 0; i < transforms.size(); ++i) transforms[i]->SetInnerToParentMatrix(after[i]);
    }
    // Tells the items' observers a second time, now with the items at their new places. Together
    // with the call at the start of Do, an observer can repaint both the area left and the area
    // reached.
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kMoveCmdBoss, IID_ITRANSFORM, this);
        qvh::TellPageItemChange(this, kMoveCmdBoss, kPageItemTransformProtocol);
    }
    std::string CreateName() override { return "Move"; }
};

// Gives all items of the list one fill colour. The page items are told before and after the
// change, as in a move, so that observers can deal with the old look and the new one.
class SetFillColorCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<IFillColorCmdData> data(this, IID_IFILLCOLORCMDDATA);
        IDataBase* db = GetItemList()->GetDataBase();
        if (!data || !db) return Fail("Set Fill Colour", "no colour or items given");
        qvh::TellPageItemChange(this, kSetFillColorCmdBoss, kPageItemGraphicsProtocol);  // as the items looked
        ItemColor color = data->GetColor();
        // Only a swatch colour refers to another object, so only that kind needs a lookup. It is
        // done once before the loop, so that no item receives a UID that isn't a swatch of its own
        // database.
        if (color.kind == ItemColor::kSwatch) {
            InterfacePtr<ISwatch> swatch(static_cast<ISwatch*>(db->Instantiate(color.swatch, IID_ISWATCH)));
            if (!swatch) return Fail("Set Fill Colour", "UID " + std::to_string(color.swatch.Get()) + " is not a swatch");
        }
        for (UID uid : GetItemList()->Items()) {
            InterfacePtr<IPageItemData> item(static_cast<IPageItemData*>(db->Instantiate(uid, IID_IPAGEITEMDATA)));
            if (!item) return Fail("Set Fill Colour", "UID " + std::to_string(uid.Get()) + " is not a page item");
            item->SetFillColor(color);
        }
    }
    void DoNotify() override {
        qvh::TellDocumentChange(GetTargetDataBase(), kSetFillColorCmdBoss, IID_IPAGEITEMDATA, this);
        qvh::TellPageItemChange(this, kSetFillColorCmdBoss, kPageItemGraphicsProtocol);
    }
    std::string CreateName() override { return "Set Fill Colour"; }
};

// Works in two steps: ties each class to its implementation ID, then lists for each command boss
// which interface is served by which ID. The command and its data sit on the same boss, which is
// why Do can ask for its data through `this`. A new data interface needs an entry in both steps.
void Contribute(HostBossContribution& all) {
    // This registration also serves the path commands, whose bosses name kIntDataImpl for their
    // path index.
    RegisterHostImplementation<IntData>(kIntDataImpl);
    RegisterHostImplementation<BoolData>(kBoolDataImpl);
    RegisterHostImplementation<UIDData>(kUIDDataImpl);
    RegisterHostImplementation<LayoutCmdData>(kLayoutCmdDataImpl);
    RegisterHostImplementation<UIDListData>(kUIDListDataImpl);
    RegisterHostImplementation<NewPageCmdData>(kNewPageCmdDataImpl);
    RegisterHostImplementation<ApplyMasterCmdData>(kApplyMasterCmdDataImpl);
    RegisterHostImplementation<PageLayoutPolicyCmdData>(kPageLayoutPolicyCmdDataImpl);
    RegisterHostImplementation<MoveCmdData>(kMoveCmdDataImpl);
    RegisterHostImplementation<FillColorCmdData>(kFillColorCmdDataImpl);
    RegisterHostImplementation<ShowActiveLayerCmd>(kShowActiveLayerCmdImpl);
    RegisterHostImplementation<SetSpreadCmd>(kSetSpreadCmdImpl);
    RegisterHostImplementation<SetPageCmd>(kSetPageCmdImpl);
    RegisterHostImplementation<NewPageCmd>(kNewPageCmdImpl);
    RegisterHostImplementation<MoveCmd>(kMoveCmdImpl);
    RegisterHostImplementation<SetFillColorCmd>(kSetFillColorCmdImpl);

    auto& b = all.bosses;
    b.push_back({kShowActiveLayerCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kShowActiveLayerCmdImpl}, {IID_ILAYOUTCMDDATA, kLayoutCmdDataImpl}}});
    b.push_back({kSetSpreadCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kSetSpreadCmdImpl}, {IID_ILAYOUTCMDDATA, kLayoutCmdDataImpl}}});
    // Set Page needs IID_IUIDDATA on its boss: without that entry the page lookup in
    // SetPageCmd::Do finds nothing and the command fails each time.
    b.push_back({kSetPageCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kSetPageCmdImpl},
                  {IID_ILAYOUTCMDDATA, kLayoutCmdDataImpl},
                  {IID_IUIDDATA, kUIDDataImpl},
                  {IID_IBOOLDATA, kBoolDataImpl}}});
    b.push_back({kNewPageCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kNewPageCmdImpl},
                  {IID_INEWPAGECMDDATA, kNewPageCmdDataImpl},
                  {IID_IAPPLYMASTERCMDDATA, kApplyMasterCmdDataImpl},
                  {IID_IPAGELAYOUTPOLICYCMDDATA, kPageLayoutPolicyCmdDataImpl}}});
    b.push_back({kMoveCmdBoss, std::nullopt, {{IID_ICOMMAND, kMoveCmdImpl}, {IID_IMOVECMDDATA, kMoveCmdDataImpl}}});
    b.push_back({kSetFillColorCmdBoss,
                 std::nullopt,
                 {{IID_ICOMMAND, kSetFillColorCmdImpl}, {IID_IFILLCOLORCMDDATA, kFillColorCmdDataImpl}}});
}

// Constructed during static initialisation, this hands Contribute over to the registrar; nothing
// here calls Contribute directly.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
