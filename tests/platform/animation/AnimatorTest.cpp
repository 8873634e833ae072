/*
 * Plays small made-up clips on spawned characters and compares bone rotations and state times with
 * values worked out by hand. The clips hold or sweep a bone's yaw, so one angle tells which state
 * is shown and how far a fade has gone. Spawning runs the first frame, which shows the start pose
 * at time zero; every frame after it adds a sixtieth of a second. The later tests cover root
 * motion, the order of the pose step among a frame's updates, and paths that name no bone.
 */
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/scene/Scene.h"
#include "tests/platform/animation/AnimatorTestSupport.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

namespace {

using Platform::Animator;
using Platform::Quat;
using Platform::SceneObject;
using Platform::Transform;
using Platform::Vec3;
using Testing::CharacterSetup;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::MakeClip;
using Testing::SameRotation;
using Testing::Turn;
using Testing::VecNear;
using Testing::YawClip;

Quat Yaw(float degrees) { return Platform::EulerDegrees({0.0f, degrees, 0.0f}); }

// A clip that holds "Hips" at one yaw for `length` seconds.
Platform::ClipPtr Hold(std::string name, float degrees, float length = 1.0f) {
    // Two equal keys keep the pose constant over the whole length, so a change in yaw can only
    // come from a fade or another state.
    return MakeClip(std::move(name), length, true,
                    {{"Hips", {Turn(0.0f, {0, degrees, 0}), Turn(length, {0, degrees, 0})}, {}}});
}

class AnimatorTest : public Testing::SceneTest {
protected:
    // The character's first frame shows its default state's first pose; state time
    // runs from the frame after.
    Animator& Spawn(const CharacterSetup& setup) {
        character = &scene.Instantiate(*Testing::MakeCharacter(setup));
        RunFrame();
        return *character->GetComponent<Animator>();
    }
    // Dereferences the result of the search directly, so the path must name a bone the character
    // has.
    Transform& Bone(const char* path) const { return *character->GetTransform().Find(path); }

    // The latest character spawned. Bone() looks here, so an Animator from an earlier Spawn can no
    // longer be checked through it.
    SceneObject* character = nullptr;
};

TEST_F(AnimatorTest, TheDefaultStateOrElseTheFirstClipPlaysFromCreation) {
    const auto clips = std::vector{YawClip("Wave", 1.0f, true, 90.0f), Hold("Jump", -30.0f)};
    Animator& first = Spawn({clips});
    EXPECT_EQ(first.CurrentState().name, "Wave");
    Animator& named = Spawn({clips, "Jump"});
    EXPECT_EQ(named.CurrentState().name, "Jump");
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(-30.0f)));

    Platform::DebugLog::Capture log;
    // A wrong default name falls back to the first clip, so the character still animates, and the
    // one line logged lists the names it could have used.
    Animator& misnamed = Spawn({clips, "Jmp"});
    EXPECT_EQ(misnamed.CurrentState().name, "Wave");
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("no state 'Jmp' (states: Wave, Jump)")));
}

TEST_F(AnimatorTest, OfTwoClipsOfOneNameTheFirstIsTheStateWithOneLine) {
    Platform::DebugLog::Capture log;
    // The opposite yaws show which of the two clips won.
    Spawn({{Hold("Wave", 20.0f), Hold("Wave", -20.0f)}});
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(20.0f)));
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("two clips are named 'Wave'")));
}

TEST_F(AnimatorTest, PlayStartsTheStateAtOnceAndItsTimeFollowsGameTime) {
    Animator& animator = Spawn({{YawClip("Wave", 1.0f, true, 90.0f), Hold("Jump", -30.0f)}});
    // Thirty frames are 0.5 s of a 1 s clip sweeping to 90 degrees, hence 45.
    RunFrames(30);
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5f, 1e-4f);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(45.0f), 1e-6f));

    animator.Play("Jump");
    EXPECT_EQ(animator.CurrentState().name, "Jump");
    EXPECT_EQ(animator.CurrentState().normalizedTime, 0.0f);
    RunFrame();
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(-30.0f)));
    EXPECT_EQ(animator.CurrentState().normalizedTime, 0.0f) << "the first frame is the start";

    animator.Play("Wave");
    engine.SetTimeScale(0.5f);
    // The first frame after Play shows the start. The other 60 pass at half speed and add 0.5 s.
    RunFrames(1 + 60);
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5f, 1e-4f) << "scaled game time";
}

