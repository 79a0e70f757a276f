// The plug-in object, its load sequence and the registration lists.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "render/LayoutDrawPerformanceCounter.h"
#include "plugin/LayoutPlugIn.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIRegistrationOrder.h"
#include "public/libs/publiclib/files/PlugInResourceFile.h"
#include "om/registry.h"
#include "runtime/perf.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

// Checks how the plug-in announces itself to the host: the linked lists of implementations and
// boss factories, the plug-in object that hands them over, and the library's entry routine. Small
// lists built on the stack go to a recording object model, which shows order and contents. The
// lists filled during static initialisation are compared with the generated order table. The
// plug-in object and the resource file record are shared by the whole process, so what a test
// changes there stays visible to later ones. The last tests look up the two layout performance
// counters.
extern "C" IPlugIn* GetPlugIn();
extern "C" int QVModuleEntry(void* module, uint32_t reason, void* reserved);

namespace {

// Records what an object model receives.
class RecordingObjectModel : public IObjectModel {
public:
    IZQUnknown* QueryInterface(ZQIID) override { return nullptr; }
    // No count is kept: the recorder lives on a test's stack, so a release must not delete it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    void RegisterBossFactory(PluginID plugin, ClassID classID, BossFactoryProc factory) override {
        factories.push_back({plugin, classID, factory});
    }
    void RegisterImplementation(PluginID plugin, ImplementationID id, ImplCreateProc create, ImplDestroyProc destroy,
                                ImplSizeProc size, ImplReadWriteProc readWrite, ImplStreamStateProc streamState,
                                ImplResetProc reset) override {
        implementations.push_back({plugin, id, create, destroy, size, readWrite, streamState, reset});
    }
    struct Factory {
        PluginID plugin;
        ClassID classID;
        BossFactoryProc factory;
    };
    struct Implementation {
        PluginID plugin;
        ImplementationID id;
        ImplCreateProc create;
        ImplDestroyProc destroy;
        ImplSizeProc size;
        ImplReadWriteProc readWrite;
        ImplStreamStateProc streamState;
        ImplResetProc reset;
    };
    std::vector<Factory> factories;
    std::vector<Implementation> implementations;
};

// The list tests need these functions for their addresses; the recorder stores the pointers and
// doesn't call them.
IZQUnknown* FixtureCreate(IZQUnknown*) { return nullptr; }
void FixtureDestroy(IZQUnknown*) {}
size_t FixtureSize() { return 4; }
void FixtureReadWrite(IZQUnknown*, IZQStream*, ImplementationID) {}
IZQUnknown* FixtureFactory(ClassID) { return nullptr; }

TEST(RegistrationLists, TheHostReceivesTheLastRegisteredFirstAndEveryFieldAsStored) {
    ImplementationRegistration* head = nullptr;
    ImplementationRegistration a, b, c;
    // A push puts its record at the head, so pushing 1, 2 and 3 makes the walk give 3, 2, 1. The
    // list links the caller's own records, which therefore have to live as long as the head is
    // used.
    PushImplementation(head, &a, ImplementationID{1}, &FixtureCreate, &FixtureDestroy, &FixtureSize, nullptr, nullptr,
                       nullptr);
    PushImplementation(head, &b, ImplementationID{2}, &FixtureCreate, &FixtureDestroy, &FixtureSize, &FixtureReadWrite,
                       nullptr, nullptr);
    // The push answers the record it was given, here one with no functions at all.
    EXPECT_EQ(PushImplementation(head, &c, ImplementationID{3}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), &c);
    RecordingObjectModel om;
    HandImplementationsTo(&om, PluginID{77}, head);
    ASSERT_EQ(om.implementations.size(), 3u);
    EXPECT_EQ(om.implementations[0].id, ImplementationID{3});
    EXPECT_EQ(om.implementations[0].create, nullptr);  // handed over even with nil functions
    EXPECT_EQ(om.implementations[1].id, ImplementationID{2});
    EXPECT_EQ(om.implementations[1].readWrite, &FixtureReadWrite);
    EXPECT_EQ(om.implementations[2].id, ImplementationID{1});
    EXPECT_EQ(om.implementations[2].plugin, PluginID{77});
}

TEST(RegistrationLists, ABossFactoryEntryWithoutFactoryIsSkipped) {
    BossFactoryRegistration* head = nullptr;
    BossFactoryRegistration a, b, c;
    PushBossFactory(head, &a, ClassID{10}, &FixtureFactory);
    PushBossFactory(head, &b, ClassID{11}, nullptr);
    PushBossFactory(head, &c, ClassID{12}, &FixtureFactory);
    RecordingObjectModel om;
    HandBossFactoriesTo(&om, PluginID{77}, head);
    // Pushed as 10, 11, 12 and walked from the head, the list gives 12, 11, 10; 11 has no factory
    // and drops out, which leaves 12 and 10. An implementation without functions is still handed
    // over, so the two lists differ here.
    ASSERT_EQ(om.factories.size(), 2u);
    EXPECT_EQ(om.factories[0].classID, ClassID{12});
    EXPECT_EQ(om.factories[1].classID, ClassID{10});
}

