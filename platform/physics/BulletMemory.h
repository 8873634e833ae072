#pragma once

#include <cstddef>

namespace Platform {

// Bullet's memory, kept for reuse. Bullet allocates while it runs (each new pair of
// touching compound bodies builds its child algorithms), so a swinging ragdoll would
// reach the system heap every step; blocks freed by Bullet go back to a free list of
// their size class and the next request of that class takes one from there. A class
// that runs out takes as many new blocks as it has in one go, so a working set that
// creeps up (a few more touching limbs at each swing of the ladder) reaches the heap
// only a handful of times, and a settled simulation not at all. Installed before main, ahead of
// any Bullet object; Bullet runs on the game's one thread, and a lock keeps any other
// thread safe too.
class BulletMemory {
public:
    // Requests Bullet has made since the program began.
    static std::size_t Requests();
    // Of those, the ones the free lists could not serve, which went to the heap.
    static std::size_t HeapAllocations();
    // Bytes taken from the heap and not given back: in use by Bullet or kept for reuse.
    static std::size_t HeldBytes();
};

}  // namespace Platform
