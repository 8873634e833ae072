#pragma once

#include "enemies/EnemyUnit.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Rig.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "squad/AnimationControl.h"
#include "squad/RagdollMapper.h"

#include <string_view>

namespace Skyhoist {

class EnemyHumanStateMachine;

// The enemy soldier of a waypoint, on the root of its template: it turns to
// face a squad member hanging on the ladder and fires at its head, or faces the
// helicopter when none is in reach, and falls as a ragdoll pushed by the hit
// that defeats it. Holds every authored setting its states read and drives its
// state machine once a frame.
class EnemyHuman : public EnemyUnit {
public:
    void TakeDamage(float damage, Platform::Vec3 hitPoint, Platform::Vec3 hitDirection) override;

    Platform::Vec3 HelicopterPosition() const { return _helicopterPosition; }

    // Authored references; null when the template left one out or it is gone.
    Skyhoist::AnimationControl* AnimationControl() const { return _animationControl.Get(); }
    Skyhoist::RagdollMapper* RagdollMapper() const { return _ragdollMapper.Get(); }
    float DetectSquadMemberRadius() const { return _detectSquadMemberRadius; }
    Platform::LayerBits SquadMemberLayer() const { return _squadMemberLayer; }
    Platform::LayerBits BulletCollidableLayer() const { return _bulletCollidableLayer; }
    const Platform::TemplatePtr& BulletTemplate() const { return _bulletTemplate; }
    Platform::Vec2 BulletSpeedRange() const { return _bulletSpeedRange; }
    Platform::Transform* HeadAimTarget() const { return _headAimTarget.Get(); }
    Platform::Transform* LeftHandAimTarget() const { return _leftHandAimTarget.Get(); }
    Platform::Transform* RightHandAimTarget() const { return _rightHandAimTarget.Get(); }
    Platform::Transform* HeadTransform() const { return _headTransform.Get(); }
    Platform::Transform* LeftHandTransform() const { return _leftHandTransform.Get(); }
    Platform::Rig* HeadAimRig() const { return _headAimRig.Get(); }
    Platform::Rig* ArmRig() const { return _armRig.Get(); }
    EnemyHumanStateMachine* StateMachine() const { return _stateMachine.Get(); }

    // Each clip's name, which is also its animator state's; empty with no clip.
    std::string_view ClipNameWaving() const { return ClipName(_clipWaving); }
    std::string_view ClipNameJump() const { return ClipName(_clipJump); }
    std::string_view ClipNameForwardFlip() const { return ClipName(_clipForwardFlip); }
    std::string_view ClipNameLoopFlip() const { return ClipName(_clipLoopFlip); }
    std::string_view ClipNameClimbingLadder() const { return ClipName(_clipClimbingLadder); }
    std::string_view ClipNameIdleHolding() const { return ClipName(_clipIdleHolding); }

    static void DeclareFields(Platform::FieldDeclarations<EnemyHuman>& fields);

protected:
    // Health is lowered by the override alone, which then defeats.
    void DefeatCheck() override;

    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
    void OnFirstFrame() override { InitializeEnemy(); }
    void OnUpdate() override;

private:
    static std::string_view ClipName(const Platform::ClipPtr& clip);

    void InitializeEnemy();
    void CastDefeatEffect(Platform::Vec3 hitPoint, Platform::Vec3 hitDirection);
    void UpdateHeliPosition(Platform::Vec3 helicopterPosition);
    void RegisterEvents();
    void UnregisterEvents();

    Platform::Ref<Platform::SceneObject> _animated;
    Platform::Ref<Platform::SceneObject> _ragdollObj;
    Platform::Ref<Platform::RigidBody> _pelvisBody;
    Platform::Ref<Platform::MeshRenderer> _enemyRenderer;
    Platform::Ref<EnemyHumanStateMachine> _stateMachine;
    Platform::Ref<Skyhoist::AnimationControl> _animationControl;
    Platform::Ref<Skyhoist::RagdollMapper> _ragdollMapper;
    Platform::TemplatePtr _defeatedEffectTemplate;
    float _hitForceFactor = 500.0f;
    float _detectSquadMemberRadius = 25.0f;
    Platform::LayerBits _squadMemberLayer{};
    Platform::LayerBits _bulletCollidableLayer{};
    Platform::TemplatePtr _bulletTemplate;
    Platform::Vec2 _bulletSpeedRange{0.0f};
    Platform::Ref<Platform::Transform> _headAimTarget;
    Platform::Ref<Platform::Transform> _leftHandAimTarget;
    Platform::Ref<Platform::Transform> _rightHandAimTarget;
    Platform::Ref<Platform::Transform> _headTransform;
    Platform::Ref<Platform::Transform> _leftHandTransform;
    Platform::ClipPtr _clipWaving;
    Platform::ClipPtr _clipJump;
    Platform::ClipPtr _clipForwardFlip;
    Platform::ClipPtr _clipLoopFlip;
    Platform::ClipPtr _clipClimbingLadder;
    Platform::ClipPtr _clipIdleHolding;
    Platform::Ref<Platform::Rig> _headAimRig;
    Platform::Ref<Platform::Rig> _armRig;

    Platform::Vec3 _helicopterPosition{0.0f};
};

}  // namespace Skyhoist
