#include "platform/scene/Transform.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

using namespace Platform;

// An evenly scaled chain keeps its world pose as glm's own products of the local poses give
// it, to the last bit, whichever way the cache was brought up to date: composed on a read, or
// updated in place by a write to a fresh transform. Code that compares poses exactly (the
// solvers' record of untouched bones) relies on it.
struct ChainPose {
    Vec3 position;
    Vec3 eulerDegrees;
    float scale;
};

const std::vector<ChainPose> Chain = {
    {{2.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, 1.0f},  // moved only, as a ragdoll's container
    {{0.3f, 1.7f, 0.2f}, {12.0f, -75.0f, 33.0f}, 0.8f},
    {{-0.4f, 0.25f, 1.1f}, {-40.0f, 10.0f, 95.0f}, 1.0f},
    {{0.0f, -0.45f, 0.03f}, {170.0f, 5.0f, -20.0f}, 2.5f},
};

class TransformComposeTest : public Testing::SceneTest {
protected:
    std::vector<Transform*> Build() {
        std::vector<Transform*> made;
        for (const ChainPose& pose : Chain) {
            Transform* parent = made.empty() ? nullptr : made.back();
            Transform& t = scene.CreateObject("Link", parent).GetTransform();
            t.SetLocalPosition(pose.position);
            t.SetLocalEulerAngles(pose.eulerDegrees);
            t.SetLocalScale(Vec3{pose.scale});
            made.push_back(&t);
        }
        return made;
    }
};

// glm's products, link by link from the top.
void ExpectGlmComposition(const std::vector<Transform*>& chain) {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const Transform& t = *chain[i];
        if (i == 0) {
            position = t.GetLocalPosition();
            rotation = t.GetLocalRotation();
        } else {
            position = position + rotation * (scale * t.GetLocalPosition());
            const Quat product = rotation * t.GetLocalRotation();
            const float lengthSquared = glm::dot(product, product);
            rotation = std::abs(lengthSquared - 1.0f) <= 1e-6f ? product : glm::normalize(product);
        }
        scale *= t.GetLocalScale().x;
        EXPECT_EQ(t.GetPosition(), position) << "link " << i;
        EXPECT_EQ(t.GetRotation(), rotation) << "link " << i;
    }
}

TEST_F(TransformComposeTest, EvenChainsComposeExactlyAsGlmDoesOnReadAndOnInPlaceWrites) {
    const std::vector<Transform*> chain = Build();
    ExpectGlmComposition(chain);  // composed on reading
    for (Transform* t : chain) {
        // Every cache fresh, so each write below updates its transform in place.
        t->SetLocalRotation(AngleAxis(23.0f, Vec3{1.0f, 2.0f, -0.5f}) * t->GetLocalRotation());
        t->SetLocalPosition(t->GetLocalPosition() + Vec3{0.125f, -0.3f, 0.7f});
        ExpectGlmComposition(chain);
    }
}

TEST_F(TransformComposeTest, WorldSettersTakeTheLocalPoseGlmsInverseGives) {
    const std::vector<Transform*> chain = Build();
    Transform& last = *chain.back();
    const Transform& parent = *last.GetParent();
    const Vec3 position{4.0f, -1.5f, 0.75f};
    const Quat rotation = AngleAxis(-65.0f, Vec3{0.2f, 1.0f, 0.4f});
    last.SetPositionAndRotation(position, rotation);
    const float parentScale = *parent.EvenWorldScale();
    EXPECT_EQ(
        last.GetLocalPosition(),
        (glm::conjugate(parent.GetRotation()) * (position - parent.GetPosition())) / parentScale);
    EXPECT_EQ(last.GetLocalRotation(), glm::conjugate(parent.GetRotation()) * rotation);
}

}  // namespace
