/*
 * Checks how a camera maps world points to pixels and back, and which camera a scene reports as
 * its main one. The fixture's screen size and field of view are chosen so that expected pixels can
 * be worked out by hand.
 */
#include "platform/view/Camera.h"
#include "tests/support/SceneFixture.h"

using Platform::Camera;
using Platform::Vec3;

namespace {

class CameraTest : public Testing::SceneTest {
protected:
    CameraTest() {
        engine.SetScreenSize({1000.0f, 500.0f});
        Platform::SceneObject& object = scene.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        camera = &object.AddComponent<Camera>();
        camera->SetFieldOfView(90.0f);  // tan(45°) = 1 keeps the numbers round
    }

    Camera* camera;
};

// The first two values are pixels and get a loose tolerance; the third is depth in world units and
// is held tighter.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// For (10, 5, 10), x is half of the half-width 20, so 500 + 250 = 750, and y is half of 10, so 250
// + 125 = 375.
TEST_F(CameraTest, ProjectsWorldPointsToPixelsFromTheBottomLeft) {
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // 10 units ahead the view is 40 wide (aspect 2) and 20 high.
    const Case cases[] =
        {
            {{0, 0, 10}, {500, 250, 10}}, {{20, 0, 10}, {1000, 250, 10}},
            {{-20, -10, 10}, {0, 0, 10}}, {{10, 5, 10}, {750, 375, 10}},
            {{0, 0, -5}, {500, 250, -5}},  // behind the camera: negative depth
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
    }
}

TEST_F(CameraTest, FollowsItsObjectsPoseAndRoundTrips) {
    Platform::Transform& transform = camera->GetTransform();
    transform.SetPosition({3, 20, -15});
    transform.LookAt(Vec3{0, 0, 10});
    // A point looked at lies on the view axis, so it lands mid-screen and its depth equals its
    // distance.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}),
               {500, 250, glm::length(Vec3{0, 0, 10} - Vec3{3, 20, -15})});

    const Vec3 pixel{123, 456, 7.5f};
    ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(pixel)), pixel);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
    EXPECT_EQ(Camera::Main(scene), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), nullptr);
    // Enabled again first, so the last null is due to the tag alone.
    camera->SetEnabled(true);
    camera->GetSceneObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

}  // namespace
