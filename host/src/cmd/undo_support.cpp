// The undo support object of a database (IID_ISECONDPHASEUNDOREGISTRY, IID_IUNDOSUPPORTVIEWLINK) and the view-state
// undo support of a view's boss (358).
#include "../doc/database_internal.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/view_undo.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/registry.h"
#include "runtime/assert.h"

namespace qvh::detail {
namespace {

Database* DatabaseOfSupport(IZQUnknown* boss) {
    if (!boss) return nullptr;
    auto* controlling = static_cast<IControllingUnknown*>(boss->QueryInterface(IID_ICONTROLLINGUNKNOWN));
    if (!controlling) return nullptr;
    auto* owned = dynamic_cast<DatabaseOwnedBoss*>(controlling);
    controlling->Release();
    return owned ? owned->fDataBase : nullptr;
}

class SecondPhaseRegistry : public CZQUnknown<ISecondPhaseUndoRegistry>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void RegisterSecondPhaseAction(const void* key, boost::shared_ptr<ISecondPhaseUndoRedo> action) override {
        if (Database* db = DatabaseOfSupport(fBoss)) db->RegisterSecondPhase(key, std::move(action));
    }
    void DropSecondPhaseActions(const void* key) override {
        if (Database* db = DatabaseOfSupport(fBoss)) db->DropSecondPhase(key);
    }
    int32_t CountPendingActions() const override {
        Database* db = DatabaseOfSupport(fBoss);
        return db ? db->PendingSecondPhase() : 0;
    }
};

class UndoSupportViewLink : public CZQUnknown<IUndoSupportViewLink>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void ViewLeaving(const UIDRef& viewBoss) override {
        if (viewBoss.GetUID() == kInvalidUID) return;
        if (Database* db = DatabaseOfSupport(fBoss)) db->ForgetView(nullptr, viewBoss);
    }
    void ViewLeaving(IZQUnknown* viewBoss) override {
        Database* db = DatabaseOfSupport(fBoss);
        if (!db || !viewBoss) return;
        InterfacePtr<IZQUnknown> boss(viewBoss, IID_ICONTROLLINGUNKNOWN);
        db->ForgetView(boss ? boss.get() : viewBoss, GetUIDRef(viewBoss));
    }
};

class ViewUndoSupport : public CZQUnknown<IViewUndoSupport>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~ViewUndoSupport() override {
        // The boss is going: no recorded state may point at it any more.
        if (IsLiveDatabase(fBound)) Database::From(fBound)->ForgetView(fBoss, UIDRef::gNull);
    }

    void BindToDataBase(IDataBase* database) override {
        if (database == fBound) return;
        if (fBound) {
            IDataBase* old = fBound;
            fBound = nullptr;
            if (IsLiveDatabase(old)) Database::From(old)->ForgetView(fBoss, GetUIDRef(fBoss));
            CallResetHooks();
        }
        fBound = database;
    }
    IDataBase* GetBoundDataBase() const override { return fBound; }

    void PreDirtyViewInterface(IZQUnknown* boss, IZQUnknown* viewInterface, ImplementationID impl,
                               bool16 undoable) override {
        if (!undoable || !viewInterface || !IsLiveDatabase(fBound)) return;
        if (!boss) boss = fBoss;
        if (impl == ImplementationID{0}) {
            auto found = FindImplementationOf(boss, viewInterface);
            if (!found) {
                QV_ASSERT_FAIL("PreDirtyViewInterface: the interface is no implementation of the boss");
                return;
            }
            impl = *found;
        }
        auto info = FindImplementation(impl);
        if (!info || !info->streamState) {
            QV_ASSERT_FAIL("PreDirtyViewInterface: implementation %u has no streamState hook", impl.Get());
            return;
        }
        Database::From(fBound)->RecordView(boss, viewInterface, impl, info->streamState);
    }

private:
    void CallResetHooks() {
        auto* controlling = static_cast<IControllingUnknown*>(fBoss->QueryInterface(IID_ICONTROLLINGUNKNOWN));
        if (!controlling) return;
        auto* boss = dynamic_cast<ZQControllingUnknown*>(controlling);
        if (boss)
            for (auto& entry : BossDefinitions::Resolve(boss->GetClass())) {
                auto info = FindImplementation(entry.impl);
                if (!info || !info->reset) continue;
                if (IZQUnknown* object = boss->PeekImplementation(entry.iid)) info->reset(object, this);
            }
        controlling->Release();
    }

    IDataBase* fBound = nullptr;
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<SecondPhaseRegistry>(kSecondPhaseRegistryImpl);
    RegisterHostImplementation<UndoSupportViewLink>(kUndoSupportViewLinkImpl);
    RegisterHostImplementation<ViewUndoSupport>(kViewUndoSupportImpl);
    all.bosses.push_back({kUndoSupportBoss,
                          std::nullopt,
                          {{IID_ISECONDPHASEUNDOREGISTRY, kSecondPhaseRegistryImpl},
                           {IID_IUNDOSUPPORTVIEWLINK, kUndoSupportViewLinkImpl}}});
    all.bosses.push_back({kStandInLayoutWidgetBoss,
                          std::nullopt,
                          {{IID_IVIEWUNDOSUPPORT, kViewUndoSupportImpl}, {IID_ISUBJECT, kHostSubjectImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