TEST(RegistrationLists, TheOrderTableHasEveryImplementationOnce) {
    EXPECT_EQ(kLayoutUIRegistrationCount, 351);
    std::set<uint32_t> ids;
    int withReadWrite = 0, withStreamState = 0;
    for (auto& row : kLayoutUIRegistrationOrder) {
        // The insertion answers false for an ID already in the set, so a repeated row fails with
        // its name.
        EXPECT_TRUE(ids.insert(row.id).second) << row.name;
        // The comparison counts as 0 or 1, so the sums are the numbers of rows of each kind.
        withReadWrite += row.optionals == RegistrationOptionals::kReadWrite;
        withStreamState += row.optionals == RegistrationOptionals::kStreamStateAndReset;
    }
    EXPECT_EQ(withReadWrite, 25);
    EXPECT_EQ(withStreamState, 1);
    // The same number in another ID space is a different thing.
    EXPECT_GE(LayoutUIRegistrationIndex(ImplementationID{118980}), 0);  // kLayoutMasterPageObserverImpl
}

// The classes linked so far registered themselves during static initialisation.
TEST(RegistrationLists, LinkedClassesFollowTheOrderTableInReverse) {
    // Starts one past the last row, so any valid first row passes. After that the row must fall
    // strictly: rows 40, 12, 3 would pass, 12 after 12 would not. Gaps are fine, since a class
    // that isn't linked has no record.
    int previous = kLayoutUIRegistrationCount;
    std::set<uint32_t> seen;
    for (auto* record = ImplementationListHead(); record; record = record->fNext) {
        int row = LayoutUIRegistrationIndex(record->fID);
        ASSERT_GE(row, 0) << record->fID.Get();
        EXPECT_LT(row, previous) << kLayoutUIRegistrationOrder[row].name;
        previous = row;
        EXPECT_TRUE(seen.insert(record->fID.Get()).second);
        EXPECT_NE(record->fCreate, nullptr);
        EXPECT_NE(record->fDestroy, nullptr);
        EXPECT_NE(record->fSize, nullptr);
        auto optionals = kLayoutUIRegistrationOrder[row].optionals;
        // Comparing the two truth values checks both ways: a function the table doesn't announce
        // fails just like an announced one that is missing. Stream state and reset come as a pair
        // or not at all.
        EXPECT_EQ(record->fReadWrite != nullptr, optionals == RegistrationOptionals::kReadWrite);
        EXPECT_EQ(record->fStreamState != nullptr, optionals == RegistrationOptionals::kStreamStateAndReset);
        EXPECT_EQ(record->fReset != nullptr, optionals == RegistrationOptionals::kStreamStateAndReset);
        record->fDestroy(nullptr);  // destroy of nil does nothing
    }
}

TEST(RegistrationLists, TheTwoBossFactoriesArriveSelectionPillFirst) {
    std::vector<uint32_t> classes;
    for (auto* record = BossFactoryListHead(); record; record = record->fNext) {
        EXPECT_NE(record->fFactory, nullptr);
        classes.push_back(record->fClass.Get());
    }
    // The head holds the latest push, so 118980 was registered before 123406 although it arrives
    // second.
    EXPECT_EQ(classes, (std::vector<uint32_t>{123406, 118980}));
}

class LayoutPlugInTest : public qvh::test::HostTest {};

TEST_F(LayoutPlugInTest, AnswersOfThePlugInObject) {
    IPlugIn* plugIn = GetPlugIn();
    ASSERT_EQ(plugIn, &TheLayoutPlugIn());
    EXPECT_EQ(GetPlugIn(), plugIn);  // never creates anything
    EXPECT_EQ(plugIn->GetPluginID(), PluginID{0});
    // The ID is stored in the one shared object. It goes back to 0 below, the value this test
    // itself expects at its start.
    plugIn->SetPluginID(kLayoutUIPluginID);
    EXPECT_EQ(plugIn->GetPluginID(), kLayoutUIPluginID);
    plugIn->SetPluginID(PluginID{0});
    EXPECT_FALSE(plugIn->HostQuery3());
    EXPECT_TRUE(plugIn->HostQuery4());
    plugIn->HostNotify5();
}

