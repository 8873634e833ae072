#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/ClipBinding.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AnimationSystem;

// Plays a character's clips on its bones, driven by state name. It sits on the character's
// animated root; its bones are the objects below it that the clips name. Each clip is a
// state of layer 0, named after the clip. Poses are written in the frame's pose step, after
// every update and tween and before the after-update calls, while the animator is enabled;
// a disabled animator leaves its bones where they are and its time stands still.
//
// Root motion: with it applied, the travel of each clip's root bone (its first bone) moves
// this object instead of the bone, frame by frame, and the root bone's position is left
// alone; its rotation still plays.
class Animator : public Component {
public:
    // Plays the state from its start at once: this frame's pose is its first.
    void Play(std::string_view stateName);
    // Blends from the pose shown now into the state, started from its beginning, over
    // `normalizedTransitionDuration` of that state's length. A fade begun during another
    // one starts from the blended pose, so it never jumps. 0 or less plays at once.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration);
    // Layer 0; during a cross-fade, the state being faded into.
    AnimatorStateInfo CurrentState() const;
    bool HasState(std::string_view stateName) const;
    bool IsInTransition() const { return _fading; }

    // Multiplies how fast state time (and a cross-fade) runs; negative plays backwards.
    // A value that is not finite is refused with a debug-log line.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    bool ApplyRootMotion() const { return _applyRootMotion; }
    void SetApplyRootMotion(bool apply) { _applyRootMotion = apply; }

    static void DeclareFields(FieldDeclarations<Animator>& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    // The pose step: advances the current state by `deltaTime` × speed and writes its pose.
    void UpdatePose(float deltaTime);
    void Bind();
    int FindState(std::string_view stateName) const;
    void Start(int state);
    void CapturePose();
    void MoveByRootMotion(double fromStateTime, double toStateTime);
    void ReportUnknownState(std::string_view stateName) const;

    std::vector<ClipPtr> _clips;
    std::string _defaultState;
    float _speed = 1.0f;
    bool _applyRootMotion = false;

    bool _bound = false;
    std::vector<ClipBinding> _states;  // one per clip, in the clips' order
    std::vector<Ref<Transform>> _bones;
    std::vector<BonePose> _fadeFrom;  // the pose a cross-fade starts from, like _bones
    int _current = -1;
    double _stateTime = 0.0;  // seconds × speed since the state started
    bool _justStarted = false;
    bool _fading = false;
    double _fadeElapsed = 0.0;  // state time since the fade began
    float _fadeDuration = 0.0f;
    AnimationSystem* _system = nullptr;
};

}  // namespace Platform
