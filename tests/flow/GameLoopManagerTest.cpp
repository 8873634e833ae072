/*
 * Plays the game loop by raising button and game events and watching which level copies appear
 * under the "Levels" node. The level templates carry a probe that writes its index to a static
 * list on creation and counts live copies, so the play order can be read back after any number of
 * presses. A press made through the fixture also runs a frame, because a replaced level is
 * destroyed at the frame's end. Tests that look at the state in between invoke the event directly
 * instead.
 */
#include "flow/GameLoopManager.h"

#include "core/EventCollection.h"
#include "platform/diagnostics/DebugLog.h"
#include "platform/maths/Random.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using FlowTesting::ChannelLog;
using FlowTesting::GameSetup;
using FlowTesting::LevelProbe;
using Platform::Ref;
using Platform::SceneObject;
using Platform::Transform;
using Platform::Vec3;
using Skyhoist::EventCollection;
using Skyhoist::GameLoopManager;
using ::testing::ElementsAre;

class GameLoopTest : public Testing::SceneTest {
protected:
    GameLoopTest() {
        // The list is static and would still hold the levels of an earlier test. The live count is
        // not reset, so it relies on every probe that was enabled having been disabled again.
        LevelProbe::created.clear();
        // A fixed seed makes the shuffles the same on each run. A test that needs other orders
        // seeds again itself.
        Platform::Random::Seed(7);
    }

    // The levels pointer follows the game created last, and the helpers that read the current
    // level go through it.
    SceneObject& CreateGame(const GameSetup& setup) {
        SceneObject& game = scene.Instantiate(*FlowTesting::MakeGame(setup));
        levels = game.GetTransform().Find("Levels");
        return game;
    }

    static GameLoopManager& ManagerOf(const SceneObject& game) {
        const Transform& loop = *game.GetTransform().Find("Game Loop");
        return *loop.GetSceneObject().GetComponent<GameLoopManager>();
    }

    // Raises the news, then ends the frame so a replaced level is gone.
    void Press(Skyhoist::GameEvent<>& channel) {
        channel.Invoke();
        RunFrame();
    }

    void PressNext(int times) {
        for (int i = 0; i < times; ++i) {
            Press(EventCollection::pressNextLevelButton);
        }
    }

    // Needs a child under "Levels" whose root has a probe, so tests check ChildCount first where a
    // level might be absent.
    int CurrentLevelIndex() const {
        return levels->GetChild(0).GetSceneObject().GetComponent<LevelProbe>()->LevelIndex();
    }

    ChannelLog channels;
    Platform::DebugLog::Capture log;
    Transform* levels = nullptr;
};

// Length of one shuffled pass. A skip index outside the list skips nothing: 3 levels give 3 with
// -1, but 2 with 0 or 2.
int ShuffledCount(int levelCount, int skipIndex) {
    return skipIndex >= 0 && skipIndex < levelCount ? levelCount - 1 : levelCount;
}

// The first pass in list order, then whole shuffled passes over every index but the
// skipped one.
void ExpectPlayOrder(const std::vector<int>& played, int levelCount, int skipIndex, int passes) {
    std::vector<int> firstPass(static_cast<std::size_t>(levelCount));
    std::vector<int> shuffledSet;
    for (int i = 0; i < levelCount; ++i) {
        firstPass[static_cast<std::size_t>(i)] = i;
        if (i != skipIndex) {
            shuffledSet.push_back(i);
        }
    }
    const auto passLength = static_cast<std::ptrdiff_t>(shuffledSet.size());
    // Has to come first and has to stop the function, because the comparisons below read that many
    // entries without looking for the end. Three levels that skip one, over 3 passes, need 3 + 2 *
    // 3 = 9 entries.
    ASSERT_EQ(played.size(), firstPass.size() + shuffledSet.size() * std::size_t(passes));
    EXPECT_TRUE(std::equal(firstPass.begin(), firstPass.end(), played.begin()))
        << "first pass out of list order";
    auto passStart = played.begin() + levelCount;
    for (int pass = 0; pass < passes; ++pass, passStart += passLength) {
        std::vector<int> shuffled(passStart, passStart + passLength);
        // Sorting removes the order, so a pass counts as right when it holds each expected index
        // exactly once. Whether the order really changes is the concern of
        // EveryShuffledPassIsShuffledAfresh.
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, shuffledSet) << "shuffled pass " << pass;
    }
}

