/*
 * Steers the helicopter's body by pointer drag and holds it within the level's limits. The press
 * position is kept as an anchor, the drag away from it becomes a direction on the ground plane,
 * and the body is moved and tilted to match. Each update then clamps x and z, except that z runs
 * free between `moveToNextWaypoint` and the moment the body reaches the new waypoint's range, when
 * `nextWaypointEnter` is raised.
 */
#include "helicopter/PlayerInput.h"

#include "core/ComponentExtensions.h"
#include "core/EventCollection.h"
#include "flow/Waypoint.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameClock.h"
#include "platform/ui/UISystem.h"
#include "platform/view/DebugShapes.h"

#include <algorithm>

namespace Skyhoist {

using Platform::Vec3;

SKYHOIST_REGISTER_COMPONENT(PlayerInput, "PlayerInput");

namespace {

constexpr float MaxTiltDegrees = 5.0f;

}  // namespace

void PlayerInput::DeclareFields(Platform::FieldDeclarations<PlayerInput>& fields) {
    // The range starts above zero because MoveHelicopter divides by this speed to work out the
    // tilt.
    fields.Add("_heliMoveSpeed", &PlayerInput::_heliMoveSpeed).Range(0.001f, 1000.0f);
    fields.Add("_heliBody", &PlayerInput::_heliBody).Required();
    // X limits are world positions, while the Z limits below are offsets from the current
    // waypoint. Both pairs must be in order, as std::clamp needs its low bound first.
    fields.Add("_heliMovementXRange", &PlayerInput::_heliMovementXRange)
        .Range(-10000.0f, 10000.0f)
        .Ordered();
    fields.Add("_heliMovementZRange", &PlayerInput::_heliMovementZRange)
        .Range(-10000.0f, 10000.0f)
        .Ordered();
}

void PlayerInput::RegisterEvents() {
    EventCollection::moveToNextWaypoint.AddListener<&PlayerInput::OnMoveToNextWaypoint>(this);
}

void PlayerInput::UnregisterEvents() {
    EventCollection::moveToNextWaypoint.RemoveListener<&PlayerInput::OnMoveToNextWaypoint>(this);
}

// Runs its body once a frame, whichever of OnUpdate or GetInputDirection asks first, so a
// direction is never measured from an earlier press.
void PlayerInput::TrackPress() {
    const std::int64_t frame = Time().FrameCount();
    if (frame == _pressTrackedFrame) {
        return;
    }
    _pressTrackedFrame = frame;
    const Platform::InputState& input = GetScene().GetEngine().Input();
    if (input.PointerWentDown()) {
        const Platform::Vec2 press = input.PointerPressPosition();
        _startPressPosition = {press.x, press.y, 0.0f};
    }
    // A lift followed by a new press in the same frame leaves the new press.
    if (input.PointerWentUp() && !input.PointerHeld()) {
        _startPressPosition = Vec3{0.0f};
    }
}

Vec3 PlayerInput::GetInputDirection() {
    TrackPress();
    const Platform::InputState& input = GetScene().GetEngine().Input();
    // A press on a menu button is the menu's, not a steer.
    if (!input.PointerHeld() || Platform::UISystem::PointerClaimed(GetScene())) {
        return Vec3{0.0f};
    }
    const Platform::Vec2 pointer = input.PointerPosition();
    const Vec3 offset = Vec3{pointer.x, pointer.y, 0.0f} - _startPressPosition;
    const float length = glm::length(offset);
    // Only the direction of the drag counts, not its length: a drag of (30, 40) gives (0.6, 0.8).
    // A pointer still on its anchor gives zero instead of a division by zero.
    return length > 1e-5f ? offset / length : Vec3{0.0f};
}

void PlayerInput::MoveHelicopter() {
    Platform::RigidBody* body = _heliBody.Get();
    if (!body) {
        return;
    }
    const Vec3 direction = GetInputDirection();
    // Screen up becomes world +z, so at speed 10 that same drag gives (6, 0, 8).
    _velocity = {direction.x * _heliMoveSpeed, 0.0f, direction.y * _heliMoveSpeed};
    body->MovePosition(body->GetTransform().GetPosition() + _velocity * Time().DeltaTime());

    const Vec3 reported = body->Velocity();
    // Tilt follows the velocity the body reports, not the one asked for. At rest the blend is 0.5,
    // which is level; full speed along +z gives 5 degrees of pitch, and full speed along +x gives
    // -5 of roll.
    const float pitch = Platform::LerpAngle(-MaxTiltDegrees, MaxTiltDegrees,
                                            (reported.z / _heliMoveSpeed + 1.0f) * 0.5f);
    const float roll = Platform::LerpAngle(-MaxTiltDegrees, MaxTiltDegrees,
                                           (1.0f - reported.x / _heliMoveSpeed) * 0.5f);
    body->MoveRotation(Platform::EulerDegrees({pitch, 0.0f, roll}));
}

void PlayerInput::OnUpdate() {
    TrackPress();
    LimitHelicopter();
}

void PlayerInput::LimitHelicopter() {
    Platform::RigidBody* body = _heliBody.Get();
    if (!body) {
        return;
    }
    Platform::Transform& transform = body->GetTransform();
    const float x =
        std::clamp(transform.GetPosition().x, _heliMovementXRange.x, _heliMovementXRange.y);
    const float z = ClampZPosition();
    ComponentExtensions::SetPositionX(transform, x);
    ComponentExtensions::SetPositionZ(transform, z);
}

// The caller must have checked the body. With the pivot at z 100 and a range of -20 to 20, a body
// in flight from z 50 is left alone until it reaches 80; later updates hold it between 80 and 120.
float PlayerInput::ClampZPosition() {
    const Platform::Transform& transform = _heliBody.Get()->GetTransform();
    const float nearBound = _currentWaypointPivot.z + _heliMovementZRange.x;
    if (!_isMovingToNextWaypoint) {
        return std::clamp(transform.GetPosition().z, nearBound,
                          _currentWaypointPivot.z + _heliMovementZRange.y);
    }
    if (transform.GetPosition().z >= nearBound) {
        // Cleared before the event, so a listener that starts the next flight at once does not
        // have its flag overwritten.
        _isMovingToNextWaypoint = false;
        EventCollection::nextWaypointEnter.Invoke();
    }
    return transform.GetPosition().z;
}

void PlayerInput::OnMoveToNextWaypoint(Waypoint& waypoint) {
    _currentWaypointPivot = waypoint.GetTransform().GetPosition();
    _isMovingToNextWaypoint = true;
}

void PlayerInput::OnLateUpdate() {
    if (Platform::DebugShapes::IsDrawing()) {
        DrawLimitRange();
    }
}

void PlayerInput::DrawLimitRange() const {
    const Platform::RigidBody* body = _heliBody.Get();
    if (!body) {
        return;
    }
    const float h = body->GetTransform().GetPosition().y;
    Platform::DebugShapes::SetColor({1.0f, 0.85f, 0.2f, 1.0f});  // the limits in amber
    const Platform::Vec2 xs = _heliMovementXRange;
    const Platform::Vec2 zs = _heliMovementZRange;
    const float pivotZ = _currentWaypointPivot.z;
    const float midZ = pivotZ + (zs.x + zs.y) * 0.5f;
    const float midX = (xs.x + xs.y) * 0.5f;
    for (const float x : {xs.x, xs.y}) {
        // Centred at the body's height and twice as tall, so the walls reach from y 0 to 2h.
        Platform::DebugShapes::DrawWireBox({x, h, midZ}, {0.1f, 2.0f * h, zs.y - zs.x});
    }
    for (const float z : {pivotZ + zs.x, pivotZ + zs.y}) {
        Platform::DebugShapes::DrawWireBox({midX, h, z}, {xs.y - xs.x, 2.0f * h, 0.1f});
    }
}

}  // namespace Skyhoist
