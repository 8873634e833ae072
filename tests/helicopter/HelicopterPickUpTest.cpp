#include "tests/helicopter/HelicopterTestSupport.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/MathsMatchers.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace HelicopterTesting;
using Platform::Vec3;
using Skyhoist::SquadMember;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::SameRotation;
using Testing::VecNear;

// Just below the rung, inside a search of radius 0.5 around it and outside the next rung's.
Vec3 Beside(Vec3 rung) { return rung + Vec3{0.0f, -0.1f, 0.0f}; }

TEST_F(HelicopterTest, AtTheStartOnlyTheRootIsSearchedThenEveryRungAboveTheFreeOne) {
    Build();
    Step();  // creation: the ladder is built
    SquadMember& atRung1 = PlaceSoldier(Beside(RungPosition(1)));
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    EXPECT_FALSE(atRung1.IsDetectedByHeli()) << "rung 1 is the free rung and is never searched";

    // A pick-up at the root frees rung 3; the search then turns over rungs 0, 1 and 2.
    SquadMember& atRoot = PlaceSoldier(Beside(RungPosition(0)));
    Step();
    ASSERT_TRUE(atRoot.IsDetectedByHeli());
    StopCalling(atRoot);
    SquadMember& atRung2 = PlaceSoldier(Beside(RungPosition(2)));
    Step();  // rung 1
    EXPECT_TRUE(atRung1.IsDetectedByHeli());
    EXPECT_FALSE(atRung2.IsDetectedByHeli());
    StopCalling(atRung1);
    Step();  // rung 2 is searched just after rung 1, with the free rung now 5
    EXPECT_TRUE(atRung2.IsDetectedByHeli());
    EXPECT_EQ(HeldRung(atRoot), 1);
    EXPECT_EQ(HeldRung(atRung1), 3);
    EXPECT_EQ(HeldRung(atRung2), 5);
}

// Rungs 1, 3, 5, 7 and 9, then the last rung for everyone after; each pick-up
// announces the new count at once.
TEST_F(HelicopterTest, OneSearchHandsOutEverySecondRungAndStopsAtTheLast) {
    Build();
    Step();
    for (int i = 0; i < 7; ++i) {
        PlaceSoldier(NearRoot(i));
    }
    NewsLog news;
    Step();

    ASSERT_EQ(helicopter->RescuedSquadMembers().size(), 7u);
    std::vector<int> held;
    for (const auto& soldier : helicopter->RescuedSquadMembers()) {
        held.push_back(HeldRung(*soldier.Get()));
    }
    EXPECT_THAT(held, ElementsAre(1, 3, 5, 7, 9, 9, 9));
    EXPECT_EQ(ladder->CurrentAvailableIndex(), 9);
    EXPECT_EQ(helicopter->CurrentSquadMemberAmount(), 7);
    EXPECT_THAT(news.Take(), ElementsAre("squadMemberAmountUpdate 1", "squadMemberAmountUpdate 2",
                                         "squadMemberAmountUpdate 3", "squadMemberAmountUpdate 4",
                                         "squadMemberAmountUpdate 5", "squadMemberAmountUpdate 6",
                                         "squadMemberAmountUpdate 7"));
}

TEST_F(HelicopterTest, OneSearchTakesAtMostTenSquadMembers) {
    Build({.rungs = 30});
    Step();
    for (int i = 0; i < 12; ++i) {
        PlaceSoldier(NearRoot(i));
    }
    Step();
    EXPECT_EQ(helicopter->CurrentSquadMemberAmount(), 10);
    EXPECT_EQ(ladder->CurrentAvailableIndex(), 21);
}

TEST_F(HelicopterTest, OnlyColliderOnTheSquadLayerWithASquadMemberArePickedUp) {
    Build();
    Step();
    SquadMember& offLayer = PlaceSoldier(Beside(RungPosition(0)));
    offLayer.GetSceneObject().SetLayer(0);
    Platform::SceneObject& crate = scene.CreateObject("Crate");
    crate.SetLayer(SquadLayer);
    crate.GetTransform().SetPosition(Beside(RungPosition(0)));
    crate.AddComponent<Platform::SphereCollider>().SetRadius(0.2f);
    Step();
    EXPECT_FALSE(offLayer.IsDetectedByHeli());
    EXPECT_EQ(helicopter->CurrentSquadMemberAmount(), 0);
    EXPECT_EQ(ladder->CurrentAvailableIndex(), 1);
}

// A ladder authored without its free rung has nothing to hand over: nobody is
// taken aboard rather than handed no rung at all.
TEST_F(HelicopterTest, ALadderWithoutItsFreeRungTakesNobody) {
    Build({.rungs = 1});
    Step();
    SquadMember& soldier = PlaceSoldier(NearRoot());
    Step();
    Step();
    EXPECT_FALSE(soldier.IsDetectedByHeli());
    EXPECT_EQ(helicopter->CurrentSquadMemberAmount(), 0);
}

