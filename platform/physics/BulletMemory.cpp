#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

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

void* Allocate(std::size_t size) {
    Pools& pools = ThePools();
    const std::uint32_t sizeClass = ClassFor(size);
    const std::lock_guard guard{pools.lock};
    ++pools.requests;
    if (sizeClass != Unpooled && pools.free[sizeClass] != nullptr) {
        FreeBlock* block = pools.free[sizeClass];
        pools.free[sizeClass] = block->next;
        return block;
    }
    const std::size_t bytes = sizeClass == Unpooled ? size : CapacityOf(sizeClass);
    void* raw = std::malloc(sizeof(BlockHeader) + bytes);
    if (raw == nullptr) {
        throw std::bad_alloc{};
    }
    ++pools.heapAllocations;
    pools.heldBytes += bytes;
    auto* header = new (raw) BlockHeader{sizeClass, Marker, bytes};
    return header + 1;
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
