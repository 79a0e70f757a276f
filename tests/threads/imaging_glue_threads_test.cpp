// Draw worker threads read procedure tables and class method tables while the
// main thread makes the library's unregister count change and binds again.
// Run under ThreadSanitizer: any unsynchronised access fails the test.
#include <atomic>
#include <thread>
#include <vector>

#include "../layout/imaging/imaging_glue_fake.h"

namespace {

using namespace TYV_NT_MT;
using imaging_fake::FakeImaging;
using imaging_fake::ImagingGlueTest;

constexpr int kWorkers = 4;
constexpr int kWorkerRounds = 2000;
constexpr int kRebinds = 200;

class GlueThreadsTest : public ImagingGlueTest {
protected:
    void SetUp() override {
        ImagingGlueTest::SetUp();
        fake().recordLookups = false;
        ASSERT_EQ(Load(), 1);
    }
};

TEST_F(GlueThreadsTest, WorkersCallThroughATableWhileTheMainThreadRebindsIt) {
    void* const expected = FakeImaging::AddressOf("ZEBRasterPortInterface", "Erase");
    const std::size_t erase = ZEBRasterPortProcs::IndexOf("Erase");
    std::atomic<int> mismatches{0};
    std::atomic<int> started{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            started.fetch_add(1);
            for (int round = 0; round < kWorkerRounds; ++round) {
                if (const ZEBRasterPortProcs* procs = BindZEBRasterPortProcs()) {
                    // A bound table answers the library's address, never a torn or stale-nil one.
                    if (procs->Entry(erase) != expected) mismatches.fetch_add(1);
                }
                GetTYVSharedBuffProcs();
                BindNIVProcs();
            }
        });
    while (started.load() < kWorkers) std::this_thread::yield();
    for (int i = 0; i < kRebinds; ++i) {
        fake().BumpCounter();
        ASSERT_NE(BindZEBRasterPortProcs(), nullptr);
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_NE(BindZEBRasterPortProcs(), nullptr);
    EXPECT_EQ(ZEBRasterPortProcTable().BoundAt(), fake().Counter());
}

TEST_F(GlueThreadsTest, WorkersLookUpOneClassTableWhileItIsFilledAgain) {
    TYVObjectPtr port = Object("FakeRasterPort");
    const TYVMethodSlot* first = LookupClassVTab(ZEBPortTerminator().List(), port, &ZEBPortTraits::FillMethods);
    ASSERT_NE(first, nullptr);
    const std::size_t fill = ZEBPortTraits::IndexOf("Fill");
    std::atomic<int> different{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (int round = 0; round < kWorkerRounds / 10; ++round) {
                const TYVMethodSlot* methods =
                    LookupClassVTab(ZEBPortTerminator().List(), port, &ZEBPortTraits::FillMethods);
                if (methods != first) different.fetch_add(1);
                // Calling through what an earlier lookup gave, while another thread may refill it.
                if (TYVMethod<void*>(first, fill) == nullptr) different.fetch_add(1);
            }
        });
    for (int i = 0; i < kRebinds / 10; ++i) {
        fake().BumpCounter();
        LookupClassVTab(ZEBPortTerminator().List(), port, &ZEBPortTraits::FillMethods);
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(different.load(), 0);
    EXPECT_EQ(ZEBPortTerminator().List().Count(), 1);
}

} // namespace
