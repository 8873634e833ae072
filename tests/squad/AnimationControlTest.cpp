#include "squad/AnimationControl.h"

#include "platform/animation/Animator.h"
#include "platform/animation/FloatCurve.h"
#include "tests/platform/animation/AnimatorTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Platform::Animator;
using Skyhoist::AnimationControl;
using ::testing::ElementsAre;

constexpr float Frame = 1.0f / 60.0f;

// A soldier-like character: waving loops, the jumps and landing do not. Its root
// carries the animator and the control that drives it.
class AnimationControlTest : public Testing::SceneTest {
protected:
    AnimationControlTest() {
        Platform::TemplateNode root{.name = "Soldier"};
        std::vector<Platform::FieldValue> clips;
        for (const Platform::ClipPtr& clip : {Testing::YawClip("Wave", 1.0f, true, 30.0f),
                                              Testing::YawClip("Jump", 0.5f, false, 90.0f),
                                              Testing::YawClip("Land", 0.25f, false, 45.0f),
                                              Testing::YawClip("Hold", 1.0f, true, 10.0f)}) {
            clips.push_back({clip});
        }
        Testing::AddPath(root, "Hips");
        root.components.push_back(Testing::Recipe("Animator", {{"_clips", {std::move(clips)}}}));
        root.components.push_back(
            Testing::Recipe("AnimationControl", {{"_animator", {Platform::NodeLink{0}}}}));
        const Platform::ObjectTemplate original{"Soldier", std::move(root)};
        Platform::SceneObject& soldier = scene.Instantiate(original);
        animator = soldier.GetComponent<Animator>();
        control = soldier.GetComponent<AnimationControl>();
        control->InitializeDefaultState("Wave");
        RunFrame();
    }

    // One frame as the soldier runs it: its update asks for completion, then the frame
    // advances the animator.
    std::string Step() {
        control->UpdateAnimator();
        RunFrame();
        return std::string{animator->CurrentState().name};
    }

    // The state shown after each of `frames` frames, with repeats folded.
    std::vector<std::string> Run(int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            const std::string state = Step();
            if (shown.empty() || shown.back() != state) {
                shown.push_back(state);
            }
        }
        return shown;
    }

    // Moves the current state's clock by `normalized` in one frame.
    void Advance(float normalized) {
        animator->SetSpeed(normalized * animator->CurrentState().length / Frame);
        RunFrame();
        animator->SetSpeed(1.0f);
    }

    Animator* animator = nullptr;
    AnimationControl* control = nullptr;
};

TEST_F(AnimationControlTest, ARepeatedRequestNeitherRestartsNorReplacesAnything) {
    int completions = 0;
    control->TryPlayAnimation("Jump", "Land", false, false, [&completions] { ++completions; });
    Run(10);
    const float before = animator->CurrentState().normalizedTime;
    control->TryPlayAnimation("Jump", "Wave", true, true, nullptr);
    EXPECT_GT(animator->CurrentState().normalizedTime, before - 1e-6f) << "not restarted";

    // The first request's end state and callback still hold.
    EXPECT_THAT(Run(40), ElementsAre("Jump", "Land", "Wave"));
    EXPECT_EQ(completions, 2);  // Jump and then Land ran out
}

TEST_F(AnimationControlTest, AnEndStateServesOneCompletionThenTheDefaultFollows) {
    control->TryPlayAnimation("Jump", "Land");
    EXPECT_THAT(Run(60), ElementsAre("Jump", "Land", "Wave"));
}

TEST_F(AnimationControlTest, AJumpThatEndsInItselfPlaysTwiceThenWaves) {
    control->TryPlayAnimation("Jump", "Jump");
    std::vector<float> progress;
    int starts = 0;
    float last = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Step();
        const auto state = animator->CurrentState();
        if (state.IsName("Jump") && state.normalizedTime < last) {
            ++starts;
        }
        last = state.IsName("Jump") ? state.normalizedTime : 0.0f;
    }
    EXPECT_EQ(starts, 1) << "restarted once: two jumps in all";
    EXPECT_TRUE(animator->CurrentState().IsName("Wave"));
}

