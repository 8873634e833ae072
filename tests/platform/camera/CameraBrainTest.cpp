/*
 * Checks which virtual camera the brain follows and how the main camera travels when that choice
 * changes. Tests alter priority or enabled state, run frames, then read the main camera's pose and
 * lens. The fixture starts with a blend time of 0, so a change cuts within one frame until a test
 * calls SetBlend. Timed tests count on RunFrame stepping a sixtieth of a second.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/CameraRig.h"
#include "platform/scene/Engine.h"
#include "platform/time/Easing.h"
#include "tests/platform/camera/CameraRigTestSupport.h"
#include "tests/support/MathsMatchers.h"

namespace {

using namespace Platform;
using Testing::VecNear;

class CameraBrainTest : public CameraTesting::CameraRigTest {
protected:
    VirtualCamera* Live() { return scene.GetService<CameraRig>().Live(); }
};

TEST_F(CameraBrainTest, TheHighestPriorityEnabledCameraIsLiveAndTiesGoToTheLatestEnabled) {
    VirtualCamera& wide = AddVirtualCamera("Wide", 10, {0, 0, 0});
    VirtualCamera& close = AddVirtualCamera("Close", 20, {5, 0, 0});
    VirtualCamera& side = AddVirtualCamera("Side", 10, {9, 0, 0});
    RunFrame();
    EXPECT_EQ(brain->LiveCamera(), &close);
    EXPECT_TRUE(VecNear(CameraPosition(), {5, 0, 0}));

    close.SetEnabled(false);  // Wide and Side tie: Side was enabled later
    RunFrame();
    EXPECT_EQ(brain->LiveCamera(), &side);

    // Switching off and on with no frame between is enough to renew the camera's place in the
    // order of enabling.
    wide.SetEnabled(false);
    wide.SetEnabled(true);  // now Wide is the later one
    RunFrame();
    EXPECT_EQ(brain->LiveCamera(), &wide);
    EXPECT_TRUE(VecNear(CameraPosition(), {0, 0, 0}));

    // One point of priority outweighs having been enabled later, so Side wins although Wide is the
    // newer one.
    side.SetPriority(11);
    RunFrame();
    EXPECT_EQ(brain->LiveCamera(), &side);
    EXPECT_EQ(Live(), &side);
}

TEST_F(CameraBrainTest, WithNoVirtualCameraTheMainCameraStaysPut) {
    camera->GetTransform().SetPosition({1, 2, 3});
    RunFrames(2);
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    EXPECT_TRUE(VecNear(CameraPosition(), {1, 2, 3}));

    VirtualCamera& shot = AddVirtualCamera("Shot", 0, {7, 7, 7});
    RunFrame();
    EXPECT_TRUE(VecNear(CameraPosition(), {7, 7, 7}));  // the first live camera cuts
    // With its only shot gone, the main camera keeps the last pose and does not return to (1, 2,
    // 3).
    shot.SetEnabled(false);
    RunFrame();
    EXPECT_TRUE(VecNear(CameraPosition(), {7, 7, 7}));
}

// Two still shots 10 apart with lenses of 40° and 60°; a change of live camera blends
// over one second with the brain's ease, then rests on the new shot.
TEST_F(CameraBrainTest, AChangeOfLiveCameraBlendsOverTheBlendTimeWithTheEase) {
    VirtualCamera& from = AddVirtualCamera("From", 10, {0, 0, 0});
    VirtualCamera& to = AddVirtualCamera("To", 5, {10, 0, 0});
    from.Lens().fieldOfView = 40.0f;
    to.Lens().fieldOfView = 60.0f;
    to.GetTransform().SetRotation(EulerDegrees({0, 90, 0}));
    for (const Ease ease : {Ease::Linear, Ease::InOutCubic, Ease::OutQuad}) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease));
        // From the second round on, the view still rests on To. A zero blend time cuts it back to
        // From in one frame, so each ease starts from the same place.
        brain->SetBlend(0.0f, ease);
        from.SetPriority(10);
        to.SetPriority(5);
        RunFrame();
        EXPECT_TRUE(VecNear(CameraPosition(), {0, 0, 0}));
        brain->SetBlend(1.0f, ease);
        to.SetPriority(20);
        // The frame that sees the new priority already counts as the first step. With the linear
        // ease, frame 15 has a share of 0.25, giving x = 2.5 and a field of view of 45.
        for (int frame = 1; frame <= 60; ++frame) {
            RunFrame();
            const float share = Eased(ease, static_cast<float>(frame) / 60.0f);
            ASSERT_TRUE(VecNear(CameraPosition(), {10.0f * share, 0, 0}, 1e-3f)) << frame;
            ASSERT_NEAR(camera->FieldOfView(), 40.0f + 20.0f * share, 1e-3f) << frame;
            ASSERT_EQ(brain->IsBlending(), frame < 60) << frame;
        }
        EXPECT_TRUE(Testing::SameRotation(camera->GetTransform().GetRotation(),
                                          to.GetTransform().GetRotation()));
        RunFrames(5);
        EXPECT_TRUE(VecNear(CameraPosition(), {10, 0, 0}));
    }
}

// Turning back half way starts the new blend from where the view is, so nothing jumps.
TEST_F(CameraBrainTest, ABlendInterruptedHalfWayStartsFromTheViewOfTheMoment) {
    VirtualCamera& from = AddVirtualCamera("From", 10, {0, 0, 0});
    VirtualCamera& to = AddVirtualCamera("To", 5, {12, 0, 0});
    RunFrame();
    brain->SetBlend(1.0f, Ease::Linear);
    to.SetPriority(20);
    RunFrames(30);
    EXPECT_TRUE(VecNear(CameraPosition(), {6, 0, 0}, 1e-3f));
    from.SetPriority(30);
    RunFrame();
    // The new blend covers the remaining 6 over a full second, 0.1 a frame, which gives 5.9.
    // Running the old blend backwards would give 5.8.
    EXPECT_TRUE(VecNear(CameraPosition(), {6.0f - 6.0f / 60.0f, 0, 0}, 1e-3f));
    RunFrames(59);
    EXPECT_TRUE(VecNear(CameraPosition(), {0, 0, 0}));
}

TEST_F(CameraBrainTest, ABlendFollowsTheNewCameraAsItMoves) {
    AddVirtualCamera("From", 10, {0, 0, 0});
    VirtualCamera& to = AddVirtualCamera("To", 20, {10, 0, 0});
    // To outranks From, so it has to be off for the first frame; otherwise it would be live at
    // once and leave nothing to blend.
    to.SetEnabled(false);
    RunFrame();
    brain->SetBlend(0.5f, Ease::Linear);
    to.SetEnabled(true);
    for (int frame = 0; frame < 30; ++frame) {
        // Moved before the frame runs, so the blend sees the new position. After 30 steps To is at
        // z = 30, and a blend toward its starting pose would miss it.
        to.GetTransform().SetPosition(to.GetTransform().GetPosition() + Vec3{0, 0, 1});
        RunFrame();
    }
    EXPECT_TRUE(VecNear(CameraPosition(), to.GetTransform().GetPosition()));
}

}  // namespace
