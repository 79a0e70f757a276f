// The host's subjects: immediate and lazy delivery, merging, deferral while a
// command sequence is open, and the lifetimes of observers, subjects and data.
#include <gtest/gtest.h>

#include <optional>

#include "ids/host_impl_ids.h"
#include "om/registry.h"
#include "subj/lazy_notifications.h"
#include "subj/observer.h"
#include "testkit/subject_spy.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::RecordingObserver;
using qvh::test::SubjectSpy;

// The numbers only have to keep the IDs apart where the tests compare them: two protocols, two
// messages, one observer interface. The boss ID is the one SetUp defines and NewSubject creates.
constexpr ClassID kSubjectBoss{0xF02F01};
constexpr ZQIID kProtoA{0xF02F11};
constexpr ZQIID kProtoB{0xF02F12};
constexpr ZQIID kObserverIID{0xF02F21};
constexpr ClassID kMsg1{0xF02F31};
constexpr ClassID kMsg2{0xF02F32};

// Lazy data that counts its live copies, so tests see that the host frees what it owns.
struct CountedList : ListLazyNotificationData<int32> {
    // One count for all instances. Both constructors raise it and the destructor lowers it, so a
    // copy made inside the host counts like the object the test passed in; leaving the copy
    // constructor out would let the count fall below zero.
    static inline int live = 0;
    explicit CountedList(int32 item) : ListLazyNotificationData(item) { ++live; }
    CountedList(const CountedList& other) : ListLazyNotificationData(other) { ++live; }
    ~CountedList() override { --live; }
    // An inherited Clone cannot know this type, so copies made through it would escape the count.
    // The caller owns the new object.
    LazyNotificationData* Clone() const override { return new CountedList(*this); }
};

// Stand-ins for databases: only their addresses matter to subjects.
int gDatabaseA, gDatabaseB;
// Two separate ints give two distinct non-null addresses. Nothing here may call through these
// pointers, since no IDataBase stands behind them.
IDataBase* const kDatabaseA = reinterpret_cast<IDataBase*>(&gDatabaseA);
IDataBase* const kDatabaseB = reinterpret_cast<IDataBase*>(&gDatabaseB);
IDataBase* gOpenSequence = nullptr;
bool SequenceOpenOn(IDataBase* database) { return database == gOpenSequence; }

// Gives each test a registered subject boss, a zeroed copy count and control over which database
// has an open sequence. The tests then attach observers, broadcast, and flush the lazy queue by
// hand, so the moment of lazy delivery is theirs to choose. TearDown adds two checks to every
// test: nothing is left in the queue, and each CountedList has been freed.
class SubjectTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // NewSubject depends on this definition. A failed ASSERT in SetUp keeps the test body from
        // running, so no test goes on with a boss that does not exist.
        ASSERT_TRUE(fBosses.Merge(
            "subject-tests", {{kSubjectBoss, std::nullopt, {{IID_ISUBJECT, kHostSubjectImpl}}}}));
        // The counter and the open sequence are globals and keep what an earlier test left in
        // them, so both are reset before the query that reads gOpenSequence is installed.
        CountedList::live = 0;
        gOpenSequence = nullptr;
        qvh::SetCommandSequenceOpenQuery(&SequenceOpenOn);
    }
    void TearDown() override {
        // The hook is global too; clearing it keeps code that runs after this test from asking
        // SequenceOpenOn.
        qvh::SetCommandSequenceOpenQuery(nullptr);
        HostTest::TearDown();
        // By now the observers and subjects local to the test body are gone, and the base class
        // has torn down as well. An entry still queued, or a list still alive, was therefore left
        // behind by the host.
        EXPECT_EQ(qvh::PendingLazyNotificationCount(), 0u);
        EXPECT_EQ(CountedList::live, 0);
    }
    // The returned pointer holds the reference that CreateObject2 gave. The test that destroys a
    // subject from inside its observer counts on there being no other: one Release ends the
    // subject.
    static InterfacePtr<ISubject> NewSubject() { return InterfacePtr<ISubject>(CreateObject2<ISubject>(kSubjectBoss)); }
};

