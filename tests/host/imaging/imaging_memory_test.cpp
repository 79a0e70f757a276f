// The memory and shared-buffer tables.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging_support.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "testkit/host_hooks.h"

namespace imaging_test {
namespace {

// Fixture for the allocator and shared-buffer calls reached through base. Buffers made by
// NewBuffer report their release to freed(), so a test can tell whether, when and how often the
// data was let go.
class ImagingMemoryTest : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        // The list is static and outlives each test, so entries from an earlier one have to be
        // dropped here.
        freed().clear();
    }
    void TearDown() override {
        // Disarms a failure that a test requested, before the base class tears down, so that it
        // cannot hit a later allocation.
        qvh::test::FailAllocation(0);
        ImagingTest::TearDown();
    }
    // Static so that FreeData, which is passed as a plain function pointer and has no fixture
    // object, can reach it.
    static std::vector<void*>& freed() {
        static std::vector<void*> blocks;
        return blocks;
    }
    static void FreeData(void* data) {
        freed().push_back(data);
        std::free(data);
    }
    // A buffer over 16 bytes of malloc'd data, freed by FreeData.
    TYVSharedBufferPtr NewBuffer(void** data) {
        *data = std::malloc(16);
        // The caller's pointer is set before this call, so when it returns null the caller can
        // still free the block.
        return base.newBuffer(16, *data, &FreeData, 0, nullptr);
    }
};

TEST_F(ImagingMemoryTest, BlocksComeFromTheHostAllocator) {
    // Live blocks are compared with this starting count, since others may already exist.
    int64_t before = qvh::GetAllocStats().liveBlocks;
    void* block = base.alloc(24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(base.blockSize(block), 24u);
    EXPECT_EQ(qvh::GetAllocStats().liveBlocks, before + 1);
    std::memset(block, 0x5A, 24);
    block = base.realloc(block, 4096);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(base.blockSize(block), 4096u);
    const auto* bytes = static_cast<const unsigned char*>(block);
    // Only the first 24 bytes are checked; the contents of the grown part are not relied on.
    EXPECT_TRUE(std::all_of(bytes, bytes + 24, [](unsigned char b) { return b == 0x5A; }));
    base.free(block);
    EXPECT_EQ(qvh::GetAllocStats().liveBlocks, before);

    // Makes the very next allocation fail, which alloc reports as null.
    qvh::test::FailAllocation(1);
    EXPECT_EQ(base.alloc(8), nullptr);
}

TEST_F(ImagingMemoryTest, BufferOwnsItsDataAndFreesItOnceWithTheLastCount) {
    void* data = nullptr;
    TYVSharedBufferPtr buffer = NewBuffer(&data);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(base.bufferData(buffer), data);
    EXPECT_EQ(base.bufferSize(buffer), 16u);
    // A new buffer starts with one count, so this gives 2 and the two releases give 1 and 0.
    EXPECT_EQ(base.bufferAddRef(buffer), 2u);
    EXPECT_EQ(base.bufferRelease(buffer), 1u);
    EXPECT_TRUE(freed().empty());
    EXPECT_EQ(base.bufferRelease(buffer), 0u);
    EXPECT_EQ(freed(), std::vector<void*>{data});
}

TEST_F(ImagingMemoryTest, DeleteUnownedFreesABufferNoOneElseHolds) {
    void* data = nullptr;
    TYVSharedBufferPtr buffer = NewBuffer(&data);
    base.deleteUnowned(buffer);
    EXPECT_EQ(freed(), std::vector<void*>{data});
}

TEST_F(ImagingMemoryTest, DeleteUnownedNeverFreesDataOthersHold) {
    // Leaves only this test's messages to be counted.
    qvh::AssertionLog::Clear();
    void* data = nullptr;
    TYVSharedBufferPtr buffer = NewBuffer(&data);
    base.bufferAddRef(buffer);
    // With two counts this asserts and keeps the data, but still gives up one count: 2 becomes 1,
    // and the single release below reaches 0 and frees.
    base.deleteUnowned(buffer);
    EXPECT_EQ(qvh::AssertionLog::Count("still held"), 1);
    EXPECT_TRUE(freed().empty());
    EXPECT_EQ(base.bufferData(buffer), data);
    base.bufferRelease(buffer);
    EXPECT_EQ(freed(), std::vector<void*>{data});
}

TEST_F(ImagingMemoryTest, FailedBufferLeavesTheDataToTheCaller) {
    qvh::test::FailAllocation(1);
    void* data = nullptr;
    EXPECT_EQ(NewBuffer(&data), nullptr);
    EXPECT_TRUE(freed().empty());
    // Ownership passes only on success. FreeData has not run, so the block would leak without
    // this.
    std::free(data);

    // Null data is refused as well, again without calling the free procedure.
    EXPECT_EQ(base.newBuffer(16, nullptr, &FreeData, 0, nullptr), nullptr);
    EXPECT_TRUE(freed().empty());
}

TEST_F(ImagingMemoryTest, BufferWithoutFreeProcedureLeavesItsData) {
    uint16_t visibility = 0x4020;
    // The data is a local variable, so no free procedure may be given, and the variable has to
    // outlive the buffer.
    TYVSharedBufferPtr buffer = base.newBuffer(sizeof visibility, &visibility, nullptr, 0, nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(*static_cast<uint16_t*>(base.bufferData(buffer)), 0x4020);
    EXPECT_EQ(base.bufferRelease(buffer), 0u);
    EXPECT_EQ(visibility, 0x4020);
}

TEST_F(ImagingMemoryTest, NilBufferIsAccepted) {
    EXPECT_EQ(base.bufferAddRef(nullptr), 0u);
    EXPECT_EQ(base.bufferRelease(nullptr), 0u);
    EXPECT_EQ(base.bufferData(nullptr), nullptr);
    EXPECT_EQ(base.bufferSize(nullptr), 0u);
    // Returns nothing to check; the call only has to come back without touching the null buffer.
    base.deleteUnowned(nullptr);
}

} // namespace
} // namespace imaging_test
