/*
 * Replaces the global operator new and delete with versions built on malloc and free, and counts
 * the requests made while a counter lives. The count is shared by the whole program, so
 * allocations on other threads are included, and creating a second counter sets the first one's
 * count back to zero.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// A number and not a flag, so counting goes on until the last of several overlapping counters is
// gone.
std::atomic<int> activeCounters{0};
std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
    if (activeCounters.load(std::memory_order_relaxed) > 0) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc may return null for a size of zero, which would be mistaken for running out of
    // memory, so one byte is requested instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc{};
}

}  // namespace

// Every form that pairs with the plain delete below is replaced, so that a
// sanitizer never sees memory from its own new freed with our delete.
void* operator new(std::size_t size) { return Allocate(size); }
// An exception leaving a noexcept function would end the program, so failure is turned into null
// here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace Testing {

AllocationCounter::AllocationCounter() {
    allocations.store(0);
    activeCounters.fetch_add(1);
}

AllocationCounter::~AllocationCounter() { activeCounters.fetch_sub(1); }

std::size_t AllocationCounter::Count() const { return allocations.load(); }

}  // namespace Testing
