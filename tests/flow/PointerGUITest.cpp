/*
 * Tests how PointerGUI drives an on-screen finger and a ring burst from pointer input. The fixture
 * instantiates the tree from MakePointer, and Script turns frame-relative actions into the input
 * that the engine reads while a test steps it frame by frame. Each test runs one frame first, so
 * that the rest poses are captured before a press can move the top. The checks then read the scene
 * back through small accessors, and the number of active tweens tells whether an animation is
 * still running.
 */
#include "flow/PointerGUI.h"

#include "app/ScriptedInput.h"
#include "platform/time/Tweens.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TemplateTreeBuilder.h"

#include <gmock/gmock.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

using Platform::SceneObject;
using Platform::Vec2;
using Platform::Vec3;

constexpr Vec3 TopRest{0.0f, 30.0f, 0.0f};
constexpr float RingRadius = 1.0f;
constexpr float RingThickness = 0.2f;
constexpr float CameraDistance = 25.0f;

// A canvas with the finger (its top resting above its bottom, both shown), a
// ring in the world, the main camera at the origin looking down +z, and a
// virtual camera that keeps CameraDistance from its target.
Platform::TemplatePtr MakePointer() {
    Testing::TemplateTreeBuilder tree{"Game"};
    tree.At("UI/Finger/Bottom");
    tree.Place("UI/Finger/Top", TopRest);
    tree.At("Ring");
    tree.At("Main Camera").tag = "MainCamera";
    tree.At("Virtual Camera");
    tree.AddComponent("UI", "Canvas");
    for (const char* path : {"UI/Finger", "UI/Finger/Bottom", "UI/Finger/Top"}) {
        tree.AddComponent(path, "RectTransform");
    }
    tree.AddComponent("Ring", "RingShape",
                      {{"radius", {RingRadius}}, {"thickness", {RingThickness}}});
    tree.AddComponent("Main Camera", "Camera");
    tree.AddComponent("Virtual Camera", "VirtualCamera");
    tree.AddComponent("UI", "PointerGUI",
                      {{"_fingerImageTransform", tree.Link("UI/Finger")},
                       {"_pointerBottom", tree.Link("UI/Finger/Bottom")},
                       {"_pointerTop", tree.Link("UI/Finger/Top")},
                       {"_clickFXDisc", tree.Link("Ring")}});
    return tree.Build();
}

class PointerGUITest : public Testing::SceneTest {
protected:
    PointerGUITest() {
        game = &scene.Instantiate(*MakePointer());
        // Set on the instance before any frame runs. The burst checks depend on it: they expect
        // the ring at a depth of CameraDistance - 10, here 25 - 10 = 15.
        Object("Virtual Camera").GetComponent<Platform::VirtualCamera>()->Body().cameraDistance =
            CameraDistance;
    }

    // Pointer actions as "frame action x y" lines; frame numbers count from now.
    void Script(std::initializer_list<std::pair<int, std::string>> lines) {
        // Entry 1 acts in the next RunFrame, because the current frame count is added to each
        // number: after one frame, {1, "down 500 800"} becomes "2 down 500 800" if the count
        // stands at 1.
        std::string text;
        for (const auto& [frame, action] : lines) {
            text += std::to_string(engine.Clock().FrameCount() + frame) + " " + action + "\n";
        }
        std::istringstream stream{text};
        // The engine is handed a pointer to this member, so the script must live as long as frames
        // run. A second call replaces the earlier script and does not add to it.
        input.emplace(Runner::ScriptedInput::Parse(stream, "test script"));
        engine.SetInputSource(&*input);
    }

    SceneObject& Object(const char* path) const {
        return game->GetTransform().Find(path)->GetSceneObject();
    }
    Vec2 Finger() const {
        return Object("UI/Finger").GetComponent<Platform::RectTransform>()->ScreenPosition();
    }
    Vec3 Top() const { return Object("UI/Finger/Top").GetTransform().GetLocalPosition(); }
    Platform::RingShape& Ring() const {
        return *Object("Ring").GetComponent<Platform::RingShape>();
    }
    bool RingShown() const { return Object("Ring").IsActiveSelf(); }
    PointerGUI& Pointer() const { return *Object("UI").GetComponent<PointerGUI>(); }
    bool PartsShown() const {
        return Object("UI/Finger/Top").IsActiveSelf() && Object("UI/Finger/Bottom").IsActiveSelf();
    }
    const Platform::Tweens& Tweens() { return Platform::Tweens::Of(scene); }

