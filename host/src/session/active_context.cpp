// The host's active context: parts by interface ID, a delegate chain, and a
// broadcast on the boss's subject for every part whose answer changes.
#include "session/active_context.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/workspace.h"
#include "session_objects.h"
#include "subj/subject.h"

namespace qvh::detail {
namespace {

constexpr ZQIID kViewPart{1537};
constexpr ZQIID kSelectionPart{386};
// The order in which changed parts are announced; other parts follow by number.
constexpr ZQIID kAnnouncedFirst[] = {IID_IWORKSPACE, IID_IDOCUMENT, kSelectionPart, kViewPart};
constexpr int kMaxDelegation = 64;

class ActiveContext final : public CZQUnknown<IActiveContext>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    ~ActiveContext() override {
        // No broadcast: the boss is going.
        for (ActiveContext* delegator : fDelegators) delegator->fDelegate = nullptr;
        if (auto* delegate = dynamic_cast<ActiveContext*>(fDelegate)) delegate->RemoveDelegator(this);
        if (fDelegate) fDelegate->Release();
        for (auto& part : fParts) part.second->Release();
    }

    IZQUnknown* QueryContextInterface(const ZQIID& iid) override { return Answer(iid, 0); }

    void SetContextInterface(const ZQIID& iid, IZQUnknown* object) override {
        auto it = FindPart(iid);
        if (it == fParts.end() ? object == nullptr : it->second == object) return;
        Mutate([&] {
            if (object) object->AddRef();
            IZQUnknown* old = nullptr;
            auto part = FindPart(iid);
            if (part == fParts.end()) {
                fParts.emplace_back(iid, object);
            } else if (object) {
                old = std::exchange(part->second, object);
            } else {
                old = part->second;
                fParts.erase(part);
            }
            if (old) old->Release();
        });
    }

    void SetFrontView(IZQUnknown* view) override { SetContextInterface(kViewPart, view); }

    void ClearContext() override {
        if (fParts.empty()) return;
        Mutate([&] {
            auto parts = std::move(fParts);
            fParts.clear();
            for (auto& part : parts) part.second->Release();
        });
    }

    void SetContextDelegate(IActiveContext* delegate) override {
        if (delegate == this) delegate = nullptr;
        if (delegate == fDelegate) return;
        int depth = 0;
        for (IActiveContext* c = delegate; c; c = c->GetContextDelegate()) {
            if (c == this || ++depth > kMaxDelegation) {
                QV_ASSERT_FAIL("IActiveContext::SetContextDelegate - the delegate would delegate back to this context");
                return;
            }
        }
        Mutate([&] {
            IActiveContext* old = fDelegate;
            if (auto* previous = dynamic_cast<ActiveContext*>(old)) previous->RemoveDelegator(this);
            fDelegate = delegate;
            if (delegate) {
                delegate->AddRef();
                if (auto* next = dynamic_cast<ActiveContext*>(delegate)) next->fDelegators.push_back(this);
            }
            if (old) old->Release();
        });
    }

    IActiveContext* GetContextDelegate() const override { return fDelegate; }
    bool16 IsContextDelegate(IActiveContext* context) const override {
        return context && context == fDelegate ? 1 : 0;
    }

private:
    using Parts = std::vector<std::pair<ZQIID, IZQUnknown*>>;

    Parts::iterator FindPart(const ZQIID& iid) {
        return std::find_if(fParts.begin(), fParts.end(), [&](auto& part) { return part.first == iid; });
    }

    void RemoveDelegator(ActiveContext* delegator) {
        fDelegators.erase(std::remove(fDelegators.begin(), fDelegators.end(), delegator), fDelegators.end());
    }

    IZQUnknown* Answer(const ZQIID& iid, int depth) {
        if (fDelegate && depth < kMaxDelegation) {
            auto* delegate = dynamic_cast<ActiveContext*>(fDelegate);
            if (IZQUnknown* answer = delegate ? delegate->Answer(iid, depth + 1) : fDelegate->QueryContextInterface(iid))
                return answer;
        }
        auto it = FindPart(iid);
        if (it != fParts.end()) return it->second->QueryInterface(iid);
        if (iid == IID_IWORKSPACE && fBoss) {
            InterfacePtr<IHostSessionObjects> session(fBoss, IID_IHOSTSESSIONOBJECTS);
            if (session) return session->QueryWorkspace();
        }
        return nullptr;
    }

