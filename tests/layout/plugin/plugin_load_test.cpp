// The plug-in object's Load and Unload: the imaging glue is bound through the
// host's graphics user object.
#include <gtest/gtest.h>

#include "plugin/LayoutPlugIn.h"
#include "private/imaging/TYVGlue.h"
#include "gfx/gruser.h"
#include "imaging/imaging_host.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

// Loads and unloads the plug-in object and checks its answer, the glue's loaded state and the
// reports it logs. The glue's binding is global, so the fixture resets it before and after a test.
// TearDown also puts back the host's address lookup and the imaging names, which some tests take
// away.
extern "C" IPlugIn* GetPlugIn();

namespace {

class PlugInLoadTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        TYV_NT_MT::test::ResetGlueForTesting();
    }
    void TearDown() override {
        qvh::test::ClearGRUserAddrProc();
        qvh::test::RestoreImagingHooks();
        TYV_NT_MT::test::ResetGlueForTesting();
        HostTest::TearDown();
    }
};

TEST_F(PlugInLoadTest, LoadBindsTheImagingLibrariesAndUnloadReleasesThem) {
    EXPECT_TRUE(GetPlugIn()->Load(host().GetSession()));
    EXPECT_TRUE(TYV_NT_MT::IsImagingGlueLoaded());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    EXPECT_TRUE(GetPlugIn()->Unload());
    EXPECT_FALSE(TYV_NT_MT::IsImagingGlueLoaded());
}

TEST_F(PlugInLoadTest, WithoutALookupProcedureLoadAnswersFalse) {
    qvh::test::SetGRUserAddrProc(nullptr);
    EXPECT_FALSE(GetPlugIn()->Load(host().GetSession()));
    EXPECT_EQ(qvh::AssertionLog::Count("getAddrProc != nil"), 1);
}

TEST_F(PlugInLoadTest, ANilSessionIsReportedAndLoadStillBinds) {
    EXPECT_TRUE(GetPlugIn()->Load(nullptr));
    EXPECT_EQ(qvh::AssertionLog::Count("PlugIn::Load - theSession != nil"), 1);
    // Load bound the glue in spite of the report, so it is released here as after an ordinary
    // load.
    GetPlugIn()->Unload();
}

TEST_F(PlugInLoadTest, AMissingEntryProcedureMakesLoadAnswerFalse) {
    for (const char* entry : {"TYVRegisterProcAddress", "TYVReportError", "TYVUnregisterInterface",
                              "TYVGetUnregisterCountAddr", "TYVIsMultiThreaded"}) {
        SCOPED_TRACE(entry);
        // Resetting the glue and restoring the names comes first, so that the one entry left out
        // below decides the answer. Without it, a second pass would run with two names missing.
        TYV_NT_MT::test::ResetGlueForTesting();
        qvh::test::RestoreImagingHooks();
        ASSERT_TRUE(qvh::test::OmitImagingName("TYV", entry));
        EXPECT_FALSE(GetPlugIn()->Load(host().GetSession()));
        EXPECT_FALSE(TYV_NT_MT::IsImagingGlueLoaded());
    }
}

} // namespace
