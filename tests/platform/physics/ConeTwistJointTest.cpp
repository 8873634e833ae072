#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

// Ragdoll shoulders, hips and necks: a ball socket whose swing and twist stay inside their
// limits while the body is pushed, turned and shaken.

namespace {

using namespace Platform;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr float Step = 1.0f / 120.0f;
constexpr Quat NoTurn{1.0f, 0.0f, 0.0f, 0.0f};
// How far past a limit a body may be left once it rests there, and how far it may
// bounce past at the first blow.
constexpr float LimitSlackDegrees = 1.5f;
constexpr float OvershootDegrees = 5.0f;

float DegreesBetween(Vec3 a, Vec3 b) {
    return std::acos(std::clamp(glm::dot(Normalize(a), Normalize(b)), -1.0f, 1.0f)) * Rad2Deg;
}

// The turn of `child` about `axis` (in the parent's space) relative to `parent`, in degrees.
float TwistDegrees(Quat parent, Quat child, Vec3 axis) {
    const Quat relative = glm::inverse(parent) * child;
    const float along = glm::dot(Vec3{relative.x, relative.y, relative.z}, Normalize(axis));
    float degrees = 2.0f * std::atan2(along, relative.w) * Rad2Deg;
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

class ConeTwistJointTest : public Testing::SceneTest {
protected:
    RigidBody& Box(Vec3 position, Vec3 size, float mass) {
        SceneObject& object = scene.CreateObject("Limb");
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        RigidBody& body = object.AddComponent<RigidBody>();
        body.SetMass(mass);
        return body;
    }

    // Upright along its Y, 0.6 long: a ragdoll's limb.
    RigidBody& Capsule(Vec3 position, float mass) {
        SceneObject& object = scene.CreateObject("Capsule");
        object.GetTransform().SetPosition(position);
        object.AddComponent<CapsuleCollider>().SetSize(0.1f, 0.6f);
        RigidBody& body = object.AddComponent<RigidBody>();
        body.SetMass(mass);
        return body;
    }

    RigidBody& KinematicAnchor(Vec3 position, Quat rotation = NoTurn) {
        RigidBody& anchor = Box(position, Vec3{0.2f}, 0.0f);
        anchor.GetTransform().SetRotation(rotation);
        anchor.SetKinematic(true);
        return anchor;
    }

    ConeTwistJoint& Join(RigidBody& body, RigidBody* to, Vec3 anchor, Vec3 axis, Vec3 limits) {
        auto& joint = body.GetSceneObject().AddComponent<ConeTwistJoint>();
        joint.SetAnchorAndAxis(anchor, axis);
        joint.SetLimits(limits.x, limits.y, limits.z);
        joint.SetConnectedBody(to);
        return joint;
    }

    void Simulate(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.OnPhysicsSimulate(Step);
        }
    }

    PhysicsWorld& world = scene.GetPhysics();
};

struct SwingCase {
    const char* name;
    Vec3 size;  // a box reaching out from the socket along `axis`
    Vec3 axis;
    float swing1;
    float swing2;
    Vec3 push;      // an acceleration, in the torso's space
    float reaches;  // the limit that must stop it
};

// A limb held by its end to a kinematic torso (turned, so the joint's frame on the torso is
// not the world's), pushed for two seconds: it swings to the limit that governs the push and no
// further, and the socket holds. Along a hanging limb the first limit is for forward swings
// (up being the limb itself); along a level arm it is for swings up and down, so gravity
// alone brings it there.
TEST_F(ConeTwistJointTest, SwingStopsAtTheLimitOfItsDirection) {
    constexpr Vec3 Hanging{0.2f, 1.0f, 0.2f};
    constexpr Vec3 Level{1.0f, 0.2f, 0.2f};
    const std::vector<SwingCase> cases = {
        {"hanging, pushed forward", Hanging, Up, 60.0f, 20.0f, {0, 0, 40}, 60.0f},
        {"hanging, pushed sideways", Hanging, Up, 60.0f, 20.0f, {40, 0, 0}, 20.0f},
        {"hanging, wide sideways", Hanging, Up, 20.0f, 60.0f, {-40, 0, 0}, 60.0f},
        {"level arm, drooping", Level, Right, 30.0f, 80.0f, {0, 0, 0}, 30.0f},
        // The push holds the arm up, so it swings only back.
        {"level arm, pushed back", Level, Right, 80.0f, 25.0f, {0, 9.81f, -60}, 25.0f},
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat yaw = AngleAxis(35.0f, Up);
        RigidBody& torso = KinematicAnchor({0.0f, 5.0f, 0.0f}, yaw);
        const float reach = 0.5f * std::max(c.size.x, c.size.y);
        const Vec3 socket = c.axis == Up ? Up * reach : -Right * reach;
        RigidBody& limb =
            Box(torso.GetTransform().GetPosition() - Rotate(yaw, socket), c.size, 5.0f);
        limb.GetTransform().SetRotation(yaw);
        ConeTwistJoint& joint = Join(limb, &torso, socket, c.axis, {c.swing1, c.swing2, 10.0f});
        const Vec3 heldAxis = limb.GetTransform().TransformDirection(c.axis);
        const Vec3 pivot = torso.GetTransform().GetPosition();

        float widest = 0.0f;
        float worstGap = 0.0f;
        float resting = 0.0f;
        for (int step = 0; step < 240; ++step) {
            limb.AddVelocityChange(Rotate(yaw, c.push) * Step);
            Simulate(1);
            const Transform& at = limb.GetTransform();
            resting = DegreesBetween(at.TransformDirection(c.axis), heldAxis);
            widest = std::max(widest, resting);
            ASSERT_NEAR(joint.AnchorError(), glm::length(at.TransformPoint(socket) - pivot), 1e-4f);
            worstGap = std::max(worstGap, joint.AnchorError());
        }
        EXPECT_NEAR(resting, c.reaches, LimitSlackDegrees);
        EXPECT_LT(widest, c.reaches + OvershootDegrees);
        EXPECT_LT(worstGap, 0.01f);
        scene.DestroyImmediate(limb.GetSceneObject());
        scene.DestroyImmediate(torso.GetSceneObject());
    }
}

// The torso turns about the spine a half turn; the hanging limb stays put until its twist
// limit drags it along.
TEST_F(ConeTwistJointTest, TwistStopsAtItsLimit) {
    for (const float limit : {15.0f, 60.0f}) {
        SCOPED_TRACE(limit);
        RigidBody& torso = KinematicAnchor({0.0f, 5.0f, 0.0f});
        RigidBody& limb = Capsule({0.0f, 4.6f, 0.0f}, 5.0f);
        ConeTwistJoint& joint = Join(limb, &torso, {0.0f, 0.4f, 0.0f}, Up, {30.0f, 30.0f, limit});

        float widest = 0.0f;
        for (int step = 1; step <= 240; ++step) {
            torso.MoveRotation(AngleAxis(0.75f * static_cast<float>(step), Up));
            Simulate(1);
            widest =
                std::max(widest, std::abs(TwistDegrees(torso.GetTransform().GetRotation(),
                                                       limb.GetTransform().GetRotation(), Up)));
        }
        EXPECT_LT(widest, limit + OvershootDegrees);
        EXPECT_GT(widest, limit - LimitSlackDegrees) << "twist is not free inside the limit";
        EXPECT_GT(std::abs(TwistDegrees(NoTurn, limb.GetTransform().GetRotation(), Up)), 90.0f)
            << "the limb was not dragged round";
        EXPECT_LT(joint.AnchorError(), 0.01f);
        scene.DestroyImmediate(limb.GetSceneObject());
        scene.DestroyImmediate(torso.GetSceneObject());
    }
}

// Limits of 0 leave no turn at all: the limb keeps its pose on the moving, turning torso
// as a fixed joint would, while its weight and a push pull on it.
TEST_F(ConeTwistJointTest, ZeroLimitsHoldTheRelativeRotation) {
    RigidBody& torso = KinematicAnchor({0.0f, 5.0f, 0.0f});
    const Quat start = AngleAxis(40.0f, Normalize(Vec3{0.3f, 0.2f, 1.0f}));
    RigidBody& limb =
        Box(Vec3{0.0f, 5.0f, 0.0f} + Rotate(start, Right * 0.6f), {1.0f, 0.2f, 0.2f}, 5.0f);
    limb.GetTransform().SetRotation(start);
    ConeTwistJoint& joint = Join(limb, &torso, {-0.6f, 0.0f, 0.0f}, Right, Vec3{0.0f});

    float worstTurn = 0.0f;
    float worstGap = 0.0f;
    for (int step = 1; step <= 360; ++step) {
        const float t = static_cast<float>(step) * Step;
        torso.MovePosition({2.0f * std::sin(2.0f * t), 5.0f, 0.0f});
        torso.MoveRotation(AngleAxis(60.0f * t, Normalize(Vec3{0.0f, 1.0f, 0.5f})));
        limb.AddVelocityChange(Vec3{0.0f, 0.0f, 20.0f} * Step);
        Simulate(1);
        const Quat relative =
            glm::inverse(torso.GetTransform().GetRotation()) * limb.GetTransform().GetRotation();
        worstTurn = std::max(worstTurn, Angle(relative, start));
        worstGap = std::max(worstGap, joint.AnchorError());
    }
    EXPECT_LT(worstTurn, 2.0f);
    EXPECT_LT(worstGap, 0.02f);
}

// A hanging chain of ten capsules under a kinematic anchor that zig-zags at the helicopter's
// speed for a minute, turning back at once. The whip of its tail may stretch a socket or bend
// a cone for a moment, but the chain never comes apart or blows up, and once the anchor stops
// it settles back inside every limit.
TEST_F(ConeTwistJointTest, ChainOfTenStaysWholeUnderAZigZaggingAnchor) {
    constexpr float SwingLimit = 40.0f;
    RigidBody& anchor = KinematicAnchor({0.0f, 10.0f, 0.0f});
    std::array<RigidBody*, 11> chain{&anchor};
    std::array<ConeTwistJoint*, 11> joints{};
    for (std::size_t i = 1; i < chain.size(); ++i) {
        chain[i] = &Capsule({0.0f, 10.0f - 0.6f * static_cast<float>(i) + 0.3f, 0.0f}, 5.0f);
        chain[i]->SetDamping(0.05f, 0.85f);
        joints[i] =
            &Join(*chain[i], chain[i - 1], {0.0f, 0.3f, 0.0f}, Up, {SwingLimit, SwingLimit, 20.0f});
    }
    const auto measure = [&](float& worstGap, float& widest) {
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const Transform& link = chain[i]->GetTransform();
            worstGap = std::max(worstGap, joints[i]->AnchorError());
            widest = std::max(widest, DegreesBetween(link.Up(), chain[i - 1]->GetTransform().Up()));
        }
    };

