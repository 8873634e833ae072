#include "helicopter/LadderChain.h"
#include "helicopter/PlayerInput.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/time/FrameClock.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/ZigZagFlight.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace {

using namespace Platform;
using Skyhoist::LadderChain;

// A rope ladder as a level authors it: light rungs hinged about x, half way
// to the rung above, under the helicopter's kinematic ladder root. The drag
// stands for the air and the ropes: without it the bottom rungs crack like a
// whip when the helicopter turns back on its ladder.
constexpr const char* RungData = R"({
  "name": "Rung",
  "tag": "Ladder_Part",
  "components": [
    {"type": "RigidBody", "_mass": 1, "_drag": 0.8, "_angularDrag": 0.9},
    {"type": "BoxCollider", "_size": [1.2, 0.1, 0.1]},
    {"type": "HingeJoint", "_anchor": [0, 0.5, 0], "_axis": [1, 0, 0]}
  ]
})";
constexpr const char* HelicopterData = R"({
  "name": "Helicopter",
  "position": [0, 12, 0],
  "components": [{
    "type": "LadderChain",
    "_ladderPartTemplate": {"template": "rung.json"},
    "_ladderPartRoot": {"object": "Ladder Root"},
    "_ladderOffset": [0, -1, 0]
  }],
  "children": [{
    "name": "Ladder Root",
    "position": [0, -1, 0],
    "components": [
      {"type": "RigidBody", "_mass": 0, "_isKinematic": true},
      {"type": "BoxCollider", "_size": [1.2, 0.1, 0.1]}
    ]
  }]
})";

// Before each physics step, measures the shown rungs' joints as the last step
// left them, then moves the ladder root the way the player's drag moves the
// helicopter.
class LadderFlight : public Component {
public:
    explicit LadderFlight(LadderChain& ladder)
        : _ladder(ladder), _rungOffset{0.0f, ladder.LadderPartYOffset(), 0.0f} {}

    void StartMeasuring() { _measuring = true; }
    void StartFlying() { _flying = true; }

    float worstAnchorError = 0.0f;
    // How far a rung's anchor is from where the ladder's layout hangs it from
    // the rung above (the rung's offset below it, turned with that rung).
    float worstLayoutError = 0.0f;
    int measuredSteps = 0;
    // Joints of shown rungs, counted once per step, that were not holding.
    int looseJoints = 0;
    // Of the line from the root to the lowest shown rung, in degrees from straight down.
    float widestSwing = 0.0f;

protected:
    void OnPhysicsStep() override {
        if (_measuring) {
            Measure();
        }
        if (_flying) {
            Fly(Time().DeltaTime());
        }
    }

private:
    // Over the shown rungs whose joints hold.
    void Measure() {
        ++measuredSteps;
        const int shown = std::min(_ladder.CurrentAvailableIndex(), _ladder.LadderPartCount() - 1);
        for (int i = 1; i <= shown; ++i) {
            const auto& hinge = *Rung(i).GetSceneObject().GetComponent<HingeJoint>();
            if (!hinge.IsHolding()) {
                ++looseJoints;
                continue;
            }
            worstAnchorError = std::max(worstAnchorError, hinge.AnchorError());
            const Vec3 heldAt = Rung(i - 1).TransformPoint(hinge.Anchor() + _rungOffset);
            const float offLayout = glm::length(Rung(i).TransformPoint(hinge.Anchor()) - heldAt);
            worstLayoutError = std::max(worstLayoutError, offLayout);
        }
        const Vec3 hang = Rung(shown).GetPosition() - Rung(0).GetPosition();
        const float down = std::clamp(-hang.y / glm::length(hang), -1.0f, 1.0f);
        widestSwing = std::max(widestSwing, std::acos(down) * Rad2Deg);
    }

    void Fly(float step) {
        Rung(0).GetSceneObject().GetComponent<RigidBody>()->MovePosition(_path.Advance(step));
    }

    Transform& Rung(int index) const { return *_ladder.GetLadderPartTransform(index); }

    LadderChain& _ladder;
    Vec3 _rungOffset;
    bool _measuring = false;
    bool _flying = false;
    Testing::ZigZagFlight _path{Rung(0).GetPosition()};
};

// Where the ladder comes from: the data above, or a shipped helicopter, whose own
// set-up builds its ladder and whose input is switched off so the flight steers it.
struct LadderSource {
    const char* name;
    const char* shippedFile;
};

void PrintTo(const LadderSource& source, std::ostream* out) { *out << source.name; }

