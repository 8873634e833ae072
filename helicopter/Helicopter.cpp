#include "helicopter/Helicopter.h"

#include "core/EventCollection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/FrameClock.h"
#include "squad/SquadMember.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Skyhoist {

using Platform::Vec3;

SKYHOIST_REGISTER_COMPONENT(Helicopter, "Helicopter");

void Helicopter::DeclareFields(Platform::FieldDeclarations<Helicopter>& fields) {
    fields.Add("_helicopterModelTransform", &Helicopter::_helicopterModelTransform);
    fields.Add("_mainRotor", &Helicopter::_mainRotor);
    fields.Add("_backRotor", &Helicopter::_backRotor);
    fields.Add("_detectSquadMemberRadius", &Helicopter::_detectSquadMemberRadius)
        .Range(0.0f, 1000.0f);
    fields.Add("_squadMemberLayer", &Helicopter::_squadMemberLayer);
    fields.Add("_ladder", &Helicopter::_ladder).Required();
    fields.Add("_rotorAutoRotateAngle", &Helicopter::_rotorAutoRotateAngle).Range(-360.0f, 360.0f);
    fields.Add("_cameraShakeLight", &Helicopter::_cameraShakeLight);
    fields.Add("_hitDecalEffect", &Helicopter::_hitDecalEffect).Required();
}

void Helicopter::RegisterEvents() {
    EventCollection::squadMemberDefeated.AddListener<&Helicopter::OnSquadMemberDefeated>(this);
}

void Helicopter::UnregisterEvents() {
    EventCollection::squadMemberDefeated.RemoveListener<&Helicopter::OnSquadMemberDefeated>(this);
}

void Helicopter::InitializeHelicopter() {
    LadderChain* ladder = _ladder.Get();
    if (ladder) {
        ladder->InitializeLadder();
    }
    _currentDetectIndex = 0;
    _currentSquadMemberAmount = 0;
    _rescuedSquadMemberList.clear();
    // Every rung can carry at most one squad member, so pick-ups never grow the list in play.
    _rescuedSquadMemberList.reserve(ladder ? static_cast<std::size_t>(ladder->LadderPartCount())
                                           : std::size_t{0});
    if (const Platform::Transform* model = _helicopterModelTransform.Get()) {
        _originHeight = model->GetPosition().y;
    }
    _ladderOriginAvailableIndex = ladder ? ladder->CurrentAvailableIndex() : 0;
}

void Helicopter::OnUpdate() {
    AutoRotateRotors();
    UpdatePosition();
}

void Helicopter::OnLateUpdate() {
    RaiseLadderEmptied();
    PostUpdateHeliPosition();
}

// One rung a physics step, in turn over the rungs above the free one.
void Helicopter::DetectSquadMember() {
    LadderChain* ladder = _ladder.Get();
    if (!ladder) {
        return;
    }
    if (const Platform::Transform* rung = ladder->GetLadderPartTransform(_currentDetectIndex)) {
        DetectSquadMemberAroundLadderPart(*rung);
    }
    // Read after the search, which may have moved the free rung down. A ladder
    // authored with no rung above its free one searches around its root.
    const int cycle = std::max(ladder->CurrentAvailableIndex(), 1);
    _currentDetectIndex = (_currentDetectIndex + 1) % cycle;
}

void Helicopter::DetectSquadMemberAroundLadderPart(const Platform::Transform& ladderPart) {
    const int found =
        Platform::PhysicsWorld::Of(GetScene())
            .OverlapSphere(ladderPart.GetPosition(), _detectSquadMemberRadius, _squadMemberLayer,
                           std::span<Platform::Collider*>(_detectColliders));
    const int count = std::clamp(found, 0, static_cast<int>(DETECT_CAPACITY));
    for (int i = 0; i < count; ++i) {
        const Platform::Collider* collider = _detectColliders[static_cast<std::size_t>(i)];
        SquadMember* squadMember =
            collider ? collider->GetSceneObject().GetComponent<SquadMember>() : nullptr;
        LadderChain* ladder = _ladder.Get();
        if (squadMember && ladder) {
            PickUp(*squadMember, *ladder);
        }
    }
}

// Hands over the free rung and moves the free rung two further down, leaving
// an empty rung between neighbours on the ladder.
void Helicopter::PickUp(SquadMember& squadMember, LadderChain& ladder) {
    Platform::Transform* freeRung = ladder.GetLadderPartTransform(ladder.CurrentAvailableIndex());
    if (!freeRung) {
        return;  // a ladder authored shorter than its first free rung has nothing to hand over
    }
    squadMember.DetectedByHeli(*freeRung);
    _currentSquadMemberAmount += 1;
    _rescuedSquadMemberList.emplace_back(squadMember);
    EventCollection::squadMemberAmountUpdate.Invoke(_currentSquadMemberAmount);
    if (ladder.CurrentAvailableIndex() < ladder.LadderPartCount() - 1) {
        ladder.SetNextAvailableLadderPart();
        ladder.SetNextAvailableLadderPart();
    }
}

