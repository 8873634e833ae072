// How FullBodyIK bends the body; the order is described in FullBodyIK.h.
#include "platform/animation/FullBodyIK.h"

#include "platform/animation/TwoBoneIK.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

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

float LimbLength(const Transform& root, const Transform& mid, const Transform& tip) {
    return glm::length(mid.GetPosition() - root.GetPosition()) +
           glm::length(tip.GetPosition() - mid.GetPosition());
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
    TurnBody();
    ShiftBody();
    TurnChest();
    ReachWithChest();
    for (const Limb& limb : Limbs) {
        SolveLimb(limb);
    }
}

void FullBodyIK::TurnBody() {
    const float weight = RotationWeightOf(Effector::Body);
    if (weight > 0.0f) {
        Transform& pelvis = *Pelvis();
        pelvis.SetRotation(Slerp(pelvis.GetRotation(), GoalRotation(Effector::Body), weight));
    }
}

void FullBodyIK::ShiftBody() {
    const Vec3 shift = ClampLength(DirectShift() + ReachPull(), _maxBodyPull * LegLength());
    // Goals too far for a float's square (1e19 m and more) give no direction to lean in.
    if (shift != Vec3{} && IsFinite(shift)) {
        Transform& pelvis = *Pelvis();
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
        const float weight = PositionWeightOf(effector);
        const Transform* point = GetBone(bone);
        if (weight > 0.0f && point) {
            sum += weight * (GetEffector(effector).position - point->GetPosition());
            totalWeight += weight;
        }
    }
    return totalWeight > 1.0f ? sum / totalWeight : sum;
}

// Toward hand and foot goals beyond their limbs' reach.
Vec3 FullBodyIK::ReachPull() const {
    Vec3 pull{0.0f};
    for (const Limb& limb : Limbs) {
        const float weight = PositionWeightOf(limb.goal);
        const Transform* root = GetBone(limb.root);
        const Transform* mid = GetBone(limb.mid);
        const Transform* tip = GetBone(limb.tip);
        if (weight <= 0.0f || !root || !mid || !tip) {
            continue;
        }
        const Vec3 toGoal = GetEffector(limb.goal).position - root->GetPosition();
        const float beyond = glm::length(toGoal) - LimbLength(*root, *mid, *tip);
        if (beyond > 0.0f) {
            pull += weight * Clamp01(_bodyPull) * beyond * Normalize(toGoal);
        }
    }
    return pull;
}

// The body's size, so the pull's bound suits a soldier and a titan alike.
float FullBodyIK::LegLength() const {
    float sum = 0.0f;
    int legs = 0;
    for (const Limb& limb : {Limbs[2], Limbs[3]}) {
        const Transform* root = GetBone(limb.root);
        const Transform* mid = GetBone(limb.mid);
        const Transform* tip = GetBone(limb.tip);
        if (root && mid && tip) {
            sum += LimbLength(*root, *mid, *tip);
            ++legs;
        }
    }
    return legs > 0 ? sum / static_cast<float>(legs) : 1.0f;
}

void FullBodyIK::TurnChest() {
    Transform* chest = GetBone(Bone::Spine);
    const Transform* left = LeftUpperArm();
    const Transform* right = GetBone(Bone::RightUpperArm);
    const float leftWeight = left ? PositionWeightOf(Effector::LeftShoulder) : 0.0f;
    const float rightWeight = right ? PositionWeightOf(Effector::RightShoulder) : 0.0f;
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
    const Quat turn = Slerp(Quat{}, both, std::max(leftWeight, rightWeight));
    Transform* head = GetBone(Bone::Head);
    const Quat headRotation = head ? head->GetRotation() : Quat{};
    chest->SetRotation(turn * chest->GetRotation());
    if (head) {
        head->SetRotation(headRotation);
    }
}

void FullBodyIK::SolveLimb(const Limb& limb) {
    const float reachWeight = PositionWeightOf(limb.goal);
    const float turnWeight = RotationWeightOf(limb.goal);
    if (reachWeight <= 0.0f && turnWeight <= 0.0f) {
        return;  // most limbs, most frames: no goal
    }
    Transform* root = GetBone(limb.root);
    Transform* mid = GetBone(limb.mid);
    Transform* tip = GetBone(limb.tip);
    if (!root || !mid || !tip) {
        return;
    }
    const FullBodyIKEffector& goal = GetEffector(limb.goal);
    if (reachWeight > 0.0f) {
        const Vec3 rootPosition = root->GetPosition();
        const Vec3 midPosition = mid->GetPosition();
        const Vec3 tipPosition = tip->GetPosition();
        const Vec3 aim = tipPosition + reachWeight * (goal.position - tipPosition);
        const Vec3 straightBend = GetTransform().Forward() * limb.bendForward;
        const Vec3 bend = TwoBoneIK::BendOf(rootPosition, midPosition, tipPosition, straightBend);
        TwoBoneIK::Apply(*root, *mid, *tip,
                         TwoBoneIK::Solve(rootPosition, midPosition, tipPosition, aim, bend));
    }
    if (turnWeight > 0.0f) {
        tip->SetRotation(Slerp(tip->GetRotation(), GoalRotation(limb.goal), turnWeight));
    }
}

// Hanging by one hand, the arm alone may not reach where the hand is held: the chest
// leans so the shoulder comes just close enough, as a body bends its side to reach up.
void FullBodyIK::ReachWithChest() {
    if (_maxChestLean <= 0.0f || !GetBone(Bone::Spine)) {
        return;
    }
    LeanChestToward(Limbs[0]);
    LeanChestToward(Limbs[1]);
}

void FullBodyIK::LeanChestToward(const Limb& limb) {
    Transform& chest = *GetBone(Bone::Spine);
    const Transform* root = GetBone(limb.root);
    const Transform* mid = GetBone(limb.mid);
    const Transform* tip = GetBone(limb.tip);
    const float weight = PositionWeightOf(limb.goal);
    if (weight <= 0.0f || !root || !mid || !tip) {
        return;
    }
    const Vec3 center = chest.GetPosition();
    const Vec3 toShoulder = root->GetPosition() - center;
    const Vec3 toGoal = GetEffector(limb.goal).position - center;
    const float reach = LimbLength(*root, *mid, *tip);
    const float shoulder = glm::length(toShoulder);
    const float goal = glm::length(toGoal);
    const Vec3 axis = glm::cross(toShoulder, toGoal);
    if (glm::length(GetEffector(limb.goal).position - root->GetPosition()) <= reach ||
        shoulder <= 0.0f || goal <= 0.0f || glm::length(axis) <= 1e-6f * shoulder * goal) {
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
    if (!(lean > 0.0f)) {
        return;
    }
    Transform* head = GetBone(Bone::Head);
    const Quat headRotation = head ? head->GetRotation() : Quat{};
    chest.SetRotation(glm::angleAxis(lean, glm::normalize(axis)) * chest.GetRotation());
    if (head) {
        head->SetRotation(headRotation);
    }
}

}  // namespace Platform
