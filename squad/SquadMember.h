#pragma once

#include "core/IDamageable.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Rig.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "squad/AnimationControl.h"
#include "squad/RagdollMapper.h"

#include <string_view>

namespace Skyhoist {

class SquadMemberStateMachine;

// The brain of a rescuable soldier, on the root of its template. Holds every
// authored setting the soldier's states read, drives the state machine, the
// animation control and the ragdoll mapper in that order each frame, takes the
// helicopter's pick-up and dies to the first hit of any size.
class SquadMember : public Platform::Component, public IDamageable {
public:
    static constexpr const char* _DEFEATED_LAYER_NAME = "Defeated";

    // The helicopter hands over the rung to hold. The switch to jumping waits
    // for the soldier's next frame; the call-in-help collider goes off at once
    // so the soldier is picked up only once.
    void DetectedByHeli(Platform::Transform& holdingLadder);
    // The first hit defeats; damage and hitPoint are unused. Raises
    // squadMemberDefeated before returning.
    void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) override;

    Platform::Vec3 HitForce() const { return _hitForce; }
    // The rung, or null before the pick-up or once the rung is gone.
    Platform::Transform* HoldingLadder() const { return _holdingLadder.Get(); }
    bool IsDetectedByHeli() const { return _isDetectedByHeli; }
    void SetIsDetectedByHeli(bool value) { _isDetectedByHeli = value; }
    Platform::Vec3 HelicopterPosition() const { return _helicopterPosition; }
    bool IsDefeated() const { return _isDefeated; }
    bool IsOnLadder() const { return _isOnLadder; }
    void SetIsOnLadder(bool value) { _isOnLadder = value; }

    // Authored references; null when the template left one out or it is gone.
    Platform::SceneObject* Animated() const { return _animated.Get(); }
    Platform::RigidBody* PelvisBody() const { return _pelvisBody.Get(); }
    Skyhoist::AnimationControl* AnimationControl() const { return _animationControl.Get(); }
    Skyhoist::RagdollMapper* RagdollMapper() const { return _ragdollMapper.Get(); }
    Platform::ParticleSystem* HandShakeParticle() const { return _handShakeParticle.Get(); }
    Platform::MeshRenderer* SquadMemberRenderer() const { return _squadMemberRenderer.Get(); }
    const Platform::MaterialPtr& DefeatedMaterial() const { return _defeatedMaterial; }
    std::string_view DefeatedLayerName() const { return _DEFEATED_LAYER_NAME; }
    float DetectEnemyRadius() const { return _detectEnemyRadius; }
    Platform::LayerBits EnemyLayer() const { return _enemyLayer; }
    Platform::LayerBits BulletCollidableLayer() const { return _bulletCollidableLayer; }
    const Platform::TemplatePtr& BulletTemplate() const { return _bulletTemplate; }
    Platform::Vec2 BulletSpeedRange() const { return _bulletSpeedRange; }
    Platform::Transform* HeadAimTarget() const { return _headAimTarget.Get(); }
    Platform::Transform* LeftHandAimTarget() const { return _leftHandAimTarget.Get(); }
    Platform::Transform* RightHandAimTarget() const { return _rightHandAimTarget.Get(); }
    Platform::Transform* HeadTransform() const { return _headTransform.Get(); }
    Platform::Transform* LeftHandTransform() const { return _leftHandTransform.Get(); }
    Platform::Transform* RightHandTransform() const { return _rightHandTransform.Get(); }
    Platform::Rig* HeadAimRig() const { return _headAimRig.Get(); }
    Platform::Rig* ArmRig() const { return _armRig.Get(); }
    float JumpSpeed() const { return _jumpSpeed; }
    Platform::Vec3 LadderOffset() const { return _ladderOffset; }

    // Each clip's name, which is also its animator state's; empty with no clip.
    std::string_view ClipNameWaving() const { return ClipName(_clipWaving); }
    std::string_view ClipNameJump() const { return ClipName(_clipJump); }
    std::string_view ClipNameForwardFlip() const { return ClipName(_clipForwardFlip); }
    std::string_view ClipNameLoopFlip() const { return ClipName(_clipLoopFlip); }
    std::string_view ClipNameClimbingLadder() const { return ClipName(_clipClimbingLadder); }
    std::string_view ClipNameIdleHolding() const { return ClipName(_clipIdleHolding); }

    static void DeclareFields(Platform::FieldDeclarations<SquadMember>& fields);

protected:
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
    void OnFirstFrame() override { InitializeSquadMember(); }
    void OnUpdate() override { UpdateSquadMember(); }
    void OnLateUpdate() override;

private:
    static std::string_view ClipName(const Platform::ClipPtr& clip);

    void InitializeSquadMember();
    void UpdateSquadMember();
    void UpdateHeliPosition(Platform::Vec3 helicopterPosition);
    void RegisterEvents();
    void UnregisterEvents();

    Platform::Ref<Platform::SceneObject> _animated;
    Platform::Ref<Platform::RigidBody> _pelvisBody;
    Platform::Ref<SquadMemberStateMachine> _stateMachine;
    Platform::Ref<Skyhoist::AnimationControl> _animationControl;
    Platform::Ref<Skyhoist::RagdollMapper> _ragdollMapper;
    Platform::Ref<Platform::ParticleSystem> _handShakeParticle;
    Platform::Ref<Platform::Collider> _callinHelpCollider;
    Platform::Ref<Platform::MeshRenderer> _squadMemberRenderer;
    Platform::MaterialPtr _squadMemberMaterial;
    Platform::MaterialPtr _defeatedMaterial;
    float _hitForceFactor = 500.0f;
    float _detectEnemyRadius = 25.0f;
    Platform::LayerBits _enemyLayer{};
    Platform::LayerBits _bulletCollidableLayer{};
    Platform::TemplatePtr _bulletTemplate;
    Platform::Vec2 _bulletSpeedRange{0.0f};
    Platform::Ref<Platform::Transform> _headAimTarget;
    Platform::Ref<Platform::Transform> _leftHandAimTarget;
    Platform::Ref<Platform::Transform> _rightHandAimTarget;
    Platform::Ref<Platform::Transform> _headTransform;
    Platform::Ref<Platform::Transform> _leftHandTransform;
    Platform::Ref<Platform::Transform> _rightHandTransform;
    Platform::ClipPtr _clipWaving;
    Platform::ClipPtr _clipJump;
    Platform::ClipPtr _clipForwardFlip;
    Platform::ClipPtr _clipLoopFlip;
    Platform::ClipPtr _clipClimbingLadder;
    Platform::ClipPtr _clipIdleHolding;
    Platform::Ref<Platform::Rig> _headAimRig;
    Platform::Ref<Platform::Rig> _armRig;
    float _jumpSpeed = 5.0f;
    Platform::Vec3 _ladderOffset{0.0f};

    Platform::Vec3 _hitForce{0.0f};
    Platform::Ref<Platform::Transform> _holdingLadder;
    bool _isDetectedByHeli = false;
    Platform::Vec3 _helicopterPosition{0.0f};
    bool _isDefeated = false;
    bool _isOnLadder = false;
};

}  // namespace Skyhoist
