/*
 * Checks how a ladder is put together, revealed and queried, and how bad ladder data is reported.
 * A LadderSetup is turned by MakeHelicopter into an in-memory template, which the fixture's Build
 * instantiates before starting the ladder by hand, so no frame has to run. Rung 0 is the ladder's
 * root. The first method adds the root's tagged children and then makes rungs from a template up
 * to the amount, while the second collects the tagged tree as authored. Tests that read messages
 * start their log capture before Build, since building is what raises them.
 */
#include "helicopter/LadderChain.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/platform/data/LoaderTestSupport.h"
#include "tests/support/ComponentRecipes.h"
#include "tests/support/MathsMatchers.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Platform;
using Skyhoist::LadderChain;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Testing::VecNear;

using Fields = Testing::RecipeFields;
using Testing::Recipe;

// A rung as levels author it: a tagged body with a small box, hinged half way
// up to the rung above.
TemplateNode Rung(std::string name, Vec3 localPosition = Vec3{0.0f}, bool hinged = true) {
    TemplateNode node{
        .name = std::move(name), .tag = "Ladder_Part", .localPosition = localPosition};
    node.components.push_back(Recipe("RigidBody"));
    node.components.push_back(Recipe("BoxCollider", {{"_size", {Vec3{1.2f, 0.1f, 0.1f}}}}));
    // Left out for the case that checks the report about a template without a hinge.
    if (hinged) {
        node.components.push_back(Recipe("HingeJoint", {{"_anchor", {Vec3{0.0f, 0.5f, 0.0f}}}}));
    }
    return node;
}

// Carries the tag but no body or hinge, which is enough where a test looks at names, order and
// shown flags.
TemplateNode Tagged(std::string name, std::vector<TemplateNode> children = {}) {
    return {.name = std::move(name), .tag = "Ladder_Part", .children = std::move(children)};
}

TemplateNode Untagged(std::string name, std::vector<TemplateNode> children = {}) {
    return {.name = std::move(name), .children = std::move(children)};
}

TemplatePtr RungTemplate(bool hinged = true) {
    // Rungs made from this are all called "Rung", which tells them from authored ones such as "A";
    // the file name turns up in the ladder's messages.
    return std::make_shared<const ObjectTemplate>("rung.json", Rung("Rung", {}, hinged));
}

struct LadderSetup {
    // The ladder's fields besides its root, which is always the root below.
    Fields fields = {{"_ladderPartTemplate", {RungTemplate()}}};
    // Authored objects under the root, in child order, which is also the order the ladder meets
    // them.
    std::vector<TemplateNode> rootChildren = {};
    bool rootShown = true;
    // Rung 1 hinges to this body, so without it the chain has nothing to hang from.
    bool rootHasBody = true;
    Quat rootRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Not zero, so that a height relative to the helicopter cannot pass for a world height: the root
// is at 8 in the first sense and at 10 in the second.
constexpr Vec3 HelicopterPosition{0.0f, 2.0f, 0.0f};
// Relative to the helicopter, which carries the ladder component.
constexpr Vec3 RootLocalPosition{1.0f, 8.0f, 3.0f};
// Plain addition is enough because the helicopter is never rotated: (1, 10, 3).
constexpr Vec3 RootPosition = HelicopterPosition + RootLocalPosition;

// "Helicopter" with the ladder, and its only child "Ladder Root".
TemplatePtr MakeHelicopter(const LadderSetup& setup) {
    // A copy, since the root link is appended and the caller's setup must stay as it was.
    Fields fields = setup.fields;
    // Link 1 leads to "Ladder Root", whatever rungs hang below it.
    fields.emplace_back("_ladderPartRoot", FieldValue{NodeLink{1}});
    TemplateNode root{.name = "Ladder Root",
                      .active = setup.rootShown,
                      .localPosition = RootLocalPosition,
                      .localRotation = setup.rootRotation,
                      .children = setup.rootChildren};
    if (setup.rootHasBody) {
        // Kinematic, so the root stays where it is put instead of falling with the rungs it holds.
        root.components.push_back(Recipe("RigidBody", {{"_isKinematic", {true}}}));
    }
    TemplateNode helicopter{.name = "Helicopter", .localPosition = HelicopterPosition};
    helicopter.components.push_back(Recipe("LadderChain", fields));
    helicopter.children.push_back(std::move(root));
    return std::make_shared<const ObjectTemplate>("helicopter.json", std::move(helicopter));
}

class LadderChainTest : public Testing::SceneTest {
protected:
    // The fixture remembers the latest helicopter only. A test that builds in a loop destroys each
    // one before the next, and the returned ladder is gone from that moment.
    LadderChain& Build(const LadderSetup& setup = {}) {
        helicopter = &scene.Instantiate(*MakeHelicopter(setup));
        LadderChain& ladder = *helicopter->GetComponent<LadderChain>();
        ladder.InitializeLadder();
        return ladder;
    }

