#pragma once

#include "platform/animation/FullBodyIKEffector.h"
#include "platform/animation/IKSolver.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Ref.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

namespace Platform {

// Full-body IK for a biped, on the character's root (whose forward is the body's front).
// Effector goals are set from code each frame and used in that frame's solve slot.
//
// How it bends, in order:
// 1. The body effector's rotation turns the pelvis.
// 2. The pelvis (and everything under it) shifts toward the body effector, the two thigh
//    effectors, and, by `_bodyPull` of the distance they lie out of reach, toward the hand
//    and foot goals; the shift is at most `_maxBodyPull` leg lengths.
// 3. The shoulder effectors turn the chest (the spine bone) so the shoulders swing toward
//    them; then a hand goal still out of reach leans the chest just far enough for the arm
//    to reach it, by at most `_maxChestLean` degrees. The head keeps its world rotation.
// 4. Each limb (upper arm, forearm, hand; thigh, calf, foot) solves analytically for the
//    point `w` of the way from where its tip is to its goal, w being the effector's
//    effective weight, bending toward its current bend (a straight limb bends elbows back,
//    knees forward). With the goal in reach the body does not move, so at 0.5 the tip
//    lands half-way between its animated position and the goal.
// 5. Hands and feet take their rotation goals, blended by weight.
// Shoulders and thighs are points of the body and take positions only.
class FullBodyIK : public IKSolver {
public:
    enum class Effector : std::uint8_t {
        Body,
        LeftShoulder,
        RightShoulder,
        LeftThigh,
        RightThigh,
        LeftHand,
        RightHand,
        LeftFoot,
        RightFoot
    };
    static constexpr int EffectorCount = 9;

    enum class Bone : std::uint8_t {
        Pelvis,
        Spine,
        Head,
        LeftUpperArm,
        LeftForearm,
        LeftHand,
        RightUpperArm,
        RightForearm,
        RightHand,
        LeftThigh,
        LeftCalf,
        LeftFoot,
        RightThigh,
        RightCalf,
        RightFoot
    };
    static constexpr int BoneCount = 15;

    FullBodyIKEffector& GetEffector(Effector effector);
    const FullBodyIKEffector& GetEffector(Effector effector) const;

    // The master weight, 0 to 1: every effector's weights are multiplied by it.
    float PositionWeight() const { return _positionWeight; }
    void SetPositionWeight(float weight) { _positionWeight = Clamp01(weight); }

    // How far the body helps a hand or foot that cannot reach: the pelvis's share of the
    // distance (0 to 1), and the chest's greatest lean in degrees (0 to 90).
    void SetBodyPull(float share) { _bodyPull = Clamp01(share); }
    void SetMaxChestLean(float degrees) { _maxChestLean = std::clamp(degrees, 0.0f, 90.0f); }

    // Inline: callers ask for bones every frame.
    Transform* GetBone(Bone bone) const {
        const auto index = static_cast<std::size_t>(bone);
        assert(index < BoneFields.size() && "GetBone: not a FullBodyIK::Bone");
        return index < BoneFields.size() ? (this->*BoneFields[index]).Get() : nullptr;
    }
    void SetBone(Bone bone, Transform* transform);
    Transform* Pelvis() const { return GetBone(Bone::Pelvis); }
    Transform* LeftUpperArm() const { return GetBone(Bone::LeftUpperArm); }
    Transform* LeftThigh() const { return GetBone(Bone::LeftThigh); }
    Transform* RightThigh() const { return GetBone(Bone::RightThigh); }

    Stage SolveStage() const override { return Stage::FullBody; }
    void Solve() override;
    void CollectBones(std::vector<Transform*>& out) const override;

    static void DeclareFields(FieldDeclarations<FullBodyIK>& fields);

private:
    struct Limb;
    static const std::array<Limb, 4> Limbs;
    static const std::array<Ref<Transform> FullBodyIK::*, BoneCount> BoneFields;

    // Only where the effector's rotation weight is above 0.
    Quat GoalRotation(Effector effector) const;
    // Fills the look-ups below at the start of each solve.
    void LookUp();
    Transform* SolveBone(Bone bone) const { return _solveBones[static_cast<std::size_t>(bone)]; }
    float ReachWeight(Effector effector) const {
        return _reachWeights[static_cast<std::size_t>(effector)];
    }
    float TurnWeight(Effector effector) const {
        return _turnWeights[static_cast<std::size_t>(effector)];
    }
    bool HasBones(const Limb& limb) const;
    // 0 for a limb missing a bone.
    float LengthOf(const Limb& limb);
    void TurnBody();
    void ShiftBody();
    Vec3 DirectShift() const;
    Vec3 ReachPull();
    float LegLength();
    void TurnChest();
    void TurnChestKeepingTheHead(Transform& chest, Quat turn);
    void ReachWithChest();
    void LeanChestToward(const Limb& limb);
    void SolveLimb(const Limb& limb);

    float _positionWeight = 1.0f;
    float _bodyPull = 0.5f;
    float _maxBodyPull = 0.5f;
    float _maxChestLean = 30.0f;
    Ref<Transform> _pelvis;
    Ref<Transform> _spine;
    Ref<Transform> _head;
    Ref<Transform> _leftUpperArm;
    Ref<Transform> _leftForearm;
    Ref<Transform> _leftHand;
    Ref<Transform> _rightUpperArm;
    Ref<Transform> _rightForearm;
    Ref<Transform> _rightHand;
    Ref<Transform> _leftThigh;
    Ref<Transform> _leftCalf;
    Ref<Transform> _leftFoot;
    Ref<Transform> _rightThigh;
    Ref<Transform> _rightCalf;
    Ref<Transform> _rightFoot;
    std::array<FullBodyIKEffector, EffectorCount> _effectors{};

    // Valid during a solve only. A solve asks for the same bones and weights dozens of
    // times; a checked reference costs a look-up in the live-object table each time. The
    // body moves rigidly before the limbs solve, so a limb measured once keeps its length.
    std::array<Transform*, BoneCount> _solveBones{};
    std::array<float, EffectorCount> _reachWeights{};
    std::array<float, EffectorCount> _turnWeights{};
    std::array<float, 4> _limbLengths{};  // below 0 until measured in this solve
};

}  // namespace Platform
