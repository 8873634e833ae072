#pragma once

#include "core/IDamageable.h"
#include "helicopter/LadderChain.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/view/CameraImpulseSource.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Skyhoist {

class SquadMember;

// The player's aircraft as the rest of the game sees it. It builds its ladder,
// spins its rotors, lifts or lowers the visible model as the ladder's usable
// part grows, hands each squad member it finds near the ladder the next free
// rung, counts who is aboard and passes enemy hits on to them. Its X and Z
// motion belongs to PlayerInput, which moves the body.
class Helicopter : public Platform::Component, public IDamageable {
public:
    static constexpr std::size_t DETECT_CAPACITY = 10;
    // The model's climb or descent towards its target height, in world units a second.
    static constexpr float MODEL_HEIGHT_SPEED = 3.0f;

    // Shakes the camera, shows the next hit effect at hitPoint and hurts
    // everyone on the ladder, the last picked up first; with nobody aboard the
    // level is lost.
    void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) override;

    int CurrentSquadMemberAmount() const { return _currentSquadMemberAmount; }
    // Where the visible model is, or the helicopter's own position without one.
    Platform::Vec3 ModelPosition() const;
    // The squad members on the ladder, in pick-up order.
    const std::vector<Platform::Ref<SquadMember>>& RescuedSquadMembers() const {
        return _rescuedSquadMemberList;
    }

    static void DeclareFields(Platform::FieldDeclarations<Helicopter>& fields);

protected:
    void OnCreate() override { InitializeHelicopter(); }
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
    void OnPhysicsStep() override { DetectSquadMember(); }
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void InitializeHelicopter();
    void DetectSquadMember();
    void DetectSquadMemberAroundLadderPart(const Platform::Transform& ladderPart);
    void PickUp(SquadMember& squadMember, LadderChain& ladder);
    void AutoRotateRotors();
    void UpdatePosition();
    void PostUpdateHeliPosition();
    void RaiseLadderEmptied();
    void PlayHitEffect(Platform::Vec3 hitPoint);
    void OnSquadMemberDefeated(SquadMember& squadMember);
    void RegisterEvents();
    void UnregisterEvents();

    Platform::Ref<Platform::Transform> _helicopterModelTransform;
    Platform::Ref<Platform::Transform> _mainRotor;
    Platform::Ref<Platform::Transform> _backRotor;
    float _detectSquadMemberRadius = 10.0f;
    Platform::LayerBits _squadMemberLayer{};
    Platform::Ref<LadderChain> _ladder;
    float _rotorAutoRotateAngle = 15.0f;
    Platform::Ref<Platform::CameraImpulseSource> _cameraShakeLight;
    std::vector<Platform::Ref<Platform::ParticleSystem>> _hitDecalEffect;
    std::array<Platform::Collider*, DETECT_CAPACITY> _detectColliders{};
    int _currentDetectIndex = 0;
    int _currentSquadMemberAmount = 0;
    int _ladderOriginAvailableIndex = 0;
    float _originHeight = 0.0f;
    std::vector<Platform::Ref<SquadMember>> _rescuedSquadMemberList;
    int _currentEffectIndex = 0;
    // The ladder emptied and the route has not heard it yet. The news waits for
    // the after-update moment, so every listener of the defeat that emptied it
    // (the waypoints' counts) has run first, whatever order they subscribed in.
    bool _isLadderEmptiedPending = false;
};

}  // namespace Skyhoist