struct OrderCase {
    const char* name;
    int levelCount;
    int skipIndex;
};

class GameLoopOrderTest : public GameLoopTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(GameLoopOrderTest, PlaysTheListOnceThenShuffledPassesWithoutTheSkippedLevel) {
    const OrderCase& c = GetParam();
    CreateGame({.levels = FlowTesting::MakeLevels(c.levelCount), .skipIndex = c.skipIndex});
    constexpr int Passes = 3;
    // Creation already plays the first level, so the first pass takes levelCount - 1 presses.
    // Three levels that skip the first need 2 + 3 * 2 = 8 presses, which gives 9 levels played.
    const int presses = c.levelCount - 1 + Passes * ShuffledCount(c.levelCount, c.skipIndex);
    for (int press = 0; press < presses; ++press) {
        Press(EventCollection::pressNextLevelButton);
        ASSERT_EQ(levels->ChildCount(), 1) << "press " << press;
        // The old copy is gone by now because Press has run a frame. Without that frame two copies
        // would be alive.
        EXPECT_EQ(LevelProbe::alive, 1) << "press " << press;
    }
    ExpectPlayOrder(LevelProbe::created, c.levelCount, c.skipIndex, Passes);
    // Equality with the number of presses also shows that creating the game raised no gameStart of
    // its own.
    EXPECT_EQ(channels.Count("gameStart"), presses);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, GameLoopOrderTest,
                         ::testing::Values(OrderCase{"ThreeLevels", 3, -1},
                                           OrderCase{"ThreeLevelsSkippingTheFirst", 3, 0},
                                           OrderCase{"ThreeLevelsSkippingTheLast", 3, 2},
                                           OrderCase{"SingleLevel", 1, -1}),
                         FlowTesting::CaseName{});

TEST_F(GameLoopTest, EveryShuffledPassIsShuffledAfresh) {
    bool firstShuffleReordered = false;
    bool reshuffleChangedOrder = false;
    // A fair shuffle of 3 levels may well return the order it was given, so one seed proves
    // nothing. It is enough that a change shows up under some seed.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Platform::Random::Seed(seed);
        LevelProbe::created.clear();
        SceneObject& game = CreateGame({.levels = FlowTesting::MakeLevels(3)});
        // Two presses finish the first pass and three go to each shuffled pass. With the level
        // placed at creation that makes 9 entries: 0 to 2 in list order, 3 to 5 the first shuffle,
        // 6 to 8 the second.
        PressNext(2 + 3 + 3);
        const std::vector<int>& played = LevelProbe::created;
        const std::vector<int> pass1(played.begin() + 3, played.begin() + 6);
        const std::vector<int> pass2(played.begin() + 6, played.begin() + 9);
        firstShuffleReordered |= pass1 != std::vector<int>{0, 1, 2};
        reshuffleChangedOrder |= pass2 != pass1;
        // Removes the manager at once. If it were still there in the next round, two managers
        // would answer each press and both would add to the same list.
        scene.DestroyImmediate(game);
    }
    EXPECT_TRUE(firstShuffleReordered);
    EXPECT_TRUE(reshuffleChangedOrder) << "the second shuffled pass repeats the first";
}

// The number of next presses made before the retry. With 4, five levels have been played and the
// current one is the second of the first shuffled pass.
struct RetryCase {
    const char* name;
    int nextPressesBefore;
};

