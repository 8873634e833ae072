#pragma once

#include "tests/support/AllocationCounter.h"

#include <cstddef>

namespace Testing {

// Counts, while it lives, both operator new and the heap allocations made for Bullet
// (Bullet allocates through its own allocator, which the operator new counter cannot
// see; the engine serves it from reused blocks and counts what reaches the heap).
class PhysicsAllocationCounter {
public:
    PhysicsAllocationCounter();

    std::size_t Ours() const { return _ours.Count(); }
    std::size_t Bullets() const;

private:
    std::size_t _bulletBefore;
    AllocationCounter _ours;
};

}  // namespace Testing
