/*
 * Turns pointer and key events into held states that last and down or up flags that live for one
 * frame. BeginFrame clears only those flags, so it must run before the frame's events are fed in.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Platform {

void InputState::SetScreenSize(Vec2 pixels) {
    assert(pixels.x >= 1.0f && pixels.y >= 1.0f && "a screen is at least one pixel each way");
    _screenSize = pixels;
    // A smaller screen can leave old positions outside: x = 1000 becomes 720 on a screen 720 wide.
    _pointerPosition = OnScreen(_pointerPosition);
    _pointerPressPosition = OnScreen(_pointerPressPosition);
}

Vec2 InputState::OnScreen(Vec2 position) const {
    // Written so a NaN fails every comparison and falls to the last value.
    const auto clamp = [](float value, float last, float size) {
        return value >= 0.0f ? std::min(value, size) : (value < 0.0f ? 0.0f : last);
    };
    return {clamp(position.x, _pointerPosition.x, _screenSize.x),
            clamp(position.y, _pointerPosition.y, _screenSize.y)};
}

void InputState::BeginFrame() {
    _keysDown.fill(false);
    _keysUp.fill(false);
    _pointerWentDown = false;
    _pointerWentUp = false;
}

void InputState::PressKey(Key key) {
    // A press and release within one frame leave both flags set, so a quick tap is not lost.
    if (!_keysHeld[Index(key)]) {
        _keysDown[Index(key)] = true;
        _keysHeld[Index(key)] = true;
    }
}

void InputState::ReleaseKey(Key key) {
    if (_keysHeld[Index(key)]) {
        _keysHeld[Index(key)] = false;
        _keysUp[Index(key)] = true;
    }
}

void InputState::ReleaseAllKeys() {
    for (std::size_t key = 0; key < _keysHeld.size(); ++key) {
        // Only keys that are held report going up.
        ReleaseKey(static_cast<Key>(key));
    }
}

void InputState::PointerDown(Vec2 position) {
    _pointerPosition = OnScreen(position);
    // Copied after clamping, so both positions agree.
    _pointerPressPosition = _pointerPosition;
    _pointerWentDown = true;
    _pointerHeld = true;
}

void InputState::PointerUp(Vec2 position) {
    _pointerPosition = OnScreen(position);
    _pointerWentUp = true;
    _pointerHeld = false;
}

}  // namespace Platform