class GameLoopRetryTest : public GameLoopTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(GameLoopRetryTest, RetryReloadsTheSameLevelAndLeavesTheOrderAlone) {
    const int before = GetParam().nextPressesBefore;
    CreateGame({.levels = FlowTesting::MakeLevels(3)});
    PressNext(before);
    const int current = LevelProbe::created.back();
    // A Ref can be asked later whether its object still exists, which tells a fresh copy from the
    // old one with the same index.
    const Ref<SceneObject> failedCopy = &levels->GetChild(0).GetSceneObject();
    channels.Take();

    Press(EventCollection::pressRetryButton);
    EXPECT_THAT(channels.Take(), ElementsAre("pressRetryButton", "gameStart"));
    ASSERT_EQ(levels->ChildCount(), 1);
    EXPECT_EQ(CurrentLevelIndex(), current);
    EXPECT_FALSE(failedCopy.IsAlive()) << "the retried level is a fresh copy";

    // Brings the next presses to 8 in all, whatever number came before the retry, so that two
    // whole shuffled passes can be checked.
    PressNext(2 + 3 + 3 - before);
    std::vector<int> played = LevelProbe::created;
    // Creation fills entry 0 and the earlier presses fill entries 1 to before, so the retry's copy
    // is at before + 1. With 4 presses before it, that is entry 5.
    played.erase(played.begin() + before + 1);  // the retry's copy
    ExpectPlayOrder(played, 3, -1, 2);
}

INSTANTIATE_TEST_SUITE_P(Passes, GameLoopRetryTest,
                         ::testing::Values(RetryCase{"RightAfterCreation", 0},
                                           RetryCase{"InTheFirstPass", 1},
                                           RetryCase{"InAShuffledPass", 4}),
                         FlowTesting::CaseName{});

TEST_F(GameLoopTest, CreationSetsFrameRateAndQualityAndPlacesTheFirstLevelSilently) {
    // The later checks prove something only if the settings did not already have these values
    // before the game was created.
    ASSERT_NE(engine.Settings().targetFrameRate, 60);
    ASSERT_NE(engine.Settings().qualityLevel, 3);

    CreateGame({.levels = FlowTesting::MakeLevels(3), .skipIndex = 0});
    EXPECT_EQ(engine.Settings().targetFrameRate, 60);
    EXPECT_EQ(engine.Settings().qualityLevel, 3);
    EXPECT_THAT(LevelProbe::created, ElementsAre(0)) << "skipped index still opens the game";
    ASSERT_EQ(levels->ChildCount(), 1);
    EXPECT_TRUE(channels.Raised().empty()) << "the start menu waits for its press";
}

TEST_F(GameLoopTest, OldLevelLeavesTheParentAtOnceAndIsDestroyedAtFrameEnd) {
    CreateGame({.levels = FlowTesting::MakeLevels(3)});
    // Moving the parent away from the origin makes local and world position differ. A level
    // attached with its world position kept would show a local x of -100 instead of 0.
    levels->SetPosition({100.0f, 0.0f, 0.0f});
    RunFrame();
    const Ref<SceneObject> oldLevel = &levels->GetChild(0).GetSceneObject();

    // Raised without the fixture's Press, since the frame that Press runs would destroy the old
    // level before it can be examined.
    EventCollection::pressNextLevelButton.Invoke();
    ASSERT_EQ(levels->ChildCount(), 1);
    EXPECT_EQ(CurrentLevelIndex(), 1);
    ASSERT_TRUE(oldLevel.IsAlive()) << "still running until the frame ends";
    // The old level is detached at once, although it lives on. That is why child 0 is already the
    // new level here.
    EXPECT_NE(oldLevel->GetTransform().GetParent(), levels);
    EXPECT_EQ(LevelProbe::alive, 2);
    const Transform& placed = levels->GetChild(0);
    EXPECT_EQ(placed.GetLocalPosition(), Vec3(0.0f, 0.0f, 1.0f)) << "template pose kept";
    EXPECT_EQ(placed.GetPosition(), Vec3(100.0f, 0.0f, 1.0f));

    RunFrame();
    EXPECT_FALSE(oldLevel.IsAlive());
    EXPECT_EQ(LevelProbe::alive, 1);
}

