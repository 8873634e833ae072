/*
 * Turns SDL's events into changes to an InputState that has one pointer and a set of keys. Poll
 * empties SDL's queue through Handle, which passes mouse and finger events on to their own
 * methods. When _pointer is set, those events are dropped and it is polled instead, after the
 * queue. Otherwise mouse and finger share the one pointer: _finger holds the id of the finger in
 * charge, and while it is set the mouse is ignored.
 */
#include "platform/window/WindowInput.h"

#include "platform/window/SdlWindow.h"

namespace Platform {
namespace {

// Keys not listed here give nullopt, and the callers ignore them.
std::optional<Key> KeyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        // SDL's letter codes run on without gaps, so the distance from SDLK_a carries over: SDLK_c
        // gives Key::A + 2. Key must keep its letters consecutive and in order for this.
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        default:
            return std::nullopt;
    }
}

}  // namespace

void WindowInput::Poll(std::int64_t frame, InputState& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event, input);
    }
    if (_pointer) {
        _pointer->Poll(frame, input);
    }
}

void WindowInput::Handle(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_KEYDOWN:
            // A held key makes SDL send repeated key-downs; only the first counts as a press.
            if (const auto key = KeyOf(event.key.keysym.sym); key && !event.key.repeat) {
                input.PressKey(*key);
            }
            break;
        case SDL_KEYUP:
            if (const auto key = KeyOf(event.key.keysym.sym)) {
                input.ReleaseKey(*key);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Keeps the height that FromWindow flips against in step with the window.
                input.SetScreenSize(_window.SizeInPoints());
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The window hears no more releases: let go of everything now.
                if (input.PointerHeld() && !_pointer) {
                    input.PointerUp(input.PointerPosition());
                    // Forgetting the finger frees the pointer for a new touch. If the old finger's
                    // release does arrive, HandleFinger ignores it, as its id no longer matches.
                    _finger.reset();
                }
                input.ReleaseAllKeys();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            if (!_pointer) {
                HandleMouse(event, input);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (!_pointer) {
                HandleFinger(event, input);
            }
            break;
        default:
            break;
    }
}

void WindowInput::HandleMouse(const SDL_Event& event, InputState& input) {
    if (event.type == SDL_MOUSEMOTION) {
        // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID. HandleFinger deals
        // with the touch itself, so letting these through would count it twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID && !_finger) {
            input.PointerMove(FromWindow(static_cast<float>(event.motion.x),
                                         static_cast<float>(event.motion.y), input));
        }
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT || _finger) {
        return;
    }
    const Vec2 at = FromWindow(static_cast<float>(button.x), static_cast<float>(button.y), input);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.PointerDown(at);
    } else if (input.PointerHeld()) {
        input.PointerUp(at);
    }
}

void WindowInput::HandleFinger(const SDL_Event& event, InputState& input) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // Finger positions run 0..1 across the window.
    const Vec2 size = _window.SizeInPoints();
    const Vec2 at = FromWindow(finger.x * size.x, finger.y * size.y, input);
    if (event.type == SDL_FINGERDOWN) {
        // A touch is taken only when the pointer is free, so a finger cannot interrupt a mouse
        // drag or an earlier finger.
        if (!_finger && !input.PointerHeld()) {
            _finger = finger.fingerId;
            input.PointerDown(at);
        }
        return;
    }
    // Also true when _finger is empty, so moves and releases of a touch that was never taken stop
    // here.
    if (_finger != finger.fingerId) {
        return;  // a second finger: the pointer follows the first alone
    }
    if (event.type == SDL_FINGERMOTION) {
        input.PointerMove(at);
    } else {
        // Whatever is left is the followed finger lifting: the pointer is released where it left
        // the glass, and the next touch may take over.
        input.PointerUp(at);
        _finger.reset();
    }
}

// SDL measures y down from the top, InputState up from the bottom: with a screen height of 600, y
// = 150 becomes 450. x is unchanged.
Vec2 WindowInput::FromWindow(float x, float y, const InputState& input) const {
    return {x, input.ScreenSize().y - y};
}

}  // namespace Platform
