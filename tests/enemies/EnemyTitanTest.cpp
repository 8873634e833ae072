/*
 * Runs the shipped titan template through simulated frames and checks its reach, gaze, hit effects
 * and defeat. A test usually authors a variant with Shipped, instantiates it with Spawn, drives it
 * with FramesWithHelicopterAt and then reads the solvers, bones or child objects back. Time is
 * counted in frames, so expected weights follow from the frame count: frames give the animation
 * phase, the phase gives the reach weight, and the reach weight gives the aim weight. The
 * helicopter is known to the titan through the shared helicopterMove event, and defeats come back
 * through enemyDefeated. The last test needs no scene, as it checks an error raised while the data
 * loads.
 */
#include "core/EventCollection.h"
#include "enemies/EnemyTitan.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/view/LineShape.h"
#include "tests/flow/PayloadLog.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Platform::FieldValue;
using Platform::FullBodyIK;
using Platform::SceneObject;
using Platform::Vec3;
using Skyhoist::EnemyTitan;
using Skyhoist::EventCollection;

// Paths start below the titan's root and go through Part or Bone, so renaming a bone in the
// template makes these lookups throw.
constexpr const char* Head = "Body/Animated/Hips/Spine/Chest/Neck/Head";
constexpr const char* RightShoulder = "Body/Animated/Hips/Spine/Chest/UpperArm.R";
constexpr const char* RightHand = "Body/Animated/Hips/Spine/Chest/UpperArm.R/Forearm.R/Hand.R";
// The shipped clip is 4 s long: so many frames of 1/60 s make one cycle. The first frame
// shows the clip's start, so time runs from the second.
constexpr int FramesPerCycle = 240;

// A reach weight that rises in a line from 0.5 to 1 over the phase, so the weight shows
// which phase was read, and differs from the phase.
Platform::FloatCurve RisingReach() {
    // Each key holds time, value and two slopes. A slope of 0.5 matches the rise from 0.5 to 1
    // over a length of 1, which keeps the line straight: phase 0.25 reads 0.625.
    return Platform::FloatCurve{{{0.0f, 0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.5f, 0.5f}}};
}

// The shipped titan at the origin; its body faces -z, where the helicopter comes from.
class EnemyTitanTest : public Testing::SceneTest {
protected:
    using Fields = std::vector<std::pair<std::string, FieldValue>>;

    // The shipped template with some of the titan's own fields authored anew.
    Platform::TemplatePtr Shipped(const Fields& changes = {}) {
        // The loaded template is const, so the changes go into a copy of its node tree, which then
        // becomes a new template under the same name. The titan has to be the first component on
        // the root, because that is the recipe edited here.
        const Platform::TemplatePtr original = library.Load("enemies/EnemyTitan.json");
        Platform::TemplateNode root = original->Root();
        Platform::ComponentRecipe& recipe = root.components.front();
        for (const auto& [name, value] : changes) {
            const Platform::FieldInfo* field = recipe.type->FindField(name);
            // A misspelt field fails the test but does not stop it; without this the test would
            // quietly run on the shipped value.
            if (!field) {
                ADD_FAILURE() << "no field " << name;
                continue;
            }
            // The authored value is removed before the new one is added, so that a field never
            // appears twice in the recipe.
            std::erase_if(recipe.values, [field](const auto& v) { return v.first == field; });
            recipe.values.emplace_back(field, value);
        }
        return std::make_shared<const Platform::ObjectTemplate>(original->Name(), std::move(root));
    }

    // Points the fixture at the newest titan. A test that spawns in a loop destroys the previous
    // one first, because these pointers can follow just one and an older titan would stay in the
    // scene.
    void Spawn(const Platform::TemplatePtr& titanTemplate) {
        titanObject = &scene.Instantiate(*titanTemplate);
        titan = titanObject->GetComponent<EnemyTitan>();
        fullBody = Part("Body/Animated").GetComponent<FullBodyIK>();
        aim = Part("Body/Head Aim").GetComponent<Platform::AimIK>();
        animator = Part("Body/Animated").GetComponent<Platform::Animator>();
    }

