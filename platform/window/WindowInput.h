#pragma once

#include "platform/input/Input.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace Platform {

class SdlWindow;

// The window's events, read at the start of each frame into the frame's
// InputState. The left mouse button and the first finger down are one pointer:
// a touch screen's mouse events that SDL makes up from fingers are dropped, so
// a tap counts once. A resize gives the input its new screen size (in points,
// as the pointer is); losing focus lets go of a held pointer. Keys A-Z, Escape,
// Space and Return go to the game's keys.
class WindowInput final : public InputSource {
public:
    // With a `pointer` source, the mouse and touch are ignored and that source
    // moves the pointer after the window's own events each frame.
    explicit WindowInput(const SdlWindow& window, InputSource* pointer = nullptr)
        : _window(window), _pointer(pointer) {}

    void Poll(std::int64_t frame, InputState& input) override;
    // The window was closed, or the system asked the game to quit.
    bool QuitAsked() const { return _quit; }

private:
    void Handle(const SDL_Event& event, InputState& input);
    void HandleMouse(const SDL_Event& event, InputState& input);
    void HandleFinger(const SDL_Event& event, InputState& input);
    // SDL's y runs down; the game's runs up.
    Vec2 FromWindow(float x, float y, const InputState& input) const;

    const SdlWindow& _window;
    InputSource* _pointer;
    std::optional<SDL_FingerID> _finger;  // the finger that holds the pointer
    bool _quit = false;
};

}  // namespace Platform
