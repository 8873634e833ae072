#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"
#include "platform/time/TweenHandle.h"

namespace Skyhoist {

class Waypoint;

// A camera target for the enemy group in play. It stands still while the helicopter
// fights at a waypoint; from `moveToNextWaypoint` it trails the helicopter (its home
// position taken as an offset from the helicopter) at `_moveSpeed` units a second; on
// `nextWaypointEnter` it glides along world z to the new group's depth over
// `_moveSpeed` seconds, keeping the x and y the trailing left it at. `gameStart` sends
// it home.
class CameraEnemyUnitAgent : public Platform::Component {
public:
    bool IsMoveToNextWaypoint() const { return _isMoveToNextWaypoint; }

    static void DeclareFields(Platform::FieldDeclarations<CameraEnemyUnitAgent>& fields);

protected:
    void OnCreate() override { InitializeCameraAgent(); }
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }

private:
    void InitializeCameraAgent();
    void OnGameStart();
    void OnHelicopterMove(Platform::Vec3 targetPosition);
    void OnMoveToNextWaypoint(Waypoint& waypoint);
    void OnEnterNextWayPoint();
    void StopGlide();
    void RegisterEvents();
    void UnregisterEvents();

    float _moveSpeed = 5.0f;
    Platform::Transform* _currentTransform = nullptr;  // its own, which lives as long
    Platform::Vec3 _originPosition{0.0f};
    bool _isMoveToNextWaypoint = false;
    Platform::Vec3 _currentEnemyUnitsPosition{0.0f};
    Platform::TweenHandle _glide;
};

}  // namespace Skyhoist