    Transform& Root() const { return helicopter->GetTransform().GetChild(0); }

    // The index must lie on the ladder: outside it the transform is null and is dereferenced here.
    static SceneObject& RungObject(const LadderChain& ladder, int index) {
        return ladder.GetLadderPartTransform(index)->GetSceneObject();
    }

    static std::vector<std::string> RungNames(const LadderChain& ladder) {
        std::vector<std::string> names;
        for (int i = 0; i < ladder.LadderPartCount(); ++i) {
            names.push_back(RungObject(ladder, i).GetName());
        }
        return names;
    }

    // Each rung's own shown flag, in ladder order.
    static std::vector<bool> ShownFlags(const LadderChain& ladder) {
        std::vector<bool> shown;
        for (int i = 0; i < ladder.LadderPartCount(); ++i) {
            // The rung's own flag ignores hidden parents, so a rung can count as shown below a
            // hidden root.
            shown.push_back(RungObject(ladder, i).IsActiveSelf());
        }
        return shown;
    }

    // The body the rung's hinge is connected to. Rung 0 cannot be asked, because the root is made
    // without a hinge.
    static const RigidBody* HolderOf(const LadderChain& ladder, int index) {
        return RungObject(ladder, index).GetComponent<HingeJoint>()->ConnectedBody();
    }

    static const RigidBody* BodyOf(const LadderChain& ladder, int index) {
        return RungObject(ladder, index).GetComponent<RigidBody>();
    }