TEST_F(AnimationControlTest, ChainStepsCrossFadeOnlyWhenAskedTo) {
    for (const bool crossFade : {false, true}) {
        SCOPED_TRACE(crossFade ? "cross-fade" : "at once");
        control->TryPlayAnimation("Hold");  // so that Jump is a new request
        control->TryPlayAnimation("Jump", "Land", crossFade);
        bool faded = false;
        for (int i = 0; i < 60; ++i) {
            Step();
            faded = faded || animator->IsInTransition();
        }
        EXPECT_EQ(faded, crossFade);
        EXPECT_TRUE(animator->CurrentState().IsName("Wave")) << "the fall-back too";
    }
}

TEST_F(AnimationControlTest, ALoopingStateNeverCompletes) {
    int completions = 0;
    control->TryPlayAnimation("Hold", "Jump", false, false, [&completions] { ++completions; });
    EXPECT_THAT(Run(600), ElementsAre("Hold"));
    EXPECT_EQ(completions, 0);
}

// Completion is the progress falling back, with no threshold near the end.
TEST_F(AnimationControlTest, TheWrapAloneCompletesAState) {
    int completions = 0;
    control->TryPlayAnimation("Jump", "Land", false, false, [&completions] { ++completions; });
    RunFrame();  // the state's first frame shows its first pose
    struct Reading {
        float advance;  // of normalized time, in one frame
        int completionsAfter;
        const char* state;
    };
    const Reading readings[] = {
        {0.3f, 0, "Jump"},   // 0.3
        {0.65f, 0, "Jump"},  // 0.95
        {0.0f, 0, "Jump"},   // 0.95 again: equal is still running
        {0.07f, 1, "Land"},  // 1.02 reads as 0.02: completed
    };
    for (const Reading& reading : readings) {
        Advance(reading.advance);
        control->UpdateAnimator();
        EXPECT_EQ(completions, reading.completionsAfter) << reading.advance;
        EXPECT_TRUE(animator->CurrentState().IsName(reading.state)) << reading.advance;
    }
}

TEST_F(AnimationControlTest, AStateHeldOnItsLastFrameStaysAndCallsOnceForEachRunOut) {
    int completions = 0;
    control->TryPlayAnimation("Jump", "Land", false, true, [&completions] { ++completions; });
    EXPECT_THAT(Run(105), ElementsAre("Jump"));  // three and a half jumps long
    EXPECT_EQ(completions, 3) << "its clock wrapped three times";

    control->TryPlayAnimation("Jump");  // the held state is still the current one
    EXPECT_GT(animator->CurrentState().normalizedTime, 3.0f);
}

TEST_F(AnimationControlTest, ADisabledAnimatorDropsPlayRequestsButNotCrossFades) {
    animator->SetEnabled(false);
    control->TryPlayAnimation("Jump");
    EXPECT_EQ(control->CurrentAnimationState(), "");
    control->UpdateAnimator();

    control->TryCrossFadeAnimation("Land", "", 0.5f, false);
    EXPECT_EQ(control->CurrentAnimationState(), "Land");

    // Re-enabled, the dropped request is not taken for a repeat.
    animator->SetEnabled(true);
    control->TryPlayAnimation("Jump");
    RunFrame();
    EXPECT_TRUE(animator->CurrentState().IsName("Jump"));
}

TEST_F(AnimationControlTest, AHiddenCharacterIgnoresPlayRequests) {
    animator->GetSceneObject().SetActive(false);
    control->TryPlayAnimation("Jump");
    EXPECT_EQ(control->CurrentAnimationState(), "");
}

TEST_F(AnimationControlTest, SpeedFollowsACurveOverTheCycleProgress) {
    control->TryPlayAnimation("Wave");
    RunFrame();
    Advance(2.25f);  // two whole cycles and a quarter
    const Platform::FloatCurve speed{{{0.0f, 0.0f, 4.0f, 4.0f}, {1.0f, 4.0f, 4.0f, 4.0f}}};
    control->UpdateAnimationSpeed(speed);
    EXPECT_NEAR(animator->Speed(), 1.0f, 1e-3f);

    control->SetAnimationSpeed(0.5f);
    EXPECT_EQ(animator->Speed(), 0.5f);
    control->SetRootMotion(true);
    EXPECT_TRUE(animator->ApplyRootMotion());
    control->AnimatorToggle(false);
    EXPECT_FALSE(control->AnimatorEnabled());
    EXPECT_NEAR(control->CurrentNormalizedTime(), 2.25f, 1e-3f);
}

}  // namespace
