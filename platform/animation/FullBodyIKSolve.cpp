// How FullBodyIK bends the body; the order is described in FullBodyIK.h.
#include "platform/animation/FullBodyIK.h"
#include "platform/animation/IKBlend.h"

#include "platform/animation/TwoBoneIK.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace Platform {

struct FullBodyIK::Limb {
    Bone root;
    Bone mid;
    Bone tip;
    Effector goal;
    float bendForward;  // +1: a straight limb bends its mid joint forward (knees), -1 back
};

const std::array<FullBodyIK::Limb, 4> FullBodyIK::Limbs = {{
    {Bone::LeftUpperArm, Bone::LeftForearm, Bone::LeftHand, Effector::LeftHand, -1.0f},
    {Bone::RightUpperArm, Bone::RightForearm, Bone::RightHand, Effector::RightHand, -1.0f},
    {Bone::LeftThigh, Bone::LeftCalf, Bone::LeftFoot, Effector::LeftFoot, 1.0f},
    {Bone::RightThigh, Bone::RightCalf, Bone::RightFoot, Effector::RightFoot, 1.0f},
}};

namespace {

// With each bone the child of the one before and every scale even, a bone's length is its
// child's offset times its world scale, so nothing below the root is composed to measure it:
// most frames nothing else reads the legs, and the arms move again before they are solved.
float LimbLength(const Transform& root, const Transform& mid, const Transform& tip) {
    if (mid.GetParent() == &root && tip.GetParent() == &mid) {
        const std::optional<float> rootScale = root.EvenWorldScale();
        const std::optional<float> midScale = mid.EvenWorldScale();
        if (rootScale && midScale) {
            return std::abs(*rootScale) * glm::length(mid.GetLocalPosition()) +
                   std::abs(*midScale) * glm::length(tip.GetLocalPosition());
        }
    }
    return glm::length(mid.GetPosition() - root.GetPosition()) +
           glm::length(tip.GetPosition() - mid.GetPosition());
}

// A goal's weights times the master weight, 0 when the goal is not finite. Most goals carry
// no weight: their values are checked only when they do.
float ReachWeightOf(const FullBodyIKEffector& goal, float master) {
    const float weight = Clamp01(goal.positionWeight) * master;
    return weight > 0.0f && IsFinite(goal.position) ? weight : 0.0f;
}

float TurnWeightOf(const FullBodyIKEffector& goal, float master) {
    const float weight = Clamp01(goal.rotationWeight) * master;
    return weight > 0.0f && IsFinite(goal.rotation) &&
                   glm::length(goal.rotation) > MinNormalizeLength
               ? weight
               : 0.0f;
}

Vec3 ClampLength(Vec3 v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

}  // namespace

void FullBodyIK::Solve() {
    if (Clamp01(_positionWeight) <= 0.0f || !Pelvis()) {
        return;
    }
    LookUp();
    TurnBody();
    ShiftBody();
    TurnChest();
    ReachWithChest();
    for (const Limb& limb : Limbs) {
        SolveLimb(limb);
    }
}

void FullBodyIK::LookUp() {
    for (std::size_t i = 0; i < BoneFields.size(); ++i) {
        _solveBones[i] = (this->*BoneFields[i]).Get();
    }
    const float master = Clamp01(_positionWeight);
    for (std::size_t i = 0; i < _effectors.size(); ++i) {
        _reachWeights[i] = ReachWeightOf(_effectors[i], master);
        _turnWeights[i] = TurnWeightOf(_effectors[i], master);
    }
    _limbLengths.fill(-1.0f);
}

bool FullBodyIK::HasBones(const Limb& limb) const {
    return SolveBone(limb.root) && SolveBone(limb.mid) && SolveBone(limb.tip);
}

float FullBodyIK::LengthOf(const Limb& limb) {
    float& length = _limbLengths[static_cast<std::size_t>(&limb - Limbs.data())];
    if (length < 0.0f) {
        length = HasBones(limb)
                     ? LimbLength(*SolveBone(limb.root), *SolveBone(limb.mid), *SolveBone(limb.tip))
                     : 0.0f;
    }
    return length;
}

void FullBodyIK::TurnBody() {
    const float weight = TurnWeight(Effector::Body);
    if (weight > 0.0f) {
        Transform& pelvis = *SolveBone(Bone::Pelvis);
        pelvis.SetRotation(
            BlendRotation(pelvis.GetRotation(), GoalRotation(Effector::Body), weight));
    }
}

void FullBodyIK::ShiftBody() {
    const Vec3 pull = DirectShift() + ReachPull();
    if (pull == Vec3{}) {
        return;  // the legs' length only bounds a shift; most frames there is none to bound
    }
    const Vec3 shift = ClampLength(pull, _maxBodyPull * LegLength());
    // Goals too far for a float's square (1e19 m and more) give no direction to lean in.
    if (shift != Vec3{} && IsFinite(shift)) {
        Transform& pelvis = *SolveBone(Bone::Pelvis);
        pelvis.SetPosition(pelvis.GetPosition() + shift);
    }
}

// Toward the body and thigh goals: their weighted mean once the weights add up past 1.
Vec3 FullBodyIK::DirectShift() const {
    constexpr std::pair<Effector, Bone> points[] = {{Effector::Body, Bone::Pelvis},
                                                    {Effector::LeftThigh, Bone::LeftThigh},
                                                    {Effector::RightThigh, Bone::RightThigh}};
    Vec3 sum{0.0f};
    float totalWeight = 0.0f;
    for (const auto& [effector, bone] : points) {
        const float weight = ReachWeight(effector);
        const Transform* point = SolveBone(bone);
        if (weight > 0.0f && point) {
            sum += weight * (GetEffector(effector).position - point->GetPosition());
            totalWeight += weight;
        }
    }
    return totalWeight > 1.0f ? sum / totalWeight : sum;
}

// Toward hand and foot goals beyond their limbs' reach.
Vec3 FullBodyIK::ReachPull() {
    Vec3 pull{0.0f};
    for (const Limb& limb : Limbs) {
        const float weight = ReachWeight(limb.goal);
        if (weight <= 0.0f || !HasBones(limb)) {
            continue;
        }
        const Vec3 toGoal = GetEffector(limb.goal).position - SolveBone(limb.root)->GetPosition();
        const float beyond = glm::length(toGoal) - LengthOf(limb);
        if (beyond > 0.0f) {
            pull += weight * Clamp01(_bodyPull) * beyond * Normalize(toGoal);
        }
    }
    return pull;
}

// The body's size, so the pull's bound suits a soldier and a titan alike.
float FullBodyIK::LegLength() {
    float sum = 0.0f;
    int legs = 0;
    for (const Limb& leg : {std::cref(Limbs[2]), std::cref(Limbs[3])}) {
        if (HasBones(leg)) {
            sum += LengthOf(leg);
            ++legs;
        }
    }
    return legs > 0 ? sum / static_cast<float>(legs) : 1.0f;
}

void FullBodyIK::TurnChest() {
    Transform* chest = SolveBone(Bone::Spine);
    const Transform* left = SolveBone(Bone::LeftUpperArm);
    const Transform* right = SolveBone(Bone::RightUpperArm);
    const float leftWeight = left ? ReachWeight(Effector::LeftShoulder) : 0.0f;
    const float rightWeight = right ? ReachWeight(Effector::RightShoulder) : 0.0f;
    if (!chest || leftWeight + rightWeight <= 0.0f) {
        return;
    }
    const Vec3 center = chest->GetPosition();
    const auto swing = [&](const Transform* shoulder, Effector effector) {
        return shoulder ? FromToRotation(shoulder->GetPosition() - center,
                                         GetEffector(effector).position - center)
                        : Quat{};
    };
    const Quat both =
        Nlerp(swing(left, Effector::LeftShoulder), swing(right, Effector::RightShoulder),
              rightWeight / (leftWeight + rightWeight));
    const Quat turn = BlendRotation(Quat{}, both, std::max(leftWeight, rightWeight));
    TurnChestKeepingTheHead(*chest, turn);
}

// The head keeps its world rotation, so the look it was given survives the chest's turn.
void FullBodyIK::TurnChestKeepingTheHead(Transform& chest, Quat turn) {
    Transform* head = SolveBone(Bone::Head);
    const Quat headRotation = head ? head->GetRotation() : Quat{};
    chest.SetRotation(turn * chest.GetRotation());
    if (head) {
        head->SetRotation(headRotation);
    }
}

void FullBodyIK::SolveLimb(const Limb& limb) {
    const float reachWeight = ReachWeight(limb.goal);
    const float turnWeight = TurnWeight(limb.goal);
    if ((reachWeight <= 0.0f && turnWeight <= 0.0f) || !HasBones(limb)) {
        return;  // most limbs, most frames: no goal
    }
    Transform& root = *SolveBone(limb.root);
    Transform& mid = *SolveBone(limb.mid);
    Transform& tip = *SolveBone(limb.tip);
    const FullBodyIKEffector& goal = GetEffector(limb.goal);
    if (reachWeight > 0.0f) {
        const TwoBoneIKJoints now{root.GetPosition(), mid.GetPosition(), tip.GetPosition()};
        const Vec3 aim = now.tip + reachWeight * (goal.position - now.tip);
        const Vec3 straightBend = GetTransform().Forward() * limb.bendForward;
        const Vec3 bend = TwoBoneIK::BendOf(now.root, now.mid, now.tip, straightBend);
        TwoBoneIK::Apply(root, mid, now, TwoBoneIK::Solve(now.root, now.mid, now.tip, aim, bend));
    }
    if (turnWeight > 0.0f) {
        tip.SetRotation(BlendRotation(tip.GetRotation(), GoalRotation(limb.goal), turnWeight));
    }
}

// Hanging by one hand, the arm alone may not reach where the hand is held: the chest
// leans so the shoulder comes just close enough, as a body bends its side to reach up.
void FullBodyIK::ReachWithChest() {
    if (_maxChestLean <= 0.0f || !SolveBone(Bone::Spine)) {
        return;
    }
    LeanChestToward(Limbs[0]);
    LeanChestToward(Limbs[1]);
}

void FullBodyIK::LeanChestToward(const Limb& limb) {
    const float weight = ReachWeight(limb.goal);
    if (weight <= 0.0f || !HasBones(limb)) {
        return;
    }
    Transform& chest = *SolveBone(Bone::Spine);
    const Vec3 goalPosition = GetEffector(limb.goal).position;
    const Vec3 rootPosition = SolveBone(limb.root)->GetPosition();
    const float reach = LengthOf(limb);
    if (glm::length(goalPosition - rootPosition) <= reach) {
        return;  // the arm reaches on its own
    }
    const Vec3 center = chest.GetPosition();
    const Vec3 toShoulder = rootPosition - center;
    const Vec3 toGoal = goalPosition - center;
    const float shoulder = glm::length(toShoulder);
    const float goal = glm::length(toGoal);
    const Vec3 axis = glm::cross(toShoulder, toGoal);
    if (shoulder <= 0.0f || goal <= 0.0f || glm::length(axis) <= 1e-6f * shoulder * goal) {
        return;
    }
    // The angle between shoulder and goal, seen from the chest, at which the arm just
    // reaches; 0 when it cannot reach even leaning straight at the goal.
    const float reachedCos =
        std::clamp((shoulder * shoulder + goal * goal - reach * reach) / (2.0f * shoulder * goal),
                   -1.0f, 1.0f);
    const float nowCos = std::clamp(glm::dot(toShoulder, toGoal) / (shoulder * goal), -1.0f, 1.0f);
    const float lean =
        std::min(std::acos(nowCos) - std::acos(reachedCos), _maxChestLean * Deg2Rad) * weight;
    if (lean > 0.0f) {
        TurnChestKeepingTheHead(chest, glm::angleAxis(lean, glm::normalize(axis)));
    }
}

}  // namespace Platform