    std::optional<Runner::ScriptedInput> input;
    SceneObject* game = nullptr;
};

TEST_F(PointerGUITest, TheFingerJumpsToAPressThenTrailsTheMovingPointerWithoutOvershoot) {
    RunFrame();
    Script({{1, "down 500 800"}, {31, "move 700 800"}});
    RunFrame();
    EXPECT_EQ(Finger(), (Vec2{500.0f, 800.0f}));

    // The press took frame 1, so these 29 end at frame 30, one short of the scripted move.
    RunFrames(29);  // held still: the smoothing comes to rest
    EXPECT_NEAR(Finger().x, 500.0f, 0.1f);

    RunFrame();  // the pointer moves on
    EXPECT_GT(Finger().x, 500.0f);
    EXPECT_LT(Finger().x, 600.0f) << "lags behind by about the smoothing time";
    // Checked after each frame, since an overshoot that settles back to 700 would escape a single
    // check at the end.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame();
        ASSERT_LE(Finger().x, 700.0f);
    }
    EXPECT_NEAR(Finger().x, 700.0f, 0.5f);
}

TEST_F(PointerGUITest, WithoutAPressNothingAnimatesAndTheFingerStillTrails) {
    RunFrame();
    // Hidden beforehand, so that the last check can tell "left alone" from "switched on".
    Object("UI/Finger/Top").SetActive(false);
    Script({{1, "move 300 200"}});
    RunFrames(60);
    EXPECT_TRUE(Testing::VecNear(Vec3{Finger(), 0.0f}, Vec3{300.0f, 200.0f, 0.0f}, 0.5f));
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    EXPECT_EQ(Top(), TopRest);
    EXPECT_FALSE(RingShown());
    EXPECT_FALSE(Object("UI/Finger/Top").IsActiveSelf())
        << "visibility is the scene's until a press";
}

TEST_F(PointerGUITest, APressDipsTheTopThenBurstsTheRingUnderTheTouch) {
    RunFrame();  // the first frame captures the rest poses and hides the ring
    ASSERT_FALSE(RingShown());
    Script({{1, "down 300 1200"}});
    RunFrames(5);  // the dip lasts 0.06 s
    EXPECT_EQ(Top(), Object("UI/Finger/Bottom").GetTransform().GetLocalPosition());
    ASSERT_TRUE(RingShown());
    const Platform::Camera& camera = *Object("Main Camera").GetComponent<Platform::Camera>();
    // The touch is projected at depth 15, so the ring should lie on the ray through the pressed
    // screen point and not at the finger's own position.
    EXPECT_TRUE(
        Testing::VecNear(Ring().GetTransform().GetPosition(),
                         camera.ScreenToWorldPoint({300.0f, 1200.0f, CameraDistance - 10.0f})));
    // Five frames in, the burst has only just begun, so the radius must still be near its rest
    // value of 1.
    EXPECT_LT(Ring().Radius(), 1.1f * RingRadius);

    RunFrames(15);
    EXPECT_GT(Ring().Radius(), RingRadius);
    EXPECT_LT(Ring().Thickness(), RingThickness);
    RunFrames(20);
    // The ring is hidden at the end but keeps the burst's final values: radius 2 and thickness
    // 0.1. A later burst therefore has to reset them.
    EXPECT_FALSE(RingShown());
    EXPECT_FLOAT_EQ(Ring().Radius(), 2.0f * RingRadius);
    EXPECT_FLOAT_EQ(Ring().Thickness(), 0.5f * RingThickness);
    EXPECT_TRUE(PartsShown()) << "held, so nothing hides it";
}

