/*
 * Reports Bullet's heap allocations since construction by subtracting the running total saved then
 * from the current one.
 */
#include "tests/support/PhysicsAllocationCounter.h"

#include "platform/physics/BulletMemory.h"

namespace Testing {

PhysicsAllocationCounter::PhysicsAllocationCounter()
    : _bulletBefore(Platform::BulletMemory::HeapAllocations()) {}

std::size_t PhysicsAllocationCounter::Bullets() const {
    return Platform::BulletMemory::HeapAllocations() - _bulletBefore;
}

}  // namespace Testing
