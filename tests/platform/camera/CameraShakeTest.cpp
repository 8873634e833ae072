#include "platform/camera/CameraImpulseListener.h"

#include "platform/render/DrawList.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/view/CameraImpulseSource.h"
#include "tests/platform/camera/CameraRigTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MathsMatchers.h"

#include <cmath>
#include <limits>

namespace {

using namespace Platform;
using CameraTesting::Portrait;
using Testing::VecNear;

// A shot framing a point from 20 back, a listener on the main camera, and a shake
// source of the default shape at the origin.
class CameraShakeTest : public CameraTesting::CameraRigTest {
protected:
    CameraShakeTest()
        : shot(AddVirtualCamera("Shot", 10)),
          point(AddPoint("Point", {0, 5, 30})),
          listener(camera->GetSceneObject().AddComponent<CameraImpulseListener>()) {
        shot.SetFollow(&point);
        shot.Body().cameraDistance = 20.0f;
        shot.Body().damping = Vec3{0.0f};
        source = &scene.CreateObject("Source").AddComponent<CameraImpulseSource>();
    }

    // Fires the source's shake with its strength times `force`.
    void Fire(float force) { source->FireWithForce(force); }

    // The eye position the frame is drawn from.
    Vec3 DrawnEye() {
        builder.Build(scene, Portrait, list);
        return list.camera.position;
    }

    VirtualCamera& shot;
    Transform& point;
    CameraImpulseListener& listener;
    CameraImpulseSource* source = nullptr;
    DrawListBuilder builder;
    DrawList list;
};

// The source's default shake: strength 1 along +y, 0.2 s, 15 swings a second.
TEST_F(CameraShakeTest, AnImpulseShakesTheDrawnViewAndDecaysToNothing) {
    RunFrame();
    const Vec3 steady = CameraPosition();
    EXPECT_TRUE(VecNear(DrawnEye(), steady));

    Fire(3.0f);
    float largest = 0.0f;
    for (int frame = 0; frame < 12; ++frame) {  // 0.2 s
        RunFrame();
        const Vec3 shake = DrawnEye() - steady;
        ASSERT_TRUE(IsFinite(shake));
        EXPECT_NEAR(shake.x, 0.0f, 1e-4f);
        EXPECT_LE(std::abs(shake.y), 3.0f + 1e-4f);
        largest = std::max(largest, std::abs(shake.y));
        // Only the drawn view moves: projections and the pose stay steady.
        EXPECT_TRUE(VecNear(CameraPosition(), steady));
        EXPECT_NEAR(camera->WorldToScreenPoint(point.GetPosition()).y, Portrait.y * 0.5f, 0.05f);
    }
    EXPECT_GT(largest, 1.0f);
    RunFrames(2);
    EXPECT_TRUE(VecNear(DrawnEye(), steady));
    EXPECT_EQ(camera->ShakeOffset(), Vec3{0.0f});
}

// Two frames after a fire the default shake is at the bottom of its first swing.
TEST_F(CameraShakeTest, GainScalesTheShakeAndDisablingTheListenerStopsIt) {
    RunFrame();
    const Vec3 steady = CameraPosition();
    const auto swing = [&] {
        Fire(1.0f);
        RunFrames(2);
        const float shake = (DrawnEye() - steady).y;
        RunFrames(20);
        return shake;
    };
    const float once = swing();
    ASSERT_LT(once, -0.1f);
    listener.SetGain(2.5f);
    EXPECT_NEAR(swing(), 2.5f * once, 1e-3f);

    listener.SetEnabled(false);
    EXPECT_EQ(swing(), 0.0f);
}

TEST_F(CameraShakeTest, NoForceEverLetsANaNIntoTheView) {
    RunFrame();
    const float forces[] = {std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), -1e30f, 1e30f};
    for (const float force : forces) {
        SCOPED_TRACE(force);
        Fire(force);
        for (int frame = 0; frame < 15; ++frame) {
            RunFrame();
            ASSERT_TRUE(IsFinite(camera->ShakeOffset()));
            ASSERT_TRUE(IsFinite(DrawnEye()));
        }
    }
}

// Blends, damping, aiming and shakes, frame after frame, take nothing from the heap.
TEST_F(CameraShakeTest, ASteadyFrameOfTheRigAllocatesNothing) {
    VirtualCamera& other = AddVirtualCamera("Other", 5, {10, 20, -10});
    other.SetLookAt(&point);
    shot.SetLookAt(&point);
    shot.Body().damping = Vec3{0.5f, 0.5f, 1.0f};
    brain->SetBlend(0.25f, Ease::InOutCubic);
    const auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            point.SetPosition(point.GetPosition() + Vec3{0.01f, 0.0f, 0.05f});
            if (frame % 20 == 0) {
                Fire(1.0f);
            }
            if (frame % 30 == 0) {
                other.SetPriority(other.Priority() == 5 ? 20 : 5);
            }
            RunFrame();
        }
    };
    play(60);
    Testing::AllocationCounter counter;
    play(120);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
