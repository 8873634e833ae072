#pragma once

#include <cstdint>

namespace Platform {

// Names one tween or delayed call of a Tweens facility. It reads as dead once
// that tween has finished or was killed, even after its slot is reused.
struct TweenHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a tween

    friend bool operator==(TweenHandle, TweenHandle) = default;
};

}  // namespace Platform
