#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameClock.h"

#include <algorithm>

namespace Platform {

AnimationSystem::AnimationSystem(Scene& scene) : _scene(scene) { _scene.AddSystem(*this); }

AnimationSystem::~AnimationSystem() { _scene.RemoveSystem(*this); }

void AnimationSystem::Join(Animator& animator) { _animators.push_back(&animator); }

// Nothing the pose step calls can enable or disable a component, so the list never
// changes while it is walked.
void AnimationSystem::Leave(Animator& animator) { std::erase(_animators, &animator); }

void AnimationSystem::OnPoseStep() {
    const float deltaTime = _scene.Time().DeltaTime();
    for (Animator* animator : _animators) {
        animator->UpdatePose(deltaTime);
    }
}

}  // namespace Platform
