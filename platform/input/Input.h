#pragma once

#include "platform/maths/Maths.h"

#include <array>
#include <cstdint>

namespace Platform {

// The keys the game and its tools read.
enum class Key : std::uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Escape,
    Space,
    Return,
    Count
};

// The frame's input: the primary pointer (a finger or the left mouse button)
// and the keys: which went down or up this frame, and which are held. Screen positions are pixels,
// x right, y up, kept on the screen whatever the source reports: a position off it is moved to its
// nearest edge, and a coordinate that is not a number keeps its last value.
class InputState {
public:
    bool GetKeyDown(Key key) const { return _keysDown[Index(key)]; }
    // True in every frame the key is down, the frame it went down included.
    bool GetKey(Key key) const { return _keysHeld[Index(key)]; }
    bool GetKeyUp(Key key) const { return _keysUp[Index(key)]; }
    bool PointerWentDown() const { return _pointerWentDown; }
    // True in every frame the pointer is down, the frame it went down included.
    bool PointerHeld() const { return _pointerHeld; }
    bool PointerWentUp() const { return _pointerWentUp; }
    Vec2 PointerPosition() const { return _pointerPosition; }
    // Where the latest press began (kept after it lifts).
    Vec2 PointerPressPosition() const { return _pointerPressPosition; }

    Vec2 ScreenSize() const { return _screenSize; }
    // Each side from one pixel up.
    void SetScreenSize(Vec2 pixels);

    // Fed by the input source at the start of each frame.
    void BeginFrame();
    // A key already held goes down again only after it went up: holding repeats nothing.
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void ReleaseAllKeys();
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position) { _pointerPosition = OnScreen(position); }
    void PointerUp(Vec2 position);

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    Vec2 OnScreen(Vec2 position) const;

    Vec2 _screenSize{1080.0f, 1920.0f};
    std::array<bool, static_cast<std::size_t>(Key::Count)> _keysDown{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> _keysHeld{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> _keysUp{};
    bool _pointerWentDown = false;
    bool _pointerHeld = false;
    bool _pointerWentUp = false;
    Vec2 _pointerPosition{0.0f};
    Vec2 _pointerPressPosition{0.0f};
};

// Where a frame's input comes from: the window, or a script replayed by frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(std::int64_t frame, InputState& input) = 0;
};

}  // namespace Platform
