#pragma once

#include "platform/animation/Animator.h"
#include "platform/animation/FloatCurve.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <string>
#include <string_view>

namespace Skyhoist {

// Drives a character's animator by state name. Over the animator's own play and
// cross-fade it adds a guard against asking again for the state already playing, a
// one-step chain (when a non-looping state runs out, go on to the requested end state,
// or else to the default state) and a completion callback. State names are clip names.
// An empty name stands for no name.
class AnimationControl : public Platform::Component {
public:
    using Callback = std::function<void()>;

    // How long a chain step's cross-fade takes, as a share of the next state's length.
    static constexpr float CHAIN_CROSS_FADE = 0.2f;

    void InitializeDefaultState(std::string_view defaultState);

    // Dropped while the animator is disabled or inactive, and when newStateName is the
    // state this component started last. A null call keeps the stored callback.
    void TryPlayAnimation(std::string_view newStateName, std::string_view endStateName = {},
                          bool isCrossFadeEndState = false, bool isStayLastFrame = false,
                          Callback call = nullptr);
    // Looks at no enabled flag, and leaves the stay flag and the callback as they are.
    void TryCrossFadeAnimation(std::string_view newStateName, std::string_view endStateName,
                               float normalizedTransitionDuration, bool isCrossFadeEndState);

    // The completion test and chain step; the owner calls it once a frame.
    void UpdateAnimator();

    void UpdateAnimationSpeed(const Platform::FloatCurve& speedCurve);
    void SetAnimationSpeed(float value);
    bool AnimatorEnabled() const;
    void AnimatorToggle(bool value);
    void SetRootMotion(bool value);

    // The animator's normalized time of its current state, read fresh: whole cycles
    // in the integer part, progress in the fraction.
    float CurrentNormalizedTime() const;

    const std::string& CurrentAnimationState() const { return _currentAnimationState; }

    static void DeclareFields(Platform::FieldDeclarations<AnimationControl>& fields);

private:
    void PlayAnimation(std::string_view newStateName);
    void CrossFadeAnimation(std::string_view newStateName, float normalizedTransitionDuration);
    void Started(std::string_view newStateName);
    bool AnimatorLive() const;

    Platform::Ref<Platform::Animator> _animator;
    std::string _defaultAnimationState;
    std::string _currentAnimationState;
    std::string _nextAnimationState;
    bool _crossFadeModeToggle = false;
    bool _isStayLastFrame = false;
    Callback _currentCall;
    float _currentNormalizedTime = 0.0f;
};

}  // namespace Skyhoist