    SceneObject& Part(const char* path) {
        Platform::Transform* found = titanObject->GetTransform().Find(path);
        if (!found) {
            // A throw ends the test with the missing path in its message. An ASSERT could not be
            // used here, since it returns without a value and this method must return a reference.
            throw std::logic_error(std::string{"no part "} + path);
        }
        return found->GetSceneObject();
    }
    Platform::Transform& Bone(const char* path) { return Part(path).GetTransform(); }

    // The helicopter reports itself after every update, as it does in a level.
    void FramesWithHelicopterAt(Vec3 heli, int frames) {
        // The report follows RunFrame, so a frame's updates work from the position reported the
        // frame before, and the first frame after a spawn has none yet. Checks that need the
        // solvers to have used a position therefore run two frames or more.
        for (int i = 0; i < frames; ++i) {
            RunFrame();
            EventCollection::helicopterMove.Invoke(heli);
        }
    }

    Platform::TemplateLibrary library{SKYHOIST_ASSETS};
    // The scene owns all of these; they are null until Spawn and stale once the titan is
    // destroyed.
    SceneObject* titanObject = nullptr;
    EnemyTitan* titan = nullptr;
    FullBodyIK* fullBody = nullptr;
    Platform::AimIK* aim = nullptr;
    Platform::Animator* animator = nullptr;
};

TEST_F(EnemyTitanTest, BothSolversFollowTheCurvesAtTheAnimationsPhaseScaledByTheIKWeight) {
    const Platform::FloatCurve aimCurve{{{0.0f, 0.2f, 0.0f, 0.0f}, {1.0f, 0.9f, 0.0f, 0.0f}}};
    struct Case {
        int frames;
        float iKWeight;
        float cycles;  // the animator's normalised time after those frames
        float reach;   // the hit curve at the phase
    };
    // Worked through for the first case: 1 + 540 frames give 9 s of running time, 2.25 cycles of 4
    // s, so the phase is 0.25 and the reach 0.5 + 0.5 * 0.25 = 0.625. Reading the curve at 2.25
    // instead would not give that value.
    const Case cases[] = {
        {1 + 9 * FramesPerCycle / 4, 0.5f, 2.25f, 0.625f},  // the phase, not the cycles
        {1 + 3 * FramesPerCycle / 4, 1.0f, 0.75f, 0.875f},
        {1 + 9 * FramesPerCycle / 4, 0.0f, 2.25f, 0.625f},  // off, whatever the curves say
    };
    const Vec3 heli{3.0f, 14.0f, 9.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Spawn(Shipped({{"_iKWeight", {c.iKWeight}},
                       {"_hitCurve", {RisingReach()}},
                       {"_aimWeight", {aimCurve}}}));
        FramesWithHelicopterAt(heli, c.frames);
        // The clock and the reach are asserted first, so that a wrong frame count stops the test
        // here and is not mistaken for a fault in the weights below.
        ASSERT_NEAR(animator->CurrentState().normalizedTime, c.cycles, 1e-4f);
        ASSERT_NEAR(titan->ReachWeight(), c.reach, 1e-4f);
        const Platform::FullBodyIKEffector& hand =
            fullBody->GetEffector(FullBodyIK::Effector::RightHand);
        // 0.625 * 0.5 = 0.3125 in the first case, 0.875 in the second and 0 in the third.
        EXPECT_NEAR(hand.positionWeight, c.reach * c.iKWeight, 1e-4f);
        EXPECT_EQ(hand.position, heli);
        EXPECT_NEAR(aim->Weight(), aimCurve.Evaluate(c.reach) * c.iKWeight, 1e-4f)
            << "the aim curve is read at the reach weight";
        EXPECT_EQ(aim->TargetPosition(), heli);
        scene.DestroyImmediate(*titanObject);
    }
}

