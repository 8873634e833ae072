#include "tests/support/PhysicsAllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace Testing {
namespace {

std::atomic<std::size_t> bulletAllocations{0};

void* CountedBulletAlloc(std::size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

// Before any Bullet object exists: memory must be freed by the allocator that
// made it.
[[maybe_unused]] const bool bulletAllocatorInstalled = [] {
    btAlignedAllocSetCustom(CountedBulletAlloc, std::free);
    return true;
}();

}  // namespace

PhysicsAllocationCounter::PhysicsAllocationCounter() : _bulletBefore(bulletAllocations.load()) {}

std::size_t PhysicsAllocationCounter::Bullets() const {
    return bulletAllocations.load() - _bulletBefore;
}

}  // namespace Testing