struct PrototypingCase {
    const char* name;
    std::optional<bool> isPrototyping;
};

class GameLoopPrototypingTest : public GameLoopTest,
                                public ::testing::WithParamInterface<PrototypingCase> {};

TEST_P(GameLoopPrototypingTest, LoadsAndDestroysNothingButStillStartsTheGame) {
    CreateGame({.levels = FlowTesting::MakeLevels(3), .isPrototyping = GetParam().isPrototyping});
    // Stands for a level placed in the scene by hand. It carries no probe, so the created list
    // stays empty unless the manager loads something.
    const Ref<SceneObject> levelInScene = &scene.CreateObject("Level in scene", levels);
    RunFrame();

    // Four next presses go beyond the list of three levels: the third would begin a shuffled pass,
    // so that path is covered as well.
    for (Skyhoist::GameEvent<>* news :
         {&EventCollection::pressStartButton, &EventCollection::pressRetryButton,
          &EventCollection::pressNextLevelButton, &EventCollection::pressNextLevelButton,
          &EventCollection::pressNextLevelButton, &EventCollection::pressNextLevelButton}) {
        channels.Take();
        Press(*news);
        EXPECT_EQ(channels.Count("gameStart"), 1) << news->Name();
    }
    EXPECT_TRUE(LevelProbe::created.empty());
    ASSERT_EQ(levels->ChildCount(), 1);
    // Compares the object itself and not just the child count, so swapping it for another level
    // would fail the test.
    EXPECT_EQ(&levels->GetChild(0).GetSceneObject(), levelInScene.Get());
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, GameLoopPrototypingTest,
                         ::testing::Values(PrototypingCase{"SetInTheData", true},
                                           PrototypingCase{"LeftAtItsDefault", std::nullopt}),
                         FlowTesting::CaseName{});

// One event the manager listens to, given by its channel name and the event to raise, with the
// channel it must raise in answer.
struct Relay {
    const char* heard;
    Skyhoist::GameEvent<>* news;
    const char* answer;
};

const std::vector<Relay> Relays = {
    {"pressStartButton", &EventCollection::pressStartButton, "gameStart"},
    {"pressNextLevelButton", &EventCollection::pressNextLevelButton, "gameStart"},
    {"pressRetryButton", &EventCollection::pressRetryButton, "gameStart"},
    {"debugNextLevel", &EventCollection::debugNextLevel, "gameComplete"},
    {"debugRetry", &EventCollection::debugRetry, "gameFail"},
    {"waypointsAllClear", &EventCollection::waypointsAllClear, "gameComplete"},
    {"squadMembersAllDefeated", &EventCollection::squadMembersAllDefeated, "gameFail"},
};

TEST_F(GameLoopTest, AnswersEveryRepeatOfItsNewsOnlyWhileEnabled) {
    SceneObject& game = CreateGame({.levels = FlowTesting::MakeLevels(3)});
    GameLoopManager& manager = ManagerOf(game);
    for (const Relay& relay : Relays) {
        channels.Take();
        relay.news->Invoke();
        // Raised twice to show that the manager goes on listening after its first answer.
        relay.news->Invoke();
        // No frame runs between raising and reading, so the answer must come from within Invoke.
        // This gives the strict alternation of news and answer.
        EXPECT_THAT(channels.Take(),
                    ElementsAre(relay.heard, relay.answer, relay.heard, relay.answer));
    }

    manager.SetEnabled(false);
    for (const Relay& relay : Relays) {
        relay.news->Invoke();
        // The news is still recorded, because the channel observer sees an event whether or not
        // the manager listens.
        EXPECT_THAT(channels.Take(), ElementsAre(relay.heard)) << "while disabled";
    }

    manager.SetEnabled(true);
    for (const Relay& relay : Relays) {
        relay.news->Invoke();
        EXPECT_THAT(channels.Take(), ElementsAre(relay.heard, relay.answer)) << "enabled again";
    }

    // The destruction is followed by a frame before the events are raised again. The game and
    // manager references must not be used after it.
    scene.Destroy(game);
    RunFrame();
    for (const Relay& relay : Relays) {
        relay.news->Invoke();
        EXPECT_THAT(channels.Take(), ElementsAre(relay.heard)) << "after destruction";
    }
}