TEST_F(SubjectTest, ImmediateObserversRunInAttachOrderForTheirProtocolOnly) {
    auto subject = NewSubject();
    ASSERT_TRUE(subject);
    std::string order;
    RecordingObserver first, second, other;
    first.onNotification = [&](auto&) { order += "1"; };
    second.onNotification = [&](auto&) { order += "2"; };
    other.onNotification = [&](auto&) { order += "x"; };
    // The second observer is attached before the first, so attach order gives \"21\" while
    // declaration order would give \"12\". The observer on kProtoB must add no \"x\" at all.
    subject->AttachObserver(&second, kProtoA, kObserverIID);
    subject->AttachObserver(&first, kProtoA, kObserverIID);
    subject->AttachObserver(&other, kProtoB, kObserverIID);
    // Just the address counts: it has to come back unchanged as changedBy.
    int changer = 0;
    subject->Change(kMsg1, kProtoA, &changer);
    EXPECT_EQ(order, "21");
    ASSERT_EQ(first.Received().size(), 1u);
    auto& got = first.Received()[0];
    EXPECT_FALSE(got.lazy);
    EXPECT_EQ(got.message, kMsg1);
    EXPECT_EQ(got.subject, subject.get());
    EXPECT_EQ(got.protocol, kProtoA);
    EXPECT_EQ(got.changedBy, &changer);
    // A detach repeats the protocol and interface ID of its attach. Once all three are undone the
    // subject's list must be empty, with no leftover entry.
    for (auto* o : {&first, &second}) subject->DetachObserver(o, kProtoA, kObserverIID);
    subject->DetachObserver(&other, kProtoB, kObserverIID);
    EXPECT_TRUE(SubjectSpy(subject.get()).IsEmpty());
}

TEST_F(SubjectTest, AnObserverAttachedDuringABroadcastMissesItAndOneDetachedIsSkipped) {
    auto subject = NewSubject();
    RecordingObserver first, detachedByFirst, attachedByFirst;
    // Both edits hit the attachment list while the subject is walking it. The observer taken out
    // stands after the current one and has not been reached yet; the one put in lands behind it,
    // where a plain walk over the live list would find it.
    first.onNotification = [&](auto&) {
        subject->DetachObserver(&detachedByFirst, kProtoA, kObserverIID);
        subject->AttachObserver(&attachedByFirst, kProtoA, kObserverIID);
    };
    subject->AttachObserver(&first, kProtoA, kObserverIID);
    subject->AttachObserver(&detachedByFirst, kProtoA, kObserverIID);
    subject->Change(kMsg1, kProtoA);
    EXPECT_EQ(first.ImmediateCount(), 1u);
    EXPECT_EQ(detachedByFirst.ImmediateCount(), 0u);
    EXPECT_EQ(attachedByFirst.ImmediateCount(), 0u);

    // Without this the second broadcast would run the callback again and attach attachedByFirst a
    // second time, which the subject reports as an error. With it gone, kMsg2 simply shows that
    // the late observer is now a full member.
    first.onNotification = nullptr;
    subject->Change(kMsg2, kProtoA);
    EXPECT_EQ(attachedByFirst.ImmediateCount(), 1u);
    subject->DetachObserver(&first, kProtoA, kObserverIID);
    subject->DetachObserver(&attachedByFirst, kProtoA, kObserverIID);
}

TEST_F(SubjectTest, AnObserverMayBroadcastAgainFromItsUpdate) {
    auto subject = NewSubject();
    RecordingObserver relay, listener;
    std::string order;
    // The relay's own broadcast runs to its end inside the outer one. The outer broadcast on
    // kProtoA calls the relay, the inner one on kProtoB calls the listener, and then the outer one
    // goes on to the listener. That gives relay, listenB, listenA.
    relay.onNotification = [&](const qvh::test::ReceivedNotification& n) {
        order += "relay ";
        if (n.protocol == kProtoA) subject->Change(kMsg2, kProtoB);
    };
    listener.onNotification = [&](const qvh::test::ReceivedNotification& n) {
        order += n.protocol == kProtoA ? "listenA " : "listenB ";
    };
    subject->AttachObserver(&relay, kProtoA, kObserverIID);
    subject->AttachObserver(&listener, kProtoA, kObserverIID);
    subject->AttachObserver(&listener, kProtoB, kObserverIID);
    subject->Change(kMsg1, kProtoA);
    EXPECT_EQ(order, "relay listenB listenA ");
    subject->DetachObserver(&relay, kProtoA, kObserverIID);
    subject->DetachObserver(&listener, kProtoA, kObserverIID);
    subject->DetachObserver(&listener, kProtoB, kObserverIID);
}

