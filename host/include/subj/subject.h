#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Subjects and observers. An observer attaches to a subject for a protocol
// (the interface ID of what changes) under its own observer IID, with an
// attachment kind: 0 immediate Update calls, 1 lazy LazyUpdate calls, 2 both.
//
// Delivery (the host's subject, kHostSubjectImpl):
// - immediate observers are called synchronously, in attach order; one
//   attached during a broadcast misses it, one detached during it is skipped;
//   an observer may broadcast again from its Update;
// - lazy notifications queue per (observer, subject, protocol), merging their
//   data, and are delivered in the lazy phase (subj/lazy_notifications.h),
//   never while a command sequence of their database is open;
// - a disabled observer gets nothing (checked when the change happens and
//   again when a lazy notification is delivered);
// - subjects hold observers without a reference; an observer derived from
//   CObserver (subj/observer.h) is forgotten by every subject and by the lazy
//   queue when it is destroyed, and a destroyed subject drops its queue.
#include <vector>
#include "om/unknown.h"
#include "runtime/geometry.h"

class IDataBase;
class ISubject;

using AttachmentKind = int32_t;
constexpr AttachmentKind kImmediateAttachment = 0;
constexpr AttachmentKind kLazyAttachment = 1;
// 2 is "both" (an observer that implements Update and LazyUpdate).
constexpr AttachmentKind kBothAttachment = 2;

// What a lazy notification carries; the host merges queued data per
// (observer, subject, protocol).
class LazyNotificationData {
public:
    virtual ~LazyNotificationData() = default;
    virtual LazyNotificationData* Clone() const = 0;
    // Appends `other`'s entries (of the same kind) to this one.
    virtual void Merge(const LazyNotificationData& other) = 0;
};

// Each entry is tagged with what happened to it: added, deleted or changed.
// An entry appended without a kind counts as changed (for
// protocols whose entries are messages, every entry is a change).
enum class LazyChangeKind : uint8_t { kAdded = 0, kDeleted = 1, kChanged = 2 };

template <typename T>
class ListLazyNotificationData : public LazyNotificationData {
public:
    ListLazyNotificationData() = default;
    explicit ListLazyNotificationData(T item, LazyChangeKind kind = LazyChangeKind::kChanged) { Append(item, kind); }
    void Append(T item, LazyChangeKind kind = LazyChangeKind::kChanged) {
        fItems.push_back(item);
        fKinds.push_back(kind);
    }
    const std::vector<T>& Items() const { return fItems; }
    // The entries by kind, each list in order: added, deleted, changed. Nil
    // lists are skipped; the lists are appended to.
    void BreakoutChanges(std::vector<T>* added, std::vector<T>* deleted, std::vector<T>* changed) const {
        for (size_t i = 0; i < fItems.size(); ++i) {
            std::vector<T>* into = fKinds[i] == LazyChangeKind::kAdded     ? added
                                   : fKinds[i] == LazyChangeKind::kDeleted ? deleted
                                                                          : changed;
            if (into) into->push_back(fItems[i]);
        }
    }
    LazyNotificationData* Clone() const override { return new ListLazyNotificationData(*this); }
    void Merge(const LazyNotificationData& other) override {
        if (auto* list = dynamic_cast<const ListLazyNotificationData*>(&other)) {
            fItems.insert(fItems.end(), list->fItems.begin(), list->fItems.end());
            fKinds.insert(fKinds.end(), list->fKinds.begin(), list->fKinds.end());
        }
    }

private:
    std::vector<T> fItems;
    std::vector<LazyChangeKind> fKinds;  // one per entry
};

class IObserver : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IOBSERVER;
    // Immediate notification: `changedBy` is what made the change (a command, or nil).
    virtual void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) = 0;
    // Lazy notification, delivered later with the merged data (nil allowed).
    virtual void LazyUpdate(ISubject* subject, const ZQIID& protocol, const LazyNotificationData* data) = 0;
    virtual void AutoAttach() = 0;
    virtual void AutoDetach() = 0;
    virtual void SetEnabled(bool16 enabled) = 0;
    virtual bool16 IsEnabled() const = 0;
    // The observer IID this object attaches under.
    virtual void SetAttachIID(const ZQIID& observerIID) = 0;
    virtual ZQIID GetAttachIID() const = 0;
};

class ISubject : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISUBJECT;
    // True for an attachment of any kind.
    virtual bool16 IsAttached(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID) = 0;
    // Attaching again what is attached (same observer, protocol,
    // observer IID and kind) is reported and ignored; detaching what is not
    // attached does nothing.
    virtual void AttachObserver(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID,
                                AttachmentKind kind = kImmediateAttachment) = 0;
    virtual void DetachObserver(IObserver* observer, const ZQIID& protocol, const ZQIID& observerIID,
                                AttachmentKind kind = kImmediateAttachment) = 0;
    // With a database: lazy notifications of this attachment wait until no
    // command sequence of that database is open.
    virtual void AttachObserver(IDataBase* database, IObserver* observer, const ZQIID& protocol,
                                const ZQIID& observerIID, AttachmentKind kind) = 0;
    virtual void DetachObserver(IDataBase* database, IObserver* observer, const ZQIID& protocol,
                                const ZQIID& observerIID, AttachmentKind kind) = 0;
    // Immediate broadcast to the observers of `protocol`.
    virtual void Change(const ClassID& message, const ZQIID& protocol, void* changedBy = nullptr) = 0;
    // A change of the model: immediate observers now; lazy observers later with `data`
    // (ownership of `data` passes to the host; nil allowed).
    virtual void ModelChange(IDataBase* database, const ClassID& message, const ZQIID& protocol, void* changedBy,
                             LazyNotificationData* data) = 0;
    // Broadcast only to lazy observers (ownership of `data` passes to the host).
    virtual void BroadcastLazy(IDataBase* database, const ClassID& message, const ZQIID& protocol, void* changedBy,
                               LazyNotificationData* data) = 0;
    // Suspensions nest (each true needs its false); while
    // suspended the subject drops every broadcast, immediate and lazy (the
    // lazy data is freed), instead of delivering it later.
    virtual void SuspendNotifications(bool16 suspend) = 0;
};
QVHOST_PUBLIC_END
