/*
 * Runs the game with command-line options and judges it from outside, by its exit code, its
 * printed text and the files a run leaves. A runner test plays a number of frames with an input
 * script, then reads Dump for the end state and Events for the channel log. Both speak of the
 * latest run, so whatever a test needs from one run is taken before it plays the next. Frame
 * numbers in the scripts are the ones the log reports, which lets a key press be matched to its
 * effects exactly.
 */
#include "tests/app/RunnerRun.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using ::testing::HasSubstr;
using namespace Testing;

namespace {

TEST(RunnerCommandLine, HelpNamesEveryOption) {
    const auto result = RunSkyhoist("--help");
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option :
         {"--scene", "--headless", "--frames", "--seed", "--input", "--event-log", "--dump",
          "--screen", "--list-components", "--level"}) {
        EXPECT_THAT(result.out, HasSubstr(option));
    }
}

TEST(RunnerCommandLine, ErrorsAreOneLineAndANonZeroExit) {
    TempFolder folder;
    // The first line is valid and the second has an unknown action, so the message must say
    // bad.txt:2, which shows that lines are counted from 1.
    const auto badScript = folder.Write("bad.txt", "5 key G\n7 jump 1 2\n");
    const auto badScene = folder.Write("Broken.json", "{\"name\": \"Broken\", \"children\": [}");
    // Well-formed JSON, unlike Broken.json: this one loads, and fails only once --level needs a
    // level list to put the level in.
    const auto noLevels = folder.Write("Empty.json", "{\"name\": \"Empty\"}");
    const std::string level1 = std::string{SKYHOIST_ASSETS} + "/levels/Level1.json";
    struct Case {
        std::string arguments;
        std::string mentions;
    };
    // The second field is the part of the message that tells the user what to mend: the option,
    // the expected form, or the file. The three files missing.txt, Nowhere.json and NoLevel.json
    // are never written to the folder.
    const Case cases[] = {
        {"--headless --frames many", "--frames"},
        {"--headless --screen 1080by1920", "WIDTHxHEIGHT"},
        {"--headless --no-such-option", "no-such-option"},
        {"--headless --overlay", "--screenshot"},
        {"--headless --input " + badScript.string(), "bad.txt:2"},
        {"--headless --input " + (folder.Path() / "missing.txt").string(), "missing.txt"},
        {"--headless --scene " + badScene.string(), "Broken.json"},
        {"--headless --scene " + (folder.Path() / "Nowhere.json").string(), "Nowhere.json"},
        {"--headless --level " + (folder.Path() / "NoLevel.json").string(), "NoLevel.json"},
        {"--headless --level " + badScene.string(), "Broken.json"},
        {"--headless --scene " + noLevels.string() + " --level " + level1, "level list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto result = RunSkyhoist(c.arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_THAT(result.err, HasSubstr(c.mentions));
        // Exactly one line end: a message without one gives 0, and a message followed by usage
        // text gives 2 or more.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

TEST_F(RunnerRun, ShippedGameRunsAndDumpsItsEndState) {
    const auto result = Play(30, "");
    // An assertion that stops the test, since a failed run leaves no dump worth reading.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json dump = Dump();
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_TRUE(HasObject(dump, "Game/Levels/Level 1"));
    for (const auto& object : dump["objects"]) {
        for (const char* key : {"active", "layer", "position", "rotation", "scale", "components"}) {
            EXPECT_TRUE(object.contains(key)) << object["path"] << " lacks " << key;
        }
    }
    // Each component with its class, its switch and its fields as they are now: a link as
    // the path of the object it names, a number as the number.
    const nlohmann::json level = ObjectAt(dump, "Game/Levels/Level 1")["components"][0];
    // Components are looked up by position, so this relies on the controller being the first
    // component of its object.
    EXPECT_EQ(level["type"], "GameLogicController");
    EXPECT_EQ(level["enabled"], true);
    EXPECT_EQ(level["fields"]["_helicopter"]["object"], "Game/Levels/Level 1/Helicopter");
    const nlohmann::json body = ObjectAt(dump, "Game/Levels/Level 1/Helicopter/Body");
    EXPECT_EQ(body["components"][0]["type"], "RigidBody");
    EXPECT_EQ(body["components"][0]["fields"]["_isKinematic"], true);
}

TEST_F(RunnerRun, DebugKeysCompleteAndFailTheLevel) {
    // Frame 12 presses both keys. debugRetry is logged at 9 and 12 but debugNextLevel only at 5,
    // so one frame gives one outcome.
    ASSERT_EQ(Play(20, "5 key H\n9 key G\n12 key G\n12 key H\n").exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(FramesOf(log, "debugNextLevel"), ::testing::ElementsAre(5));
    EXPECT_THAT(FramesOf(log, "gameComplete"), ::testing::ElementsAre(5));
    EXPECT_THAT(FramesOf(log, "debugRetry"), ::testing::ElementsAre(9, 12)) << "G wins over H";
    EXPECT_THAT(FramesOf(log, "gameFail"), ::testing::ElementsAre(9, 12));
    // The helicopter's per-frame broadcasts log too; a key's news carries nothing.
    const auto debugKey = std::find_if(log.begin(), log.end(), [](const nlohmann::json& line) {
        return line["channel"] == "debugNextLevel";
    });
    // The iterator is dereferenced next, which is undefined at the end of the log.
    ASSERT_NE(debugKey, log.end());
    // The log is const, and indexing a const JSON object needs the key to be there: an event
    // without a value must still be written with a null payload.
    EXPECT_EQ((*debugKey)["payload"], nullptr);
}

TEST_F(RunnerRun, EscapeReloadsTheSceneFromTheNextFrame) {
    // The menus answer the key H below, so they are left out of the comparison.
    const auto outsideMenus = [](const nlohmann::json& objects) {
        // Started as an array because a default JSON value is null, which would not compare equal
        // to an empty list.
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& object : objects) {
            // A prefix test, so it drops the UI object together with everything below it.
            if (!object["path"].get<std::string>().starts_with("Game/UI")) {
                kept.push_back(object);
            }
        }
        return kept;
    };
    ASSERT_EQ(Play(10, "").exitCode, 0);
    // The yardstick: a scene ten frames old that has never been reloaded.
    const auto freshObjects = outsideMenus(Dump()["objects"]);

    // Reloaded after frame 10, the new scene has run ten frames by frame 20.
    ASSERT_EQ(Play(20, "10 key Escape\n11 key H\n").exitCode, 0);
    const nlohmann::json dump = Dump();
    EXPECT_TRUE(HasObject(dump, "Game/Levels/Level 1")) << "the level order starts again";
    // The arrays are compared whole, in order, so a leftover object fails this as surely as a
    // changed field.
    EXPECT_EQ(outsideMenus(dump["objects"]), freshObjects) << "nothing of the old scene is left";
    EXPECT_THAT(FramesOf(Events(), "gameComplete"), ::testing::ElementsAre(11))
        << "the reloaded scene answers the debug keys";
}

// Through the pick-ups, the shots both ways and the clear of waypoint 0.
TEST_F(RunnerRun, SameSeedAndScriptGiveTheSameRun) {
    const auto flight = PlayFile("FetchLeft.txt");
    ASSERT_EQ(PlayScript(800, flight).exitCode, 0);
    // Guards against an empty proof: two runs that end before any fighting would match easily.
    ASSERT_FALSE(FramesOf(Events(), "waypointClear").empty());
    // Kept as text before the second run. Comparing text also catches a change in the order of
    // events or in how a number is written.
    const std::string first = folder.Read("events.jsonl") + folder.Read("dump.json");
    ASSERT_EQ(PlayScript(800, flight).exitCode, 0);
    EXPECT_EQ(folder.Read("events.jsonl") + folder.Read("dump.json"), first);
}

// A drag up and to the right: along the diagonal at 5 / sqrt(2) units a second on
// each axis, from the helicopter's start at x = 0, z = -4.
constexpr const char* DiagonalDrag = "30 down 540 600\n31 move 900 960\n";

TEST_F(RunnerRun, TheDragFliesTheHelicopterInsideItsLimitsToTheNextWaypoint) {
    const std::string body = "Game/Levels/Level 1/Helicopter/Body";
    // Before the soldiers have cleared waypoint 0, which lifts its depth limit.
    ASSERT_EQ(Play(170, DiagonalDrag).exitCode, 0);
    ASSERT_THAT(FramesOf(Events(), "waypointClear"), ::testing::IsEmpty());
    const auto held = ObjectAt(Dump(), body)["position"];
    EXPECT_FLOAT_EQ(held[0].get<float>(), 6.0f) << "at the X limit";
    EXPECT_FLOAT_EQ(held[2].get<float>(), 4.0f) << "at the far Z bound of waypoint 0";

    // K clears waypoint 0: the route moves on to waypoint 1 at z = 40, whose range
    // begins at z = 32.
    ASSERT_EQ(Play(1000, std::string(DiagonalDrag) + "120 key K\n").exitCode, 0);
    const auto log = Events();
    EXPECT_THAT(FramesOf(log, "moveToNextWaypoint"), ::testing::ElementsAre(120));
    const auto entered = FramesOf(log, "nextWaypointEnter");
    ASSERT_EQ(entered.size(), 1u);
    // From z = -4 to 32 is 36 units: 36 / 3.54 is about 10.2 s, or 611 frames, which after frame
    // 31 gives about 642. The 3 frames of slack cover rounding to whole frames.
    EXPECT_NEAR(entered[0], 31 + 36.0 / (5.0 / std::sqrt(2.0)) * 60.0, 3.0);

    const nlohmann::json dump = Dump();
    const auto position = ObjectAt(dump, body)["position"];
    EXPECT_FLOAT_EQ(position[0].get<float>(), 6.0f);
    // The bound is 4 past the waypoint's z of 40. It is reached near frame 846, so the last 150
    // frames show the helicopter being held there.
    EXPECT_FLOAT_EQ(position[2].get<float>(), 44.0f) << "held at waypoint 1's far bound";
    // The ladder came along, hanging from the model.
    const auto model = ObjectAt(dump, body + "/Model")["position"];
    const auto rung = ObjectAt(dump, body + "/Model/Rung")["position"];
    EXPECT_NEAR(rung[0].get<float>(), 6.0f, 0.2f);
    EXPECT_NEAR(rung[1].get<float>(), model[1].get<float>() - 0.8f, 0.1f)
        << "the first rung hangs one spacing under the model";
    EXPECT_NEAR(rung[2].get<float>(), 44.0f, 0.3f);
}

}  // namespace

namespace {

TEST_F(RunnerRun, ARouteIsPlayedThroughWithTheEnemyKey) {
    // K defeats every enemy shown: waypoint 0's have all come by frame 120.
    ASSERT_EQ(Play(400, "120 key K\n300 key K\n").exitCode, 0);
    const auto log = Events();
    // Each also accepts an empty list, so the exact lists below are what prove that the keys had
    // an effect.
    EXPECT_THAT(FramesOf(log, "enemyDefeated"), ::testing::Each(::testing::AnyOf(120, 300)));
    EXPECT_THAT(FramesOf(log, "waypointClear"), ::testing::ElementsAre(120, 300));
    // The second clear has no waypoint after it: it raises waypointsAllClear and gameComplete in
    // place of another move.
    EXPECT_THAT(FramesOf(log, "moveToNextWaypoint"), ::testing::ElementsAre(120));
    EXPECT_THAT(FramesOf(log, "waypointsAllClear"), ::testing::ElementsAre(300));
    EXPECT_THAT(FramesOf(log, "gameComplete"), ::testing::ElementsAre(300));
    for (const auto& line : log) {
        if (line["channel"] == "moveToNextWaypoint") {
            EXPECT_EQ(line["payload"], "Game/Levels/Level 1/Route/Waypoint 1");
        }
    }
    int soldiers = 0;
    const nlohmann::json dump = Dump();
    for (const auto& object : dump["objects"]) {
        // The comparison adds 1 when true. Matching the end of the path counts soldiers under
        // either waypoint and leaves out their child objects, whose paths go on further.
        soldiers += object["path"].get<std::string>().ends_with("/Squad/Soldier");
    }
    EXPECT_EQ(soldiers, 3 + 3) << "both waypoints brought their squad members";
}

}  // namespace