TEST_F(EnemyTitanTest, TheAuthoredEffectorIsTheOneDriven) {
    // The order must match the Effector enum, because the index of a name is cast to an Effector
    // below.
    const char* names[] = {"Body",     "LeftShoulder", "RightShoulder", "LeftThigh", "RightThigh",
                           "LeftHand", "RightHand",    "LeftFoot",      "RightFoot"};
    for (int index = 0; index < FullBodyIK::EffectorCount; ++index) {
        SCOPED_TRACE(names[index]);
        // A curve with one key reads 0.6 at every phase, which lets the weights be compared
        // exactly. The result also depends on the shipped _iKWeight being 1, since it scales the
        // reach.
        Spawn(Shipped({{"_effector", {std::string{names[index]}}},
                       {"_hitCurve", {Platform::FloatCurve{{{0.0f, 0.6f, 0.0f, 0.0f}}}}}}));
        FramesWithHelicopterAt({1.0f, 2.0f, 3.0f}, 2);
        for (int other = 0; other < FullBodyIK::EffectorCount; ++other) {
            const auto& effector = fullBody->GetEffector(static_cast<FullBodyIK::Effector>(other));
            // The other effectors are checked as well, so driving a second one by mistake fails
            // too.
            EXPECT_EQ(effector.positionWeight, other == index ? 0.6f : 0.0f) << other;
        }
        scene.DestroyImmediate(*titanObject);
    }
}

TEST_F(EnemyTitanTest, WithoutAnAimSolverItStillDrivesTheFullBodyEffector) {
    // A link of -1 points at no node. The solver component itself is still in the template, which
    // is why `aim` can be read at the end to show that it was left alone.
    Spawn(Shipped({{"_aimIK", {Platform::NodeLink{-1}}}, {"_hitCurve", {RisingReach()}}}));
    const Vec3 heli{-2.0f, 12.0f, 8.0f};
    // Half a cycle after the first frame is phase 0.5, where the rising curve reads 0.75.
    FramesWithHelicopterAt(heli, 1 + FramesPerCycle / 2);
    const auto& hand = fullBody->GetEffector(FullBodyIK::Effector::RightHand);
    EXPECT_NEAR(hand.positionWeight, 0.75f, 1e-4f);
    EXPECT_EQ(hand.position, heli);
    EXPECT_EQ(aim->Weight(), 0.0f) << "the unlinked solver keeps its authored weight";
}

// At the top of its swing the shipped curve reaches fully: a helicopter within arm's
// length is grabbed and looked at. Early in the cycle the curve holds the arm back.
TEST_F(EnemyTitanTest, AtTheTopOfItsSwingTheShippedTitanGrabsAndWatchesAHelicopterInReach) {
    Spawn(Shipped());
    // This frame uses up the one in which the clip does not advance, so the 120 that follow end
    // exactly at phase 0.5. It also poses the shoulder before its position is read.
    RunFrame();
    // The offset is about 1.4 m long, close enough for the hand to get there.
    const Vec3 heli = Bone(RightShoulder).GetPosition() + Vec3{-0.5f, 1.1f, -0.7f};
    FramesWithHelicopterAt(heli, FramesPerCycle / 2);  // phase 0.5
    ASSERT_NEAR(titan->ReachWeight(), 1.0f, 1e-4f);
    EXPECT_LT(glm::distance(Bone(RightHand).GetPosition(), heli), 0.05f);
    const Platform::Transform& head = Bone(Head);
    // A dot product of 0.995 allows the gaze to be off by a little under 6 degrees.
    EXPECT_GT(glm::dot(head.Forward(), Platform::Normalize(heli - head.GetPosition())), 0.995f)
        << aim->AimError();

    // 144 more frames make 264 since the clip began to run, or 1.1 cycles. The phase has wrapped
    // to 0.1, where the shipped curve is exactly 0 and the arm goes back to its animation.
    FramesWithHelicopterAt(heli, FramesPerCycle * 6 / 10);  // phase 0.1
    ASSERT_EQ(titan->ReachWeight(), 0.0f);
    EXPECT_GT(glm::distance(Bone(RightHand).GetPosition(), heli), 1.0f);
}

