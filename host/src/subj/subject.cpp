// The host's subject, the lazy queue and the CObserver base.
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "subj/lazy_notifications.h"
#include "subj/observer.h"
#include "subj/subject.h"
#include "subj/subject_inspection.h"

// The command processor defines this; until it is linked in, no sequence is open.
namespace qvh {
bool IsCommandSequenceOpen(IDataBase* database) __attribute__((weak));
}

namespace qvh::detail {
namespace {

// Subjects, observers and the lazy queue belong to the main thread.
void CheckMainThread() { QV_ASSERT(QVThreading::IsMainThreadDomain()); }

bool IsImmediate(AttachmentKind kind) { return kind == kImmediateAttachment || kind == kBothAttachment; }
bool IsLazy(AttachmentKind kind) { return kind == kLazyAttachment || kind == kBothAttachment; }
bool IsValidKind(AttachmentKind kind) { return kind >= kImmediateAttachment && kind <= kBothAttachment; }

class HostSubject;

struct Attachment {
    uint64_t serial;
    IObserver* observer;
    ZQIID protocol;
    ZQIID observerIID;
    AttachmentKind kind;
    IDataBase* database;
};

struct LazyEntry {
    uint64_t sequence;
    IObserver* observer;
    HostSubject* subject;
    ZQIID protocol;
    IDataBase* database;
    std::unique_ptr<LazyNotificationData> data;
};

// Main-thread state of every host subject. Never destroyed: subjects of
// bosses that outlive static destruction must still find it.
struct SubjectState {
    std::vector<HostSubject*> live;  // creation order
    uint64_t nextSerial = 1;         // attachments
    uint64_t nextSequence = 1;       // lazy entries
    std::vector<LazyEntry> queue;    // in order of first queuing
    CommandSequenceOpenQuery sequenceQuery = nullptr;
};

SubjectState& State() {
    static SubjectState* state = new SubjectState;
    return *state;
}

bool SequenceOpen(IDataBase* database) {
    if (!database) return false;
    if (CommandSequenceOpenQuery query = State().sequenceQuery) return query(database);
    if (&qvh::IsCommandSequenceOpen) return qvh::IsCommandSequenceOpen(database);
    return false;
}

void DropQueued(auto predicate) {
    auto& queue = State().queue;
    // Move the doomed entries out first: destroying their data may run code
    // that queues again.
    std::vector<LazyEntry> doomed;
    for (auto it = queue.begin(); it != queue.end();) {
        if (predicate(*it)) {
            doomed.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
}

class HostSubject final : public CZQUnknown<ISubject>, public HostAllocated {
public:
    explicit HostSubject(IZQUnknown* boss) : CZQUnknown(boss) { State().live.push_back(this); }

    ~HostSubject() override {
        // A broadcast that is running on this subject stops touching it.
        for (Guard* guard = fGuards; guard; guard = guard->next) guard->destroyed = true;
        auto& live = State().live;
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        DropQueued([this](const LazyEntry& entry) { return entry.subject == this; });
    }

    bool16 IsAttached(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID) override {
        return std::any_of(fAttachments.begin(), fAttachments.end(), [&](const Attachment& a) {
                   return a.observer == observer && a.protocol == protocol && a.observerIID == observerIID;
               })
                   ? 1
                   : 0;
    }

    void AttachObserver(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID,
                        AttachmentKind kind) override {
        Attach(nullptr, observer, protocol, observerIID, kind);
    }
    void DetachObserver(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID,
                        AttachmentKind kind) override {
        Detach(observer, protocol, observerIID, kind);
    }
    void AttachObserver(IDataBase* database, IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID,
                        AttachmentKind kind) override {
        Attach(database, observer, protocol, observerIID, kind);
    }
    // The database plays no part in finding the attachment to remove.
    void DetachObserver(IDataBase* /*database*/, IObserver* observer, const ZQIID& protocol,
                        const ZQIID& observerIID, AttachmentKind kind) override {
        Detach(observer, protocol, observerIID, kind);
    }

    void Change(const ClassID& message, const ZQIID& protocol, void* changedBy) override {
        CheckMainThread();
        if (fSuspended > 0) return;
        Guard guard(this);
        NotifyImmediate(guard, State().nextSerial, message, protocol, changedBy);
    }

    void ModelChange(IDataBase* database, const ClassID& message, const ZQIID& protocol, void* changedBy,
                     LazyNotificationData* data) override {
        std::unique_ptr<LazyNotificationData> owned(data);
        CheckMainThread();
        if (fSuspended > 0) return;
        Guard guard(this);
        uint64_t limit = State().nextSerial;
        if (!NotifyImmediate(guard, limit, message, protocol, changedBy)) return;
        QueueLazy(limit, database, protocol, std::move(owned));
    }

    void BroadcastLazy(IDataBase* database, const ClassID& /*message*/, const ZQIID& protocol, void* /*changedBy*/,
                       LazyNotificationData* data) override {
        std::unique_ptr<LazyNotificationData> owned(data);
        CheckMainThread();
        if (fSuspended > 0) return;
        QueueLazy(State().nextSerial, database, protocol, std::move(owned));
    }

    void SuspendNotifications(bool16 suspend) override {
        if (suspend) {
            ++fSuspended;
        } else if (fSuspended > 0) {
            --fSuspended;
        } else {
            QV_ASSERT_FAIL("ISubject::SuspendNotifications - resumed more often than suspended");
        }
    }

    bool HasLazyAttachment(IObserver* observer, const ZQIID& protocol) const {
        return std::any_of(fAttachments.begin(), fAttachments.end(), [&](const Attachment& a) {
            return a.observer == observer && a.protocol == protocol && IsLazy(a.kind);
        });
    }

    void ForgetObserver(IObserver* observer) {
        std::erase_if(fAttachments, [&](const Attachment& a) { return a.observer == observer; });
    }

    bool HasAttachments() const { return !fAttachments.empty(); }

    void AppendAttachments(std::vector<AttachmentInfo>& out, IObserver* only) {
        for (auto& a : fAttachments)
            if (!only || a.observer == only)
                out.push_back({this, a.observer, a.protocol, a.observerIID, a.kind, a.database});
    }

private:
    // Marks a running broadcast, so that the subject's destruction from inside
    // an observer ends it without touching freed memory.
    struct Guard {
        explicit Guard(HostSubject* subject) : subject(subject), next(subject->fGuards) { subject->fGuards = this; }
        ~Guard() {
            if (!destroyed) subject->fGuards = next;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        HostSubject* subject;
        Guard* next;
        bool destroyed = false;
    };

    void Attach(IDataBase* database, IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID,
                AttachmentKind kind) {
        CheckMainThread();
        if (!observer) {
            QV_ASSERT_FAIL("ISubject::AttachObserver - observer is nil (protocol %u)", protocol.Get());
            return;
        }
        if (!IsValidKind(kind)) {
            QV_ASSERT_FAIL("ISubject::AttachObserver - unknown attachment kind %d", kind);
            return;
        }
        if (Find(observer, protocol, observerIID, kind) != fAttachments.end()) {
            QV_ASSERT_FAIL("ISubject::AttachObserver - already attached (protocol %u, observer IID %u, kind %d)",
                           protocol.Get(), observerIID.Get(), kind);
            return;
        }
        fAttachments.push_back({State().nextSerial++, observer, protocol, observerIID, kind, database});
    }

    void Detach(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID, AttachmentKind kind) {
        auto it = Find(observer, protocol, observerIID, kind);
        if (it == fAttachments.end()) return;
        fAttachments.erase(it);
        if (!HasLazyAttachment(observer, protocol))
            DropQueued([&](const LazyEntry& e) {
                return e.subject == this && e.observer == observer && e.protocol == protocol;
            });
    }

    std::vector<Attachment>::iterator Find(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID,
                                           AttachmentKind kind) {
        return std::find_if(fAttachments.begin(), fAttachments.end(), [&](const Attachment& a) {
            return a.observer == observer && a.protocol == protocol && a.observerIID == observerIID &&
                   a.kind == kind;
        });
    }

    // Calls Update on the immediate attachments made before `limit`, in
    // attach order. Answers false when an observer destroyed this subject.
    bool NotifyImmediate(Guard& guard, uint64_t limit, const ClassID& message, const ZQIID& protocol,
                         void* changedBy) {
        std::vector<uint64_t> serials;
        for (auto& a : fAttachments)
            if (a.serial < limit && a.protocol == protocol && IsImmediate(a.kind)) serials.push_back(a.serial);
        for (uint64_t serial : serials) {
            auto it = std::find_if(fAttachments.begin(), fAttachments.end(),
                                   [&](const Attachment& a) { return a.serial == serial; });
            if (it == fAttachments.end()) continue;  // detached meanwhile
            IObserver* observer = it->observer;
            if (!observer->IsEnabled()) continue;
            observer->Update(message, this, protocol, changedBy);
            if (guard.destroyed) return false;
        }
        return true;
    }

    void QueueLazy(uint64_t limit, IDataBase* database, const ZQIID& protocol,
                   std::unique_ptr<LazyNotificationData> data) {
        auto& state = State();
        struct Target {
            IObserver* observer;
            IDataBase* database;
        };
        std::vector<Target> targets;
        for (auto& a : fAttachments) {
            if (a.serial >= limit || a.protocol != protocol || !IsLazy(a.kind) || !a.observer->IsEnabled()) continue;
            // One notification per observer, whatever IIDs it attached under.
            if (std::none_of(targets.begin(), targets.end(), [&](auto& t) { return t.observer == a.observer; }))
                targets.push_back({a.observer, a.database});
        }
        for (size_t i = 0; i < targets.size(); ++i) {
            const Target& target = targets[i];
            auto existing = std::find_if(state.queue.begin(), state.queue.end(), [&](const LazyEntry& e) {
                return e.observer == target.observer && e.subject == this && e.protocol == protocol;
            });
            if (existing != state.queue.end()) {
                if (data) {
                    if (existing->data)
                        existing->data->Merge(*data);
                    else
                        existing->data.reset(data->Clone());
                }
                if (!existing->database) existing->database = database ? database : target.database;
                continue;
            }
            std::unique_ptr<LazyNotificationData> copy;
            if (data) copy.reset(i + 1 == targets.size() ? data.release() : data->Clone());
            state.queue.push_back({state.nextSequence++, target.observer, this, protocol,
                                   database ? database : target.database, std::move(copy)});
        }
    }

    std::vector<Attachment> fAttachments;
    int32_t fSuspended = 0;
    Guard* fGuards = nullptr;
};

void ForgetObserverEverywhere(IObserver* observer) {
    for (HostSubject* subject : State().live) subject->ForgetObserver(observer);
    DropQueued([&](const LazyEntry& e) { return e.observer == observer; });
}

void ContributeSubjects(HostBossContribution&) { RegisterHostImplementation<HostSubject>(kHostSubjectImpl); }
HostBossContributorRegistrar gSubjects(&ContributeSubjects);

} // namespace
} // namespace qvh::detail

namespace qvh {

size_t FlushLazyNotifications() {
    detail::CheckMainThread();
    auto& state = detail::State();
    const uint64_t limit = state.nextSequence;
    std::set<uint64_t> deferred;
    size_t delivered = 0;
    for (;;) {
        auto it = std::find_if(state.queue.begin(), state.queue.end(), [&](const detail::LazyEntry& e) {
            return e.sequence < limit && !deferred.count(e.sequence);
        });
        if (it == state.queue.end()) break;
        if (detail::SequenceOpen(it->database)) {
            deferred.insert(it->sequence);
            continue;
        }
        detail::LazyEntry entry = std::move(*it);
        state.queue.erase(it);
        // The subject drops its entries when it goes, so it is alive here.
        if (!entry.subject->HasLazyAttachment(entry.observer, entry.protocol) || !entry.observer->IsEnabled())
            continue;
        entry.observer->LazyUpdate(entry.subject, entry.protocol, entry.data.get());
        ++delivered;
    }
    return delivered;
}

size_t PendingLazyNotificationCount() { return detail::State().queue.size(); }

void SetCommandSequenceOpenQuery(CommandSequenceOpenQuery query) { detail::State().sequenceQuery = query; }

std::vector<AttachmentInfo> ListAttachments(ISubject* subject) {
    std::vector<AttachmentInfo> out;
    if (auto* host = dynamic_cast<detail::HostSubject*>(subject)) host->AppendAttachments(out, nullptr);
    return out;
}

std::vector<AttachmentInfo> ListAttachmentsOf(IObserver* observer) {
    std::vector<AttachmentInfo> out;
    if (!observer) return out;
    for (auto* subject : detail::State().live) subject->AppendAttachments(out, observer);
    return out;
}

size_t CountSubjectsWithAttachments() {
    auto& live = detail::State().live;
    return static_cast<size_t>(std::count_if(live.begin(), live.end(), [](auto* s) { return s->HasAttachments(); }));
}

} // namespace qvh

CObserver::CObserver(IZQUnknown* boss, const ZQIID& observerIID) : CZQUnknown(boss), fAttachIID(observerIID) {}

CObserver::~CObserver() { qvh::detail::ForgetObserverEverywhere(this); }
