/*
 * Starts animator states by name and finds the end of a non-looping one by watching its cycle
 * progress fall between updates. Each start goes through Started, which records the name and
 * zeroes the progress mark that UpdateAnimator compares against. The Try methods store the end
 * state and the fade flag after the start, and UpdateAnimator reads them once the state has run
 * out. It then runs the stored callback and either holds the state or starts the next one.
 */
#include "squad/AnimationControl.h"

#include <cmath>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(AnimationControl, "AnimationControl");

namespace {

// Progress within the current cycle, 0 up to below 1.
float CycleProgress(float normalizedTime) { return normalizedTime - std::floor(normalizedTime); }

}  // namespace

void AnimationControl::DeclareFields(Platform::FieldDeclarations<AnimationControl>& fields) {
    fields.Add("_animator", &AnimationControl::_animator).Required();
}

void AnimationControl::InitializeDefaultState(std::string_view defaultState) {
    _defaultAnimationState = defaultState;
}

// A missing animator counts as not live, so code past this test can use the reference without a
// null check of its own.
bool AnimationControl::AnimatorLive() const {
    const Platform::Animator* animator = _animator.Get();
    return animator && animator->IsEnabled() && animator->IsActiveAndEnabled();
}

void AnimationControl::TryPlayAnimation(std::string_view newStateName,
                                        std::string_view endStateName, bool isCrossFadeEndState,
                                        bool isStayLastFrame, Callback call) {
    // Until something has been started the current name is empty, so an empty request is dropped
    // too.
    if (!AnimatorLive() || newStateName == _currentAnimationState) {
        return;
    }
    PlayAnimation(newStateName);
    _crossFadeModeToggle = isCrossFadeEndState;
    _nextAnimationState = endStateName;
    _isStayLastFrame = isStayLastFrame;
    if (call) {
        _currentCall = std::move(call);
    }
}

void AnimationControl::TryCrossFadeAnimation(std::string_view newStateName,
                                             std::string_view endStateName,
                                             float normalizedTransitionDuration,
                                             bool isCrossFadeEndState) {
    if (newStateName == _currentAnimationState) {
        return;
    }
    CrossFadeAnimation(newStateName, normalizedTransitionDuration);
    _crossFadeModeToggle = isCrossFadeEndState;
    _nextAnimationState = endStateName;
}

void AnimationControl::UpdateAnimator() {
    if (!AnimatorLive()) {
        return;
    }
    const Platform::AnimatorStateInfo state = _animator.Get()->CurrentState();
    if (state.loop) {
        return;  // a looping state never completes
    }
    const float progress = CycleProgress(state.normalizedTime);
    // Equal progress counts as still running, so a state whose clock stands still does not
    // complete. With the mark at 0.95, a normalized time of 1.02 gives progress 0.02, which is
    // below the mark and ends the state.
    if (_currentNormalizedTime <= progress) {
        _currentNormalizedTime = progress;
        return;
    }
    // The progress fell back: the state ran past its end.
    if (_currentCall) {
        // The callback stays stored after it runs, so it also serves later completions until
        // another one replaces it.
        _currentCall();
    }
    if (_isStayLastFrame) {
        // Held on its last frame, the state's clock runs on; noting where it is makes
        // the callback run once for each time it runs out, not on every frame after.
        _currentNormalizedTime = progress;
        return;
    }
    const std::string next =
        _nextAnimationState.empty() ? _defaultAnimationState : _nextAnimationState;
    // The chain calls the starters directly, past the same-name guard of the Try methods. A
    // non-looping default state with no end state queued can therefore start itself again.
    if (_crossFadeModeToggle) {
        CrossFadeAnimation(next, CHAIN_CROSS_FADE);
    } else {
        PlayAnimation(next);
    }
    _nextAnimationState.clear();  // an end state serves one completion
}

void AnimationControl::UpdateAnimationSpeed(const Platform::FloatCurve& speedCurve) {
    if (Platform::Animator* animator = _animator.Get()) {
        // The curve is read by the fraction of the cycle: a normalized time of 2.25 samples it at
        // 0.25, so each cycle gets the same speeds.
        const float progress = CycleProgress(animator->CurrentState().normalizedTime);
        animator->SetSpeed(speedCurve.Evaluate(progress));
    }
}

void AnimationControl::SetAnimationSpeed(float value) {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetSpeed(value);
    }
}

bool AnimationControl::AnimatorEnabled() const {
    const Platform::Animator* animator = _animator.Get();
    return animator && animator->IsEnabled();
}

void AnimationControl::AnimatorToggle(bool value) {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetEnabled(value);
    }
}

void AnimationControl::SetRootMotion(bool value) {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetApplyRootMotion(value);
    }
}

float AnimationControl::CurrentNormalizedTime() const {
    const Platform::Animator* animator = _animator.Get();
    return animator ? animator->CurrentState().normalizedTime : 0.0f;
}

void AnimationControl::PlayAnimation(std::string_view newStateName) {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->Play(newStateName);
    }
    Started(newStateName);
}

void AnimationControl::CrossFadeAnimation(std::string_view newStateName,
                                          float normalizedTransitionDuration) {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->CrossFade(newStateName, normalizedTransitionDuration);
    }
    // The name is recorded even with no animator to fade, so asking for it again is dropped.
    Started(newStateName);
}

void AnimationControl::Started(std::string_view newStateName) {
    // Progress cannot be below zero, so the first update after a start does not pass for a
    // completion.
    _currentNormalizedTime = 0.0f;
    _currentAnimationState = newStateName;
}

}  // namespace Skyhoist