TEST_F(SubjectTest, LazyNotificationsWaitForTheLazyPhaseAndMergePerObserverSubjectAndProtocol) {
    auto subject = NewSubject();
    auto otherSubject = NewSubject();
    RecordingObserver lazy, immediate;
    subject->AttachObserver(&lazy, kProtoA, kObserverIID, kLazyAttachment);
    subject->AttachObserver(&lazy, kProtoB, kObserverIID, kLazyAttachment);
    otherSubject->AttachObserver(&lazy, kProtoA, kObserverIID, kLazyAttachment);
    subject->AttachObserver(&immediate, kProtoA, kObserverIID, kImmediateAttachment);

    // The subject takes over the lists passed with new; the test does not delete them. These two
    // share observer, subject and protocol, so they become one entry holding 1 and 2, although
    // their messages differ.
    subject->ModelChange(kDatabaseA, kMsg1, kProtoA, nullptr, new ListLazyNotificationData<int32>(1));
    subject->ModelChange(kDatabaseA, kMsg2, kProtoA, nullptr, new ListLazyNotificationData<int32>(2));
    subject->BroadcastLazy(kDatabaseA, kMsg1, kProtoB, nullptr, new ListLazyNotificationData<UID>(UID{7}));
    otherSubject->BroadcastLazy(kDatabaseA, kMsg1, kProtoA, nullptr, new ListLazyNotificationData<int32>(3));

    EXPECT_EQ(immediate.ImmediateCount(), 2u) << "ModelChange reaches immediate observers at once";
    EXPECT_EQ(lazy.Received().size(), 0u);
    // Four broadcasts leave three entries: kProtoA on the first subject (two merged), kProtoB on
    // the first subject, and kProtoA on the other subject.
    EXPECT_EQ(qvh::PendingLazyNotificationCount(), 3u);

    // The flush returns how many notifications it delivered, and they arrive in the order in which
    // their entries were first queued.
    EXPECT_EQ(qvh::FlushLazyNotifications(), 3u);
    ASSERT_EQ(lazy.Received().size(), 3u);
    auto& merged = lazy.Received()[0];
    EXPECT_TRUE(merged.lazy);
    EXPECT_EQ(merged.subject, subject.get());
    EXPECT_EQ(merged.protocol, kProtoA);
    EXPECT_EQ(merged.Items<int32>(), (std::vector<int32>{1, 2}));
    EXPECT_EQ(lazy.Received()[1].protocol, kProtoB);
    EXPECT_EQ(lazy.Received()[1].Items<UID>(), (std::vector<UID>{UID{7}}));
    EXPECT_EQ(lazy.Received()[2].subject, otherSubject.get());
    EXPECT_EQ(lazy.Received()[2].Items<int32>(), (std::vector<int32>{3}));
    EXPECT_EQ(immediate.LazyCount(), 0u);
    // Delivery removes the entries, so a second flush finds nothing.
    EXPECT_EQ(qvh::FlushLazyNotifications(), 0u);

    subject->DetachObserver(&lazy, kProtoA, kObserverIID, kLazyAttachment);
    subject->DetachObserver(&lazy, kProtoB, kObserverIID, kLazyAttachment);
    otherSubject->DetachObserver(&lazy, kProtoA, kObserverIID, kLazyAttachment);
    subject->DetachObserver(&immediate, kProtoA, kObserverIID, kImmediateAttachment);
}

