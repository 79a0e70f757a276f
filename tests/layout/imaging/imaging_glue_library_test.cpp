// The imaging glue against the host's stand-in imaging library, reached
// through the host's graphics user object as the plug-in reaches it.
#include <gtest/gtest.h>

#include "private/imaging/TYVGlue.h"
#include "imaging_glue_binders.h"
#include "gfx/gruser.h"
#include "imaging/imaging_host.h"
#include "testkit/host_hooks.h"

namespace {

using namespace TYV_NT_MT;

// Glue state, imaging hooks and the error log outlive a single test, so both ends reset them. A
// test that stops at a failed ASSERT then leaves no omitted name or loaded glue for the next one.
class ImagingLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvh::test::ClearGRUserAddrProc();
        qvh::test::RestoreImagingHooks();
        test::ResetGlueForTesting();
        qvh::ImagingErrorLog::Clear();
        fGetAddrProc = GRUser::Instance()->GetAddrProc();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use fGetAddrProc
        // without checking it again.
        ASSERT_NE(fGetAddrProc, nullptr) << "the host found no imaging library";
    }
    void TearDown() override {
        test::ResetGlueForTesting();
        qvh::test::RestoreImagingHooks();
        qvh::ImagingErrorLog::Clear();
    }
    TYVGetAddrProc fGetAddrProc = nullptr;
};

TEST_F(ImagingLibraryTest, LoadsAndBindsEveryTable) {
    ASSERT_EQ(LoadImagingGlue(fGetAddrProc), 1);
    ExpectEveryBinderBinds();
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 0u);
}

TEST_F(ImagingLibraryTest, TablesRebindAfterTheLibraryUnregisters) {
    ASSERT_EQ(LoadImagingGlue(fGetAddrProc), 1);
    ASSERT_NE(BindZEBRasterPortProcs(), nullptr);
    const uint32_t boundAt = ZEBRasterPortProcTable().BoundAt();
    // Moving the library's unregister counter makes the table stale at once, but nothing is looked
    // up until the next Bind call. That call records the new counter value, which is why BoundAt
    // must differ from the saved one.
    qvh::test::BumpImagingUnregisterCount();
    EXPECT_FALSE(ZEBRasterPortProcTable().IsBound());
    ASSERT_NE(BindZEBRasterPortProcs(), nullptr);
    EXPECT_NE(ZEBRasterPortProcTable().BoundAt(), boundAt);
}

TEST_F(ImagingLibraryTest, AMissingNameFailsItsWholeTable) {
    ASSERT_EQ(LoadImagingGlue(fGetAddrProc), 1);
    // The name is omitted after the load, so the load itself succeeds and the failure belongs to
    // the path table alone. The failed bind is not remembered: once the name is back, the same
    // call binds.
    ASSERT_TRUE(qvh::test::OmitImagingName("ZEBPathInterface", "ZEBPathUnionProc"));
    EXPECT_EQ(BindZEBPathProcs(), nullptr);
    qvh::test::RestoreImagingHooks();
    EXPECT_NE(BindZEBPathProcs(), nullptr);
}

