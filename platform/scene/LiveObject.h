#pragma once

#include <cstdint>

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

    static bool IsAlive(LiveId id);

private:
    LiveId _liveId;
};

}  // namespace Platform
