/*
 * Keeps key and pointer state: BeginFrame clears the one-frame flags before new events set them,
 * while pointer position and held state carry over.
 */
#include "platform/Input.h"

namespace Platform {

void InputState::BeginFrame() {
    _keysDown.fill(false);
    _pointerWentDown = false;
    _pointerWentUp = false;
}

void InputState::PointerDown(Vec2 position) {
    _pointerPosition = position;
    _pointerPressPosition = position;
    _pointerWentDown = true;
    _pointerHeld = true;
}

void InputState::PointerUp(Vec2 position) {
    _pointerPosition = position;
    _pointerWentUp = true;
    _pointerHeld = false;
}

}  // namespace Platform
