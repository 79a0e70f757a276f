#pragma once
// Test helpers for subjects: a spy listing a subject's attachments and an
// observer that records what it receives.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "subj/observer.h"
#include "subj/subject_inspection.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

// What a subject holds, read when asked (it holds no reference to the subject).
class SubjectSpy {
public:
    explicit SubjectSpy(ISubject* subject) : fSubject(subject) {}
    std::vector<AttachmentInfo> Attachments() const { return ListAttachments(fSubject); }
    size_t Count() const { return Attachments().size(); }
    bool IsEmpty() const { return Attachments().empty(); }
    // Attachments for `protocol` (of any kind, under any observer IID).
    size_t CountFor(const ZQIID& protocol) const;
    bool Has(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID, AttachmentKind kind) const;
    // "protocol/observerIID/kind" per attachment, in attach order, for failure messages.
    std::string Describe() const;

private:
    ISubject* fSubject;
};

// One notification as a RecordingObserver received it.
struct ReceivedNotification {
    bool lazy = false;
    ClassID message;  // 0 for a lazy notification
    ISubject* subject = nullptr;
    ZQIID protocol;
    void* changedBy = nullptr;
    std::shared_ptr<LazyNotificationData> data;  // a copy of the lazy data, or nil

    // The items of a ListLazyNotificationData<T> copy (empty for other data).
    template <typename T>
    std::vector<T> Items() const {
        if (auto* list = dynamic_cast<const ListLazyNotificationData<T>*>(data.get())) return list->Items();
        return {};
    }
};

// An observer that records every Update and LazyUpdate in order. Standalone
// (no boss) unless given one.
class RecordingObserver : public CObserver {
public:
    explicit RecordingObserver(IZQUnknown* boss = nullptr, const ZQIID& observerIID = IID_IOBSERVER)
        : CObserver(boss, observerIID) {}
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) override;
    void LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) override;

    const std::vector<ReceivedNotification>& Received() const { return fReceived; }
    size_t ImmediateCount() const;
    size_t LazyCount() const;
    void Clear() { fReceived.clear(); }
    // Called with a copy of each notification once it is recorded (tests use
    // it to act from inside a broadcast).
    std::function<void(const ReceivedNotification&)> onNotification;

private:
    std::vector<ReceivedNotification> fReceived;
};

} // namespace qvh::test
