// The iteration object (class kDrawIterationBoss / IID_IDRAWITERATION): the drawing manager's order
// of a spread's items, handed to a callback instead of a port.
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "draw_manager_internal.h"
#include "gfx/draw_manager.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"

namespace {

using qvh::gfx::detail::MasterChain;

// Yields nil for a nil database, an invalid UID or an object without the interface, so callers
// test only the result. The cast is unchecked: a caller passing its own `id` must name an
// interface that really is a T.
template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id = T::kDefaultIID) {
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

// Without a transform this is the identity, so the object's space then counts as the same as its
// parent space.
ZQMatrix Matrix(IDataBase* db, UID uid, bool toSpread) {
    auto transform = Get<ITransform>(db, uid);
    if (!transform) return {};
    return toSpread ? transform->GetInnerToSpreadMatrix() : transform->GetInnerToPasteboardMatrix();
}

class DrawIteration final : public CZQUnknown<IDrawIteration>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void Iterate(IZQUnknown* object, const ZQMatrix* matrix, ICallback* callback, int32 options) override {
        if (!object || !callback) return;
        // One walk's state lives in the members, so a Visit that calls Iterate again on this
        // object would replace the database and callback of the walk it came from; the inner call
        // is refused instead.
        if (fWalking) {
            QV_ASSERT_FAIL("IDrawIteration::Iterate - a walk is running already");
            return;
        }
        UIDRef ref = GetUIDRef(object);
        fDB = ref.GetDataBase();
        if (!fDB) return;
        fWalking = true;
        fCallback = callback;
        const ZQMatrix after = matrix ? *matrix : ZQMatrix{};
        if (Get<ISpread>(fDB, ref.GetUID())) WalkSpread(ref.GetUID(), after, options);
        else WalkPart(ref.GetUID(), after, options);
        fWalking = false;
        fCallback = nullptr;
        fMasterSpread = fMasterPage = kInvalidUID;
    }
    UID GetMasterSpreadUID() const override { return fMasterSpread; }
    UID GetMasterContextPageUID() const override { return fMasterPage; }

private:
    void WalkSpread(UID spread, const ZQMatrix& after, int32 options) {
        auto s = Get<ISpread>(fDB, spread);
        auto hierarchy = Get<IHierarchy>(fDB, spread);
        // The left factor applies first. If a spread lies 1000 units down the pasteboard and
        // `after` doubles, the pasteboard point (10, 1010) becomes (10, 10) in the spread and (20,
        // 20) for the callback.
        if (!s || !hierarchy) return;
        // Pasteboard -> spread inner -> the walk's matrix.
        const ZQMatrix own = Matrix(fDB, spread, false).Inverse() * after;
        auto masters = [&](bool guides) {
            for (int32_t i = 0; i < s->GetNumPages(); ++i) {
                UID page = s->GetNthPageUID(i);
                for (const auto& master : MasterChain(fDB, page)) {
                    auto masterHierarchy = Get<IHierarchy>(fDB, master.spread);
                    if (!masterHierarchy) continue;
                    // Master pasteboard -> master spread -> its page -> this page -> this spread.
                    ZQMatrix m = Matrix(fDB, master.spread, false).Inverse() *
                                 Matrix(fDB, master.page, true).Inverse() * Matrix(fDB, page, true) * after;
                    // Set only while this master's layers are walked, so that Visit can ask where
                    // an item comes from; cleared afterwards so that the spread's own items report
                    // no master. The second is the page showing the master, not the master's own
                    // page.
                    fMasterSpread = master.spread;
                    fMasterPage = page;
                    Layers(masterHierarchy.get(), guides, m);
                    fMasterSpread = fMasterPage = kInvalidUID;
                }
            }
        };
        // The order is back to front: master items, own items, then guides. Master guides need
        // both the guide and the master option, while the spread's own guides need only the guide
        // option.
        if (options & kIterateMasterItems) masters(false);
        if (options & kIterateOwnItems) Layers(hierarchy.get(), false, own);
        if (options & kIterateGuides) {
            if (options & kIterateMasterItems) masters(true);
            Layers(hierarchy.get(), true, own);
        }
    }

    // A layer or an item: it (an item) and what lies under it.
    void WalkPart(UID uid, const ZQMatrix& after, int32 options) {
        // For a single part the master and guide options have no effect, and a layer given
        // directly is walked even if it is hidden or a guide layer.
        if (!(options & kIterateOwnItems)) return;
        auto hierarchy = Get<IHierarchy>(fDB, uid);
        if (!hierarchy) return;
        const ZQMatrix m = Matrix(fDB, hierarchy->GetSpreadUID(), false).Inverse() * after;
        if (Get<ISpreadLayer>(fDB, uid)) Children(hierarchy.get(), m);
        else Item(uid, m);
    }

    void Layers(IHierarchy* spread, bool guides, const ZQMatrix& m) {
        for (int32_t i = 0; i < spread->GetChildCount(); ++i) {
            UID layerUID = spread->GetChildUID(i);
            auto layer = Get<ISpreadLayer>(fDB, layerUID);
            if (!layer || (layer->IsGuideLayer() != 0) != guides) continue;
            auto documentLayer = Get<IDocumentLayer>(fDB, layer->GetDocLayerUID());
            // A spread layer whose document layer can't be found counts as visible.
            if (documentLayer && !documentLayer->IsVisible()) continue;
            if (auto hierarchy = Get<IHierarchy>(fDB, layerUID)) Children(hierarchy.get(), m);
        }
    }

    void Children(IHierarchy* parent, const ZQMatrix& m) {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) Item(parent->GetChildUID(i), m);
    }

    void Item(UID uid, const ZQMatrix& m) {
        auto data = Get<IPageItemData>(fDB, uid);
        // Returning here also leaves out everything below a hidden group.
        if (!data || !data->IsVisible()) return;
        auto item = Get<IHierarchy>(fDB, uid);  // the item (any of its interfaces would do)
        // A group is visited before its members. All get the same matrix, which starts from
        // pasteboard coordinates, not from the item's inner ones.
        fCallback->Visit(&m, item.get());
        // Children of items of other classes are not visited.
        if (fDB->GetClass(uid) == kGroupItemBoss)
            if (auto hierarchy = Get<IHierarchy>(fDB, uid)) Children(hierarchy.get(), m);
    }

    bool fWalking = false;
    IDataBase* fDB = nullptr;
    ICallback* fCallback = nullptr;
    UID fMasterSpread{0}, fMasterPage{0};
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<DrawIteration>(kDrawIterationImpl);
    contribution.bosses.push_back({kDrawIterationBoss, std::nullopt, {{IID_IDRAWITERATION, kDrawIterationImpl}}});
}
qvh::detail::HostBossContributorRegistrar gDrawIterationContributor(&Contribute);

} // namespace
