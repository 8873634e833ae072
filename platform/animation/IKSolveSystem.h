#pragma once

#include "platform/animation/IKPoseMemory.h"
#include "platform/animation/IKSolver.h"
#include "platform/scene/FrameSystem.h"

#include <array>
#include <vector>

namespace Platform {

class Scene;

// A scene's rigs and IK solvers, run in the solve slot after the after-update calls, so a
// goal set as late as those is used in the same frame. Order: rigs, then full-body IK,
// then aim IK (see IKSolver::Stage).
//
// Bones the animator does not key would keep the solvers' answer and have it bent again
// every frame. So in the pose slot a bone still holding exactly what the solvers left it
// is put back to the pose it had before they ran; anything that wrote it since (the
// animator, game code) wins. The solvers thus always start from an unsolved pose.
class IKSolveSystem : public FrameSystem {
public:
    explicit IKSolveSystem(Scene& scene);
    ~IKSolveSystem() override;
    IKSolveSystem(const IKSolveSystem&) = delete;
    IKSolveSystem& operator=(const IKSolveSystem&) = delete;

    static IKSolveSystem& Of(Scene& scene);

    void Add(IKSolver& solver);
    void Remove(IKSolver& solver);
    // A solver's bones changed; they are read again before the next solve.
    void MarkBonesChanged() { _bonesChanged = true; }

    void OnPoseStep() override;
    void OnSolveStep() override;

private:
    void ReadBones();

    Scene& _scene;
    std::array<std::vector<IKSolver*>, IKSolver::StageCount> _stages;
    std::vector<Transform*> _bones;  // kept between reads, so steady frames allocate nothing
    IKPoseMemory _poses;
    bool _bonesChanged = false;
};

}  // namespace Platform
