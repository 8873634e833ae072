#pragma once

#include <cstdint>

namespace Platform {

// The frame's view of time. Game time is real time scaled by the time scale;
// inside a physics step the frame's time step is the physics step length.
class FrameClock {
public:
    float DeltaTime() const { return _inPhysicsStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    // Scaled game time since the engine started, at the start of this frame.
    double Time() const { return _time; }
    // Real time since the engine started, unaffected by the time scale.
    double UnscaledTime() const { return _unscaledTime; }
    // 1 in the first frame; 0 before any frame has begun.
    std::int64_t FrameCount() const { return _frameCount; }
    bool InPhysicsStep() const { return _inPhysicsStep; }

private:
    friend class Engine;

    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = 1.0f / 120.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    std::int64_t _frameCount = 0;
    bool _inPhysicsStep = false;
};

}  // namespace Platform
