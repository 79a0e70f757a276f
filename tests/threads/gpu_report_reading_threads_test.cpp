// The GPU report read on the host's background workers while the main
// thread asks for its status, reads the card texts or lets the reader go:
// the records are only ever read after the reading that wrote them ended.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "../layout/gpu/gpu_test_support.h"
#include "runtime/background_tasks.h"
#include "testkit/testkit.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace {

class GPUReportThreadsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        qvh::SetScreenSize(2560, 1440);
    }
    // As at load (which deletes an old report), then the sniffer's report.
    void Launch() {
        StartGPUSnifferAtLoad();
        fFolders.WriteReport(gpu_test::UsableReport());
    }
    gpu_test::ScopedGPUFolders fFolders;
};

TEST_F(GPUReportThreadsTest, TheMainThreadWaitsForTheWorkersReadingBeforeItReadsTheRecords) {
    for (int round = 0; round < 20; ++round) {
        Launch();
        GPUInfo reader;
        reader.SetReadingWaitLimit(std::chrono::seconds(60));
        reader.StartReadingLog();
        EXPECT_EQ(reader.GetStatus(), kGPUStatusUsable);
        const GPUReportRecord report = reader.GetReport();
        ASSERT_EQ(report.cards.size(), 1u);
        EXPECT_EQ(report.cards[0].name, "llvmpipe");
    }
}

TEST_F(GPUReportThreadsTest, AReaderMayGoWhileItsReadingRuns) {
    for (int round = 0; round < 20; ++round) {
        Launch();
        auto reader = std::make_unique<GPUInfo>();
        reader->SetReadingWaitLimit(std::chrono::milliseconds(round % 2 ? 0 : 50));
        reader->StartReadingLog();
        reader.reset();
    }
    // The last readings may still run: the next test's host waits for them.
}

} // namespace
