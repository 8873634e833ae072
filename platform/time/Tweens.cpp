/*
 * Keeps tweens and delayed calls as pooled records and moves the active ones forward in each tween
 * step. Every starting method goes through Start, which fills the shared fields and returns a
 * handle of slot index and generation; the fields special to a kind are then added through Find.
 * Advance waits out the delay, reads the start value once, writes eased values and passes to
 * Finish when the time is up. End changes the generation at once, so handles go dead immediately,
 * while the slot itself is released when OnTweenStep next visits it.
 */
#include "platform/time/Tweens.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameClock.h"
#include "platform/time/TweenAccess.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <vector>

namespace Platform {
namespace {

// Frame times are sums of float steps; a tween within this of its end is
// over, so 60 frames of 1/60 s make one second.
constexpr double TimeTolerance = 1e-5;

// Not clamped: overshooting eases pass the end and come back.
glm::vec4 LerpUnclamped(glm::vec4 from, glm::vec4 to, float fraction) {
    // A fraction of 1.1 between 0 and 10 gives 11.
    return from + (to - from) * fraction;
}

}  // namespace

Tweens::Tweens(Scene& scene) : _scene(scene), _clock(scene.Time()) { scene.AddSystem(*this); }

Tweens::~Tweens() { _scene.RemoveSystem(*this); }

Tweens& Tweens::Of(Scene& scene) { return scene.GetTweens(); }

TweenHandle Tweens::Move(Transform& transform, Vec3 end, float seconds, TweenOptions options) {
    return StartOnTransform(TweenKind::Position, transform, end, seconds, std::move(options));
}

TweenHandle Tweens::MoveLocal(Transform& transform, Vec3 end, float seconds, TweenOptions options) {
    return StartOnTransform(TweenKind::LocalPosition, transform, end, seconds, std::move(options));
}

TweenHandle Tweens::MoveAxis(Transform& transform, WorldAxis axis, float end, float seconds,
                             TweenOptions options) {
    // The end value fills all three coordinates because the write step takes it from x whichever
    // axis is driven.
    const TweenHandle handle = StartOnTransform(TweenKind::PositionAxis, transform, Vec3{end},
                                                seconds, std::move(options));
    if (TweenRecord* record = Find(handle)) {
        record->axis = axis;
    }
    return handle;
}

TweenHandle Tweens::Scale(Transform& transform, Vec3 end, float seconds, TweenOptions options) {
    return StartOnTransform(TweenKind::LocalScale, transform, end, seconds, std::move(options));
}

TweenHandle Tweens::Float(TweenTarget target, FloatGetter get, FloatSetter set, float end,
                          float seconds, TweenOptions options) {
    assert(get && set && "a float tween needs both a getter and a setter");
    const TweenHandle handle = Start(TweenKind::Float, target, seconds, std::move(options));
    // Find gives null when Start refused a dead target; the callables are then dropped with the
    // arguments.
    if (TweenRecord* record = Find(handle)) {
        record->get = std::move(get);
        record->set = std::move(set);
        record->to = glm::vec4{end};
    }
    return handle;
}

TweenHandle Tweens::Rgba(TweenTarget target, ColorGetter get, ColorSetter set, glm::vec4 end,
                         float seconds, TweenOptions options) {
    assert(get && set && "a colour tween needs both a getter and a setter");
    const TweenHandle handle = Start(TweenKind::Rgba, target, seconds, std::move(options));
    if (TweenRecord* record = Find(handle)) {
        record->getColor = std::move(get);
        record->setColor = std::move(set);
        record->to = end;
    }
    return handle;
}

TweenHandle Tweens::CallAfter(float seconds, TweenAction action, TweenClock clock,
                              TweenTarget target) {
    // A delayed call is a tween of zero duration whose delay is the whole wait, so it finishes in
    // the first step that gets past the delay.
    return Start(TweenKind::Call, target, 0.0f,
                 TweenOptions().Delay(seconds).Clock(clock).OnComplete(std::move(action)));
}

TweenHandle Tweens::StartOnTransform(TweenKind kind, Transform& transform, Vec3 end, float seconds,
                                     TweenOptions&& options) {
    const TweenHandle handle = Start(kind, TweenTarget(transform), seconds, std::move(options));
    if (TweenRecord* record = Find(handle)) {
        record->transform = Ref<Transform>(transform);
        record->to = glm::vec4{end, 0.0f};
    }
    return handle;
}

TweenHandle Tweens::Start(TweenKind kind, TweenTarget target, float seconds,
                          TweenOptions&& options) {
    // A target made without an object counts as alive, so only dead ones are refused. The empty
    // handle has generation 0, which no record ever carries.
    if (!target.IsAlive()) {
        return {};
    }
    const std::uint32_t index = _pool.Acquire();
    TweenRecord& record = _pool[index];
    record.state = TweenState::Active;
    record.kind = kind;
    record.ease = options._ease;
    record.clock = options._clock;
    record.startFrame = _clock.FrameCount();
    record.serial = _nextSerial++;
    // Negative times become 0. With a duration of 0 the tween goes straight to its end value in
    // the first step after its delay.
    record.delay = std::max(static_cast<double>(options._delay), 0.0);
    record.duration = std::max(static_cast<double>(seconds), 0.0);
    record.target = target;
    record.onComplete = std::move(options._onComplete);
    ++_activeCount;
    return {index, record.generation};
}

bool Tweens::IsActive(TweenHandle handle) const {
    if (handle.index >= _pool.Size()) {
        return false;
    }
    const TweenRecord& record = _pool[handle.index];
    // The state alone is not enough, as the slot may hold a newer tween: a handle made with
    // generation 1 fails once End has raised the record to 2.
    return record.state == TweenState::Active && record.generation == handle.generation;
}

TweenRecord* Tweens::Find(TweenHandle handle) {
    return IsActive(handle) ? &_pool[handle.index] : nullptr;
}

void Tweens::Kill(TweenHandle handle) {
    if (TweenRecord* record = Find(handle)) {
        End(*record);
    }
}

void Tweens::Complete(TweenHandle handle) {
    if (TweenRecord* record = Find(handle)) {
        Finish(*record);
    }
}

void Tweens::KillAll(const void* target) {
    // Null is also the key of records without a target, so going on would end every untargeted
    // delayed call.
    if (!target) {
        return;
    }
    for (std::uint32_t i = 0; i < _pool.Size(); ++i) {
        TweenRecord& record = _pool[i];
        if (record.state == TweenState::Active && record.target.Key() == target) {
            End(record);
        }
    }
}

void Tweens::CompleteAll(const void* target) {
    if (!target) {
        return;
    }
    // Completion actions may start tweens on the same target; those stay.
    const std::uint64_t startedBefore = _nextSerial;
    // A new tween may take a slot ahead of this walk, so position says nothing about age and the
    // serial number decides.
    for (std::uint32_t i = 0; i < _pool.Size(); ++i) {
        TweenRecord& record = _pool[i];
        if (record.state == TweenState::Active && record.target.Key() == target &&
            record.serial < startedBefore) {
            Finish(record);
        }
    }
}

void Tweens::OnTweenStep() {
    const float gameSeconds = _clock.DeltaTime();
    const float realSeconds = _clock.UnscaledDeltaTime();
    // Records never move, so tweens started by the callables below are safe to
    // add mid-walk; they carry this frame's number and wait for the next.
    for (std::uint32_t i = 0; i < _pool.Size(); ++i) {
        switch (_pool[i].state) {
            case TweenState::Free:
                break;
            case TweenState::Ended:
                _pool.Release(i);
                break;
            case TweenState::Active:
                Advance(i, gameSeconds, realSeconds);
                break;
        }
    }
}

void Tweens::Advance(std::uint32_t index, float gameSeconds, float realSeconds) {
    TweenRecord& record = _pool[index];
    if (record.startFrame == _clock.FrameCount()) {
        return;
    }
    Transform* transform = nullptr;
    if (!TweenAccess::Resolve(record, transform)) {
        End(record);
        return;
    }
    record.elapsed +=
        static_cast<double>(record.clock == TweenClock::Real ? realSeconds : gameSeconds);
    // Time beyond the delay counts towards the run: with a delay of 0.2, a duration of 1 and 0.7
    // elapsed, the tween is at 0.5.
    const double runSeconds = record.elapsed - record.delay;
    if (runSeconds + TimeTolerance < 0.0) {
        return;
    }
    // Read after the delay, so changes made to the target while the tween waited are its starting
    // point. A delayed call has no value to read.
    if (!record.running && record.kind != TweenKind::Call) {
        record.running = true;
        record.from = TweenAccess::Read(record, transform);
        // Going on would write over the end value of a tween its getter had completed, or end the
        // record twice and upset the active count.
        if (record.state != TweenState::Active) {
            return;  // the getter ended it
        }
    }
    // This test also keeps a zero duration away from the division below.
    if (runSeconds + TimeTolerance >= record.duration) {
        Finish(record);
        return;
    }
    // The tolerance lets a run time just under zero through, such as -0.000005, which is raised to
    // 0 here.
    const auto progress = static_cast<float>(std::max(runSeconds, 0.0) / record.duration);
    TweenAccess::Write(record, transform,
                       LerpUnclamped(record.from, record.to, Eased(record.ease, progress)));
}

void Tweens::End(TweenRecord& record) {
    record.state = TweenState::Ended;
    // The wrap skips 0, keeping that generation free for the empty handle.
    record.generation = record.generation == UINT32_MAX ? 1 : record.generation + 1;
    --_activeCount;
}

void Tweens::Finish(TweenRecord& record) {
    // Ended first: a setter or action that kills or completes it finds nothing.
    End(record);
    // Resolved afresh because Complete and CompleteAll arrive here without passing through
    // Advance. A dead target gets neither the write nor the action.
    Transform* transform = nullptr;
    if (!TweenAccess::Resolve(record, transform)) {
        return;
    }
    if (record.kind != TweenKind::Call) {
        // Writing the stored end value avoids rounding from the interpolation and works even if
        // the delay was never over and no start value was read.
        TweenAccess::Write(record, transform, record.to);
    }
    // Moved into a local so the action runs from this call's own copy and the record no longer
    // holds it.
    const TweenAction action = std::move(record.onComplete);
    if (action) {
        action();
    }
}

}  // namespace Platform
