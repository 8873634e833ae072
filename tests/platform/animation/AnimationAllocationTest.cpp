/*
 * Runs fifty animated characters through overlapping cross-fades and requires that 120 frames
 * allocate nothing. The characters are spawned and warmed up before counting starts, and the final
 * checks on an arm and a root position show that the animation really ran.
 */
#include "platform/animation/Animator.h"
#include "platform/scene/Scene.h"
#include "tests/platform/animation/AnimatorTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

#include <array>

namespace {

class AnimationAllocationTest : public Testing::SceneTest {};

TEST_F(AnimationAllocationTest, SteadyFramesOfFiftyCrossFadingCharactersAllocateNothing) {
    const Testing::CharacterSetup setup{{Testing::HumanoidClip("Idle", 2.0f, true, 0.0f),
                                         Testing::HumanoidClip("Walk", 1.0f, true, 1.0f),
                                         Testing::HumanoidClip("Jump", 0.8f, false, 2.0f)}};
    const auto character = Testing::MakeCharacter(setup);
    std::vector<Platform::Animator*> animators;
    for (int i = 0; i < 50; ++i) {
        Platform::SceneObject& copy = scene.Instantiate(*character);
        animators.push_back(copy.GetComponent<Platform::Animator>());
        // Every other character moves by root motion. The first is one of them, and its position
        // is checked at the end.
        animators.back()->SetApplyRootMotion(i % 2 == 0);
    }
    // Setup and first-use allocations happen here, outside the count.
    RunFrames(3);

    constexpr std::array<const char*, 3> states{"Walk", "Jump", "Idle"};
    const Platform::Transform& arm =
        *animators.front()->GetTransform().Find("Hips/Spine/Chest/Arm.L");
    const Platform::Quat armBefore = arm.GetLocalRotation();
    Testing::AllocationCounter counter;
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            // Each character starts a fade every 12 frames, staggered, often during another.
            if ((frame + static_cast<int>(i)) % 12 == 0) {
                // Character 0 fades to Jump at frame 12 and to Idle at frame 24. Half of even the
                // shortest clip is 0.4 s, or 24 frames, so a fade begun 12 frames later interrupts
                // it.
                animators[i]->CrossFade(states[(static_cast<std::size_t>(frame) / 12 + i) % 3],
                                        0.5f);
            }
        }
        RunFrame();
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_NE(arm.GetLocalRotation(), armBefore) << "the poses were written";
    EXPECT_NE(animators.front()->GetTransform().GetPosition(), Platform::Vec3{0.0f})
        << "root motion moved the character";
}

}  // namespace