TEST_F(EnemyTitanTest, TwoHitEffectsServeThreeHitsInTurn) {
    // The first two of the shipped three, as the template links them.
    FieldValue pool;
    // Held in a variable because the loop walks references into the template, which must outlive
    // it.
    const Platform::TemplatePtr shipped = Shipped();
    for (const auto& [field, value] : shipped->Root().components.front().values) {
        if (field->Name() == "_hitDecalEffect") {
            const auto& links = std::get<std::vector<FieldValue>>(value.value);
            // The links are copied unchanged from the template, so they still point at the right
            // nodes after the list is cut to two.
            pool.value = std::vector<FieldValue>(links.begin(), links.begin() + 2);
        }
    }
    Spawn(Shipped({{"_hitDecalEffect", pool}}));

    const Vec3 hits[] = {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}};
    // With two effects in the pool the third hit wraps round to the first, which has to move to
    // the new hit point and play again.
    const char* used[] = {"Hit Effects/Hit Effect 0", "Hit Effects/Hit Effect 1",
                          "Hit Effects/Hit Effect 0"};
    for (int i = 0; i < 3; ++i) {
        titan->TakeDamage(1.0f, hits[i], {0, 0, 1});
        SceneObject& effect = Part(used[i]);
        EXPECT_EQ(effect.GetTransform().GetPosition(), hits[i]) << i;
        EXPECT_TRUE(effect.IsActiveSelf()) << i;
        EXPECT_TRUE(effect.GetComponent<Platform::ParticleSystem>()->IsPlaying()) << i;
    }
    EXPECT_FALSE(Part("Hit Effects/Hit Effect 2").IsActiveSelf()) << "not in the pool";
}