TEST_F(SubjectTest, KindTwoGetsBothAndEveryLazyObserverGetsItsOwnCopy) {
    auto subject = NewSubject();
    RecordingObserver both, lazyToo;
    subject->AttachObserver(&both, kProtoA, kObserverIID, kBothAttachment);
    subject->AttachObserver(&lazyToo, kProtoA, kObserverIID, kLazyAttachment);
    subject->ModelChange(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(5));
    // The count takes in the list passed in as well as any copies. Exactly two means the original
    // is either one of the queued entries or already freed.
    EXPECT_EQ(CountedList::live, 2) << "one queued entry per observer";
    EXPECT_EQ(both.ImmediateCount(), 1u);
    qvh::FlushLazyNotifications();
    EXPECT_EQ(both.LazyCount(), 1u);
    EXPECT_EQ(lazyToo.LazyCount(), 1u);
    // Index 1, because this observer's first record is the immediate notification from the same
    // ModelChange.
    EXPECT_EQ(both.Received()[1].Items<int32>(), (std::vector<int32>{5}));
    EXPECT_EQ(lazyToo.Received()[0].Items<int32>(), (std::vector<int32>{5}));
    both.Clear();
    lazyToo.Clear();
    subject->DetachObserver(&both, kProtoA, kObserverIID, kBothAttachment);
    subject->DetachObserver(&lazyToo, kProtoA, kObserverIID, kLazyAttachment);
}

TEST_F(SubjectTest, TheHostFreesLazyDataNobodyTakes) {
    auto subject = NewSubject();
    RecordingObserver immediateOnly;
    subject->AttachObserver(&immediateOnly, kProtoA, kObserverIID);
    // No lazy attachment exists, so both calls have data and nobody to queue it for. The count is
    // read without a flush in between: the data must be gone when the call returns.
    subject->ModelChange(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(1));
    subject->BroadcastLazy(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(2));
    EXPECT_EQ(CountedList::live, 0);
    // While suspended the subject must still free what it is given, not keep it until
    // notifications resume.
    subject->SuspendNotifications(1);
    subject->ModelChange(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(3));
    EXPECT_EQ(CountedList::live, 0);
    subject->SuspendNotifications(0);
    subject->DetachObserver(&immediateOnly, kProtoA, kObserverIID);
}

TEST_F(SubjectTest, DisabledObserversGetNothing) {
    auto subject = NewSubject();
    RecordingObserver observer;
    subject->AttachObserver(&observer, kProtoA, kObserverIID, kBothAttachment);
    // Being enabled is checked at two moments. Here the observer is already disabled when the
    // change happens, so neither the immediate nor the lazy part may reach it, even after a flush.
    observer.SetEnabled(0);
    EXPECT_EQ(observer.IsEnabled(), 0);
    subject->ModelChange(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(1));
    qvh::FlushLazyNotifications();
    EXPECT_TRUE(observer.Received().empty()) << "disabled when the change happened";

    observer.SetEnabled(1);
    subject->ModelChange(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(2));
    EXPECT_EQ(observer.ImmediateCount(), 1u);
    // This time the change found it enabled and the immediate part arrived. Disabling it before
    // the flush must still stop the lazy part.
    observer.SetEnabled(0);
    qvh::FlushLazyNotifications();
    EXPECT_EQ(observer.LazyCount(), 0u) << "disabled when the lazy phase came";
    subject->DetachObserver(&observer, kProtoA, kObserverIID, kBothAttachment);
}