TEST_F(AnimatorTest, ANonLoopingStatePassesOneAndHoldsItsLastFrame) {
    Animator& animator = Spawn({{YawClip("Jump", 0.5f, false, 90.0f)}});
    RunFrames(75);  // 1.25 s of a 0.5 s clip
    const Platform::AnimatorStateInfo state = animator.CurrentState();
    EXPECT_FALSE(state.loop);
    // State time is counted in clip lengths and runs on past the end: 1.25 / 0.5 = 2.5, while the
    // pose stays at the last key.
    EXPECT_NEAR(state.normalizedTime, 2.5f, 1e-4f);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(90.0f)));
}

TEST_F(AnimatorTest, ALoopingStateWrapsItsPoseWhileItsTimeCountsCycles) {
    Animator& animator = Spawn({{YawClip("Wave", 1.0f, true, 90.0f)}});
    RunFrames(90);
    EXPECT_TRUE(animator.CurrentState().loop);
    // The whole part counts the loops done and the fraction picks the pose: 1.5 shows the clip's
    // middle, 45 degrees.
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 1.5f, 1e-4f);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(45.0f), 1e-6f));
}

TEST_F(AnimatorTest, SpeedScalesStateTimeEitherWay) {
    struct Case {
        float speed;
        float normalizedTime;  // after 30 frames of a 1 s looping clip
        float yaw;
    };
    // Half a second at speed 2 is one full cycle, which wraps to the first pose, yaw 0. At speed
    // -1 the time is -0.5, and wrapping upwards gives the pose at 0.5, again 45 degrees.
    for (const Case& c : {Case{2.0f, 1.0f, 0.0f}, Case{0.5f, 0.25f, 22.5f}, Case{0.0f, 0.0f, 0.0f},
                          Case{-1.0f, -0.5f, 45.0f}}) {
        SCOPED_TRACE(c.speed);
        Animator& animator = Spawn({{YawClip("Wave", 1.0f, true, 90.0f)}});
        animator.SetSpeed(c.speed);
        RunFrames(30);
        EXPECT_NEAR(animator.CurrentState().normalizedTime, c.normalizedTime, 1e-4f);
        EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(c.yaw), 1e-6f));
        // Clears the character away so the next case starts alone in the scene.
        scene.DestroyImmediate(*character);
    }
}

TEST_F(AnimatorTest, ASpeedThatIsNotFiniteIsRefused) {
    Animator& animator = Spawn({{YawClip("Wave", 1.0f, true, 90.0f)}});
    animator.SetSpeed(2.0f);
    Platform::DebugLog::Capture log;
    animator.SetSpeed(std::numeric_limits<float>::quiet_NaN());
    animator.SetSpeed(std::numeric_limits<float>::infinity());
    // The earlier speed survives both refusals, and each refusal logs a line of its own.
    EXPECT_EQ(animator.Speed(), 2.0f);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheShownPoseOverAFractionOfTheTargetsLength) {
    Animator& animator = Spawn({{Hold("Idle", 0.0f), Hold("Turned", 80.0f, 2.0f)}});
    animator.CrossFade("Turned", 0.5f);  // over 1 s of the 2 s clip
    EXPECT_TRUE(animator.IsInTransition());
    // The target counts as the current state as soon as the fade begins, though the pose has not
    // moved yet.
    EXPECT_EQ(animator.CurrentState().name, "Turned");
    RunFrame();
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(0.0f))) << "starts unmoved";
    // Half of the 1 s fade gives half of 80 degrees. The state's own time is 0.5 s of a 2 s clip,
    // so 0.25.
    RunFrames(30);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(40.0f), 1e-6f));
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.25f, 1e-4f);
    RunFrames(30);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(80.0f)));
    EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(AnimatorTest, ACrossFadeDuringACrossFadeStartsFromTheBlendedPose) {
    Animator& animator = Spawn({{Hold("Idle", 0.0f), Hold("Left", 80.0f), Hold("Right", -40.0f)}});
    animator.CrossFade("Left", 1.0f);
    RunFrames(1 + 30);
    ASSERT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(40.0f), 1e-6f));

    // Interrupts at the halfway pose of 40 degrees. Starting from Left's own pose instead would
    // jump to 80.
    animator.CrossFade("Right", 1.0f);
    RunFrame();
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(40.0f), 1e-6f)) << "no jump";
    // Halfway from 40 to -40 is 0, so the second fade runs from the blended pose it caught.
    RunFrames(30);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(0.0f), 1e-6f));
    RunFrames(30);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(-40.0f)));
}

