/*
 * Tests how pointer presses and drags steer a kinematic helicopter body: its velocity, tilt,
 * position limits and the switch to a next waypoint. A test queues pointer actions, then runs a
 * frame; the queued actions reach the input state when the engine polls for that frame, and
 * physics steps turn the resulting drag into motion. The checks read both the input component's
 * own state and the body's transform. Actions queued without a following frame have no effect, so
 * the split of actions over frames is part of what is tested.
 */
#include "helicopter/PlayerInput.h"

#include "core/EventCollection.h"
#include "flow/Waypoint.h"
#include "platform/fields/ComponentType.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/view/DebugShapes.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/support/ComponentRecipes.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <functional>
#include <vector>

namespace {

using namespace Platform;
using Skyhoist::PlayerInput;
using Testing::Recipe;
using Testing::VecNear;

// The recipe below sets no speed, so this has to match the one PlayerInput uses by itself.
constexpr float Speed = 5.0f;
// Length of one physics step; a default frame of 1/60 s holds two.
constexpr float Step = 1.0f / 120.0f;

// Pointer actions applied at the start of the next frame, in order.
class PointerScript : public InputSource {
public:
    void Down(Vec2 at) {
        _next.push_back([at](InputState& input) { input.PointerDown(at); });
    }
    void Move(Vec2 to) {
        _next.push_back([to](InputState& input) { input.PointerMove(to); });
    }
    void Up(Vec2 at) {
        _next.push_back([at](InputState& input) { input.PointerUp(at); });
    }
    // Empties the queue once applied, so a press is delivered in one frame and not repeated in the
    // next. A drag then stays held over many frames without further actions.
    void Poll(std::int64_t, InputState& input) override {
        for (const auto& action : _next) {
            action(input);
        }
        _next.clear();
    }

private:
    // The callbacks capture their positions by value, since they run after the queuing call has
    // returned.
    std::vector<std::function<void(InputState&)>> _next;
};

// A kinematic helicopter body at (0, 10, 0) steered by its input, with X limited to
// [-4, 4] and Z to [-2, 6] around the waypoint.
class PlayerInputTest : public Testing::SceneTest {
protected:
    PlayerInputTest() {
        engine.SetInputSource(&pointer);
        SceneObject& object = scene.Instantiate(*HelicopterBody());
        body = object.GetComponent<RigidBody>();
        input = object.GetComponent<PlayerInput>();
    }

    static TemplatePtr HelicopterBody() {
        TemplateNode root{.name = "Helicopter Body", .localPosition = {0.0f, 10.0f, 0.0f}};
        root.components.push_back(Recipe("BoxCollider", {}));
        root.components.push_back(Recipe("RigidBody", {{"_isKinematic", {true}}}));
        // Node 0 is the root, the only node here, so the input steers the body on its own object.
        root.components.push_back(Recipe("PlayerInput", {{"_heliBody", {NodeLink{0}}},
                                                         {"_heliMovementXRange", {Vec2{-4, 4}}},
                                                         {"_heliMovementZRange", {Vec2{-2, 6}}}}));
        return std::make_shared<const ObjectTemplate>("Helicopter Body", std::move(root));
    }

    Vec3 BodyPosition() const { return body->GetTransform().GetPosition(); }

    // Presses at the middle of the screen and drags by `offset`, one frame each.
    void Drag(Vec2 offset) {
        pointer.Down(Centre);
        RunFrame();
        pointer.Move(Centre + offset);
        RunFrame();
    }

    // Runs a frame too short for a physics step to fall in it.
    void RunShortFrame() { engine.RunFrame(Step / 4.0f); }

    static constexpr Vec2 Centre{540.0f, 960.0f};