    SceneObject* helicopter = nullptr;
};

// A yawed root and a slanted offset: the offset is a world one, and each rung
// takes the rotation of the one above.
TEST_F(LadderChainTest, FirstMethodHangsNewRungsOneOffsetBelowTheOther) {
    // With the root turned by 90 degrees, an offset taken in the root's space would send the 0.25
    // along z instead of x. As a world offset it puts rung 4 at (1 + 4 * 0.25, 10 - 4, 3) = (2, 6,
    // 3).
    const Vec3 offset{0.25f, -1.0f, 0.0f};
    const Quat yaw = AngleAxis(90.0f, Up);
    LadderChain& ladder =
        Build({.fields = {{"_ladderPartTemplate", {RungTemplate()}}, {"_ladderOffset", {offset}}},
               .rootRotation = yaw});

    // No amount is given here, so this is also the default.
    ASSERT_EQ(ladder.LadderPartCount(), 10);
    EXPECT_EQ(ladder.GetLadderPartTransform(0), &Root());
    EXPECT_EQ(ladder.LadderPartYOffset(), -1.0f);
    EXPECT_EQ(ladder.CurrentAvailableIndex(), 1);
    for (int k = 1; k < 10; ++k) {
        SCOPED_TRACE(k);
        const Transform& rung = *ladder.GetLadderPartTransform(k);
        EXPECT_TRUE(VecNear(rung.GetPosition(), RootPosition + static_cast<float>(k) * offset));
        EXPECT_LT(Angle(rung.GetRotation(), yaw), 0.01f);
        // New rungs are siblings under the root rather than nested in each other; the hinges alone
        // make them a chain.
        EXPECT_EQ(rung.GetParent(), &Root());
        // Measured from the helicopter, not from the world: rung 3 gives 8 - 3 = 5 although it
        // hangs at height 7.
        EXPECT_NEAR(ladder.GetLadderPartYOffset(k), RootLocalPosition.y - static_cast<float>(k),
                    1e-4f);
        // Each rung is held by the one above, and rung 1 by the root's own body.
        EXPECT_EQ(HolderOf(ladder, k), BodyOf(ladder, k - 1));
    }
    EXPECT_EQ(ladder.GetLadderPartYOffset(0), RootLocalPosition.y);
    // The first free rung is 1, so rungs 0 and 1 are shown and the rest wait to be revealed.
    EXPECT_THAT(ShownFlags(ladder), ElementsAreArray({true, true, false, false, false, false, false,
                                                      false, false, false}));
}

TEST_F(LadderChainTest, FirstMethodLeavesTheRootAsAuthored) {
    LadderChain& ladder = Build({.rootShown = false});

    // Revealing starts below the root: rung 1 gets its own flag set even though the hidden root
    // keeps it out of sight.
    EXPECT_FALSE(Root().GetSceneObject().IsActiveSelf());
    EXPECT_THAT(ShownFlags(ladder), ElementsAreArray({false, true, false, false, false, false,
                                                      false, false, false, false}));
}

// Only direct children count; the first created rung hangs from the last of them.
TEST_F(LadderChainTest, FirstMethodTakesTaggedChildrenOfTheRootFirst) {
    // "Inside B" is tagged but not a direct child, so it must not turn up among the names.
    TemplateNode b = Rung("B", {0.0f, -3.0f, 0.0f});
    b.children.push_back(Tagged("Inside B"));
    LadderChain& ladder =
        Build({.rootChildren = {Rung("A", {0.0f, -1.0f, 0.0f}), Untagged("Plain"), std::move(b)}});

    // The root, A and B make three, so 10 - 3 = 7 rungs are made from the template.
    EXPECT_THAT(RungNames(ladder), ElementsAre("Ladder Root", "A", "B", "Rung", "Rung", "Rung",
                                               "Rung", "Rung", "Rung", "Rung"));
    // B sits 3 below the root and the default offset is one unit down: -3 - 1 = -4. Counting from
    // the root or from A would give another height.
    EXPECT_TRUE(VecNear(ladder.GetLadderPartTransform(3)->GetPosition(),
                        RootPosition + Vec3{0.0f, -4.0f, 0.0f}));
    EXPECT_EQ(HolderOf(ladder, 3), BodyOf(ladder, 2));
}

TEST_F(LadderChainTest, FirstMethodStopsAtTheAmount) {
    struct Case {
        int amount;
        std::vector<std::string> rungs;
    };
    // The amount includes the root: 1 takes no child at all, 4 uses up all three, and 5 makes a
    // single new rung.
    const Case cases[] = {
        {1, {"Ladder Root"}},
        {2, {"Ladder Root", "A"}},
        {4, {"Ladder Root", "A", "B", "C"}},
        {5, {"Ladder Root", "A", "B", "C", "Rung"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        LadderChain& ladder = Build({.fields = {{"_ladderPartTemplate", {RungTemplate()}},
                                                {"_ladderPartAmount", {c.amount}}},
                                     .rootChildren = {Rung("A"), Rung("B"), Rung("C")}});

        EXPECT_EQ(RungNames(ladder), c.rungs);
        // Authored children are never removed, so at least three remain; an amount of 5 adds one,
        // max(3, 5 - 1) = 4.
        EXPECT_EQ(Root().ChildCount(), std::max(3, c.amount - 1));
        // Rungs past the amount keep their authored state; the others are shown up to rung 1.
        for (int child = 0; child < 3; ++child) {
            // The root is rung 0, which puts child 0 at rung 1.
            const int index = child + 1;
            // With an amount of 2, A is shown as rung 1 while B and C are off the ladder and stay
            // shown as authored. With 4, B and C are rungs 2 and 3 and are hidden until revealed.
            EXPECT_EQ(Root().GetChild(child).GetSceneObject().IsActiveSelf(),
                      index >= c.amount || index <= 1)
                << Root().GetChild(child).GetSceneObject().GetName();
        }
        // Clears the scene for the next case; the fixture's pointer dangles until Build sets it
        // again.
        scene.DestroyImmediate(*helicopter);
    }
}

// Depth first through tagged objects only; amount and offset play no part.
TEST_F(LadderChainTest, SecondMethodCollectsTheTaggedTreeInPreOrder) {
    const std::size_t objectsBefore = scene.ObjectCount();
    LadderChain& ladder =
        Build({.fields = {{"_isMethod1", {false}},
                          {"_ladderPartAmount", {2}},
                          {"_ladderInitialAvailiableIndex", {2}}},
               .rootChildren = {Tagged("T1", {Tagged("T1a", {Tagged("T1a-i")}), Tagged("T1b")}),
                                Untagged("U", {Tagged("U-a")}), Tagged("T2")}});

    // Six rungs although the amount is 2. U-a is tagged but sits under an untagged object, where
    // the walk does not go.
    EXPECT_THAT(RungNames(ladder), ElementsAre("Ladder Root", "T1", "T1a", "T1a-i", "T1b", "T2"));
    // The free index starts at 2, so rungs 0 to 2 are shown.
    EXPECT_THAT(ShownFlags(ladder), ElementsAre(true, true, true, false, false, false));
    // The nine are the helicopter, its root and the seven objects authored below it.
    EXPECT_EQ(scene.ObjectCount(), objectsBefore + 9) << "nothing made beyond the helicopter";
    EXPECT_EQ(ladder.CurrentAvailableIndex(), 2);
}

// 150 tagged rungs under the root: side by side, or each under the one before.
std::vector<TemplateNode> ManyRungs(bool nested) {
    constexpr int count = 150;
    std::vector<TemplateNode> rungs;
    if (nested) {
        // Built from the inside out: T149 comes first and each turn wraps the chain in the rung
        // above, so T0 ends up outermost and the walk meets both layouts in the same order.
        TemplateNode chain = Tagged("T" + std::to_string(count - 1));
        for (int i = count - 2; i >= 0; --i) {
            chain = Tagged("T" + std::to_string(i), {std::move(chain)});
        }
        rungs.push_back(std::move(chain));
    } else {
        for (int i = 0; i < count; ++i) {
            rungs.push_back(Tagged("T" + std::to_string(i)));
        }
    }
    return rungs;
}

// Authored ladders get the cap of built ones: tagged rungs past the 100th are hidden, and so
// out of the physics world, and the ladder says so once. Rungs past the amount but within
// the cap keep their authored state.
TEST_F(LadderChainTest, AuthoredRungsPastTheMostALadderHasAreHidden) {
    struct Case {
        const char* name;
        bool method1;
        bool nested;
        int rungs;
    };
    // The second method runs into the cap. The first stops at its default amount of 10, yet the
    // rungs past the cap must still be hidden.
    const Case cases[] = {
        {"SecondMethodSideBySide", false, false, LadderChain::MAX_LADDER_PARTS},
        {"SecondMethodNested", false, true, LadderChain::MAX_LADDER_PARTS},
        {"FirstMethodSideBySide", true, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugLog::Capture log;
        LadderChain& ladder =
            Build({.fields = {{"_isMethod1", {c.method1}}}, .rootChildren = ManyRungs(c.nested)});

        EXPECT_EQ(ladder.LadderPartCount(), c.rungs);
        // The tagged objects in the order the ladder meets them; the root is the first rung,
        // so the first past the cap is tagged[99].
        std::vector<SceneObject*> tagged;
        // Side by side, the walk stays at the root and takes its next child. Nested, it steps into
        // child 0 until the innermost rung has none left. The size test ends the first kind before
        // it asks for a child that is not there.
        for (Transform* t = &Root(); t->ChildCount() > 0 && tagged.size() < 150;) {
            Transform& next = t->GetChild(c.nested ? 0 : static_cast<int>(tagged.size()));
            tagged.push_back(&next.GetSceneObject());
            t = c.nested ? &next : t;
        }
        ASSERT_EQ(tagged.size(), 150u);
        // The root takes one of the 100 places, so T0 to T98 fill the rest and T99 is the first
        // left over.
        const auto firstExtra = tagged.begin() + (LadderChain::MAX_LADDER_PARTS - 1);
        const auto shown = [](const SceneObject* rung) { return rung->IsActiveSelf(); };
        EXPECT_FALSE(shown(*firstExtra));
        // Of 150 - 99 = 51 extra rungs, the nested chain has just the first switched off, leaving
        // 50 with their own flag still set; side by side, each of the 51 is switched off itself.
        EXPECT_EQ(std::count_if(firstExtra, tagged.end(), shown),
                  c.nested ? tagged.end() - firstExtra - 1 : 0)
            << "a nested rung hides every rung under it";
        // For the first method this covers T9 to T98. For the second the range is empty, as those
        // rungs are all on the ladder.
        EXPECT_TRUE(std::all_of(tagged.begin() + (c.rungs - 1), firstExtra, shown))
            << "past the amount, within the cap: as authored";

        // More calls than needed: going from rung 1 to rung 99 takes 98, and the surplus must do
        // no harm.
        for (int i = 0; i < LadderChain::MAX_LADDER_PARTS; ++i) {
            ladder.SetNextAvailableLadderPart();
        }
        // Asks about the hierarchy because nested extras keep their own flag and are hidden
        // through their parent.
        EXPECT_TRUE(std::none_of(firstExtra, tagged.end(), [](const SceneObject* rung) {
            return rung->IsActiveInHierarchy();
        })) << "revealing the last rung shows nothing past it";
        // Exactly one line, so neither the number of extra rungs nor the later reveals may repeat
        // the message.
        EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("more than 100 rungs are authored; the "
                                                       "ladder takes the first 100 and hides the "
                                                       "rest")));
        scene.DestroyImmediate(*helicopter);
    }
}

TEST_F(LadderChainTest, NextAvailableRungIsRevealedUpToTheLast) {
    LadderChain& ladder = Build();
    for (int expected = 2; expected <= 9; ++expected) {
        ladder.SetNextAvailableLadderPart();
        EXPECT_EQ(ladder.CurrentAvailableIndex(), expected);
        std::vector<bool> shown(10, false);
        // One more than the index, because rung 0 counts too: at index 2, three rungs are shown.
        std::fill(shown.begin(), shown.begin() + expected + 1, true);
        EXPECT_EQ(ShownFlags(ladder), shown);
    }
    // At the last rung a further call keeps the index at 9 rather than running off the ladder.
    ladder.SetNextAvailableLadderPart();
    EXPECT_EQ(ladder.CurrentAvailableIndex(), 9);
    EXPECT_EQ(ShownFlags(ladder), std::vector<bool>(10, true));
}

// Level data that asks for more than the ladder holds gets no rung handed
// out, and says so.
TEST_F(LadderChainTest, AvailableIndexPastTheLastRungStaysPut) {
    DebugLog::Capture log;
    // Three rungs have indices 0 to 2, so a first free index of 5 points at nothing.
    LadderChain& ladder = Build({.fields = {{"_ladderPartTemplate", {RungTemplate()}},
                                            {"_ladderPartAmount", {3}},
                                            {"_ladderInitialAvailiableIndex", {5}}}});
    ladder.SetNextAvailableLadderPart();

    // The index is neither pulled back to 2 nor moved on to 6, which is why the lookup below gives
    // null.
    EXPECT_EQ(ladder.CurrentAvailableIndex(), 5);
    EXPECT_EQ(ladder.GetLadderPartTransform(ladder.CurrentAvailableIndex()), nullptr);
    // Rungs up to the free index are shown, and here that takes in the whole ladder.
    EXPECT_THAT(ShownFlags(ladder), ElementsAre(true, true, true));
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("the first available rung, 5, is past the "
                                                   "last of 3 rungs")));
}