// Per frame, not per second: the spin follows the frame rate.
void Helicopter::AutoRotateRotors() {
    const Platform::Quat turn = Platform::AngleAxis(_rotorAutoRotateAngle, Platform::Up);
    for (Platform::Transform* rotor : {_mainRotor.Get(), _backRotor.Get()}) {
        if (rotor) {
            rotor->SetRotation(glm::normalize(rotor->GetRotation() * turn));
        }
    }
}

// The model climbs one rung spacing per rung handed out, whichever way the ladder's
// spacing is written: the ladder hangs from the model, so the free rung, where the
// next soldier jumps on, stays at the height it started at.
void Helicopter::UpdatePosition() {
    Platform::Transform* model = _helicopterModelTransform.Get();
    const LadderChain* ladder = _ladder.Get();
    if (!model || !ladder) {
        return;
    }
    const float revealed =
        static_cast<float>(ladder->CurrentAvailableIndex() - _ladderOriginAvailableIndex);
    const float targetHeight = _originHeight + std::abs(ladder->LadderPartYOffset()) * revealed;
    const Vec3 position = model->GetPosition();
    model->SetPosition(Platform::MoveTowards(position, {position.x, targetHeight, position.z},
                                             MODEL_HEIGHT_SPEED * Time().DeltaTime()));
}

Vec3 Helicopter::ModelPosition() const {
    const Platform::Transform* model = _helicopterModelTransform.Get();
    return model ? model->GetPosition() : GetTransform().GetPosition();
}

void Helicopter::PostUpdateHeliPosition() {
    if (const Platform::Transform* model = _helicopterModelTransform.Get()) {
        EventCollection::helicopterMove.Invoke(model->GetPosition());
    }
    if (const LadderChain* ladder = _ladder.Get()) {
        const Vec3 p = ladder->GetTransform().GetPosition();
        const float y0 = ladder->GetLadderPartYOffset(ladder->CurrentAvailableIndex());
        EventCollection::lastAvailableLadderYMove.Invoke(Vec3{p.x, p.y + y0, p.z});
    }
}

void Helicopter::RaiseLadderEmptied() {
    if (!_isLadderEmptiedPending) {
        return;
    }
    _isLadderEmptiedPending = false;
    // A helicopter whose level is being torn down judges nothing: the level after it
    // is already listening.
    if (GetSceneObject().IsPendingDestroy()) {
        return;
    }
    EventCollection::squadMembersOnLadderAllDefeated.Invoke();
}

void Helicopter::OnSquadMemberDefeated(SquadMember& squadMember) {
    const auto found =
        std::find(_rescuedSquadMemberList.begin(), _rescuedSquadMemberList.end(), &squadMember);
    if (found == _rescuedSquadMemberList.end()) {
        // Shot on the ground. With nobody aboard either, the route must count again:
        // were this the squad's last, no loss on the ladder would ever end the level.
        // Not for a soldier of the level being torn down, shot in its last frame: this
        // helicopter's level has just begun, and nobody of it is lost.
        if (_rescuedSquadMemberList.empty() && !squadMember.GetSceneObject().IsPendingDestroy()) {
            _isLadderEmptiedPending = true;
        }
        return;
    }
    _currentSquadMemberAmount -= 1;
    _rescuedSquadMemberList.erase(found);
    EventCollection::squadMemberAmountUpdate.Invoke(_currentSquadMemberAmount);
    if (_currentSquadMemberAmount <= 0) {
        _isLadderEmptiedPending = true;
    }
}

void Helicopter::TakeDamage(float damage, Vec3 hitPoint, Vec3 hitDirection) {
    if (Platform::CameraImpulseSource* shake = _cameraShakeLight.Get()) {
        shake->Fire();
    }
    PlayHitEffect(hitPoint);
    if (_rescuedSquadMemberList.empty()) {
        EventCollection::squadMembersAllDefeated.Invoke();
        return;
    }
    // Backwards, since each defeated squad member leaves the list during its own call;
    // the index is pulled back in should a call take more than one entry away.
    for (int i = static_cast<int>(_rescuedSquadMemberList.size()) - 1; i >= 0; --i) {
        i = std::min(i, static_cast<int>(_rescuedSquadMemberList.size()) - 1);
        if (i < 0) {
            break;
        }
        if (SquadMember* squadMember = _rescuedSquadMemberList[static_cast<std::size_t>(i)].Get()) {
            squadMember->TakeDamage(damage, hitPoint, hitDirection);
        }
    }
}

void Helicopter::PlayHitEffect(Vec3 hitPoint) {
    if (_hitDecalEffect.empty()) {
        return;
    }
    _currentEffectIndex %= static_cast<int>(_hitDecalEffect.size());
    if (Platform::ParticleSystem* effect =
            _hitDecalEffect[static_cast<std::size_t>(_currentEffectIndex)].Get()) {
        if (Platform::IsFinite(hitPoint)) {
            effect->GetTransform().SetPosition(hitPoint);
        }
        effect->GetSceneObject().SetActive(true);
        effect->Play();
    }
    _currentEffectIndex = (_currentEffectIndex + 1) % static_cast<int>(_hitDecalEffect.size());
}

}  // namespace Skyhoist
