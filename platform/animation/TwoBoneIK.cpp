#include "platform/animation/TwoBoneIK.h"

#include "platform/scene/Transform.h"

#include <cmath>

namespace Platform {
namespace {

// Bones and distances below this count as zero.
constexpr float TinyLength = 1e-6f;

Vec3 AnySideOf(Vec3 direction) {
    const Vec3 side = Normalize(glm::cross(direction, Up));
    return side != Vec3{} ? side : Normalize(glm::cross(direction, Right));
}

// The part of `v` square to the unit `axis`, normalised; zero when there is none.
Vec3 SquareTo(Vec3 v, Vec3 axis) { return Normalize(v - axis * glm::dot(v, axis)); }

// Which way the limb points: toward the target, `distance` away, else as it points now.
Vec3 ReachDirection(Vec3 root, Vec3 mid, Vec3 tip, Vec3 target, float distance) {
    // Normalize, with the length the caller needs as well measured once.
    Vec3 direction = distance < MinNormalizeLength ? Vec3{} : (target - root) / distance;
    if (direction == Vec3{}) {
        direction = Normalize(tip - root);
    }
    if (direction == Vec3{}) {
        direction = Normalize(mid - root);
    }
    return direction;
}

}  // namespace

TwoBoneIKPose TwoBoneIK::Solve(Vec3 root, Vec3 mid, Vec3 tip, Vec3 target, Vec3 bendDirection) {
    const float distance = glm::length(target - root);
    const Vec3 direction = ReachDirection(root, mid, tip, target, distance);
    if (direction == Vec3{}) {
        return {mid, tip};  // every point on the root: nothing to turn
    }
    const float upper = glm::length(mid - root);
    const float lower = glm::length(tip - mid);
    if (upper < TinyLength || lower < TinyLength) {
        // One bone or none: a stick from the root.
        const Vec3 newMid = root + direction * upper;
        return {newMid, newMid + direction * lower};
    }
    const float reach = std::clamp(distance, std::abs(upper - lower), upper + lower);

    Vec3 bend = SquareTo(bendDirection, direction);
    if (bend == Vec3{}) {
        bend = SquareTo(mid - root, direction);
    }
    if (bend == Vec3{}) {
        bend = AnySideOf(direction);
    }
    // The angle at the root between the target line and the upper bone.
    float cosine = 0.0f;  // folded flat onto the root: the upper bone stands square to it
    if (reach > TinyLength) {
        cosine = (upper * upper + reach * reach - lower * lower) / (2.0f * upper * reach);
    }
    cosine = std::clamp(cosine, -1.0f, 1.0f);
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    return {root + upper * (cosine * direction + sine * bend), root + direction * reach};
}

Vec3 TwoBoneIK::BendOf(Vec3 root, Vec3 mid, Vec3 tip, Vec3 fallback) {
    const Vec3 line = Normalize(tip - root);
    const Vec3 side = line == Vec3{} ? Vec3{} : SquareTo(mid - root, line);
    return side != Vec3{} ? side : fallback;
}

void TwoBoneIK::Apply(Transform& root, Transform& mid, const TwoBoneIKJoints& now,
                      const TwoBoneIKPose& pose) {
    const Quat midRotation = mid.GetRotation();
    const Quat rootTurn = FromToRotation(now.mid - now.root, pose.mid - now.root);
    root.SetRotation(rootTurn * root.GetRotation());
    // The mid bone has been carried by the root's turn; it turns the rest of the way.
    const Quat midTurn = FromToRotation(rootTurn * (now.tip - now.mid), pose.tip - pose.mid);
    mid.SetRotation(midTurn * rootTurn * midRotation);
}

}  // namespace Platform
