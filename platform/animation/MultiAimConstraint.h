#pragma once

#include "platform/animation/RigConstraint.h"
#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"

#include <vector>

namespace Platform {

// Turns a bone so that its aim axis faces its sources: toward the weighted sum of the
// directions to each, so two equal sources are faced half-way between. Optionally the
// bone's up axis is rolled toward a world direction, and the turn is limited to an angle
// from the animated aim. At weight w the bone turns w of the way (a slerp).
class MultiAimConstraint : public RigConstraint {
public:
    Transform* ConstrainedObject() const { return _constrainedObject.Get(); }
    void SetConstrainedObject(Transform* bone);
    int SourceCount() const { return static_cast<int>(_sourceObjects.size()); }
    void AddSource(Transform& source, float weight = 1.0f);
    // `index` must be below SourceCount(); the weight is clamped to 0 to 1.
    void SetSourceWeight(int index, float weight);
    void ClearSources();
    // Local axes of the bone. A zero up axis leaves the roll as the shortest turn gives it.
    void SetAxes(Vec3 aimAxis, Vec3 upAxis);
    void SetWorldUp(Vec3 worldUp) { _worldUp = worldUp; }
    // Degrees from the animated aim direction, 0 to 180.
    void SetMaxAngle(float degrees) { _maxAngle = std::clamp(degrees, 0.0f, 180.0f); }

    void Solve(float weight) override;
    void CollectBones(std::vector<Transform*>& out) const override;

    static void DeclareFields(FieldDeclarations<MultiAimConstraint>& fields);

private:
    // Where the sources pull the aim, as a unit vector; zero if they give no direction.
    Vec3 SourceDirection(Vec3 from) const;
    Vec3 Limited(Vec3 aim, Vec3 wanted) const;
    Quat RollToWorldUp(Quat rotation, Vec3 aim) const;

    Ref<Transform> _constrainedObject;
    std::vector<Ref<Transform>> _sourceObjects;
    std::vector<float> _sourceWeights;
    Vec3 _aimAxis{0.0f, 0.0f, 1.0f};
    Vec3 _upAxis{0.0f};
    Vec3 _worldUp{0.0f, 1.0f, 0.0f};
    float _maxAngle = 180.0f;
};

}  // namespace Platform
