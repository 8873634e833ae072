/*
 * Ties a solver's place in its scene's solve system to being enabled; while disabled, a bone
 * change has nobody to tell.
 */
#include "platform/animation/IKSolver.h"

#include "platform/animation/IKSolveSystem.h"

namespace Platform {

void IKSolver::OnEnable() {
    _system = &IKSolveSystem::Of(GetScene());
    _system->Add(*this);
}

void IKSolver::OnDisable() {
    _system->Remove(*this);
    _system = nullptr;
}

void IKSolver::BonesChanged() const {
    if (_system) {
        _system->MarkBonesChanged();
    }
}

}  // namespace Platform
