#pragma once

#include "platform/time/TweenRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// Tween records in fixed chunks, so a record never moves: a callable that
// starts tweens while it runs cannot pull its own record from under itself.
// Slots are reused through a free list, so only growth allocates.
class TweenPool {
public:
    // A slot in the Free state, made fresh or reused; its generation is kept.
    std::uint32_t Acquire();
    // Lets go of the record's callables and puts its slot on the free list.
    void Release(std::uint32_t index);

    TweenRecord& operator[](std::uint32_t index) {
        return _chunks[index >> ChunkShift][index & ChunkMask];
    }
    const TweenRecord& operator[](std::uint32_t index) const {
        return _chunks[index >> ChunkShift][index & ChunkMask];
    }
    // Slots ever made; indices below it are valid.
    std::uint32_t Size() const { return _size; }

private:
    static constexpr std::uint32_t ChunkShift = 6;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkShift;
    static constexpr std::uint32_t ChunkMask = ChunkSize - 1;
    static constexpr std::uint32_t NoSlot = UINT32_MAX;

    std::vector<std::unique_ptr<TweenRecord[]>> _chunks;
    std::uint32_t _size = 0;
    std::uint32_t _firstFree = NoSlot;
};

}  // namespace Platform
