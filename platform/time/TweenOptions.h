#pragma once

#include "platform/time/Easing.h"

#include <glm/vec4.hpp>

#include <functional>
#include <utility>

namespace Platform {

// What tweens call: completion actions and delayed calls, getters and setters.
using TweenAction = std::function<void()>;
using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
// Red, green, blue and alpha, as a material or an image holds them.
using ColorGetter = std::function<glm::vec4()>;
using ColorSetter = std::function<void(glm::vec4)>;

// The world coordinate a MoveAxis tween drives.
enum class WorldAxis : std::uint8_t { X, Y, Z };

// Which time a tween or delayed call runs on: game time stands still while the
// time scale is 0; real time does not (a menu that must hide while paused).
enum class TweenClock : std::uint8_t { Game, Real };

// How a tween runs, set once when it starts:
//   TweenOptions().Easing(Ease::OutCubic).Delay(0.2f).OnComplete([this] { Land(); })
class TweenOptions {
public:
    TweenOptions& Easing(Ease ease) & {
        _ease = ease;
        return *this;
    }
    TweenOptions&& Easing(Ease ease) && { return std::move(Easing(ease)); }
    // Seconds to wait before the tween reads its start value and begins.
    TweenOptions& Delay(float seconds) & {
        _delay = seconds;
        return *this;
    }
    TweenOptions&& Delay(float seconds) && { return std::move(Delay(seconds)); }
    TweenOptions& Clock(TweenClock clock) & {
        _clock = clock;
        return *this;
    }
    TweenOptions&& Clock(TweenClock clock) && { return std::move(Clock(clock)); }
    // Runs once, in the tween step the tween reaches its end, or when it is
    // completed early; never when it is killed or its target dies.
    TweenOptions& OnComplete(TweenAction action) & {
        _onComplete = std::move(action);
        return *this;
    }
    TweenOptions&& OnComplete(TweenAction action) && {
        return std::move(OnComplete(std::move(action)));
    }

private:
    friend class Tweens;

    Ease _ease = DefaultEase;
    TweenClock _clock = TweenClock::Game;
    float _delay = 0.0f;
    TweenAction _onComplete;
};

}  // namespace Platform
