#pragma once

// The input the loader's fuzz harness plays into every level that loads, one step a
// frame, so hostile data meets the code of taps, drags, clicks, game starts, hits,
// defeats, retries and reloads, not only that of its first frames.

#include "platform/input/Input.h"

#include <cstdint>
#include <initializer_list>

namespace Testing {

class HarnessInput : public Platform::InputSource {
public:
    // The frame the harness makes long, so spawns and cooldowns come due in it.
    static constexpr std::int64_t LongFrame = 4;
    // The frame that asks for a reload; the harness runs one more, the new scene's first.
    static constexpr std::int64_t LastFrame = 7;

    explicit HarnessInput(Platform::Vec2 screen) : _centre(screen * 0.5f) {}

    void Poll(std::int64_t frame, Platform::InputState& input) override {
        using Platform::Key;
        input.ReleaseAllKeys();
        switch (frame) {
            case 1:  // a press on whatever lies in the middle, in a menu's first frame
                input.PointerDown(_centre);
                break;
            case 2:  // released where it began: a click
                input.PointerUp(_centre);
                break;
            case 3:  // a press a start menu counts: the game starts
                input.PointerDown(_centre);
                break;
            case LongFrame:  // a drag, which steers the helicopter
                input.PointerMove(_centre + Platform::Vec2{60.0f, 80.0f});
                break;
            case 5:  // let go; every enemy defeated, the helicopter hit
                input.PointerUp(_centre);
                Press(input, {Key::K, Key::T});
                break;
            case 6:  // the level failed and retried
                Press(input, {Key::G});
                break;
            case LastFrame:  // the next level, and the scene reloaded
                Press(input, {Key::H, Key::Escape});
                break;
            default:
                break;
        }
    }

private:
    static void Press(Platform::InputState& input, std::initializer_list<Platform::Key> keys) {
        for (const Platform::Key key : keys) {
            input.PressKey(key);
        }
    }

    Platform::Vec2 _centre;
};

}  // namespace Testing