TEST_F(SubjectTest, LazyDeliveryWaitsWhileASequenceOfItsDatabaseIsOpen) {
    auto subject = NewSubject();
    RecordingObserver onA, onAttachmentDatabase, onB;
    subject->AttachObserver(&onA, kProtoA, kObserverIID, kLazyAttachment);
    // Without a database in the broadcast, the attachment's database decides.
    subject->AttachObserver(kDatabaseA, &onAttachmentDatabase, kProtoB, kObserverIID, kLazyAttachment);
    subject->AttachObserver(&onB, kProtoA, ZQIID{0xF02F22}, kLazyAttachment);

    gOpenSequence = kDatabaseA;
    // Two entries come from this call, since onA and onB both listen on kProtoA under different
    // interface IDs. The null-database broadcast on kProtoB adds the third. All three belong to
    // kDatabaseA, so the first flush delivers none and keeps them all.
    subject->BroadcastLazy(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(1));
    subject->BroadcastLazy(nullptr, kMsg1, kProtoB, nullptr, new CountedList(2));
    EXPECT_EQ(qvh::FlushLazyNotifications(), 0u);
    EXPECT_EQ(qvh::PendingLazyNotificationCount(), 3u);

    // An open sequence on another database holds nothing back: the same three entries now go out.
    gOpenSequence = kDatabaseB;
    EXPECT_EQ(qvh::FlushLazyNotifications(), 3u);
    EXPECT_EQ(onA.LazyCount(), 1u);
    EXPECT_EQ(onAttachmentDatabase.LazyCount(), 1u);
    EXPECT_EQ(onB.LazyCount(), 1u);
    subject->DetachObserver(&onA, kProtoA, kObserverIID, kLazyAttachment);
    subject->DetachObserver(kDatabaseA, &onAttachmentDatabase, kProtoB, kObserverIID, kLazyAttachment);
    subject->DetachObserver(&onB, kProtoA, ZQIID{0xF02F22}, kLazyAttachment);
}

TEST_F(SubjectTest, ADeferredNotificationKeepsMergingAndKeepsItsPlace) {
    auto subject = NewSubject();
    RecordingObserver first, second;
    subject->AttachObserver(&first, kProtoA, kObserverIID, kLazyAttachment);
    subject->AttachObserver(&second, kProtoB, kObserverIID, kLazyAttachment);
    gOpenSequence = kDatabaseA;
    subject->BroadcastLazy(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(1));
    subject->BroadcastLazy(kDatabaseB, kMsg1, kProtoB, nullptr, new CountedList(9));
    // Just the kDatabaseB entry may go. The older entry for kDatabaseA is passed over and stays
    // queued, so a held entry does not block those behind it.
    EXPECT_EQ(qvh::FlushLazyNotifications(), 1u);
    EXPECT_EQ(second.LazyCount(), 1u);
    // Merges into the entry the flush left waiting. The later delivery is therefore a single
    // notification with 1 and 2 in broadcast order, not two notifications.
    subject->BroadcastLazy(kDatabaseA, kMsg1, kProtoA, nullptr, new CountedList(2));
    gOpenSequence = nullptr;
    EXPECT_EQ(qvh::FlushLazyNotifications(), 1u);
    ASSERT_EQ(first.LazyCount(), 1u);
    EXPECT_EQ(first.Received()[0].Items<int32>(), (std::vector<int32>{1, 2}));
    first.Clear();
    second.Clear();
    subject->DetachObserver(&first, kProtoA, kObserverIID, kLazyAttachment);
    subject->DetachObserver(&second, kProtoB, kObserverIID, kLazyAttachment);
}

TEST_F(SubjectTest, NotificationsQueuedDuringTheLazyPhaseWaitForTheNext) {
    auto subject = NewSubject();
    RecordingObserver echo;
    int rounds = 0;
    echo.onNotification = [&](auto&) {
        // The limit turns a failure into a result instead of a hang. A flush that ran until the
        // queue was empty would deliver 100 times and return 100, where 1 is expected. Null data
        // is allowed and still queues an entry.
        if (++rounds < 100) subject->BroadcastLazy(nullptr, kMsg1, kProtoA, nullptr, nullptr);
    };
    subject->AttachObserver(&echo, kProtoA, kObserverIID, kLazyAttachment);
    subject->BroadcastLazy(nullptr, kMsg1, kProtoA, nullptr, nullptr);
    EXPECT_EQ(qvh::FlushLazyNotifications(), 1u);
    EXPECT_EQ(qvh::PendingLazyNotificationCount(), 1u);
    EXPECT_EQ(qvh::FlushLazyNotifications(), 1u);
    EXPECT_EQ(echo.LazyCount(), 2u);
    // The second delivery queued a third notification, which is still waiting here. Detaching must
    // remove it, or TearDown would find it pending.
    echo.onNotification = nullptr;
    subject->DetachObserver(&echo, kProtoA, kObserverIID, kLazyAttachment);
    EXPECT_EQ(qvh::PendingLazyNotificationCount(), 0u) << "detaching drops what was queued for it";
}

