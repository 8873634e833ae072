/*
 * Takes slots from the free list, last released first, and adds a chunk of 64 records only when
 * both the list and the existing chunks are used up.
 */
#include "platform/time/TweenPool.h"

namespace Platform {

std::uint32_t TweenPool::Acquire() {
    if (_firstFree != NoSlot) {
        const std::uint32_t index = _firstFree;
        _firstFree = (*this)[index].nextFree;
        return index;
    }
    if (_size == _chunks.size() * ChunkSize) {
        _chunks.push_back(std::make_unique<TweenRecord[]>(ChunkSize));
    }
    return _size++;
}

void TweenPool::Release(std::uint32_t index) {
    TweenRecord& record = (*this)[index];
    // Kept across the reset so that old handles still mismatch.
    const std::uint32_t generation = record.generation;
    record = TweenRecord{};
    record.generation = generation;
    record.nextFree = _firstFree;
    _firstFree = index;
}

}  // namespace Platform
