/*
 * Gathers the enabled solvers of a scene by stage and runs them between two recordings of their
 * bones' poses. The pose step undoes the last solve where nothing wrote the bone since, and the
 * solve step bends the bones afresh. Adding or removing a solver only raises a flag, so the bone
 * list is rebuilt once, at the next solve.
 */
#include "platform/animation/IKSolveSystem.h"

#include "platform/scene/Scene.h"

#include <algorithm>

namespace Platform {

IKSolveSystem::IKSolveSystem(Scene& scene) : _scene(scene) { scene.AddSystem(*this); }

IKSolveSystem::~IKSolveSystem() { _scene.RemoveSystem(*this); }

IKSolveSystem& IKSolveSystem::Of(Scene& scene) { return scene.GetService<IKSolveSystem>(); }

void IKSolveSystem::Add(IKSolver& solver) {
    auto& stage = _stages[static_cast<std::size_t>(solver.SolveStage())];
    if (std::find(stage.begin(), stage.end(), &solver) == stage.end()) {
        stage.push_back(&solver);
        _bonesChanged = true;
    }
}

void IKSolveSystem::Remove(IKSolver& solver) {
    auto& stage = _stages[static_cast<std::size_t>(solver.SolveStage())];
    if (std::erase(stage, &solver) > 0) {
        _bonesChanged = true;
    }
}

void IKSolveSystem::OnPoseStep() { _poses.RestoreUntouched(); }

void IKSolveSystem::OnSolveStep() {
    if (_bonesChanged) {
        ReadBones();
    }
    _poses.RememberInputs();
    for (const auto& stage : _stages) {
        for (IKSolver* solver : stage) {
            solver->Solve();
        }
    }
    _poses.RememberOutputs();
}

void IKSolveSystem::ReadBones() {
    _bonesChanged = false;
    _bones.clear();
    for (const auto& stage : _stages) {
        for (const IKSolver* solver : stage) {
            solver->CollectBones(_bones);
        }
    }
    // Unset links arrive as null and solvers may share a bone, while Track needs sorted, unique
    // pointers that it can dereference.
    std::erase(_bones, nullptr);
    std::sort(_bones.begin(), _bones.end());
    _bones.erase(std::unique(_bones.begin(), _bones.end()), _bones.end());
    _poses.Track(_bones);
}

}  // namespace Platform
