#pragma once

namespace Platform {

// An engine service that takes part in the frame beside the components, such
// as the physics world or the tween facility. Registered with a scene.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;

    // As a frame begins, before its input: what lasts one frame only goes here.
    virtual void OnFrameBegin() {}
    // After the frame's input is read, before anything else sees it: the user
    // interface takes its presses here.
    virtual void OnInput() {}

    // Before the components' physics-step calls of one step.
    virtual void OnPhysicsStepBegin() {}
    // After the components' physics-step calls of one step.
    virtual void OnPhysicsSimulate(float step) { (void)step; }
    // The tween slot, after the routines.
    virtual void OnTweenStep() {}
    // The pose slot, after every per-frame update and tween and before the after-update
    // calls: animation writes the frame's pose to the bones here.
    virtual void OnPoseStep() {}
    // The solve slot, after the after-update calls: rigs and IK use goals set as late
    // as those calls.
    virtual void OnSolveStep() {}
    // The camera step, after the solve slot: virtual cameras work out their poses from
    // targets that have all moved, and the main camera takes its view.
    virtual void OnCameraStep() {}
    // After end-of-frame destruction.
    virtual void OnFrameEnd() {}
};

}  // namespace Platform