// Odd data: nothing is read out of range, each failed load writes one log line,
// and the buttons still start the game.
struct OddDataCase {
    const char* name;
    std::vector<int> levelList;  // -1: an empty entry
    int skipIndex;
    bool linkLevelParent;
    std::vector<int> played;                // after creation and two next presses
    std::vector<std::size_t> linesPerStep;  // creation, first press, second press
    int levelsLeft;
};

class GameLoopOddDataTest : public GameLoopTest,
                            public ::testing::WithParamInterface<OddDataCase> {};

TEST_P(GameLoopOddDataTest, SkipsWhatItCannotLoadAndKeepsGoing) {
    const OddDataCase& c = GetParam();
    GameSetup setup{.levels = {}, .skipIndex = c.skipIndex, .linkLevelParent = c.linkLevelParent};
    for (int index : c.levelList) {
        // A negative index becomes an empty template pointer, so the list keeps its length and the
        // entries after it keep their places.
        setup.levels.push_back(index < 0 ? nullptr : FlowTesting::MakeLevel(index));
    }
    CreateGame(setup);
    // The capture was already running when the game was created, so this first number holds the
    // lines that creation wrote.
    std::vector<std::size_t> lines{log.Lines().size()};
    for (int press = 0; press < 2; ++press) {
        const std::size_t linesBefore = log.Lines().size();
        channels.Take();
        Press(EventCollection::pressNextLevelButton);
        lines.push_back(log.Lines().size() - linesBefore);
        EXPECT_EQ(channels.Count("gameStart"), 1);
    }
    EXPECT_EQ(LevelProbe::created, c.played);
    EXPECT_EQ(lines, c.linesPerStep);
    EXPECT_EQ(levels->ChildCount(), c.levelsLeft);
}

// In EmptyEntry creation finds entry 0 empty and writes one line, then the two presses load levels
// 1 and 2. In NothingLeftToShuffle level 0 opens the game, but skipping it leaves the shuffled
// pass empty: both presses write a line, and the old level is taken away with nothing in its
// place.
INSTANTIATE_TEST_SUITE_P(
    Data, GameLoopOddDataTest,
    ::testing::Values(OddDataCase{"EmptyLevelList", {}, -1, true, {}, {0, 0, 0}, 0},
                      OddDataCase{"EmptyEntry", {-1, 1, 2}, -1, true, {1, 2}, {1, 0, 0}, 1},
                      OddDataCase{"NoLevelParent", {0, 1, 2}, -1, false, {}, {1, 1, 1}, 0},
                      OddDataCase{"NothingLeftToShuffle", {0}, 0, true, {0}, {0, 1, 1}, 0}),
    FlowTesting::CaseName{});

TEST(GameLoopManagerFields, DataSetsFourFieldsWithTheirDefaults) {
    const Platform::ComponentType* type =
        Platform::ComponentRegistry::Instance().Find("GameLoopManager");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const auto& field : type->Fields()) {
        names.push_back(field->Name());
        // Just the level parent is required. The names are also compared in order below, so
        // adding, renaming or moving a field fails this test.
        EXPECT_EQ(field->IsRequired(), field->Name() == "_levelParentTransform") << field->Name();
    }
    EXPECT_THAT(names,
                ElementsAre("_levelList", "_levelParentTransform", "_skipIndex", "_isPrototyping"));
    // A component made straight from its type has had no data applied, so reading its fields gives
    // the defaults. The true for _isPrototyping is what the LeftAtItsDefault case relies on.
    const auto fresh = type->Create();
    EXPECT_EQ(std::get<int>(type->FindField("_skipIndex")->Read(*fresh).value), -1);
    EXPECT_TRUE(std::get<bool>(type->FindField("_isPrototyping")->Read(*fresh).value));
}

}  // namespace
