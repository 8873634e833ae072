#pragma once

#include "platform/maths/Maths.h"
#include "platform/scene/FrameSystem.h"
#include "platform/time/TweenHandle.h"
#include "platform/time/TweenOptions.h"
#include "platform/time/TweenPool.h"
#include "platform/time/TweenTarget.h"

#include <cstdint>

namespace Platform {

class FrameClock;
class Scene;
class Transform;

// A scene's tweens and delayed calls, advanced once a frame in the tween slot
// (after the routines, before the late updates) by the frame's game time, or
// by real time for those on TweenClock::Real.
//
// Every tween runs from the target's value at the moment it begins running,
// that is in the first tween step after its delay is over, to the end value
// given when it starts, over `seconds`, eased by Ease::OutQuad (DefaultEase)
// unless its options pick another ease. A tween started during a frame first
// advances in the next frame's tween step; its last step writes the end value
// exactly, then runs its completion action.
//
// A tween whose target is destroyed stops without touching it and without
// its completion action. Hiding a target does not pause its tweens. Tweens
// may be started, killed and completed from completion actions, getters and
// setters. Running tweens allocate nothing; starting one may, when the pool
// grows or a callable is too big to keep inline.
//
// Game code finds its scene's facility with Tweens::Of(GetScene()):
//   Tweens::Of(GetScene()).MoveAxis(GetTransform(), WorldAxis::Z, 40.0f, 1.2f,
//                                   TweenOptions().Easing(Ease::OutCubic));
class Tweens : public FrameSystem {
public:
    // Made by the scene it belongs to, whose frame it joins.
    explicit Tweens(Scene& scene);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The facility of that scene.
    static Tweens& Of(Scene& scene);

    // World position, local position, one world coordinate (the others are left
    // to other code), local scale.
    TweenHandle Move(Transform& transform, Vec3 end, float seconds, TweenOptions options = {});
    TweenHandle MoveLocal(Transform& transform, Vec3 end, float seconds, TweenOptions options = {});
    TweenHandle MoveAxis(Transform& transform, WorldAxis axis, float end, float seconds,
                         TweenOptions options = {});
    TweenHandle Scale(Transform& transform, Vec3 end, float seconds, TweenOptions options = {});

    // Any float through a getter and a setter: an alpha, a radius, a thickness.
    // The target is what KillAll finds it by and, if it can die, its owner.
    TweenHandle Float(TweenTarget target, FloatGetter get, FloatSetter set, float end,
                      float seconds, TweenOptions options = {});

    // A colour with alpha through a getter and a setter: an image's colour. The
    // channels move together along the ease; the setter keeps them in range.
    TweenHandle Rgba(TweenTarget target, ColorGetter get, ColorSetter set, glm::vec4 end,
                     float seconds, TweenOptions options = {});

    // Calls action once `seconds` from now on the given clock; dropped if the
    // target dies first. Complete runs it at once, Kill drops it.
    TweenHandle CallAfter(float seconds, TweenAction action, TweenClock clock = TweenClock::Game,
                          TweenTarget target = {});

    // Waiting out its delay or running.
    bool IsActive(TweenHandle handle) const;
    // Stops it where it is; its completion action does not run.
    void Kill(TweenHandle handle);
    // Writes its end value, then runs its completion action.
    void Complete(TweenHandle handle);
    // The same for every tween and call whose target is at that address (a
    // transform, a component, any object used as a target) started before the call.
    void KillAll(const void* target);
    void CompleteAll(const void* target);

    // Tweens and calls waiting or running.
    std::uint32_t ActiveCount() const { return _activeCount; }

    void OnTweenStep() override;

private:
    TweenHandle Start(TweenKind kind, TweenTarget target, float seconds, TweenOptions&& options);
    TweenHandle StartOnTransform(TweenKind kind, Transform& transform, Vec3 end, float seconds,
                                 TweenOptions&& options);
    TweenRecord* Find(TweenHandle handle);
    void Advance(std::uint32_t index, float gameSeconds, float realSeconds);
    void End(TweenRecord& record);
    void Finish(TweenRecord& record);

    Scene& _scene;
    const FrameClock& _clock;
    TweenPool _pool;
    std::uint32_t _activeCount = 0;
    std::uint64_t _nextSerial = 1;
};

}  // namespace Platform