// The model follows the ladder at 3 units a second whatever the frame rate, and
// stops on its target; the rotors turn a fixed angle each frame.
class HelicopterFrameRateTest : public HelicopterTest,
                                public ::testing::WithParamInterface<float> {};

INSTANTIATE_TEST_SUITE_P(FrameRates, HelicopterFrameRateTest,
                         ::testing::Values(30.0f, 60.0f, 144.0f),
                         [](const auto& rate) { return std::to_string(int(rate.param)) + "fps"; });

TEST_P(HelicopterFrameRateTest, ModelHeightMovesPerSecondAndRotorsTurnPerFrame) {
    const float frame = 1.0f / GetParam();
    Build();
    const float origin = Model().GetPosition().y;
    const Platform::Quat tailStart =
        helicopterObject->GetTransform().Find("Body/Model/Tail Rotor")->GetRotation();
    // One pick-up's worth: the free rung moves two rungs down the ladder, and the model
    // climbs two spacings, so the free rung it carries stays where it was.
    ladder->SetNextAvailableLadderPart();
    ladder->SetNextAvailableLadderPart();
    const float target = origin + 2.0f * std::abs(RungSpacing);

    int frames = 0;
    for (; frames < 1000 && Model().GetPosition().y != target; ++frames) {
        const float before = Model().GetPosition().y;
        engine.RunFrame(frame);
        const float moved = Model().GetPosition().y - before;
        ASSERT_GT(moved, 0.0f) << "climbing";
        ASSERT_LE(moved, 3.0f * frame + 1e-4f);
        ASSERT_LE(Model().GetPosition().y, target) << "no overshoot";
    }
    EXPECT_NEAR(static_cast<float>(frames) * frame, std::abs(2.0f * RungSpacing) / 3.0f,
                1.5f * frame);
    EXPECT_FLOAT_EQ(Model().GetPosition().y, target);
    EXPECT_TRUE(VecNear(Model().GetPosition(),
                        BodyPosition + Vec3{0.0f, target - BodyPosition.y, 0.0f}, 1e-4f));

    const float turned = 15.0f * static_cast<float>(frames);
    const Platform::Transform& mainRotor =
        *helicopterObject->GetTransform().Find("Body/Model/Main Rotor");
    const Platform::Transform& tailRotor =
        *helicopterObject->GetTransform().Find("Body/Model/Tail Rotor");
    EXPECT_TRUE(
        SameRotation(mainRotor.GetRotation(), Platform::AngleAxis(turned, Platform::Up), 1e-4f));
    EXPECT_TRUE(SameRotation(tailRotor.GetRotation(),
                             tailStart * Platform::AngleAxis(turned, Platform::Up), 1e-4f))
        << "the tail rotor turns about its own up axis";
}

// After the frame's updates: the model's position, then the free rung's height
// as measured when the ladder was built, under the ladder component.
TEST_F(HelicopterTest, BroadcastsTheModelAndTheFreeRungEveryFrame) {
    Build();
    Step();
    ladder->SetNextAvailableLadderPart();
    ladder->SetNextAvailableLadderPart();
    NewsLog news(true);
    Step();
    const std::vector<Vec3> moves = news.Vectors("helicopterMove");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(VecNear(moves[0], Model().GetPosition(), 1e-5f));
    const std::vector<Vec3> freeRung = news.Vectors("lastAvailableLadderYMove");
    ASSERT_EQ(freeRung.size(), 1u);
    const Vec3 ladderPosition = ladder->GetTransform().GetPosition();
    EXPECT_TRUE(VecNear(freeRung[0],
                        ladderPosition + Vec3{0.0f, BodyPosition.y + 3.0f * RungSpacing, 0.0f},
                        1e-5f));
}

// Searching, turning, following the ladder and broadcasting, with soldiers
// aboard and more waiting in reach on a layer it does not search.
TEST_F(HelicopterTest, ASteadyFrameAllocatesNothing) {
    Build();
    Step();
    TakeAboard(2);
    for (int i = 0; i < 10; ++i) {
        PlaceSoldier(NearRoot(i)).GetSceneObject().SetLayer(0);
    }
    RunFrames(30);  // the model is still on its way up
    ASSERT_LT(Model().GetPosition().y,
              BodyPosition.y + ModelLocalPosition.y + 4.0f * std::abs(RungSpacing));

    Testing::AllocationCounter counter;
    RunFrames(120);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(helicopter->CurrentSquadMemberAmount(), 2);
}

TEST_F(HelicopterTest, AnEmptyHitEffectListIsRefusedWithTheFieldNamed) {
    try {
        Build({.hitEffects = 0});
        FAIL() << "an empty effect list loaded";
    } catch (const Platform::DataError& error) {
        EXPECT_THAT(error.what(), HasSubstr("helicopter.json"));
        EXPECT_THAT(error.what(), HasSubstr("component Helicopter: field _hitDecalEffect"));
        EXPECT_THAT(error.what(), HasSubstr("found [] (the field is required)"));
    }
}

}  // namespace
