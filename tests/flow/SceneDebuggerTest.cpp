/*
 * Tests the debug keys of SceneDebugger: G and H raise level channels, and Escape reloads the
 * current scene. The fixture feeds scripted key presses into an engine, records raised channels in
 * a log, and installs a scene loader that notes each reload and can refill the fresh scene. A test
 * presses keys for one frame, then compares the log and the recorded reloads with what it expects.
 * The later tests add a whole game beside the debugger, to check its level order across a reload
 * and the allocations of idle frames.
 */
#include "flow/SceneDebugger.h"

#include "core/EventCollection.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "tests/flow/FlowTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using FlowTesting::LevelProbe;
using Platform::Key;
using Platform::Ref;
using Platform::Scene;
using ProjectHelper::SceneDebugger;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneDebuggerTest : public ::testing::Test {
protected:
    SceneDebuggerTest() {
        // This list is shared by the whole test program, so entries left by an earlier test have
        // to go first.
        LevelProbe::created.clear();
        engine.SetInputSource(&keys);
        engine.SetSceneLoader([this](Scene& fresh, const std::string& name) {
            reloads.push_back(name);
            // Read before the new scene is filled, so it shows what the old scene had raised by
            // the time of the reload.
            retriesBeforeReload = channels.Count("debugRetry");
            if (fill) {
                fill(fresh);
            }
        });
        debugger = &AddDebugger(scene);
        // Lets the debugger live through one frame without keys before a test presses any.
        RunFrame();
    }

    static SceneDebugger& AddDebugger(Scene& target) {
        return target.CreateObject("Debug").AddComponent<SceneDebugger>();
    }

    void RunFrame() { engine.RunFrame(1.0f / 60.0f); }
    void RunFrameWith(std::vector<Key> pressed) {
        keys.PressNextFrame(std::move(pressed));
        RunFrame();
    }

    // Declared before the engine, which holds a pointer to it, so that it is destroyed after the
    // engine.
    FlowTesting::KeyScript keys;
    Platform::Engine engine;
    // Bound once to the starting scene. After a reload, ask engine.GetScene() for the current one.
    Scene& scene = engine.ReplaceScene("Proving Ground");
    FlowTesting::ChannelLog channels;
    // A Ref can still be asked whether its component is alive after the scene that owned it has
    // been replaced.
    Ref<SceneDebugger> debugger;
    std::function<void(Scene&)> fill;
    std::vector<std::string> reloads;
    // Stays -1 until a reload happens, which keeps "no reload" apart from "reloaded with no retry
    // raised".
    long retriesBeforeReload = -1;
};

struct KeysCase {
    const char* name;
    std::vector<Key> pressed;
    std::vector<std::string> raised;
    bool reloads;
};

class SceneDebuggerKeysTest : public SceneDebuggerTest,
                              public ::testing::WithParamInterface<KeysCase> {};

TEST_P(SceneDebuggerKeysTest, EachKeyDoesItsOwnJob) {
    const KeysCase& c = GetParam();
    RunFrameWith(c.pressed);
    EXPECT_EQ(channels.Take(), c.raised);
    if (c.reloads) {
        EXPECT_THAT(reloads, ElementsAre("Proving Ground"));
    } else {
        EXPECT_THAT(reloads, IsEmpty());
    }
}

// G wins when H goes down in the same frame, so only one level channel is raised. Escape is
// handled apart from them: together with G it gives both a retry and a reload.
INSTANTIATE_TEST_SUITE_P(
    Keys, SceneDebuggerKeysTest,
    ::testing::Values(KeysCase{"G", {Key::G}, {"debugRetry"}, false},
                      KeysCase{"H", {Key::H}, {"debugNextLevel"}, false},
                      KeysCase{"HAndGTogether", {Key::H, Key::G}, {"debugRetry"}, false},
                      KeysCase{"OtherKeys", {Key::A, Key::Space, Key::Return}, {}, false},
                      KeysCase{"Escape", {Key::Escape}, {}, true},
                      KeysCase{"EscapeAndG", {Key::Escape, Key::G}, {"debugRetry"}, true}),
    FlowTesting::CaseName{});

TEST_F(SceneDebuggerTest, AKeyActsOnlyInTheFrameItWentDown) {
    RunFrameWith({Key::G});
    // Frames without a press follow each key, so a key that kept acting would show up as a
    // repeated entry.
    RunFrame();
    RunFrame();
    RunFrameWith({Key::H});
    RunFrame();
    EXPECT_THAT(channels.Take(), ElementsAre("debugRetry", "debugNextLevel"));
}

TEST_F(SceneDebuggerTest, EscapeReplacesTheSceneWhenItsFrameEnds) {
    RunFrameWith({Key::Escape, Key::G});
    EXPECT_EQ(retriesBeforeReload, 1) << "the level key still acts in the reload's frame";
    EXPECT_THAT(reloads, ElementsAre("Proving Ground"));
    EXPECT_FALSE(debugger.IsAlive());
    EXPECT_EQ(engine.GetScene().GetName(), "Proving Ground");
    EXPECT_EQ(engine.GetScene().ObjectCount(), 0u) << "nothing survives but what the data holds";
}

TEST_F(SceneDebuggerTest, AfterAReloadTheLevelOrderStartsAgain) {
    const auto addGame = [](Scene& target) {
        target.Instantiate(
            *FlowTesting::MakeGame({.levels = FlowTesting::MakeLevels(3), .skipIndex = 0}));
    };
    // The loader runs this on the new scene, which otherwise stays empty. It needs its own game
    // and debugger, as the old ones go with the old scene.
    fill = [addGame](Scene& target) {
        addGame(target);
        AddDebugger(target);
    };
    addGame(scene);  // beside the fixture's debugger
    RunFrame();
    for (int press = 0; press < 2; ++press) {
        Skyhoist::EventCollection::pressNextLevelButton.Invoke();
        RunFrame();
    }
    // Take also empties the log, so the button presses above do not count in the next check.
    channels.Take();

    RunFrameWith({Key::H});
    RunFrameWith({Key::G});
    EXPECT_THAT(channels.Take(),
                ElementsAre("debugNextLevel", "gameComplete", "debugRetry", "gameFail"));

    RunFrameWith({Key::Escape});
    // Level 0 comes with the first game, 1 and 2 from the two button presses, and the last 0 from
    // the reloaded game. H and G add nothing, as they only end the level.
    EXPECT_THAT(LevelProbe::created, ElementsAre(0, 1, 2, 0));
    // The channels outlive the scene, so a listener left behind by the old game would raise a
    // second gameStart here.
    Skyhoist::EventCollection::pressStartButton.Invoke();
    EXPECT_THAT(channels.Take(), ElementsAre("pressStartButton", "gameStart"))
        << "the old scene's level loop no longer listens";
}

TEST_F(SceneDebuggerTest, AnIdleFrameAllocatesNothing) {
    scene.Instantiate(*FlowTesting::MakeGame({.levels = FlowTesting::MakeLevels(3)}));
    // One-time allocations of the first frames happen before counting starts; the counter then
    // covers 60 frames without input.
    for (int i = 0; i < 5; ++i) {
        RunFrame();
    }
    Testing::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) {
        RunFrame();
    }
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(SceneDebuggerRegistry, DataFilesCanNameIt) {
    const Platform::ComponentType* type =
        Platform::ComponentRegistry::Instance().Find("SceneDebugger");
    ASSERT_NE(type, nullptr);
    // With no fields to fill, a data file needs to give only the component's name.
    EXPECT_TRUE(type->Fields().empty());
}

}  // namespace
