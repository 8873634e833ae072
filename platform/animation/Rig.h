#pragma once

#include "platform/animation/IKSolver.h"
#include "platform/fields/ComponentType.h"

#include <vector>

namespace Platform {

class RigConstraint;

// A group of constraints blended in by one weight: 0 leaves the animated pose, 1 applies
// the constraints in full. Its constraints are the RigConstraint components on its own
// object and below it whose nearest rig upward it is; they solve in the order they were
// enabled, which for a loaded copy is the file's order, depth first.
class Rig : public IKSolver {
public:
    float Weight() const { return _weight; }
    // Clamped to 0 to 1.
    void SetWeight(float weight);

    Stage SolveStage() const override { return Stage::Rig; }
    void Solve() override;
    void CollectBones(std::vector<Transform*>& out) const override;

    // For RigConstraint, as it is enabled and disabled; joining twice is harmless.
    void Join(RigConstraint& constraint);
    void Leave(RigConstraint& constraint);
    // After a constraint's bone links changed.
    void ConstraintBonesChanged() const { BonesChanged(); }

    static void DeclareFields(FieldDeclarations<Rig>& fields);

protected:
    void OnEnable() override;

private:
    float _weight = 1.0f;
    std::vector<RigConstraint*> _constraints;
};

}  // namespace Platform
