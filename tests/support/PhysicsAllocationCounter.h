#pragma once

#include "tests/support/AllocationCounter.h"

#include <cstddef>

namespace Testing {

// Counts, while it lives, both operator new and Bullet's own allocations
// (Bullet allocates through malloc, which the operator new counter cannot see;
// its allocator is routed through a count for the whole test run).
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
