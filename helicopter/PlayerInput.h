#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace Skyhoist {

class Waypoint;

// Steers the helicopter's body from a press-and-drag: full speed in the drag's
// direction, a slight tilt into the motion, and an allowed rectangle of a fixed
// X range and a Z range measured from the current waypoint. After the route
// moves on, Z is free until the player has flown into the next waypoint.
class PlayerInput : public Platform::Component {
public:
    // The drag direction for this physics step in screen axes (x right, y up),
    // unit length or zero.
    Platform::Vec3 GetInputDirection();

    Platform::Vec3 StartPressPosition() const { return _startPressPosition; }
    Platform::Vec3 CommandedVelocity() const { return _velocity; }
    bool IsMovingToNextWaypoint() const { return _isMovingToNextWaypoint; }

    static void DeclareFields(Platform::FieldDeclarations<PlayerInput>& fields);

protected:
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
    void OnPhysicsStep() override { MoveHelicopter(); }
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void MoveHelicopter();
    void LimitHelicopter();
    float ClampZPosition();
    void OnMoveToNextWaypoint(Waypoint& waypoint);
    void DrawLimitRange() const;
    void TrackPress();
    void RegisterEvents();
    void UnregisterEvents();

    float _heliMoveSpeed = 5.0f;
    Platform::Ref<Platform::RigidBody> _heliBody;
    Platform::Vec2 _heliMovementXRange{-5.0f, 5.0f};
    Platform::Vec2 _heliMovementZRange{-5.0f, 5.0f};
    Platform::Vec3 _startPressPosition{0.0f};
    Platform::Vec3 _velocity{0.0f};
    Platform::Vec3 _currentWaypointPivot{0.0f};
    bool _isMovingToNextWaypoint = false;
    // Presses and releases are taken once per frame, by the first physics step
    // or, in a frame without one, by the update, so none is missed.
    std::int64_t _pressTrackedFrame = 0;
};

}  // namespace Skyhoist
