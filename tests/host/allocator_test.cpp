// The host allocator: zero-filled blocks, counts of what is live, release checks and
// the failure of a chosen allocation.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/allocator.h"

namespace {

class AllocatorTest : public ::testing::Test {
  protected:
    void* allocate(uint64_t size) { return host_->allocate(host_, size, kAllocZeroed); }
    void release(void* block, uint64_t zero = 0, uint64_t four = 4) {
        host_->release(host_, block, zero, four);
    }

    stand_in::Allocator allocator_;
    HostAllocator* host_ = allocator_.host();
};

TEST_F(AllocatorTest, GivesZeroFilledBlocksAndCountsWhatIsLive) {
    auto* a = static_cast<unsigned char*>(allocate(456));
    void* b = allocate(16);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(std::all_of(a, a + 456, [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(allocator_.live_blocks(), 2u);
    EXPECT_EQ(allocator_.live_bytes(), 472u);
    release(a);
    EXPECT_FALSE(allocator_.is_live(a));
    EXPECT_TRUE(allocator_.is_live(b));
    EXPECT_EQ(allocator_.live_bytes(), 16u);
    EXPECT_EQ(allocator_.bad_release_count(), 0u);
}

TEST_F(AllocatorTest, RecordsBadReleasesAndAcceptsNull) {
    int not_ours = 0;
    void* block = allocate(8);
    release(nullptr);
    EXPECT_EQ(allocator_.bad_release_count(), 0u);
    release(&not_ours);
    EXPECT_EQ(allocator_.bad_release_count(), 1u);
    release(block, 0, 0);  // released, but not with the arguments the host expects
    EXPECT_EQ(allocator_.bad_release_count(), 2u);
    release(block);  // a second release of the same block
    EXPECT_EQ(allocator_.bad_release_count(), 3u);
    EXPECT_EQ(allocator_.release_count(), 4u);
    EXPECT_EQ(allocator_.live_blocks(), 0u);
}

TEST_F(AllocatorTest, FailsTheChosenAllocationOnly) {
    allocator_.fail_allocation(3);
    EXPECT_NE(allocate(1), nullptr);
    EXPECT_NE(host_->allocate(host_, 2, kAllocZeroedEnv), nullptr);
    EXPECT_EQ(allocate(3), nullptr);
    EXPECT_NE(allocate(4), nullptr);
    EXPECT_EQ(allocator_.live_blocks(), 3u);
    const auto& asked = allocator_.allocations();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1].flags, kAllocZeroedEnv);
    EXPECT_EQ(asked[2].size, 3u);
    EXPECT_EQ(asked[2].block, nullptr);
}

}  // namespace
