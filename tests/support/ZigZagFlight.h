#pragma once

#include "platform/maths/Maths.h"

#include <cstddef>
#include <iterator>

namespace Testing {

// The hardest flight the player's drag can make: full speed, with instant reversals along
// x and z and across the diagonals, at uneven intervals, round and round.
class ZigZagFlight {
public:
    // The player's default speed, in world units per second.
    static constexpr float Speed = 5.0f;

    explicit ZigZagFlight(Platform::Vec3 start) : _position(start) {}

    // How long the flight takes to come round to its first leg again.
    static constexpr float CycleSeconds() {
        float total = 0.0f;
        for (const Leg& leg : Legs) {
            total += leg.seconds;
        }
        return total;
    }

    // Where the helicopter is after one more step of `seconds`.
    Platform::Vec3 Advance(float seconds) {
        _legTime += seconds;
        if (_legTime >= Legs[_leg].seconds) {
            _legTime -= Legs[_leg].seconds;
            _leg = (_leg + 1) % std::size(Legs);
        }
        _position += Legs[_leg].direction * (Speed * seconds);
        return _position;
    }

private:
    // A straight stretch of flight; the next one starts at once, at full speed.
    struct Leg {
        Platform::Vec3 direction;
        float seconds;
    };
    static constexpr Leg Legs[] = {
        {{1.0f, 0.0f, 0.0f}, 1.0f},   {{-1.0f, 0.0f, 0.0f}, 1.5f}, {{1.0f, 0.0f, 0.0f}, 0.5f},
        {{0.0f, 0.0f, 1.0f}, 1.2f},   {{0.0f, 0.0f, -1.0f}, 0.7f}, {{0.6f, 0.0f, 0.8f}, 1.3f},
        {{-0.6f, 0.0f, -0.8f}, 0.6f}, {{-0.8f, 0.0f, 0.6f}, 0.9f}, {{0.8f, 0.0f, -0.6f}, 1.1f},
    };

    Platform::Vec3 _position;
    std::size_t _leg = 0;
    float _legTime = 0.0f;
};

}  // namespace Testing
