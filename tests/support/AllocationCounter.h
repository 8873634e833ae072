#pragma once

#include <cstddef>

namespace Testing {

// Counts heap allocations made through operator new while it lives.
// The test binary replaces the global operator new to feed it.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;
};

}  // namespace Testing
