#pragma once

#include "platform/scene/FrameSystem.h"

#include <cstddef>
#include <vector>

namespace Platform {

class Animator;
class Scene;

// The scene's animation service (`scene.GetService<AnimationSystem>()`): in the pose step
// it advances every enabled animator by the frame's game time and writes its pose.
// Animators join while enabled; the service goes with its scene, after every object.
class AnimationSystem final : public FrameSystem {
public:
    explicit AnimationSystem(Scene& scene);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Join(Animator& animator);
    void Leave(Animator& animator);
    std::size_t AnimatorCount() const { return _animators.size(); }

    void OnPoseStep() override;

private:
    Scene& _scene;
    std::vector<Animator*> _animators;  // in the order they joined
};

}  // namespace Platform