    static int AnnounceRank(ZQIID part) {
        auto it = std::find(std::begin(kAnnouncedFirst), std::end(kAnnouncedFirst), part);
        return static_cast<int>(it - std::begin(kAnnouncedFirst));
    }
    static bool AnnouncedBefore(ZQIID a, ZQIID b) {
        int ra = AnnounceRank(a), rb = AnnounceRank(b);
        return ra != rb ? ra < rb : a.Get() < b.Get();
    }

    // The parts whose answers can be asked of this context, in announcing order.
    std::vector<ZQIID> KnownParts() const {
        std::set<uint32_t> others;
        int depth = 0;
        for (const ActiveContext* c = this; c && depth++ < kMaxDelegation;
             c = dynamic_cast<const ActiveContext*>(c->fDelegate))
            for (auto& part : c->fParts) others.insert(part.first.Get());
        std::vector<ZQIID> parts(std::begin(kAnnouncedFirst), std::end(kAnnouncedFirst));
        for (ZQIID first : kAnnouncedFirst) others.erase(first.Get());
        for (uint32_t other : others) parts.push_back(ZQIID{other});
        return parts;
    }

    // This context and every context that delegates to it, directly or not.
    std::vector<ActiveContext*> Affected() {
        std::vector<ActiveContext*> all{this};
        for (size_t i = 0; i < all.size() && all.size() < 4096; ++i)
            for (ActiveContext* delegator : all[i]->fDelegators)
                if (std::find(all.begin(), all.end(), delegator) == all.end()) all.push_back(delegator);
        return all;
    }

    struct Snapshot {
        ActiveContext* context;
        InterfacePtr<IZQUnknown> keepAlive;
        std::vector<std::pair<ZQIID, InterfacePtr<IZQUnknown>>> answers;
    };

    // Runs `change`, then announces each part whose answer changed, on this
    // context and on the contexts that delegate to it.
    void Mutate(const std::function<void()>& change) {
        std::vector<Snapshot> before;
        for (ActiveContext* context : Affected()) {
            Snapshot snapshot{context, InterfacePtr<IZQUnknown>(context->fBoss, IID_IZQUNKNOWN), {}};
            for (ZQIID part : context->KnownParts())
                snapshot.answers.emplace_back(part, InterfacePtr<IZQUnknown>(context->Answer(part, 0)));
            before.push_back(std::move(snapshot));
        }
        change();
        std::vector<std::pair<ActiveContext*, ZQIID>> changed;
        for (auto& snapshot : before) {
            std::vector<ZQIID> parts = snapshot.context->KnownParts();
            for (auto& answer : snapshot.answers)
                if (std::find(parts.begin(), parts.end(), answer.first) == parts.end()) parts.push_back(answer.first);
            std::sort(parts.begin(), parts.end(), AnnouncedBefore);
            for (ZQIID part : parts) {
                InterfacePtr<IZQUnknown> now(snapshot.context->Answer(part, 0));
                auto was = std::find_if(snapshot.answers.begin(), snapshot.answers.end(),
                                        [&](auto& answer) { return answer.first == part; });
                IZQUnknown* previous = was == snapshot.answers.end() ? nullptr : was->second.get();
                if (previous != now.get()) changed.emplace_back(snapshot.context, part);
            }
        }
        // The snapshots keep every context's boss alive while observers run.
        for (auto& [context, part] : changed) {
            InterfacePtr<ISubject> subject(context->fBoss, IID_ISUBJECT);
            if (!subject) continue;
            ZQIID named = part;
            subject->Change(kActiveContextChangedMsg, IID_IACTIVECONTEXT, &named);
        }
    }

    Parts fParts;                             // each holds a reference
    IActiveContext* fDelegate = nullptr;      // holds a reference
    std::vector<ActiveContext*> fDelegators;  // contexts delegating to this one (no reference)
};

void RegisterActiveContext(HostBossContribution&) { RegisterHostImplementation<ActiveContext>(kActiveContextImpl); }
HostBossContributorRegistrar gActiveContext(&RegisterActiveContext);

} // namespace
} // namespace qvh::detail