TEST_F(SubjectTest, ADestroyedObserverIsForgottenEverywhere) {
    auto subject = NewSubject();
    RecordingObserver survivor;
    {
        RecordingObserver doomed;
        // This observer goes out of scope while attached for both kinds and with an entry in the
        // queue, and without a detach. Its destruction has to clear the subject's list and the
        // queue, or the Change and the flush below would call a dead object.
        subject->AttachObserver(&doomed, kProtoA, kObserverIID, kBothAttachment);
        subject->AttachObserver(&survivor, kProtoA, kObserverIID, kLazyAttachment);
        subject->BroadcastLazy(nullptr, kMsg1, kProtoA, nullptr, new CountedList(1));
        EXPECT_EQ(qvh::PendingLazyNotificationCount(), 2u);
    }
    EXPECT_EQ(SubjectSpy(subject.get()).Count(), 1u);
    EXPECT_EQ(qvh::PendingLazyNotificationCount(), 1u);
    subject->Change(kMsg1, kProtoA);
    EXPECT_EQ(qvh::FlushLazyNotifications(), 1u);
    EXPECT_EQ(survivor.LazyCount(), 1u);
    survivor.Clear();
    subject->DetachObserver(&survivor, kProtoA, kObserverIID, kLazyAttachment);
}

TEST_F(SubjectTest, ASubjectDestroyedByItsObserverEndsTheBroadcastAndDropsItsQueue) {
    auto subject = NewSubject();
    RecordingObserver releaser, later, lazy;
    // The smart pointer gives up its reference, so the Release in the callback is the last one and
    // nothing releases the subject again at the end of the test.
    ISubject* raw = subject.forget();
    releaser.onNotification = [&](auto&) { raw->Release(); };
    raw->AttachObserver(&lazy, kProtoA, kObserverIID, kLazyAttachment);
    raw->BroadcastLazy(nullptr, kMsg1, kProtoA, nullptr, new CountedList(1));
    // Attached ahead of the observer named later, so the subject is already gone when that one's
    // turn would come.
    raw->AttachObserver(&releaser, kProtoA, kObserverIID);
    raw->AttachObserver(&later, kProtoA, kObserverIID);
    // The subject dies inside this call, so raw must not be used after it. That is also why the
    // test detaches nothing: the subject's end has to drop the queued data and the observers'
    // attachments by itself.
    raw->ModelChange(nullptr, kMsg1, kProtoA, nullptr, new CountedList(2));
    EXPECT_EQ(releaser.ImmediateCount(), 1u);
    EXPECT_EQ(later.ImmediateCount(), 0u);
    EXPECT_EQ(qvh::PendingLazyNotificationCount(), 0u);
    EXPECT_EQ(qvh::FlushLazyNotifications(), 0u);
    EXPECT_EQ(lazy.LazyCount(), 0u);
    EXPECT_TRUE(qvh::ListAttachmentsOf(&lazy).empty());
}