TEST_F(PointerGUITest, AReleaseDuringTheDipCancelsTheRingAndSpringsBackFromWhereTheDipStopped) {
    RunFrame();
    Script({{1, "down 500 500"}, {3, "up 500 500"}});
    // The release falls in the third frame, before the 0.06 s dip is over, so the top is caught
    // between its rest height of 30 and the bottom at 0.
    RunFrames(3);
    const float stoppedAt = Top().y;
    EXPECT_GT(stoppedAt, 0.0f);
    EXPECT_LT(stoppedAt, TopRest.y);

    RunFrames(3);  // within the 0.06 s pause before the spring-back
    EXPECT_NEAR(Top().y, stoppedAt, 1e-4f);
    // The ring is checked in each frame, because a burst that started and finished within the loop
    // would leave it hidden again.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame();
        ASSERT_FALSE(RingShown());
    }
    EXPECT_EQ(Top(), TopRest);
    EXPECT_TRUE(PartsShown()) << "a release never hides the pointer";
}

TEST_F(PointerGUITest, APressDuringTheSpringBackDipsAgainFromWhereTheTopIs) {
    RunFrame();
    Script({{1, "down 500 500"}, {10, "up 500 500"}, {20, "down 500 500"}});
    // Stops one frame before the second press at 20. The release at 10 came after the dip had
    // ended, so the top is on its way up from the bottom.
    RunFrames(19);  // the spring-back is under way
    const float risen = Top().y;
    ASSERT_GT(risen, 0.0f);
    ASSERT_LT(risen, TopRest.y);

    RunFrames(2);
    EXPECT_LT(Top().y, risen) << "dipping again, not finishing the spring-back";
    // Long enough for the new dip to finish. Ending exactly at the bottom shows that no leftover
    // spring-back tween still pulls the top up.
    RunFrames(10);
    EXPECT_EQ(Top(), Object("UI/Finger/Bottom").GetTransform().GetLocalPosition());
}

TEST_F(PointerGUITest, ASecondPressDuringABurstMovesAndResetsTheRingBesideTheFirstBurst) {
    RunFrame();
    // The release at frame 8 comes after the first dip, so it no longer cancels the burst, which
    // is still running when the second press lands at 16.
    Script({{1, "down 200 400"}, {8, "up 200 400"}, {16, "down 800 1600"}});
    RunFrames(20);  // the second dip is over: a second burst beside the first
    const Platform::Camera& camera = *Object("Main Camera").GetComponent<Platform::Camera>();
    EXPECT_TRUE(
        Testing::VecNear(Ring().GetTransform().GetPosition(),
                         camera.ScreenToWorldPoint({800.0f, 1600.0f, CameraDistance - 10.0f})));
    EXPECT_EQ(Tweens().ActiveCount(), 4u) << "both bursts' radius and thickness";

    RunFrames(40);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    EXPECT_FALSE(RingShown());
    // The growth is measured from the rest radius: a burst that doubled a half-grown ring of 1.5
    // would end at 3, not 2.
    EXPECT_FLOAT_EQ(Ring().Radius(), 2.0f * RingRadius);
}

// The delayed hide runs on real time, so it hides a paused game's pointer, and a
// press before it is due keeps the pointer shown.
TEST_F(PointerGUITest, TheDelayedHideCountsRealTimeAndAPressCancelsIt) {
    RunFrame();
    engine.SetTimeScale(0.0f);
    Pointer().DelayHide(true);
    // The hide falls due between the 34th and the 37th frame, even though the time scale is 0.
    RunFrames(34);
    EXPECT_TRUE(PartsShown());
    RunFrames(3);
    EXPECT_FALSE(PartsShown());

    Pointer().SetVisual(true);
    Pointer().DelayHide(true);
    // The 20 frames stay short of the delay, so SetVisual(true) arrives while the hide is pending.
    // The 60 after it run well past the moment it would have been due.
    RunFrames(20);
    Pointer().SetVisual(true);
    RunFrames(60);
    EXPECT_TRUE(PartsShown());
}

}  // namespace