TEST_F(EnemyTitanTest, TheDefeatingHitSparksThenExplodesAndSwapsTheBodyForTheRagdoll) {
    // Listens before the titan exists, so no defeat can be missed.
    FlowTesting::PayloadLog<Skyhoist::EnemyUnit> defeated{EventCollection::enemyDefeated};
    Spawn(Shipped());
    FramesWithHelicopterAt({0.0f, 12.0f, 6.0f}, 3);
    const auto& fill = *Part("Health Bar/Fill").GetComponent<Platform::LineShape>();
    const float health = titan->CurrentHealth();
    ASSERT_FALSE(Part("Body/Ragdoll").IsActiveSelf()) << "a standing titan hides it";

    // A quarter of the health goes, leaving the fill at 0.75. This hit also takes effect 0, so the
    // fatal one below lands on effect 1.
    titan->TakeDamage(health / 4.0f, {1, 3, 1}, {0, 0, 1});
    EXPECT_NEAR(fill.End().x, 0.75f, 1e-5f);
    EXPECT_TRUE(defeated.payloads.empty());
    EXPECT_TRUE(Part("Body/Animated").IsActiveSelf());

    const Vec3 fatal{0.5f, 4.0f, 1.0f};
    // Three quarters of the health are left and a full measure is dealt; the surplus must not take
    // health below 0.
    titan->TakeDamage(health, fatal, {0, 0, 1});
    SceneObject& spark = Part("Hit Effects/Hit Effect 1");
    EXPECT_EQ(spark.GetTransform().GetPosition(), fatal);
    EXPECT_TRUE(spark.GetComponent<Platform::ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(titan->IsDefeated());
    EXPECT_EQ(titan->CurrentHealth(), 0.0f);
    EXPECT_EQ(defeated.payloads, (std::vector<const Skyhoist::EnemyUnit*>{titan}));
    EXPECT_TRUE(Part("Explosion").IsActiveSelf());
    EXPECT_TRUE(Part("Explosion").GetComponent<Platform::ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(Part("Body/Animated").IsActiveSelf());
    EXPECT_TRUE(Part("Body/Ragdoll").IsActiveSelf());
    EXPECT_FALSE(Part("Health Bar").IsActiveSelf());

    // Defeated for good, while its target still follows the helicopter.
    titan->TakeDamage(1.0f, {9, 9, 9}, {0, 0, 1});
    // Effect 2 is next in turn, so it would have moved to (9, 9, 9) if the late hit had counted.
    EXPECT_NE(Part("Hit Effects/Hit Effect 2").GetTransform().GetPosition(), Vec3(9, 9, 9));
    EXPECT_EQ(defeated.payloads.size(), 1u);
    FramesWithHelicopterAt({5.0f, 11.0f, 2.0f}, 1);
    EXPECT_EQ(Part("Target").GetTransform().GetPosition(), Vec3(5.0f, 11.0f, 2.0f));
}

// Three times the humanoid's size: its scaled parts and joints must still hold together
// as it topples, slowly as a giant does, and it comes to rest on the ground its
// explosion brings rather than sinking through.
TEST_F(EnemyTitanTest, TheFallenGiantHoldsTogetherAndComesToRestOnTheGround) {
    Spawn(Shipped());
    FramesWithHelicopterAt({0.0f, 12.0f, 6.0f}, 3);
    titan->DefeatNow();
    std::vector<Platform::Joint*> joints;
    std::vector<Platform::RigidBody*> parts;
    // Gathered after the defeat, when the ragdoll has taken over from the animated body. The count
    // asserted below keeps the checks on each part from passing on an empty list.
    Part("Body/Ragdoll").GetComponentsInChildren(joints);
    Part("Body/Ragdoll").GetComponentsInChildren(parts);
    ASSERT_EQ(parts.size(), 12u);
    float worstGap = 0.0f;
    // Seven seconds of falling. The gap is the worst of any joint in any frame, so a limb that
    // comes apart briefly and closes again is caught too.
    for (int frame = 0; frame < 7 * 60; ++frame) {
        RunFrame();
        for (const Platform::Joint* joint : joints) {
            worstGap = std::max(worstGap, joint->AnchorError());
        }
    }
    EXPECT_LT(worstGap, 0.02f) << "of limbs about 1 m long";
    float lowest = 1e9f;
    for (const Platform::RigidBody* part : parts) {
        SCOPED_TRACE(part->GetSceneObject().GetName());
        const Vec3 at = part->GetTransform().GetPosition();
        lowest = std::min(lowest, at.y);
        EXPECT_GT(at.y, 0.0f) << "above the ground";
        EXPECT_LT(glm::length(part->Velocity()), 0.2f) << "at rest";
    }
    EXPECT_LT(lowest, 0.5f) << "lying down";
    // std::max keeps its first argument when the second is not a number, so a broken pose could
    // slip past worstGap; this count does not let it.
    EXPECT_EQ(engine.NonFinitePoseCount(), 0);
}

TEST_F(EnemyTitanTest, AFrameOfAStandingTitanReachingForTheHelicopterAllocatesNothing) {
    Spawn(Shipped());
    // The first 30 frames let buffers grow to their working size before counting starts. The
    // counted run then spans a full cycle, so each phase of the reach is covered.
    FramesWithHelicopterAt({2.0f, 10.0f, 5.0f}, 30);
    Testing::AllocationCounter counter;
    FramesWithHelicopterAt({2.0f, 10.0f, 5.0f}, FramesPerCycle);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(EnemyTitanDataTest, AnUnknownEffectorIsRefusedAtLoad) {
    Testing::TempAssets assets;
    assets.Write(
        "Titan.json",
        R"({"name": "Titan", "components": [{"type": "EnemyTitan", "_effector": "Tail"}]})");
    Platform::TemplateLibrary library{assets.Root()};
    try {
        // The bad name must be refused while loading, before anything is instantiated. ADD_FAILURE
        // does not throw a DataError, so the handler below cannot hide it.
        library.Load("Titan.json");
        ADD_FAILURE() << "loaded";
    } catch (const Platform::DataError& error) {
        // The expected text stops after the first allowed name, so the rest of the list can change
        // without breaking the test.
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr(
                        "Titan.json: object 'Titan': component EnemyTitan: field "
                        "_effector: expected a string, found \"Tail\" (one of \"Body\", "));
    }
}

}  // namespace