TEST_F(LadderChainTest, QueriesOutsideTheLadderGiveNothing) {
    const LadderChain& ladder = Build();
    // One before the first rung, one past the last, and far beyond.
    for (int index : {-1, ladder.LadderPartCount(), 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ladder.GetLadderPartTransform(index), nullptr);
        EXPECT_EQ(ladder.GetLadderPartYOffset(index), 0.0f);
    }
}

// Data the ladder cannot build as asked: it builds what it can and says why.
TEST_F(LadderChainTest, IncompleteRungDataIsReported) {
    struct Case {
        const char* name;
        LadderSetup setup;
        int rungs;
        const char* mentions;
    };
    // The first case stops at the root, A and B for want of a template. The other two still reach
    // all ten rungs, since a missing hinge or body spoils the joints but not the count.
    const Case cases[] = {
        {"NoTemplate",
         {.fields = {}, .rootChildren = {Rung("A"), Rung("B")}},
         3,
         "no _ladderPartTemplate to make rungs from; the ladder has 3 of 10"},
        {"TemplateWithoutHinge",
         {.fields = {{"_ladderPartTemplate", {RungTemplate(false)}}}},
         10,
         "rungs of template 'rung.json' have no HingeJoint"},
        {"RootWithoutBody",
         {.rootHasBody = false},
         10,
         "'Helicopter/Ladder Root' has no RigidBody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugLog::Capture log;
        const LadderChain& ladder = Build(c.setup);

        EXPECT_EQ(ladder.LadderPartCount(), c.rungs);
        // One message per ladder, not per rung: nine rungs are made without a hinge and the log
        // still holds a single line.
        EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr(c.mentions)));
        scene.DestroyImmediate(*helicopter);
    }
}