TEST_F(LayoutPlugInTest, LoadFactoriesWithANilSessionStillRegistersEverythingFactoriesFirst) {
    // The log may already hold records from the host's set-up. Their number is taken before the
    // call, and that many are cut from the front of the copy, so that index 0 is the first record
    // of this call.
    size_t before = qvh::RegistrationLog::Records().size();
    GetPlugIn()->LoadFactories(PluginID{0xF0B001}, nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("PlugIn::LoadFactories - theSession != nil"), 1);
    auto records = qvh::RegistrationLog::Records();
    records.erase(records.begin(), records.begin() + static_cast<long>(before));
    // Counted from the list instead of written as a number, because it depends on which classes
    // are linked into the test program.
    size_t linked = 0;
    for (auto* r = ImplementationListHead(); r; r = r->fNext) ++linked;
    // The two boss factories come first, then one record for each linked implementation.
    ASSERT_EQ(records.size(), 2 + linked);
    EXPECT_EQ(records[0].kind, qvh::RegistrationRecord::Kind::kBossFactory);
    EXPECT_EQ(records[0].id, 123406u);
    EXPECT_EQ(records[1].id, 118980u);
    for (size_t i = 2; i < records.size(); ++i) {
        EXPECT_EQ(records[i].kind, qvh::RegistrationRecord::Kind::kImplementation);
        EXPECT_EQ(records[i].plugin, PluginID{0xF0B001});  // the argument, not the stored ID
    }
    // Takes the records of this made-up plug-in ID back out of the registry, so later tests don't
    // find them.
    qvh::ForgetPluginRegistrations(PluginID{0xF0B001});
}

TEST_F(LayoutPlugInTest, TheEntryRoutineRecordsTheLibraryFileOnProcessAttachOnly) {
    // A reference to the global record, so what the entry routine writes there shows up in info.
    auto& info = GlobalResourceFileInfo();
    info.fFile = QVFile(u"/before");
    // In a Windows library entry point these are process detach, thread attach and thread detach.
    // They must leave the marker path alone and still answer 1.
    for (uint32_t reason : {0u, 2u, 3u}) {
        EXPECT_EQ(QVModuleEntry(nullptr, reason, nullptr), 1);
        EXPECT_EQ(info.fFile.GetPathUTF8(), "/before");
    }
    // Makes the record look as if its file were open. Process attach, reason 1, reports that, yet
    // replaces the file and sets both numbers to zero.
    info.fOpenCount = 2;
    info.fFlags = 5;
    // With a null name dlopen gives the handle of the running program, so the path recorded is
    // that of the test program itself.
    void* self = dlopen(nullptr, RTLD_NOW);
    EXPECT_EQ(QVModuleEntry(self, 1, nullptr), 1);
    EXPECT_EQ(qvh::AssertionLog::Count(
                  "SetResourceFile: Cannot set a  global resource file; The current one is in use/open"),
              1);
    EXPECT_EQ(info.fOpenCount, 0);
    EXPECT_EQ(info.fFlags, 0);
    EXPECT_NE(info.fFile.GetPathUTF8().find("layout_tests"), std::string::npos) << info.fFile.GetPathUTF8();
    EXPECT_EQ(GetPlugIn()->GetPlugInFile(), info.fFile);
}

TEST(LayoutPerformanceCounters, AreRegisteredWithTheirNames) {
    // The checks inside the loop don't run for a counter that is missing; these flags turn its
    // absence into a failure.
    bool fps = false, slow = false;
    for (auto& counter : qvh::ListCounters()) {
        if (counter.id == PerformanceMetricID{123978}) {
            fps = true;
            EXPECT_EQ(counter.name, "Layout Average FPS");
            EXPECT_EQ(counter.description, "Layout Average FPS");
        }
        if (counter.id == PerformanceMetricID{123977}) {
            slow = true;
            EXPECT_EQ(counter.name, "Layout Slow Draw Frames Count");
            EXPECT_EQ(counter.description, "Layout Frames Count taken more than 50 ms");
        }
    }
    EXPECT_TRUE(fps);
    EXPECT_TRUE(slow);
}

TEST(LayoutPerformanceCounters, ResetAndReadAnswerZeroWithoutFrames) {
    struct Case {
        int32_t what;
        uint32_t id;
    };
    // Mixes both counters with different request values, 7 among them, and with ID 5, which
    // belongs to neither. The answer is 0 throughout because no frame has been drawn.
    for (auto c : {Case{1, 123978}, Case{0, 123978}, Case{1, 123977}, Case{7, 123977}, Case{0, 5}, Case{1, 5}})
        EXPECT_EQ(LayoutDrawPerformanceCounterCallback(c.what, nullptr, PerformanceMetricID{c.id}), 0u)
            << c.what << " " << c.id;
    EXPECT_EQ(qvh::SampleCounter(PerformanceMetricID{123978}, 0), 0u);
}

} // namespace
