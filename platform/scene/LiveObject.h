#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// Identity of a scene object or component that outlives it: once the target
// is freed its slot's generation moves on, so an old id reads as dead.
struct LiveId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never denotes a live target

    friend bool operator==(LiveId, LiveId) = default;
};

// Base of everything a checked reference can point at. Takes a slot on
// construction and releases it on destruction.
class LiveObject {
public:
    LiveObject();
    ~LiveObject();
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

    LiveId GetLiveId() const { return _liveId; }

    // Inline: every checked reference asks, many times a frame.
    static bool IsAlive(LiveId id) {
        return id.slot < _generations.size() && _generations[id.slot] == id.generation;
    }

private:
    // Each slot's generation: odd while its object lives, even once it is freed, so only
    // the id of a live object matches. Slot 0 is never handed out. Constant-initialised,
    // so it is there before, and outlives, any object made or freed at start-up or exit.
    static constinit inline std::vector<std::uint32_t> _generations;
    static constinit inline std::vector<std::uint32_t> _freeSlots;

    LiveId _liveId;
};

}  // namespace Platform
