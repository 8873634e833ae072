/*
 * Turns one bone toward the blended direction of its sources. Solve takes the bone's current world
 * rotation as the animated one, finds the wanted direction, cuts the turn to the angle limit,
 * optionally rolls the result about the new aim, and blends by weight last. With no bone, no aim
 * axis or no direction to face, the bone is left as it is.
 */
#include "platform/animation/MultiAimConstraint.h"
#include "platform/animation/IKBlend.h"

#include "platform/scene/SceneObject.h"

#include <cassert>
#include <cmath>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(MultiAimConstraint, "MultiAimConstraint");

void MultiAimConstraint::DeclareFields(FieldDeclarations<MultiAimConstraint>& fields) {
    fields.Add<float>("_weight", &MultiAimConstraint::_weight).Range(0.0f, 1.0f);
    fields.Add("_constrainedObject", &MultiAimConstraint::_constrainedObject).Required();
    fields.Add("_sourceObjects", &MultiAimConstraint::_sourceObjects);
    fields.Add("_sourceWeights", &MultiAimConstraint::_sourceWeights)
        .Range(0.0f, 1.0f)
        .SameLengthAs("_sourceObjects");
    fields.Add("_aimAxis", &MultiAimConstraint::_aimAxis).Range(-1.0f, 1.0f).NonZero();
    fields.Add("_upAxis", &MultiAimConstraint::_upAxis).Range(-1.0f, 1.0f);
    fields.Add("_worldUp", &MultiAimConstraint::_worldUp).Range(-1.0f, 1.0f).NonZero();
    fields.Add("_maxAngle", &MultiAimConstraint::_maxAngle).Range(0.0f, 180.0f);
}

void MultiAimConstraint::SetConstrainedObject(Transform* bone) {
    _constrainedObject = bone;
    // The solve system records poses for the bones it last read, so a new link must make it read
    // them again. Sources are only looked at, never turned, and need no such call.
    BonesChanged();
}

void MultiAimConstraint::AddSource(Transform& source, float weight) {
    _sourceObjects.emplace_back(source);
    _sourceWeights.push_back(Clamp01(weight));
}

void MultiAimConstraint::SetSourceWeight(int index, float weight) {
    assert(index >= 0 && index < SourceCount() && "SetSourceWeight: no source at that index");
    // Where asserts are compiled out, a bad index changes nothing.
    if (index >= 0 && index < SourceCount()) {
        _sourceWeights[static_cast<std::size_t>(index)] = Clamp01(weight);
    }
}

void MultiAimConstraint::ClearSources() {
    _sourceObjects.clear();
    _sourceWeights.clear();
}

void MultiAimConstraint::SetAxes(Vec3 aimAxis, Vec3 upAxis) {
    _aimAxis = aimAxis;
    _upAxis = upAxis;
}

void MultiAimConstraint::CollectBones(std::vector<Transform*>& out) const {
    out.push_back(_constrainedObject.Get());
}

Vec3 MultiAimConstraint::SourceDirection(Vec3 from) const {
    Vec3 sum{0.0f};
    // Data keeps the two lists the same length; code keeps them so through AddSource.
    const std::size_t count = std::min(_sourceObjects.size(), _sourceWeights.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Transform* source = _sourceObjects[i].Get();
        if (source) {
            // Each direction is made unit length first, so distance has no say, only weight:
            // weights 1 and 0.5 toward +X and +Y give (1, 0.5, 0). Equal sources on opposite sides
            // cancel to zero.
            sum += Clamp01(_sourceWeights[i]) * Normalize(source->GetPosition() - from);
        }
    }
    return Normalize(sum);
}

Vec3 MultiAimConstraint::Limited(Vec3 aim, Vec3 wanted) const {
    const float limit = std::clamp(_maxAngle, 0.0f, 180.0f);
    if (limit >= 180.0f) {
        return wanted;  // no turn is wider; the usual setting spares the arc cosine
    }
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float angle = std::acos(std::clamp(glm::dot(aim, wanted), -1.0f, 1.0f)) * Rad2Deg;
    if (angle <= limit) {
        return wanted;
    }
    // The same turn as FromToRotation would make, cut short at the limit.
    const Quat full = FromToRotation(aim, wanted);
    // The angle is above the limit here, so it is not zero and the fraction is below 1: a 90
    // degree turn limited to 30 takes a third of the arc.
    return Slerp(Quat{}, full, limit / angle) * aim;
}

Quat MultiAimConstraint::RollToWorldUp(Quat rotation, Vec3 aim) const {
    const Vec3 up = rotation * _upAxis;
    // Both ups are flattened onto the plane across the aim, since only that part can be changed by
    // rolling about it.
    const Vec3 have = Normalize(up - aim * glm::dot(up, aim));
    const Vec3 want = Normalize(_worldUp - aim * glm::dot(_worldUp, aim));
    if (have == Vec3{} || want == Vec3{}) {
        return rotation;  // the up axis or the world up lies along the aim: any roll will do
    }
    // The signed angle about the aim: with aim +Z, up at +Y and +X wanted, the cross product is
    // -Z, giving -90 degrees.
    const float angle =
        std::atan2(glm::dot(glm::cross(have, want), aim), glm::dot(have, want)) * Rad2Deg;
    // Turning about the aim itself leaves the aim where the limit put it.
    return AngleAxis(angle, aim) * rotation;
}

void MultiAimConstraint::Solve(float weight) {
    Transform* bone = _constrainedObject.Get();
    const Vec3 axis = Normalize(_aimAxis);
    if (!bone || axis == Vec3{}) {
        return;
    }
    const Vec3 wanted = SourceDirection(bone->GetPosition());
    if (wanted == Vec3{}) {
        return;
    }
    const Quat animated = bone->GetRotation();
    const Vec3 aim = animated * axis;
    const Vec3 reached = Limited(aim, wanted);
    Quat aimed = FromToRotation(aim, reached) * animated;
    if (_upAxis != Vec3{}) {
        aimed = RollToWorldUp(aimed, reached);
    }
    bone->SetRotation(BlendRotation(animated, aimed, weight));
}

}  // namespace Platform
