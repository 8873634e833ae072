#pragma once

#include "platform/maths/Maths.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/time/Easing.h"
#include "platform/time/TweenOptions.h"
#include "platform/time/TweenTarget.h"

#include <cstdint>

namespace Platform {

// What a tween moves; a delayed call moves nothing.
enum class TweenKind : std::uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalScale,
    Float,
    Rgba,
    Call
};

// Free: in the pool's free list. Active: waiting out its delay or running.
// Ended: finished or killed; its callables are let go on the next tween step,
// so none is destroyed while it may still be running.
enum class TweenState : std::uint8_t { Free, Active, Ended };

// One tween or delayed call. Transform tweens keep their values in x, y and z,
// float tweens in x, colour tweens in all four.
struct TweenRecord {
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Call;
    Ease ease = DefaultEase;
    TweenClock clock = TweenClock::Game;
    WorldAxis axis = WorldAxis::X;
    bool running = false;  // past its delay, start value read
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
    std::int64_t startFrame = 0;
    std::uint64_t serial = 0;  // order of starting, across the facility
    double elapsed = 0.0;      // seconds since it started, delay included
    double delay = 0.0;
    double duration = 0.0;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    Ref<Transform> transform;
    TweenTarget target;
    FloatGetter get;
    FloatSetter set;
    ColorGetter getColor;
    ColorSetter setColor;
    TweenAction onComplete;
};

}  // namespace Platform
