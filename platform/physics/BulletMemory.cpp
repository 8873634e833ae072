#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace Platform {
namespace {

// Blocks of 16 bytes to 64 KiB in powers of two; larger requests are rare (the world's
// own arrays) and go straight to the heap.
constexpr std::size_t SmallestClass = 16;
constexpr int ClassCount = 13;
constexpr std::uint32_t Unpooled = ClassCount;
constexpr std::uint32_t Marker = 0x5b0d7e11u;

// Sits in front of every block so a free knows its class; keeps the payload 16-aligned.
struct alignas(16) BlockHeader {
    std::uint32_t sizeClass;
    std::uint32_t marker;
    std::size_t bytes;
};

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex lock;
    std::array<FreeBlock*, ClassCount> free{};
    std::array<std::size_t, ClassCount> blocksMade{};
    std::size_t requests = 0;
    std::size_t heapAllocations = 0;
    std::size_t heldBytes = 0;
};

Pools& ThePools() {
    static Pools* pools = new Pools;  // never destroyed: Bullet may free after exit starts
    return *pools;
}

std::uint32_t ClassFor(std::size_t size) {
    std::size_t capacity = SmallestClass;
    for (std::uint32_t sizeClass = 0; sizeClass < ClassCount; ++sizeClass, capacity *= 2) {
        if (size <= capacity) {
            return sizeClass;
        }
    }
    return Unpooled;
}

std::size_t CapacityOf(std::uint32_t sizeClass) { return SmallestClass << sizeClass; }

// One heap allocation holding `count` blocks of the class, all put on its free list.
// Each refill makes as many blocks as the class has so far, so a working set that
// keeps growing reaches the heap only a handful of times.
void Refill(Pools& pools, std::uint32_t sizeClass) {
    constexpr std::size_t FirstSlab = 16;
    const std::size_t bytes = CapacityOf(sizeClass);
    const std::size_t stride = sizeof(BlockHeader) + bytes;
    const std::size_t count = std::max(FirstSlab, pools.blocksMade[sizeClass]);
    auto* slab = static_cast<unsigned char*>(std::malloc(stride * count));
    if (slab == nullptr) {
        throw std::bad_alloc{};
    }
    ++pools.heapAllocations;
    pools.heldBytes += stride * count;
    pools.blocksMade[sizeClass] += count;
    for (std::size_t i = 0; i < count; ++i) {
        auto* header = new (slab + i * stride) BlockHeader{sizeClass, Marker, bytes};
        pools.free[sizeClass] = new (header + 1) FreeBlock{pools.free[sizeClass]};
    }
}

void* AllocateUnpooled(Pools& pools, std::size_t size) {
    void* raw = std::malloc(sizeof(BlockHeader) + size);
    if (raw == nullptr) {
        throw std::bad_alloc{};
    }
    ++pools.heapAllocations;
    pools.heldBytes += size;
    return new (raw) BlockHeader{Unpooled, Marker, size} + 1;
}

void* Allocate(std::size_t size) {
    Pools& pools = ThePools();
    const std::uint32_t sizeClass = ClassFor(size);
    const std::lock_guard guard{pools.lock};
    ++pools.requests;
    if (sizeClass == Unpooled) {
        return AllocateUnpooled(pools, size);
    }
    if (pools.free[sizeClass] == nullptr) {
        Refill(pools, sizeClass);
    }
    FreeBlock* block = pools.free[sizeClass];
    pools.free[sizeClass] = block->next;
    return block;
}

void Free(void* memory) {
    if (memory == nullptr) {
        return;
    }
    BlockHeader* header = static_cast<BlockHeader*>(memory) - 1;
    if (header->marker != Marker) {
        std::abort();  // not one of ours: memory would be corrupted from here on
    }
    Pools& pools = ThePools();
    const std::lock_guard guard{pools.lock};
    if (header->sizeClass == Unpooled) {
        pools.heldBytes -= header->bytes;
        header->marker = 0;
        std::free(header);
        return;
    }
    auto* block = new (memory) FreeBlock{pools.free[header->sizeClass]};
    pools.free[header->sizeClass] = block;
}

[[maybe_unused]] const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
}();

}  // namespace

std::size_t BulletMemory::Requests() {
    Pools& pools = ThePools();
    const std::lock_guard guard{pools.lock};
    return pools.requests;
}

std::size_t BulletMemory::HeapAllocations() {
    Pools& pools = ThePools();
    const std::lock_guard guard{pools.lock};
    return pools.heapAllocations;
}

std::size_t BulletMemory::HeldBytes() {
    Pools& pools = ThePools();
    const std::lock_guard guard{pools.lock};
    return pools.heldBytes;
}

}  // namespace Platform