TEST_F(ImagingLibraryTest, PortsAttachTheirMethodsAndShareOneTablePerClass) {
    ASSERT_EQ(LoadImagingGlue(fGetAddrProc), 1);
    // Counted outside the inner block, so the closing comparison runs after the references in it
    // are destroyed and shows an object that any of them kept.
    const int64_t objectsBefore = qvh::test::ImagingLiveObjectCount();
    {
        ZEBGStatePortRef first;
        first.ref = TYVRef::Adopt(qvh::test::NewImagingTestObject("ZEBPort"));
        AttachZEBPortMethods(first);
        AttachZEBGStatePortMethods(first);
        ASSERT_NE(first.ref.Get(), nullptr);
        EXPECT_NE(first.portMethods, nullptr);
        EXPECT_NE(first.gStatePortMethods, nullptr);

        ZEBPortRef second{TYVRef::Adopt(qvh::test::NewImagingTestObject("ZEBPort"))};
        AttachZEBPortMethods(second);
        // Both ports are of class ZEBPort, so the second attach must find the first one's table:
        // the same pointer, and one list entry for two objects.
        EXPECT_EQ(second.portMethods, first.portMethods);
        EXPECT_EQ(ZEBPortTerminator().List().Count(), 1);

        ZEBGraphixPortRef graphix{TYVRef::Adopt(qvh::test::NewImagingTestObject("ZEBGraphixPort"))};
        AttachZEBGraphixPortMethods(graphix);
        EXPECT_NE(graphix.graphixPortMethods, nullptr);

        TYVRef dictionary = TYVRef::Adopt(qvh::test::NewImagingTestObject("QXODictionary"));
        EXPECT_NE(QXODictionaryVTabList().Lookup(dictionary.Get()), nullptr);
        EXPECT_NE(ConstQXODictionaryVTabList().Lookup(dictionary.Get()), nullptr);

        // An object without a class name has nothing to look up a table by. The answer is nil, and
        // the empty error log below shows that this is not reported as an error.
        TYVRef nameless = TYVRef::Adopt(qvh::test::NewImagingNamelessObject());
        EXPECT_EQ(QXODictionaryVTabList().Lookup(nameless.Get()), nullptr);
    }
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), objectsBefore);
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 0u);
}

TEST_F(ImagingLibraryTest, APortMissingAMethodIsReleased) {
    ASSERT_EQ(LoadImagingGlue(fGetAddrProc), 1);
    ASSERT_TRUE(qvh::test::OmitImagingName("ZEBGraphixPort", "ZEBGraphixPortDrawGraphicProc"));
    const int64_t objectsBefore = qvh::test::ImagingLiveObjectCount();
    ZEBGraphixPortRef graphix{TYVRef::Adopt(qvh::test::NewImagingTestObject("ZEBGraphixPort"))};
    AttachZEBGraphixPortMethods(graphix);
    // The reference is still in scope here, so the nil pointer and the restored object count come
    // from the attach call and not from a destructor.
    EXPECT_EQ(graphix.ref.Get(), nullptr);
    EXPECT_EQ(graphix.graphixPortMethods, nullptr);
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), objectsBefore);
    // The library reported the missing method; the glue passed it to the host.
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 1u);
}

TEST_F(ImagingLibraryTest, UnloadGivesBackEveryAtomTheGlueHeld) {
    // Taken before the load, so the baseline leaves out the atoms that the load and the attach
    // take.
    const int64_t atomsBefore = qvh::test::ImagingLiveAtomCount();
    ASSERT_EQ(LoadImagingGlue(fGetAddrProc), 1);
    ZEBPortRef port{TYVRef::Adopt(qvh::test::NewImagingTestObject("ZEBPort"))};
    AttachZEBPortMethods(port);
    EXPECT_GT(qvh::test::ImagingLiveAtomCount(), atomsBefore);
    // The port gives up its object while the glue is still loaded. Its destructor runs after the
    // unload and then finds a nil reference.
    port.ref.Release();
    UnloadImagingGlue();
    EXPECT_EQ(qvh::test::ImagingLiveAtomCount(), atomsBefore);
}

TEST_F(ImagingLibraryTest, ANilCounterBindsOnce) {
    // Set before the load, because the tables record the counter when they are bound. Without a
    // counter address BoundAt holds a marker value, and the bump below, which makes a table stale
    // in the rebinding test, leaves this one bound.
    qvh::test::SetImagingUnregisterCountAddrNil(true);
    ASSERT_EQ(LoadImagingGlue(fGetAddrProc), 1);
    EXPECT_EQ(TYVContainerProcTable().BoundAt(), kTYVNoUnregisterCounter);
    qvh::test::BumpImagingUnregisterCount();
    EXPECT_TRUE(TYVContainerProcTable().IsBound());
}

} // namespace
