// Local overrides of master items (doc/master_overrides.h).
#include "doc/master_overrides.h"

#include <string>
#include <vector>

#include "../gfx/draw_manager_internal.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "database_internal.h"
#include "doc/database.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "doc/stream.h"
#include "doc_registration.h"
#include "documents_internal.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "tracking/interaction_tunables.h"

namespace qvh::detail {
namespace {

// A persistent list of UID pairs.
template <typename Interface>
class PairList final : public CPersistent<Interface>, public HostAllocated {
public:
    using CPersistent<Interface>::CPersistent;
    int32 GetCount() const override { return static_cast<int32>(fPairs.size()); }
    std::pair<UID, UID> GetNth(int32 index) const override {
        return index >= 0 && index < GetCount() ? fPairs[index] : std::pair<UID, UID>{UID{0}, UID{0}};
    }
    void Add(UID a, UID b) override {
        this->PreDirty();
        fPairs.push_back({a, b});
    }
    void ReadWrite(IZQStream* s) {
        int32 n = GetCount();
        s->XferInt32(n);
        if (s->IsReading()) fPairs.assign(n < 0 ? 0 : n, {UID{0}, UID{0}});
        for (auto& [a, b] : fPairs) {
            s->XferReference(a);
            s->XferReference(b);
        }
    }

private:
    std::vector<std::pair<UID, UID>> fPairs;
};
using LocalOverrideList = PairList<ILocalOverrideList>;
using MasterItemOverrides = PairList<IMasterItemOverrides>;

template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id = T::kDefaultIID) {
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

class OverrideMasterItemsCmdData final : public CZQUnknown<IOverrideMasterItemsCmdData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(const UIDList& masterItems, const std::vector<UID>& pages) override {
        fItems = masterItems;
        fPages = pages;
        fResults = UIDList();
    }
    const UIDList& GetMasterItems() const override { return fItems; }
    const std::vector<UID>& GetPages() const override { return fPages; }
    UIDRef GetResult(int32 index) const override {
        return index >= 0 && index < fResults.Length() ? fResults.GetRef(index) : kInvalidUIDRef;
    }
    void SetResults(const UIDList& locals) override { fResults = locals; }

private:
    UIDList fItems;
    std::vector<UID> fPages;
    UIDList fResults;
};

// The item itself when it lies right under a spread layer, else its
// ancestor that does: what a page overrides is a whole item of the layer.
UID ItemOfLayer(IDataBase* db, UID item) {
    for (UID at = item; at != kInvalidUID;) {
        auto hierarchy = Get<IHierarchy>(db, at);
        if (!hierarchy) return kInvalidUID;
        const UID parent = hierarchy->GetParentUID();
        if (parent == kInvalidUID) return kInvalidUID;
        if (db->GetClass(parent) == kSpreadLayerBoss) return at;
        at = parent;
    }
    return kInvalidUID;
}

// Makes, for each master item of its data, the local item on the page.
class OverrideMasterItemsCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        InterfacePtr<IOverrideMasterItemsCmdData> data(this, IID_IOVERRIDEMASTERITEMSCMDDATA);
        if (!data) return Fail("no data");
        const UIDList& items = data->GetMasterItems();
        const std::vector<UID>& pages = data->GetPages();
        IDataBase* db = items.GetDataBase();
        Database* database = Database::From(db);
        IDocument* document = database ? DocumentOf(database) : nullptr;
        if (!document || items.IsEmpty() || static_cast<size_t>(items.Length()) != pages.size())
            return Fail("master items and a page for each are needed");
        UIDList locals(db), made(db);
        for (int32 i = 0; i < items.Length(); ++i) {
            std::string why;
            const UID local = Override(db, document, items.At(i), pages[static_cast<size_t>(i)], &made, &why);
            if (local == kInvalidUID) return Fail("UID " + std::to_string(items.At(i).Get()) + " " + why);
            locals.Append(local);
        }
        data->SetResults(locals);
        SetItemList(made);
    }
    void DoNotify() override {
        if (GetItemList()->IsEmpty()) return;
        SetCommandState(kDone);
        qvh::TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
    }
    std::string CreateName() override { return "Override Master Item"; }

