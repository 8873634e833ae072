/*
 * Runs the three single-axis position setters through one table of cases, first on a top-level
 * object and then under a parent. In both, the chosen world coordinate must become 5 and the other
 * two must stay as they were.
 */
#include "core/ComponentExtensions.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::Transform;
using Platform::Vec3;

struct AxisCase {
    const char* name;
    void (*set)(Transform& transform, float value);
    int axis;
};

const std::vector<AxisCase> Axes = {
    {"X", &ComponentExtensions::SetPositionX, 0},
    {"Y", &ComponentExtensions::SetPositionY, 1},
    {"Z", &ComponentExtensions::SetPositionZ, 2},
};

// Works on its own copy: (1, 2, 3) with axis 0 and value 5 gives (5, 2, 3), and the caller's
// vector is untouched.
Vec3 WithAxis(Vec3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

class ComponentExtensionsSetPosition : public Testing::SceneTest {
protected:
    Transform& Create(const char* name, Transform* parent = nullptr) {
        return scene.CreateObject(name, parent).GetTransform();
    }
};

TEST_F(ComponentExtensionsSetPosition, ReplacesOneCoordinateOfATopLevelObject) {
    const Vec3 start{1.0f, 2.0f, 3.0f};
    for (const AxisCase& c : Axes) {
        Transform& crate = Create("Crate");
        crate.SetPosition(start);
        c.set(crate, 5.0f);
        EXPECT_EQ(crate.GetPosition(), WithAxis(start, c.axis, 5.0f)) << c.name;
    }
}

TEST_F(ComponentExtensionsSetPosition, SetsTheWorldCoordinateUnderAMovedTurnedScaledParent) {
    Transform& deck = Create("Deck");
    deck.SetLocalPosition({-4.0f, 10.0f, 7.0f});
    // With the parent turned, a setter that wrote the local coordinate would shift the other world
    // axes too.
    deck.SetLocalEulerAngles({25.0f, -50.0f, 15.0f});
    deck.SetLocalScale({2.0f, 0.5f, 1.5f});
    for (const AxisCase& c : Axes) {
        Transform& crate = Create("Crate", &deck);
        crate.SetLocalPosition({1.0f, 2.0f, 3.0f});
        const Vec3 before = crate.GetPosition();
        c.set(crate, 5.0f);
        const Vec3 after = crate.GetPosition();
        for (int axis = 0; axis < 3; ++axis) {
            // A tolerance, because the position passes through the parent's rotation and scale and
            // picks up rounding error.
            EXPECT_NEAR(after[axis], axis == c.axis ? 5.0f : before[axis], 1e-4f)
                << "Set" << c.name << ", axis " << axis;
        }
        EXPECT_EQ(crate.GetParent(), &deck);
    }
}

}  // namespace