TEST_F(SubjectTest, AttachingTwiceIsReportedAndDetachingWhatIsNotAttachedIsHarmless) {
    auto subject = NewSubject();
    RecordingObserver observer;
    subject->AttachObserver(&observer, kProtoA, kObserverIID);
    EXPECT_EQ(qvh::AssertionLog::Count("already attached"), 0);
    // The repeat is reported and not added: the description below lists two attachments, and one
    // Change gives one notification.
    subject->AttachObserver(&observer, kProtoA, kObserverIID);
    EXPECT_EQ(qvh::AssertionLog::Count("already attached"), 1);
    subject->AttachObserver(&observer, kProtoA, kObserverIID, kLazyAttachment);  // another kind: its own attachment
    SubjectSpy spy(subject.get());
    // Each attachment reads protocol/interface/kind, in attach order; 0 is the immediate kind and
    // 1 the lazy one.
    EXPECT_EQ(spy.Describe(), std::to_string(kProtoA.Get()) + "/" + std::to_string(kObserverIID.Get()) + "/0 " +
                                  std::to_string(kProtoA.Get()) + "/" + std::to_string(kObserverIID.Get()) + "/1");
    subject->Change(kMsg1, kProtoA);
    EXPECT_EQ(observer.ImmediateCount(), 1u);

    // The query takes no kind, so either attachment satisfies it, but protocol and interface ID
    // must both match.
    EXPECT_EQ(subject->IsAttached(&observer, kProtoA, kObserverIID), 1);
    EXPECT_EQ(subject->IsAttached(&observer, kProtoB, kObserverIID), 0);
    EXPECT_EQ(subject->IsAttached(&observer, kProtoA, IID_IOBSERVER), 0);
    subject->DetachObserver(&observer, kProtoA, kObserverIID, kImmediateAttachment);
    EXPECT_EQ(subject->IsAttached(&observer, kProtoA, kObserverIID), 1) << "the lazy attachment stays";
    subject->DetachObserver(&observer, kProtoA, kObserverIID, kLazyAttachment);
    subject->DetachObserver(&observer, kProtoA, kObserverIID, kLazyAttachment);
    EXPECT_TRUE(spy.IsEmpty());

    // A nil observer and a kind outside the known ones are refused: each leaves one assertion and
    // no attachment.
    subject->AttachObserver(nullptr, kProtoA, kObserverIID);
    subject->AttachObserver(&observer, kProtoA, kObserverIID, 7);
    EXPECT_EQ(qvh::AssertionLog::Count("observer is nil"), 1);
    EXPECT_EQ(qvh::AssertionLog::Count("unknown attachment kind 7"), 1);
    EXPECT_TRUE(spy.IsEmpty());
}

TEST_F(SubjectTest, SuspensionsNestAndDropWhatIsBroadcastMeanwhile) {
    auto subject = NewSubject();
    RecordingObserver observer;
    subject->AttachObserver(&observer, kProtoA, kObserverIID, kBothAttachment);
    subject->SuspendNotifications(1);
    subject->SuspendNotifications(1);
    subject->Change(kMsg1, kProtoA);
    // Two suspensions need two resumes. After this first one the subject is still suspended, so
    // the ModelChange that follows is dropped as well. The flush after the second resume shows
    // that its lazy part was not saved up.
    subject->SuspendNotifications(0);
    subject->ModelChange(nullptr, kMsg1, kProtoA, nullptr, new CountedList(1));
    subject->SuspendNotifications(0);
    qvh::FlushLazyNotifications();
    EXPECT_TRUE(observer.Received().empty());
    subject->Change(kMsg1, kProtoA);
    EXPECT_EQ(observer.ImmediateCount(), 1u);
    // One resume too many is reported.
    subject->SuspendNotifications(0);
    EXPECT_EQ(qvh::AssertionLog::Count("resumed more often than suspended"), 1);
    subject->DetachObserver(&observer, kProtoA, kObserverIID, kBothAttachment);
}

TEST(CObserverBase, StartsEnabledWithItsAttachIIDAndDoesNothingByDefault) {
    // Built on a null boss and outside the fixture, so everything called here must work without a
    // host object behind it. AddRef then answers 0.
    CObserver observer(nullptr);
    EXPECT_EQ(observer.GetAttachIID(), IID_IOBSERVER);
    EXPECT_EQ(observer.IsEnabled(), 1);
    observer.SetAttachIID(kObserverIID);
    EXPECT_EQ(observer.GetAttachIID(), kObserverIID);
    observer.Update(kMsg1, nullptr, kProtoA, nullptr);
    observer.LazyUpdate(nullptr, kProtoA, nullptr);
    observer.AutoAttach();
    observer.AutoDetach();
    EXPECT_EQ(observer.AddRef(), 0u);
}

} // namespace