// The loader refuses ladder data the game could not play with.
TEST_F(LadderChainTest, LevelDataOutOfRangeIsRefused) {
    struct Case {
        std::string fields;
        std::string mentions;
    };
    // The first two cases name a root, so the number is the sole thing wrong; the third leaves the
    // root out. A free index may go up to 99, the last index of a ladder with 100 rungs, and not
    // below 1, since rung 0 is the root.
    const Case cases[] = {
        {R"("_ladderPartRoot": {"object": ""}, "_ladderPartAmount": 0)",
         "field _ladderPartAmount: expected an int, found 0 (outside its range 1 to 100)"},
        {R"("_ladderPartRoot": {"object": ""}, "_ladderInitialAvailiableIndex": 0)",
         "field _ladderInitialAvailiableIndex: expected an int, found 0 (outside its range 1 to "
         "99)"},
        {R"("_ladderPartAmount": 4)", "field _ladderPartRoot: expected a transform, found nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Testing::TempAssets assets;
        // Written as a file because the ranges are enforced by the loader, which the in-memory
        // templates above do not go through.
        assets.Write(
            "ladder.json",
            R"({"name": "Ladder", "components": [{"type": "LadderChain", )" + c.fields + "}]}");
        TemplateLibrary library{assets.Root()};
        try {
            // Loading alone has to throw; nothing is instantiated.
            library.Load("ladder.json");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.mentions));
        }
    }
}

}  // namespace