TEST_F(AnimatorTest, PlayEndsACrossFadeAndAZeroDurationPlaysAtOnce) {
    Animator& animator = Spawn({{Hold("Idle", 0.0f), Hold("Turned", 80.0f)}});
    animator.CrossFade("Turned", 1.0f);
    RunFrames(10);
    // Play takes effect in the call itself, so the transition flag is already down before a frame
    // runs.
    animator.Play("Idle");
    EXPECT_FALSE(animator.IsInTransition());
    animator.CrossFade("Turned", 0.0f);
    EXPECT_FALSE(animator.IsInTransition());
    RunFrame();
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(80.0f)));
}

TEST_F(AnimatorTest, AnUnknownStateWritesOneLineAndChangesNothing) {
    Animator& animator = Spawn({{YawClip("Wave", 1.0f, true, 90.0f)}});
    RunFrames(30);
    Platform::DebugLog::Capture log;
    animator.Play("Jmp");
    animator.CrossFade("Jmp", 0.2f);
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("'Character': Animator has no state 'Jmp'"),
                                         HasSubstr("no state 'Jmp'")));
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentState().name, "Wave");
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5f, 1e-4f);
    // The time moves on by one ordinary frame, so the refused calls did not stop or restart the
    // state.
    RunFrame();
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5f + 1.0f / 60.0f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesItsPoseAloneAndItsTimeStands) {
    Animator& animator = Spawn({{YawClip("Wave", 1.0f, true, 90.0f)}});
    RunFrames(30);
    animator.SetEnabled(false);
    EXPECT_FALSE(animator.IsEnabled());
    // A pose set by hand while the animator is off must survive 30 frames, which shows that
    // nothing is written over it.
    Bone("Hips").SetLocalRotation(Yaw(10.0f));
    RunFrames(30);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(10.0f)));
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5f, 1e-4f);

    animator.SetEnabled(true);
    // Hiding the object stops the animator without touching its own enabled flag, so showing the
    // object again is enough to resume.
    character->SetActive(false);
    EXPECT_TRUE(animator.IsEnabled());
    EXPECT_FALSE(animator.IsActiveAndEnabled()) << "hidden with its object";
    RunFrames(30);
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.5f, 1e-4f);

    character->SetActive(true);
    EXPECT_TRUE(animator.IsActiveAndEnabled());
    // Time goes on from 0.5 with no extra start frame: 15 frames add 0.25, and 0.75 of the sweep
    // is 67.5 degrees.
    RunFrames(15);
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.75f, 1e-4f);
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(67.5f), 1e-6f));
    // Switching off and on twice must not leave the animator registered more than once.
    EXPECT_EQ(scene.GetService<Platform::AnimationSystem>().AnimatorCount(), 1u);
}

// Hips travel 2 m forward over each 1 s loop, 1 m up from the character's root.
Platform::ClipPtr Walk() {
    // The spine's roll is separate from the travel, so a test can tell whether bones other than
    // the root still play.
    return MakeClip("Walk", 1.0f, true,
                    {{"Hips", {}, {{0.0f, Vec3{0, 1, 0}}, {1.0f, Vec3{0, 1, 2}}}},
                     {"Hips/Spine", {Turn(0.0f, {0, 0, 0}), Turn(1.0f, {0, 0, 20})}, {}}});
}

