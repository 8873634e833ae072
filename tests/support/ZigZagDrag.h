#pragma once

#include "platform/input/Input.h"
#include "platform/maths/Maths.h"
#include "tests/support/ZigZagFlight.h"

#include <cstdint>

namespace Testing {

// Holds the pointer down mid-screen and drags it along the zig-zag's direction, so the
// helicopter flies through PlayerInput as a player's drag would fly it.
class ZigZagDrag : public Platform::InputSource {
public:
    static constexpr Platform::Vec2 Screen{1280.0f, 720.0f};

    explicit ZigZagDrag(float frameSeconds) : _frameSeconds(frameSeconds) {}

    void Poll(std::int64_t, Platform::InputState& input) override {
        constexpr Platform::Vec2 centre = Screen * 0.5f;
        if (!input.PointerHeld()) {
            input.PointerDown(centre);
            return;
        }
        const Platform::Vec3 to = _path.Advance(_frameSeconds);
        const Platform::Vec3 move = to - _position;
        _position = to;
        // Screen x is the world's x, screen y its z; the drag's length does not matter.
        input.PointerMove(centre + Platform::Vec2{move.x, move.z} *
                                       (100.0f / ZigZagFlight::Speed / _frameSeconds));
    }

private:
    float _frameSeconds;
    ZigZagFlight _path{Platform::Vec3{0.0f}};
    Platform::Vec3 _position{0.0f};
};

}  // namespace Testing