class LadderSwingTest : public Testing::SceneTest,
                        public ::testing::WithParamInterface<LadderSource> {
protected:
    LadderSwingTest() {
        SceneObject& helicopter = MakeHelicopter();
        ladder = helicopter.GetComponent<LadderChain>();
        flight = &helicopter.AddComponent<LadderFlight>(*ladder);
        rungSpacing = std::abs(ladder->LadderPartYOffset());
        rungCount = ladder->LadderPartCount();
    }

    SceneObject& MakeHelicopter() {
        if (const char* shipped = GetParam().shippedFile) {
            library = std::make_unique<TemplateLibrary>(SKYHOIST_ASSETS);
            SceneObject& helicopter = scene.Instantiate(*library->Load(shipped));
            helicopter.GetComponent<Skyhoist::PlayerInput>()->SetEnabled(false);
            return helicopter;
        }
        assets.Write("rung.json", RungData);
        assets.Write("helicopter.json", HelicopterData);
        library = std::make_unique<TemplateLibrary>(assets.Root());
        SceneObject& helicopter = scene.Instantiate(*library->Load("helicopter.json"));
        helicopter.GetComponent<LadderChain>()->InitializeLadder();
        return helicopter;
    }

    // The helicopter's pick-ups, one a frame, until every rung is shown.
    void RevealEveryRung() {
        while (ladder->CurrentAvailableIndex() < ladder->LadderPartCount() - 1) {
            ladder->SetNextAvailableLadderPart();
            RunFrame();
        }
        RunFrame();  // the last rung's joint takes hold
    }

    Vec3 RungPosition(int index) const {
        return ladder->GetLadderPartTransform(index)->GetPosition();
    }

    Testing::TempAssets assets;
    std::unique_ptr<TemplateLibrary> library;
    LadderChain* ladder = nullptr;
    LadderFlight* flight = nullptr;
    float rungSpacing = 0.0f;
    int rungCount = 0;
};

INSTANTIATE_TEST_SUITE_P(
    Ladders, LadderSwingTest,
    ::testing::Values(LadderSource{"TestData", nullptr},
                      LadderSource{"ShippedBuiltLadder", "helicopter/Helicopter.json"},
                      LadderSource{"ShippedAuthoredLadder",
                                   "helicopter/HelicopterWithAuthoredLadder.json"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(LadderSwingTest, LadderHangsStraightDownAtRest) {
    ASSERT_EQ(rungCount, 10);
    RevealEveryRung();
    RunFrames(120);

    for (int i = 1; i < rungCount; ++i) {
        SCOPED_TRACE(i);
        const Vec3 above = RungPosition(i - 1);
        const Vec3 rung = RungPosition(i);
        EXPECT_NEAR(above.y - rung.y, rungSpacing, 0.05f * rungSpacing);
        EXPECT_LT(glm::length(Vec2{rung.x - above.x, rung.z - above.z}), 0.05f);
    }
}

// Full speed with instant reversals for a minute: every joint holds its rung
// within a tenth of the rung spacing at every step, and the ladder swings.
TEST_P(LadderSwingTest, EveryRungStaysOnItsJointThroughAMinuteOfZigZagFlight) {
    RevealEveryRung();
    flight->StartMeasuring();
    RunFrames(60);
    flight->StartFlying();
    RunFrames(60 * 60);

    RecordProperty("WorstAnchorError", std::to_string(flight->worstAnchorError));
    RecordProperty("MeasuredSteps", flight->measuredSteps);
    EXPECT_EQ(flight->measuredSteps, 2 * 61 * 60);
    EXPECT_EQ(flight->looseJoints, 0);
    EXPECT_LT(flight->worstAnchorError, 0.1f * rungSpacing);
    EXPECT_GT(flight->widestSwing, 10.0f);
}

// Rungs revealed while the ladder swings hang from the rung above where the
// ladder's layout puts them, and arrive moving with it.
TEST_P(LadderSwingTest, RungsRevealedInFlightJoinTheSwingingLadder) {
    flight->StartMeasuring();
    flight->StartFlying();
    RunFrames(60);
    while (ladder->CurrentAvailableIndex() < rungCount - 1) {
        const int above = ladder->CurrentAvailableIndex();
        ladder->SetNextAvailableLadderPart();
        const auto& rung = *ladder->GetLadderPartTransform(above + 1);
        const auto& holder = *ladder->GetLadderPartTransform(above);
        const Vec3 velocity = rung.GetSceneObject().GetComponent<RigidBody>()->Velocity();
        const Vec3 holderVelocity = holder.GetSceneObject().GetComponent<RigidBody>()->Velocity();
        EXPECT_LT(glm::length(velocity - holderVelocity), 0.5f * glm::length(holderVelocity));
        RunFrames(15);
    }
    RunFrames(120);

    RecordProperty("WorstLayoutError", std::to_string(flight->worstLayoutError));
    EXPECT_GT(flight->widestSwing, 10.0f);
    EXPECT_LT(flight->worstLayoutError, 0.1f * rungSpacing);
    EXPECT_LT(flight->worstAnchorError, 0.1f * rungSpacing);
}

}  // namespace