TEST_F(AnimatorTest, RootMotionMovesTheCharacterInsteadOfItsRootBone) {
    Animator& animator = Spawn({{Walk()}, "", true});
    // A yaw of 90 degrees turns the clip's forward z into world x, so 3 m of travel take the
    // character from 5 to 8.
    character->GetTransform().SetPositionAndRotation(Vec3{5, 0, 0}, Yaw(90.0f));
    RunFrames(90);  // a loop and a half: 3 m along the character's forward, world +x
    EXPECT_TRUE(VecNear(character->GetTransform().GetPosition(), Vec3{8, 0, 0}, 1e-3f));
    // The root bone is held at zero, and its 1 m height does not move up to the character, whose y
    // stays 0.
    EXPECT_TRUE(VecNear(Bone("Hips").GetLocalPosition(), Vec3{0.0f}));
    EXPECT_TRUE(SameRotation(Bone("Hips/Spine").GetLocalRotation(),
                             Platform::EulerDegrees({0, 0, 10}), 1e-6f))
        << "the other bones still play";

    // From here the bone carries the motion again. The state is at 1.75 cycles, and 0.75 of 2 m is
    // the 1.5 expected on the bone, while the character stays where it was.
    animator.SetApplyRootMotion(false);
    RunFrames(15);
    EXPECT_TRUE(VecNear(character->GetTransform().GetPosition(), Vec3{8, 0, 0}, 1e-3f));
    EXPECT_TRUE(VecNear(Bone("Hips").GetLocalPosition(), Vec3{0, 1, 1.5f}, 1e-3f));
}

// Records the root bone's yaw in the after-update calls, and meddles in the updates.
class PoseWatcher : public Platform::Component {
public:
    Animator* animator = nullptr;
    Transform* bone = nullptr;
    // Null leaves the animator alone; otherwise the named state is started on every update.
    const char* playInUpdate = nullptr;
    Quat seenLate{};

protected:
    void OnUpdate() override {
        bone->SetLocalRotation(Yaw(-10.0f));  // the pose step writes over it
        if (playInUpdate) {
            animator->Play(playInUpdate);
        }
    }
    // Runs after the pose step, so it sees the frame's finished pose and not the yaw set in
    // OnUpdate.
    void OnLateUpdate() override { seenLate = bone->GetLocalRotation(); }
};

TEST_F(AnimatorTest, AnAfterUpdateCallSeesThePoseOfItsOwnFrame) {
    Animator& animator = Spawn({{Hold("Idle", 0.0f), Hold("Turned", 80.0f)}});
    auto& watcher = scene.CreateObject("Watcher").AddComponent<PoseWatcher>();
    watcher.animator = &animator;
    watcher.bone = &Bone("Hips");
    RunFrame();  // the watcher's first frame
    // Set after the watcher's first frame, so one further frame holds both the Play call and the
    // late read.
    watcher.playInUpdate = "Turned";
    RunFrame();
    // Seeing 80 shows that a state started in an update is posed within that same frame. A pose
    // step run before the updates would have left -10.
    EXPECT_TRUE(SameRotation(watcher.seenLate, Yaw(80.0f)));
}

TEST_F(AnimatorTest, ABonePathThatNamesNoObjectIsSkippedWithOneLine) {
    Platform::TemplateNode root{.name = "Character"};
    // The hierarchy is built by hand with Hips alone, so the clip's Tail track has nothing to bind
    // to.
    Testing::AddPath(root, "Hips");
    const auto clip =
        MakeClip("Wave", 1.0f, true,
                 {{"Tail", {Turn(0.0f, {0, 30, 0})}, {}}, {"Hips", {Turn(0.0f, {0, 60, 0})}, {}}});
    root.components.push_back(
        Testing::Recipe("Animator", {{"_clips", {std::vector{Platform::FieldValue{clip}}}}}));
    Platform::DebugLog::Capture log;
    character = &scene.Instantiate(Platform::ObjectTemplate{"Character", root});
    RunFrame();
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("clip clips/Wave.json: no bone 'Tail'")));
    // Tail comes first in the clip, so this also shows that a track that finds no bone does not
    // stop the ones after it.
    EXPECT_TRUE(SameRotation(Bone("Hips").GetLocalRotation(), Yaw(60.0f)));
}

}  // namespace
