/*
 * Moves a camera target in response to game events, with no update of its own.
 * `moveToNextWaypoint` stores the new group's position and opens the trailing phase, in which each
 * `helicopterMove` advances the target one step. `nextWaypointEnter` closes that phase and starts
 * a tween to the stored depth. Trailing and tween both write z, so the tween is stopped before
 * trailing begins.
 */
#include "helicopter/CameraEnemyUnitAgent.h"

#include "core/EventCollection.h"
#include "flow/Waypoint.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Tweens.h"

namespace Skyhoist {

using Platform::Vec3;

SKYHOIST_REGISTER_COMPONENT(CameraEnemyUnitAgent, "CameraEnemyUnitAgent");

void CameraEnemyUnitAgent::DeclareFields(
    Platform::FieldDeclarations<CameraEnemyUnitAgent>& fields) {
    fields.Add("_moveSpeed", &CameraEnemyUnitAgent::_moveSpeed).Range(0.01f, 1000.0f);
}

void CameraEnemyUnitAgent::InitializeCameraAgent() {
    _currentTransform = &GetTransform();
    // Taken once at creation, this serves both as the place to return to and as the offset from
    // the helicopter.
    _originPosition = _currentTransform->GetPosition();
}

void CameraEnemyUnitAgent::RegisterEvents() {
    EventCollection::gameStart.AddListener<&CameraEnemyUnitAgent::OnGameStart>(this);
    EventCollection::helicopterMove.AddListener<&CameraEnemyUnitAgent::OnHelicopterMove>(this);
    EventCollection::moveToNextWaypoint.AddListener<&CameraEnemyUnitAgent::OnMoveToNextWaypoint>(
        this);
    EventCollection::nextWaypointEnter.AddListener<&CameraEnemyUnitAgent::OnEnterNextWayPoint>(
        this);
}

void CameraEnemyUnitAgent::UnregisterEvents() {
    EventCollection::gameStart.RemoveListener<&CameraEnemyUnitAgent::OnGameStart>(this);
    EventCollection::helicopterMove.RemoveListener<&CameraEnemyUnitAgent::OnHelicopterMove>(this);
    EventCollection::moveToNextWaypoint.RemoveListener<&CameraEnemyUnitAgent::OnMoveToNextWaypoint>(
        this);
    EventCollection::nextWaypointEnter.RemoveListener<&CameraEnemyUnitAgent::OnEnterNextWayPoint>(
        this);
}

// A glide still under way would carry on writing z after the agent went home.
void CameraEnemyUnitAgent::OnGameStart() {
    StopGlide();
    _currentTransform->SetPosition(_originPosition);
}

void CameraEnemyUnitAgent::OnMoveToNextWaypoint(Waypoint& waypoint) {
    StopGlide();  // the trailing moves z now
    _isMoveToNextWaypoint = true;
    // Stored now because `nextWaypointEnter` carries no waypoint.
    _currentEnemyUnitsPosition = waypoint.EnemyUnitsPosition();
}

void CameraEnemyUnitAgent::OnHelicopterMove(Vec3 targetPosition) {
    if (!_isMoveToNextWaypoint) {
        return;
    }
    const Vec3 target = _originPosition + targetPosition;
    // The step scales with frame time: at speed 5, a 0.02 second frame allows 0.1 units.
    _currentTransform->SetPosition(Platform::MoveTowards(_currentTransform->GetPosition(), target,
                                                         _moveSpeed * Time().DeltaTime()));
}

void CameraEnemyUnitAgent::OnEnterNextWayPoint() {
    _isMoveToNextWaypoint = false;
    StopGlide();
    // Here `_moveSpeed` is a duration, so raising it quickens the trailing but lengthens this
    // glide.
    _glide = Platform::Tweens::Of(GetScene())
                 .MoveAxis(*_currentTransform, Platform::WorldAxis::Z, _currentEnemyUnitsPosition.z,
                           _moveSpeed);
}

// Also called when no glide has been started, with `_glide` still as constructed.
void CameraEnemyUnitAgent::StopGlide() { Platform::Tweens::Of(GetScene()).Kill(_glide); }

}  // namespace Skyhoist