    float worstGap = 0.0f;
    float widest = 0.0f;
    Vec3 velocity{4.0f, 0.0f, 3.0f};
    for (int step = 1; step <= 60 * 120; ++step) {
        if (step % 90 == 0) {
            velocity.x = -velocity.x;
        }
        if (step % 130 == 0) {
            velocity.z = -velocity.z;
        }
        anchor.MovePosition(anchor.GetTransform().GetPosition() + velocity * Step);
        Simulate(1);
        measure(worstGap, widest);
    }
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
    EXPECT_TRUE(std::all_of(chain.begin(), chain.end(), [](const RigidBody* link) {
        return IsFinite(link->GetTransform().GetPosition());
    }));
    EXPECT_LT(worstGap, 0.2f) << "a third of a link";
    EXPECT_GT(widest, SwingLimit) << "the zig-zag never pulled a cone to its limit";

    Simulate(5 * 120);
    float restingGap = 0.0f;
    float restingWidest = 0.0f;
    measure(restingGap, restingWidest);
    EXPECT_LT(restingGap, 0.01f);
    EXPECT_LT(restingWidest, SwingLimit + LimitSlackDegrees);
    EXPECT_TRUE(std::all_of(joints.begin() + 1, joints.end(),
                            [](const ConeTwistJoint* joint) { return joint->IsHolding(); }));
}