private:
    static void Fail(const std::string& why) {
        ErrorUtils::ZQSetGlobalErrorCode(kFailure, "Override Master Item: " + why);
    }

    // The local item of `master` on `page`, made (and appended to `made`)
    // when there is none yet; kInvalidUID and why when it cannot be.
    static UID Override(IDataBase* db, IDocument* document, UID master, UID page, UIDList* made, std::string* why) {
        const UID item = ItemOfLayer(db, master);
        auto itemHierarchy = Get<IHierarchy>(db, item);
        if (!itemHierarchy || db->GetClass(itemHierarchy->GetSpreadUID()) != kMasterSpreadBoss) {
            *why = "is no item of a master spread";
            return kInvalidUID;
        }
        auto pageHierarchy = Get<IHierarchy>(db, page);
        if (db->GetClass(page) != kPageBoss || !pageHierarchy ||
            db->GetClass(pageHierarchy->GetSpreadUID()) != kSpreadBoss) {
            *why = "has no document page to be overridden on";
            return kInvalidUID;
        }
        ZQMatrix placement;
        if (!qvh::overrides::MasterToPageMatrix(db, page, itemHierarchy->GetSpreadUID(), &placement)) {
            *why = "lies on no master the page applies";
            return kInvalidUID;
        }
        if (const UID existing = qvh::overrides::LocalItemOn(db, item, page); existing != kInvalidUID) return existing;
        auto layer = Get<ISpreadLayer>(db, itemHierarchy->GetParentUID());
        const UID target = layer ? qvh::model::SpreadLayerFor(document, pageHierarchy->GetSpreadUID(),
                                                              layer->GetDocLayerUID(), layer->IsGuideLayer() != 0)
                                 : kInvalidUID;
        if (target == kInvalidUID) {
            *why = "has no layer on the page's spread";
            return kInvalidUID;
        }
        // Where the page shows the master's items (pages are placed by
        // translation).
        const UIDList copies =
            qvh::model::CopyItems(UIDList(db, item), UIDRef(db, target), placement.Transform(ZQPoint{0, 0}));
        if (copies.IsEmpty() || !qvh::overrides::Add(db, page, item, copies.At(0))) {
            *why = "could not be copied onto the page";
            return kInvalidUID;
        }
        made->Append(copies.At(0));
        return copies.At(0);
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<OverrideMasterItemsCmd>(kOverrideMasterItemsCmdImpl);
    RegisterHostImplementation<OverrideMasterItemsCmdData>(kOverrideMasterItemsCmdDataImpl);
    all.bosses.push_back({kOverrideMasterItemsCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kOverrideMasterItemsCmdImpl},
                           {IID_IOVERRIDEMASTERITEMSCMDDATA, kOverrideMasterItemsCmdDataImpl}}});
    RegisterPersistentHostImplementation<LocalOverrideList>(kLocalOverrideListImpl);
    RegisterPersistentHostImplementation<MasterItemOverrides>(kMasterItemOverridesImpl);
    for (ClassID c : {kPageBoss, kSpreadBoss}) all.addIns.push_back({c, {{IID_ILOCALOVERRIDELIST, kLocalOverrideListImpl}}});
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                      kTextFrameBoss, kGroupItemBoss, kGuideItemBoss})
        all.addIns.push_back({c, {{IID_IMASTERITEMOVERRIDES, kMasterItemOverridesImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh::overrides {

bool Add(IDataBase* db, UID owner, UID master, UID local) {
    if (!db) return false;
    InterfacePtr<ILocalOverrideList> list(static_cast<ILocalOverrideList*>(db->Instantiate(owner, IID_ILOCALOVERRIDELIST)));
    InterfacePtr<IMasterItemOverrides> item(
        static_cast<IMasterItemOverrides*>(db->Instantiate(master, IID_IMASTERITEMOVERRIDES)));
    if (!list || !item) return false;
    list->Add(master, local);
    item->Add(local, owner);
    return true;
}

UID LocalItemOn(IDataBase* db, UID master, UID page) {
    if (!db) return kInvalidUID;
    InterfacePtr<IMasterItemOverrides> item(
        static_cast<IMasterItemOverrides*>(db->Instantiate(master, IID_IMASTERITEMOVERRIDES)));
    for (int32 i = 0; item && i < item->GetCount(); ++i)
        if (item->GetNth(i).second == page) return item->GetNth(i).first;
    return kInvalidUID;
}

bool IsOverriddenOn(IDataBase* db, UID master, UID page) {
    if (!db) return false;
    InterfacePtr<IMasterItemOverrides> item(
        static_cast<IMasterItemOverrides*>(db->Instantiate(master, IID_IMASTERITEMOVERRIDES)));
    for (int32 i = 0; item && i < item->GetCount(); ++i)
        if (item->GetNth(i).second == page) return true;
    return false;
}

bool MasterToPageMatrix(IDataBase* db, UID page, UID masterSpread, ZQMatrix* out) {
    UID masterPage = kInvalidUID;
    for (const qvh::gfx::detail::MasterPage& m : qvh::gfx::detail::MasterChain(db, page))
        if (m.spread == masterSpread) masterPage = m.page;
    auto masterPageTransform = qvh::detail::Get<ITransform>(db, masterPage);
    auto pageTransform = qvh::detail::Get<ITransform>(db, page);
    if (!masterPageTransform || !pageTransform) return false;
    // The master spread's coordinates taken as the master page's, then the
    // page's in its spread.
    if (out) *out = masterPageTransform->GetInnerToSpreadMatrix().Inverse() * pageTransform->GetInnerToSpreadMatrix();
    return true;
}

bool ItemSpansPages(const ZQRect& item, const std::vector<ZQRect>& pages) {
    constexpr ZQReal e = kZQRealTolerance;
    for (size_t i = 0; i < pages.size(); ++i) {
        const ZQRect& page = pages[i];
        // Inside one page: its own.
        if (page.left < item.left - e && page.right > item.right + e) return false;
        // Across a page's whole width.
        if (item.left < page.left - e && item.right > page.right + e) return true;
        // Over this page's edge into the next one.
        if (i + 1 < pages.size() && item.left < page.right - e && item.right > page.left + e) return true;
    }
    return false;
}

namespace {

// The bounds of `uid`'s path in its spread's coordinates (empty without geometry).
ZQRect SpreadBounds(IDataBase* db, UID uid) {
    auto geometry = qvh::detail::Get<IGeometry>(db, uid);
    auto transform = qvh::detail::Get<ITransform>(db, uid);
    if (!geometry || !transform) return {};
    return transform->GetInnerToSpreadMatrix().Transform(geometry->GetPathBoundingBox());
}

bool SpansPagesOfItsSpread(IDataBase* db, UID master, UID masterSpread) {
    auto spread = qvh::detail::Get<ISpread>(db, masterSpread);
    if (!spread) return false;
    std::vector<ZQRect> pages;
    for (int32_t i = 0; i < spread->GetNumPages(); ++i) pages.push_back(SpreadBounds(db, spread->GetNthPageUID(i)));
    return ItemSpansPages(SpreadBounds(db, master), pages);
}

} // namespace

bool IsLeftOutOn(IDataBase* db, UID master, UID page) {
    if (!db) return false;
    auto overrides = qvh::detail::Get<IMasterItemOverrides>(db, master);
    if (!overrides || overrides->GetCount() == 0) return false;
    if (IsOverriddenOn(db, master, page)) return true;
    auto masterHierarchy = qvh::detail::Get<IHierarchy>(db, master);
    auto pageHierarchy = qvh::detail::Get<IHierarchy>(db, page);
    if (!masterHierarchy || !pageHierarchy) return false;
    const UID masterSpread = masterHierarchy->GetSpreadUID(), spread = pageHierarchy->GetSpreadUID();
    ZQMatrix here;
    if (!MasterToPageMatrix(db, page, masterSpread, &here)) return false;
    bool spans = false, asked = false;
    for (int32 i = 0; i < overrides->GetCount(); ++i) {
        const UID owner = overrides->GetNth(i).second;
        auto ownerHierarchy = qvh::detail::Get<IHierarchy>(db, owner);
        ZQMatrix there;
        if (owner == page || !ownerHierarchy || ownerHierarchy->GetSpreadUID() != spread ||
            !MasterToPageMatrix(db, owner, masterSpread, &there) || !(there == here))
            continue;
        if (!asked) {
            spans = SpansPagesOfItsSpread(db, master, masterSpread);
            asked = true;
        }
        if (spans) return true;
    }
    return false;
}

} // namespace qvh::overrides
