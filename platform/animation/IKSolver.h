#pragma once

#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Platform {

class IKSolveSystem;

// A component that bends bones in the solve slot: a rig, the full-body solver or the aim
// solver. It joins its scene's IKSolveSystem while enabled and leaves when disabled; a
// subclass that overrides OnEnable or OnDisable calls these too.
class IKSolver : public Component {
public:
    // Solvers run by stage: every rig, then every full-body solver, then every aim solver,
    // each stage in the order its solvers were enabled.
    enum class Stage : std::uint8_t { Rig, FullBody, Aim };
    static constexpr int StageCount = 3;

    virtual Stage SolveStage() const = 0;
    // Bends the bones once, in the frame's solve slot.
    virtual void Solve() = 0;
    // Every bone Solve may write, for the solve system's record of poses.
    virtual void CollectBones(std::vector<Transform*>& out) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // After a bone link changed: the solve system reads the bones again.
    void BonesChanged() const;

private:
    IKSolveSystem* _system = nullptr;
};

}  // namespace Platform
