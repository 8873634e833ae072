#include "platform/camera/VirtualCamera.h"

#include "platform/scene/Engine.h"
#include "tests/platform/camera/CameraRigTestSupport.h"
#include "tests/support/MathsMatchers.h"

#include <cmath>
#include <vector>

namespace {

using namespace Platform;
using CameraTesting::Portrait;
using Testing::VecNear;

// Screen-space error allowed, in pixels.
constexpr float Pixel = 0.05f;

class VirtualCameraTest : public CameraTesting::CameraRigTest {
protected:
    VirtualCameraTest()
        : shot(AddVirtualCamera("Shot", 10, {0, 20, -20})),
          target(AddPoint("Target", {3, 9, 4})),
          aim(AddPoint("Aim", {0, 0, 16})) {
        shot.GetTransform().SetRotation(EulerDegrees({35, 0, 0}));
        shot.SetFollow(&target);
        shot.Lens().fieldOfView = 50.0f;
        shot.Body().cameraDistance = 25.0f;
        shot.Body().damping = Vec3{0.0f};
    }

    // Where the follow target sits in the shot's own axes (x right, y up, z ahead).
    Vec3 TargetInView() const {
        const Transform& eye = shot.GetTransform();
        return glm::inverse(eye.GetRotation()) * (target.GetPosition() - eye.GetPosition());
    }

    VirtualCamera& shot;
    Transform& target;
    Transform& aim;
};

// Aimed at a point 15 beyond the follow target, a corner of the screen would need the
// camera upside down: it then keeps the aim and frames the follow target as near as it
// can, with nothing undefined on the way.
TEST_F(VirtualCameraTest, ScreenPositionPutsTheFollowTargetThereOnAPortraitScreen) {
    struct Case {
        Vec2 position;
        bool framableWhileAimed;
    };
    const Case cases[] = {{{0.5f, 0.5f}, true},
                          {{0.5f, 0.3f}, true},
                          {{0.2f, 0.8f}, true},
                          {{0.7f, 0.15f}, true},
                          {{1.0f, 0.0f}, false}};
    for (const bool aimed : {false, true}) {
        shot.SetLookAt(aimed ? &aim : nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "aimed " << aimed << " at " << c.position.x << "," << c.position.y);
            shot.Body().screenPosition = c.position;
            shot.SnapToTargets();
            RunFrame();
            const Vec3 onScreen = camera->WorldToScreenPoint(target.GetPosition());
            ASSERT_TRUE(IsFinite(onScreen));
            if (!aimed || c.framableWhileAimed) {
                EXPECT_NEAR(onScreen.x, c.position.x * Portrait.x, Pixel);
                EXPECT_NEAR(onScreen.y, c.position.y * Portrait.y, Pixel);
                EXPECT_NEAR(onScreen.z, 25.0f, 1e-3f);
            }
            if (aimed) {
                EXPECT_TRUE(VecNear(camera->WorldToScreenPoint(aim.GetPosition()),
                                    {Portrait.x * 0.5f, Portrait.y * 0.5f,
                                     glm::length(aim.GetPosition() - CameraPosition())},
                                    Pixel));
            }
        }
    }
}

TEST_F(VirtualCameraTest, WithoutTargetsItKeepsItsAuthoredPose) {
    shot.SetFollow(nullptr);
    const Vec3 position = shot.GetTransform().GetPosition();
    const Quat rotation = shot.GetTransform().GetRotation();
    RunFrames(3);
    EXPECT_TRUE(VecNear(CameraPosition(), position));
    EXPECT_TRUE(Testing::SameRotation(camera->GetTransform().GetRotation(), rotation));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50.0f);
}

// After a jump of the target each damped axis closes its gap steadily, never past it,
// and to 1% in its damping time whatever the frame rate; an undamped axis keeps up.
TEST_F(VirtualCameraTest, DampingClosesAJumpWithoutOvershootAtAnyFrameRate) {
    const Vec3 damping{2.0f, 0.0f, 0.5f};
    const Vec3 jump{10.0f, -6.0f, -8.0f};
    constexpr float Slack =
        1e-5f;  // float noise once a gap has closed  // world x, y, z are the shot's axes: no turn
    shot.GetTransform().SetRotation(Quat{1, 0, 0, 0});
    for (const float hertz : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(testing::Message() << hertz << " Hz");
        shot.Body().damping = Vec3{0.0f};
        shot.SnapToTargets();
        RunFrame();
        shot.Body().damping = damping;
        const Vec3 rest = TargetInView();
        target.SetPosition(target.GetPosition() + jump);
        std::vector<Vec3> gaps;
        const int frames = static_cast<int>(std::lround(2.0f * hertz));  // 2 s
        for (int frame = 0; frame < frames; ++frame) {
            engine.RunFrame(1.0f / hertz);
            gaps.push_back(TargetInView() - rest);
            if (frame + 1 == static_cast<int>(std::lround(0.5f * hertz))) {
                EXPECT_NEAR(gaps.back().z, 0.01f * jump.z, 0.02f);  // z's 0.5 s
            }
        }
        EXPECT_NEAR(gaps.back().x, 0.01f * jump.x, 0.02f);  // x's 2 s
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            EXPECT_NEAR(gaps[i].y, 0.0f, 1e-3f);
            EXPECT_GT(gaps[i].x, 0.0f);  // still short of the target, never past it
            EXPECT_LT(gaps[i].z, Slack);
            if (i > 0) {
                EXPECT_LT(gaps[i].x, gaps[i - 1].x);
                EXPECT_GE(gaps[i].z, gaps[i - 1].z - Slack);
            }
        }
    }
}

TEST_F(VirtualCameraTest, AJustEnabledCameraJumpsToItsTargets) {
    shot.Body().damping = Vec3{5.0f};
    RunFrame();
    target.SetPosition({-30, 4, 60});
    shot.SetEnabled(false);
    shot.SetEnabled(true);
    RunFrame();
    EXPECT_TRUE(VecNear(camera->WorldToScreenPoint(target.GetPosition()),
                        {Portrait.x * 0.5f, Portrait.y * 0.5f, 25.0f}, Pixel));
}

TEST_F(VirtualCameraTest, ALookAtTargetOnTheCameraLeavesItsLastTurnAndNoNaN) {
    shot.SetFollow(nullptr);
    shot.SetLookAt(&aim);
    RunFrame();
    const Quat aimed = shot.GetTransform().GetRotation();
    aim.SetPosition(shot.GetTransform().GetPosition());
    RunFrames(2);
    EXPECT_TRUE(IsFinite(CameraPosition()));
    EXPECT_TRUE(Testing::SameRotation(camera->GetTransform().GetRotation(), aimed));
}

TEST_F(VirtualCameraTest, AFollowTargetThatIsDestroyedLeavesTheCameraWhereItWas) {
    RunFrame();
    const Vec3 before = CameraPosition();
    scene.Destroy(target.GetSceneObject());
    RunFrames(3);
    EXPECT_TRUE(VecNear(CameraPosition(), before));
    EXPECT_EQ(shot.Follow(), nullptr);
}

}  // namespace