std::string Level(const std::string& jointFields) {
    return R"({"name": "Level", "children": [
      {"name": "Torso", "components": [{"type": "RigidBody", "_mass": 0, "_isKinematic": true},
                                       {"type": "BoxCollider"}]},
      {"name": "Arm", "position": [1, 0, 0], "components": [
        {"type": "RigidBody", "_mass": 5}, {"type": "BoxCollider", "_size": [1, 0.2, 0.2]},
        {"type": "ConeTwistJoint", "_connectedBody": {"object": "Torso"})" +
           jointFields + "}]}]}";
}

// A shoulder as a level authors it: every field reaches the joint, which holds the arm.
TEST(ConeTwistJointData, AuthoredShoulderLoadsAndHolds) {
    Testing::TempAssets assets;
    assets.Write("level.json", Level(R"(, "_anchor": [-0.5, 0, 0], "_axis": [2, 0, 0],
        "_swingLimit1": 35, "_swingLimit2": 70, "_twistLimit": 15, "_softness": 0.9,
        "_biasFactor": 0.4, "_relaxationFactor": 0.8)"));
    TemplateLibrary library{assets.Root()};
    Engine engine;
    SceneObject& level = engine.GetScene().Instantiate(*library.Load("level.json"));
    const auto& joint =
        *level.GetTransform().Find("Arm")->GetSceneObject().GetComponent<ConeTwistJoint>();

    EXPECT_EQ(joint.ConnectedBody(),
              level.GetTransform().Find("Torso")->GetSceneObject().GetComponent<RigidBody>());
    EXPECT_EQ(joint.Anchor(), (Vec3{-0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(joint.Axis(), (Vec3{2.0f, 0.0f, 0.0f}));
    const std::array<float, 6> expected{35.0f, 70.0f, 15.0f, 0.9f, 0.4f, 0.8f};
    const std::array<float, 6> loaded{joint.SwingLimit1(), joint.SwingLimit2(),
                                      joint.TwistLimit(),  joint.Softness(),
                                      joint.BiasFactor(),  joint.RelaxationFactor()};
    EXPECT_EQ(loaded, expected);

    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrame(1.0f / 60.0f);
    }
    ASSERT_TRUE(joint.IsHolding());
    EXPECT_LT(joint.AnchorError(), 0.01f);
    const Vec3 along = joint.GetTransform().TransformDirection(Right);
    // A softness of 0.9 lets it droop freely to 90% of its limit, then ever more stiffly.
    EXPECT_GT(DegreesBetween(along, Right), 0.9f * 35.0f - LimitSlackDegrees);
    EXPECT_LT(DegreesBetween(along, Right), 35.0f + LimitSlackDegrees);
}

struct DataErrorCase {
    const char* name;
    std::string fields;
    std::string message;  // the end of the line
};

TEST(ConeTwistJointData, BadFieldsAreRefusedWithOneLine) {
    const std::string field = "object 'Level/Arm': component ConeTwistJoint: field ";
    const std::vector<DataErrorCase> cases = {
        {"zero axis", R"(, "_axis": [0, 0, 0])",
         field + "_axis: expected a Vec3, found [0, 0, 0] (a direction, so not zero: at least "
                 "1e-05 long)"},
        {"swing past a half turn", R"(, "_swingLimit1": 181)",
         field + "_swingLimit1: expected a float, found 181 (outside its range 0 to 180)"},
        {"negative swing", R"(, "_swingLimit2": -5)",
         field + "_swingLimit2: expected a float, found -5 (outside its range 0 to 180)"},
        {"twist past a half turn", R"(, "_twistLimit": 270)",
         field + "_twistLimit: expected a float, found 270 (outside its range 0 to 180)"},
        {"softness above 1", R"(, "_softness": 1.5)",
         field + "_softness: expected a float, found 1.5 (outside its range 0 to 1)"},
        {"limit as text", R"(, "_twistLimit": "wide")",
         field + "_twistLimit: expected a float, found \"wide\""},
    };
    for (const DataErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempAssets assets;
        assets.Write("level.json", Level(c.fields));
        TemplateLibrary library{assets.Root()};
        try {
            library.Load("level.json");
            ADD_FAILURE() << "loaded";
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), EndsWith("level.json: " + c.message));
            EXPECT_THAT(error.what(), Not(HasSubstr("\n")));
        }
    }
}

// Cone-twist joints count against the joint ceiling with the others.
TEST(ConeTwistJointData, CountsAgainstTheJointCeiling) {
    std::string links;
    for (int i = 0; i < 2001; ++i) {
        links += (i ? ", " : "") + std::string{R"({"name": "Link )"} + std::to_string(i) +
                 R"(", "components": [{"type": "ConeTwistJoint"}]})";
    }
    Testing::TempAssets assets;
    assets.Write("level.json", R"({"name": "Level", "children": [)" + links + "]}");
    TemplateLibrary library{assets.Root()};
    try {
        library.Load("level.json");
        ADD_FAILURE() << "loaded";
    } catch (const DataError& error) {
        EXPECT_THAT(error.what(), HasSubstr("more than 2000 physics joints"));
    }
}

}  // namespace
