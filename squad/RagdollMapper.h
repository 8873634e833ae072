#pragma once

#include "platform/animation/FullBodyIK.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace Skyhoist {

// Maps a soldier's physics ragdoll, hanging by its right hand from an anchor, onto
// its animated body once a frame after every update: the body's root swings to the
// ragdoll's pelvis, the IK right hand is pinned to the ragdoll's hand, and the left arm
// and both thighs turn toward where the ragdoll's limbs hang. The full-body IK bends the
// rest. Sits on the animated body's root.
class RagdollMapper : public Platform::Component {
public:
    // Once, on the owner's first frame: joins the ragdoll's right hand to the anchor and
    // captures the poses the mapping is measured from.
    void InitializeRagdollMapper();
    void RagdollToggle(bool isTurnOn);
    // The owner calls it every frame, after every per-frame update.
    void PostUpdateIKBody();

    bool IsUpdateIKBody() const { return _isUpdateIKBody; }
    float MasterWeight() const { return _masterWeight; }
    void SetMasterWeight(float weight) { _masterWeight = weight; }

    static void DeclareFields(Platform::FieldDeclarations<RagdollMapper>& fields);

private:
    // Every part the mapping reads, each checked once a frame.
    struct Parts {
        Platform::FullBodyIK* fullBodyIK = nullptr;
        Platform::Transform* pelvis = nullptr;  // the IK body's
        Platform::RigidBody* target = nullptr;
        Platform::Transform* leftHand = nullptr;
        Platform::RigidBody* rightHand = nullptr;
        Platform::Transform* leftFoot = nullptr;
        Platform::Transform* rightFoot = nullptr;
        Platform::Transform* ragdollPelvis = nullptr;
        Platform::Transform* body = nullptr;
        Platform::Transform* head = nullptr;
    };

    void SwingToRagdollPelvis(const Parts& parts);
    void SetIKEffector(const Parts& parts) const;
    void RotateLimbs(const Parts& parts) const;
    void RotateLimb(Platform::Vec3 direction, Platform::Vec3 referencePosition,
                    Platform::Vec3 ragdollLimbPosition, Platform::Transform& iKLimb) const;
    void CaptureRootPose();
    // False if any part is gone.
    bool ResolveParts(Parts& parts) const;

    Platform::Ref<Platform::FullBodyIK> _fullBodyIK;
    bool _isUpdateIKBody = false;
    float _masterWeight = 1.0f;
    float _hangingDistanceMultiplier = 0.0f;
    Platform::Ref<Platform::RigidBody> _target;
    Platform::Ref<Platform::Transform> _ragdollPartLeftHand;
    Platform::Ref<Platform::RigidBody> _ragdollPartRightHand;
    Platform::Ref<Platform::Transform> _ragdollPartLeftFoot;
    Platform::Ref<Platform::Transform> _ragdollPartRightFoot;
    Platform::Ref<Platform::Transform> _ragdollPartPelvis;
    Platform::Ref<Platform::Transform> _ragdollPartBody;
    Platform::Ref<Platform::Transform> _ragdollPartHead;
    Platform::Vec3 _pelvisDownAxis{0.0f, -1.0f, 0.0f};

    Platform::Transform* _currentTransform = nullptr;
    Platform::Vec3 _rootTargetPosition{0.0f};
    Platform::Quat _rootTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Platform::Quat _rootRelativeToPelvis{1.0f, 0.0f, 0.0f, 0.0f};
    Platform::Vec3 _pelvisToRoot{0.0f};
};

}  // namespace Skyhoist
