#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

using Platform::BulletMemory;

// What Bullet frees comes back for the next request of its size class, whole and
// aligned, and only a size past the largest class goes to the heap every time.
TEST(BulletMemoryTest, FreedBlocksServeTheNextRequestsOfTheirSize) {
    constexpr std::array<std::size_t, 5> sizes{1, 48, 200, 4000, 60000};
    std::array<void*, sizes.size()> blocks{};
    const auto allocateAll = [&] {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            blocks[i] = btAlignedAlloc(sizes[i], 16);
            ASSERT_NE(blocks[i], nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % 16, 0u);
            std::memset(blocks[i], 0xab, sizes[i]);  // the whole size is usable
        }
    };
    const auto freeAll = [&] {
        for (void* block : blocks) {
            btAlignedFree(block);
        }
    };
    allocateAll();
    freeAll();

    const std::size_t heapBefore = BulletMemory::HeapAllocations();
    const std::size_t requestsBefore = BulletMemory::Requests();
    for (int round = 0; round < 3; ++round) {
        allocateAll();
        freeAll();
    }
    EXPECT_EQ(BulletMemory::Requests() - requestsBefore, 3 * sizes.size());
    EXPECT_EQ(BulletMemory::HeapAllocations(), heapBefore);

    const std::size_t heldBefore = BulletMemory::HeldBytes();
    void* huge = btAlignedAlloc(1 << 20, 16);
    EXPECT_EQ(BulletMemory::HeapAllocations(), heapBefore + 1);
    EXPECT_GE(BulletMemory::HeldBytes(), heldBefore + (1 << 20));
    btAlignedFree(huge);
    EXPECT_EQ(BulletMemory::HeldBytes(), heldBefore) << "a huge block goes back to the heap";
}

// Blocks in use at once never overlap, even of one size class.
TEST(BulletMemoryTest, BlocksInUseAtOnceAreDistinct) {
    std::array<unsigned char*, 64> blocks{};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i] = static_cast<unsigned char*>(btAlignedAlloc(24, 16));
        std::memset(blocks[i], static_cast<int>(i), 24);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (int b = 0; b < 24; ++b) {
            ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i));
        }
        btAlignedFree(blocks[i]);
    }
}

}  // namespace