    PointerScript pointer;
    RigidBody* body = nullptr;
    PlayerInput* input = nullptr;
};

TEST_F(PlayerInputTest, WithoutAPressTheBodyStaysStill) {
    RunFrames(30);

    EXPECT_TRUE(VecNear(BodyPosition(), {0.0f, 10.0f, 0.0f}));
    EXPECT_TRUE(VecNear(input->CommandedVelocity(), Vec3{0.0f}));
    EXPECT_TRUE(VecNear(input->StartPressPosition(), Vec3{0.0f}));
}

// A drag in screen units from the press point, and the world velocity it should command.
struct DragCase {
    const char* name;
    Vec2 offset;
    Vec3 velocity;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class PlayerInputDragTest : public PlayerInputTest,
                            public ::testing::WithParamInterface<DragCase> {};

// Any drag, however short, is full speed along it; screen right is +X, screen up +Z.
TEST_P(PlayerInputDragTest, DragGivesFullSpeedAlongIt) {
    Drag(GetParam().offset);

    EXPECT_TRUE(VecNear(input->CommandedVelocity(), GetParam().velocity, 1e-4f));
    EXPECT_NEAR(BodyPosition().y, 10.0f, 1e-5f);
}

// 5 / 1.414 is about 3.54 on each axis, so flying diagonally is no faster than flying straight.
// The zero-length case below must give zero velocity, as it has no direction to normalise.
const float Diagonal = Speed / std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerInputDragTest,
    ::testing::Values(DragCase{"Right", {200.0f, 0.0f}, {Speed, 0.0f, 0.0f}},
                      DragCase{"Up", {0.0f, 80.0f}, {0.0f, 0.0f, Speed}},
                      DragCase{"TinyLeft", {-0.01f, 0.0f}, {-Speed, 0.0f, 0.0f}},
                      DragCase{"DownRightDiagonal", {30.0f, -30.0f}, {Diagonal, 0.0f, -Diagonal}},
                      DragCase{"HeldOnThePressPoint", {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}),
    FlowTesting::CaseName{});

TEST_F(PlayerInputTest, BodyTravelsAtTheMoveSpeed) {
    Drag({100.0f, 100.0f});
    // Drag has already flown a frame, so distance counts from here: 5 units/s for 0.5 s is 2.5
    // units, about 1.77 on each axis and well inside both ranges.
    const Vec3 start = BodyPosition();
    RunFrames(30);  // half a second

    EXPECT_NEAR(glm::length(BodyPosition() - start), Speed * 0.5f, 1e-3f);
    EXPECT_TRUE(VecNear(body->Velocity(), {Diagonal, 0.0f, Diagonal}, 1e-3f));
}

TEST_F(PlayerInputTest, ReleaseForgetsThePressAndStopsInThatStep) {
    Drag({100.0f, 0.0f});
    pointer.Up(Centre + Vec2{100.0f, 0.0f});
    RunFrame();
    // Taken after the release frame; any motion left over for later frames would show as a
    // difference below.
    const Vec3 stopped = BodyPosition();
    RunFrames(5);

    EXPECT_TRUE(VecNear(input->StartPressPosition(), Vec3{0.0f}));
    EXPECT_TRUE(VecNear(input->CommandedVelocity(), Vec3{0.0f}));
    EXPECT_TRUE(VecNear(BodyPosition(), stopped));
}

// The press point and its clearing must not depend on whether a physics step fell in
// the frame of the press or of the release.
TEST_F(PlayerInputTest, PressesInFramesWithoutAPhysicsStepAreKept) {
    // Starts from a frame of whole steps. The three short frames in this test add up to 0.75 of a
    // step, so even their accumulated time does not trigger one.
    RunFrame();
    pointer.Down({100.0f, 200.0f});
    RunShortFrame();
    EXPECT_TRUE(VecNear(input->StartPressPosition(), {100.0f, 200.0f, 0.0f}));

    // From (100, 200) to (100, 100) is straight down the screen, hence -Z. This only works if the
    // press noted in the short frame is still known here.
    pointer.Move({100.0f, 100.0f});
    RunFrame();
    EXPECT_TRUE(VecNear(input->CommandedVelocity(), {0.0f, 0.0f, -Speed}));

    pointer.Up({100.0f, 100.0f});
    RunShortFrame();
    EXPECT_TRUE(VecNear(input->StartPressPosition(), Vec3{0.0f}));

    // A tap that begins and ends inside one such frame leaves no press behind.
    pointer.Down({300.0f, 300.0f});
    pointer.Up({300.0f, 300.0f});
    RunShortFrame();
    EXPECT_TRUE(VecNear(input->StartPressPosition(), Vec3{0.0f}));
}

TEST_F(PlayerInputTest, TheStartIsWherePressBeganEvenIfItMovedInThatFrame) {
    pointer.Down({100.0f, 100.0f});
    pointer.Move({140.0f, 100.0f});
    RunFrame();
    EXPECT_TRUE(VecNear(input->StartPressPosition(), {100.0f, 100.0f, 0.0f}));

    // Lifting and pressing again within one frame starts the new press.
    pointer.Up({140.0f, 100.0f});
    pointer.Down({500.0f, 500.0f});
    RunFrame();
    EXPECT_TRUE(VecNear(input->StartPressPosition(), {500.0f, 500.0f, 0.0f}));
}

// Pitch and roll in (-180, 180].
Vec3 Tilt(const RigidBody& body) {
    // A tilt of -5 degrees may be reported as 355; the difference from 0 brings it back to -5, so
    // signs can be compared.
    const Vec3 euler = ToEulerDegrees(body.GetTransform().GetRotation());
    return {DeltaAngle(0.0f, euler.x), DeltaAngle(0.0f, euler.y), DeltaAngle(0.0f, euler.z)};
}

TEST_F(PlayerInputTest, TiltsIntoTheMotionByAtMostFiveDegrees) {
    Drag({100.0f, 100.0f});
    RunFrames(5);
    // Nose down towards +Z, banked into +X, heading unchanged.
    EXPECT_TRUE(
        VecNear(Tilt(*body), {5.0f / std::sqrt(2.0f), 0.0f, -5.0f / std::sqrt(2.0f)}, 1e-2f));

    // Reported far faster than it can fly, the tilt still stops at 5 degrees.
    body->SetVelocity({50.0f, 0.0f, -50.0f});
    // A single step, so the tilt is read before a second step can work from the body's real motion
    // again. The limit holds per axis: both pitch and roll reach 5.
    engine.RunFrame(Step);
    EXPECT_TRUE(VecNear(Tilt(*body), {-5.0f, 0.0f, -5.0f}, 1e-3f));
}

TEST_F(PlayerInputTest, XStaysInItsRangeAfterEveryFrame) {
    Drag({-100.0f, 0.0f});
    // The edge is 4 units away, about 48 frames at full speed, so most of the loop pushes against
    // it. Checking inside the loop catches a brief overshoot that the final position would hide.
    for (int frame = 0; frame < 120; ++frame) {
        RunFrame();
        ASSERT_GE(BodyPosition().x, -4.0f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(BodyPosition().x, -4.0f);
}

TEST_F(PlayerInputTest, ZIsHeldAroundTheCurrentWaypoint) {
    Drag({0.0f, 100.0f});
    RunFrames(150);
    EXPECT_FLOAT_EQ(BodyPosition().z, 6.0f);

    // The press is still held, so moving the pointer below the press point reverses the flight.
    // 150 frames cover up to 12.5 units, more than the 8 between the two limits.
    pointer.Move(Centre + Vec2{0.0f, -100.0f});
    RunFrames(150);
    EXPECT_FLOAT_EQ(BodyPosition().z, -2.0f);
}

// The route moves on to a waypoint at z = 20: Z is free until the body reaches 18.
TEST_F(PlayerInputTest, FlyingIntoTheNextWaypointIsAnnouncedOnce) {
    SceneObject& next = scene.CreateObject("Waypoint 1");
    next.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    Skyhoist::Waypoint& waypoint = next.AddComponent<Skyhoist::Waypoint>();
    FlowTesting::ChannelLog log;
    Drag({0.0f, 100.0f});
    Skyhoist::EventCollection::moveToNextWaypoint.Invoke(waypoint);

    int enteredAtFrame = -1;
    // 300 frames allow 25 units of flight, enough to reach 18, which is the waypoint's 20 plus the
    // lower limit of -2. Passing the old limit of 6 on the way must not stop the body.
    for (int frame = 0; frame < 300 && enteredAtFrame < 0; ++frame) {
        const float before = BodyPosition().z;
        RunFrame();
        ASSERT_GE(BodyPosition().z, before) << "not held back while moving on";
        ASSERT_GE(BodyPosition().x, -4.0f);
        if (log.Count("nextWaypointEnter") > 0) {
            enteredAtFrame = frame;
            // Together these two checks pin the announcement to the very frame that crosses 18.
            EXPECT_GE(BodyPosition().z, 18.0f);
            EXPECT_LT(before, 18.0f);
        }
    }
    ASSERT_GE(enteredAtFrame, 0);
    EXPECT_FALSE(input->IsMovingToNextWaypoint());

    // Staying inside the range must not announce again, and the upper limit now sits at 20 + 6.
    RunFrames(200);
    EXPECT_EQ(log.Count("nextWaypointEnter"), 1);
    EXPECT_FLOAT_EQ(BodyPosition().z, 26.0f);
}

TEST_F(PlayerInputTest, BackwardsFlightIsFreeWhileMovingOn) {
    SceneObject& next = scene.CreateObject("Waypoint 1");
    next.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    Skyhoist::EventCollection::moveToNextWaypoint.Invoke(next.AddComponent<Skyhoist::Waypoint>());
    Drag({0.0f, -100.0f});
    RunFrames(120);

    // Two seconds of flight reach about z = -10, well past the old lower limit.
    EXPECT_LT(BodyPosition().z, -2.0f - 5.0f);
    EXPECT_TRUE(input->IsMovingToNextWaypoint());
}

TEST_F(PlayerInputTest, OutlinesTheAllowedRectangleForTheDesigner) {
    DebugShapes::SetDrawing(true);
    RunFrame();
    // Copied out so that drawing can be switched off before the first ASSERT. A failed ASSERT
    // leaves the test at once and would otherwise leave this static setting on for later tests.
    const std::vector<WireBox> boxes(DebugShapes::WireBoxes().begin(),
                                     DebugShapes::WireBoxes().end());
    DebugShapes::SetDrawing(false);

    ASSERT_EQ(boxes.size(), 4u);
    // X from -4 to 4 and Z from -2 to 6 both span 8, with Z centred on 2. The walls are 20 high
    // around the body's height of 10.
    const Vec3 side{0.1f, 20.0f, 8.0f};
    const Vec3 end{8.0f, 20.0f, 0.1f};
    EXPECT_TRUE(VecNear(boxes[0].center, {-4.0f, 10.0f, 2.0f}));
    EXPECT_TRUE(VecNear(boxes[0].size, side));
    EXPECT_TRUE(VecNear(boxes[1].center, {4.0f, 10.0f, 2.0f}));
    EXPECT_TRUE(VecNear(boxes[2].center, {0.0f, 10.0f, -2.0f}));
    EXPECT_TRUE(VecNear(boxes[2].size, end));
    EXPECT_TRUE(VecNear(boxes[3].center, {0.0f, 10.0f, 6.0f}));
}

}  // namespace
