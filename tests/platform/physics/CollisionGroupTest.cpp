// Bodies of one collision group touch each other and the world; bodies of two groups
// pass through each other, whatever their layers.
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionGroup.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Platform;

enum class Group { None, A, B };

class CollisionGroupTest : public Testing::SceneTest {
protected:
    // A parent per group; a body under one is in it, however deep.
    Transform* Parent(Group group) {
        if (group == Group::None) {
            return nullptr;
        }
        std::optional<Transform*>& made = group == Group::A ? _groupA : _groupB;
        if (!made) {
            SceneObject& root = scene.CreateObject("Group");
            root.AddComponent<CollisionGroup>();
            SceneObject& middle = scene.CreateObject("Limbs");
            middle.GetTransform().SetParent(&root.GetTransform(), false);
            made = &middle.GetTransform();
        }
        return *made;
    }

    // A ball dropped on a kinematic block that hangs in the air; where the ball
    // is a second later.
    float BallHeightAfterDrop(Group ball, Group block) {
        SceneObject& blockObject = scene.CreateObject("Block");
        blockObject.GetTransform().SetParent(Parent(block), false);
        blockObject.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        blockObject.AddComponent<BoxCollider>().SetSize({4.0f, 1.0f, 4.0f});
        blockObject.AddComponent<RigidBody>().SetKinematic(true);
        SceneObject& ballObject = scene.CreateObject("Ball");
        ballObject.GetTransform().SetParent(Parent(ball), false);
        ballObject.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        ballObject.AddComponent<SphereCollider>().SetRadius(0.5f);
        ballObject.AddComponent<RigidBody>();
        RunFrames(60);
        const float height = ballObject.GetTransform().GetPosition().y;
        scene.DestroyImmediate(ballObject);
        scene.DestroyImmediate(blockObject);
        return height;
    }

private:
    std::optional<Transform*> _groupA;
    std::optional<Transform*> _groupB;
};

TEST_F(CollisionGroupTest, OnlyBodiesOfTwoDifferentGroupsPassThroughEachOther) {
    struct Case {
        Group ball;
        Group block;
        bool rests;
    };
    const Case cases[] = {
        {Group::None, Group::None, true}, {Group::A, Group::A, true},
        {Group::A, Group::None, true},    {Group::None, Group::B, true},
        {Group::A, Group::B, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball in " << static_cast<int>(c.ball) << ", block in "
                                        << static_cast<int>(c.block));
        const float height = BallHeightAfterDrop(c.ball, c.block);
        if (c.rests) {
            EXPECT_NEAR(height, 0.5f, 0.05f);
        } else {
            EXPECT_LT(height, -1.0f) << "fell through";
        }
    }
}

}  // namespace
