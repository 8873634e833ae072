/*
 * Starts the game with arguments, input scripts and level data it must refuse, and checks that
 * each refusal is one short line with the right exit code and no files left behind. The refusals
 * are tables of HostileCase rows, which the tests pass one at a time to ExpectRefused; it fills a
 * fresh folder, puts the folder's path into the arguments and runs the game. The other tests cover
 * number format, poses that stop being finite, a pointer far off the screen, and output files that
 * only a finished run may replace.
 */
#include "tests/support/RunSkyhoist.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <regex>
#include <set>

using Testing::RunSkyhoist;
using Testing::TempFolder;

namespace {

namespace fs = std::filesystem;

// A command line the runner must refuse. `{dir}` in the arguments stands for a
// fresh folder holding `files`; the refusal is one line of standard error that
// `error` (a regular expression) finds, and the exit code.
struct HostileCase {
    // A shell expands this first, so quotes and $(printf ...) in a row are resolved before the
    // game sees its arguments.
    std::string arguments;
    std::vector<std::pair<std::string, std::string>> files;
    // Searched for anywhere in the line, so a row that must pin the end of the message closes with
    // $.
    std::string error;
    int exitCode;
};

// Most command-line rows expect 2. The two that expect 1 concern a scene file's name and an input
// script that cannot be opened; the script and level rows all expect 1.
constexpr int CommandLineRefused = 2;
constexpr int RunRefused = 1;
// A guard against hangs, not a timing: every refusal here comes well under a second in
// the optimised build, and a few seconds under the sanitizers on a busy machine.
constexpr int TimeLimitSeconds = 60;

// Valid on its own, so a row that uses it is refused for its other fault.
const std::string MinimalScene = R"({"name": "Root"})";

// Replaces each occurrence from left to right and goes on after the inserted text, so a
// replacement that contains the mark is not expanded again. The mark must not be empty, because
// find would match it without end.
std::string Replaced(std::string text, const std::string& mark, const std::string& with) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), with);
        at += with.size();
    }
    return text;
}

// Collects paths at every depth, folders included. A set makes two listings equal whatever order
// the iterator visits them in.
std::set<fs::path> FilesIn(const fs::path& folder) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator{folder}) {
        files.insert(entry.path());
    }
    return files;
}

void ExpectRefused(const HostileCase& c) {
    TempFolder folder;
    for (const auto& [name, text] : c.files) {
        folder.Write(name, text);
    }
    // Taken after the row's own files are written, so the comparison at the end shows only what
    // the run added or removed.
    const std::set<fs::path> before = FilesIn(folder.Path());
    const auto start = std::chrono::steady_clock::now();
    const auto result =
        RunSkyhoist(Replaced(c.arguments, "{dir}", folder.Path().string()), TimeLimitSeconds);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // Exactly one newline, and it is the last character: empty output fails as well as a second
    // line.
    EXPECT_TRUE(result.err.ends_with('\n') &&
                std::count(result.err.begin(), result.err.end(), '\n') == 1)
        << "not one line: " << result.err.substr(0, 500);
    // Holds even when the message quotes the input: the script line of ten million digits has to
    // be shortened to fit.
    EXPECT_LT(result.err.size(), 600u) << "a refusal is one short line";
    // Cut before the newline, so that $ in a pattern means the end of the message.
    const std::string line = result.err.substr(0, result.err.find('\n'));
    EXPECT_TRUE(std::regex_search(line, std::regex{c.error}))
        << result.err.substr(0, 500) << "\ndoes not match " << c.error;
    EXPECT_LT(took, std::chrono::seconds{TimeLimitSeconds});
    EXPECT_EQ(FilesIn(folder.Path()), before) << "a refused run leaves no files behind";
}

// Names a dump file that a refused run must not leave behind, which the folder comparison in
// ExpectRefused would show.
const std::string Play = "--headless --frames 5 --dump {dir}/dump.json --input {dir}/input.txt";

std::vector<HostileCase> CommandLineCases() {
    const std::string scene = "--headless --frames 1 --dump {dir}/dump.json --scene ";
    // 4294967296 is 2^32, one past the largest seed. The 23-digit frame count does not fit in 64
    // bits and must still be reported as out of range, not as something other than a number. The
    // printf rows produce raw bytes: an escape character must come back as the visible text \x1b,
    // and the byte 0xE9 as \xe9, so that the message stays plain text on one line.
    return {
        {"--headless --frames abc", {}, R"(--frames: "abc" is not a number)", CommandLineRefused},
        {"--headless --frames 0x10", {}, R"(--frames: "0x10" is not a number)", CommandLineRefused},
        {"--headless --frames ''", {}, R"(--frames: "" is not a number)", CommandLineRefused},
        {"--headless --frames 100000001",
         {},
         "--frames: 100000001 is out of range; expected 0 to",
         CommandLineRefused},
        {"--headless --frames -1", {}, "--frames: -1 is out of range", CommandLineRefused},
        {"--headless --frames 99999999999999999999999",
         {},
         "--frames: 9+ is out of range",
         CommandLineRefused},
        {"--headless --seed 0x10", {}, R"(--seed: "0x10" is not a number)", CommandLineRefused},
        {"--headless --seed 4294967296",
         {},
         "--seed: 4294967296 is out of range; expected 0 to "
         "4294967295",
         CommandLineRefused},
        {"--headless --screen 0x100", {}, "WIDTHxHEIGHT", CommandLineRefused},
        {"--headless --no-such-option", {}, "no-such-option", CommandLineRefused},
        {"--headless \"$(printf '\\033[2J')\"", {}, R"(\\x1b\[2J)", CommandLineRefused},
        {"--headless --input {dir}",
         {},
         "--input: expected a file, found the folder",
         CommandLineRefused},
        {"--headless --scene {dir}",
         {},
         "--scene: expected a file, found the folder",
         CommandLineRefused},
        {"--headless --dump {dir}",
         {},
         "--dump: expected a file, found the folder",
         CommandLineRefused},
        {"--headless --event-log {dir}",
         {},
         "--event-log: expected a file, found the folder",
         CommandLineRefused},
        {"--generate-positions {dir} --spawner S",
         {},
         "--generate-positions: expected a file",
         CommandLineRefused},
        {"--headless --scene ''",
         {},
         "--scene: expected a name, found an empty one",
         CommandLineRefused},
        {"--headless --input ''", {}, "--input: expected a name", CommandLineRefused},
        {"--headless --dump ''", {}, "--dump: expected a name", CommandLineRefused},
        {"--generate-positions {dir}/level.json --spawner ''",
         {{"level.json", MinimalScene}},
         "--spawner: expected a name",
         CommandLineRefused},
        {scene + "{dir}/caf$(printf '\\351').json",
         {{"caf\xe9.json", MinimalScene}},
         R"(/caf\\xe9\.json: expected a scene file whose name is UTF-8 text)",
         RunRefused},
        {"--headless --input \"{dir}/$(printf 'a\\033]0;b\\007')/missing.txt\"",
         {},
         R"(/a\\x1b\]0;b\\x07/missing\.txt: cannot open the input script$)",
         RunRefused},
    };
}

std::vector<HostileCase> ScriptCases() {
    // Wraps the text as a single file under the name that `Play` passes to --input.
    const auto script = [](std::string text) {
        return std::vector<std::pair<std::string, std::string>>{{"input.txt", std::move(text)}};
    };
    // Frames run from 1 to 100000000, so 0 and 100000001 sit just outside. 18446744073709551617 is
    // 2^64 + 1, which would wrap round to the legal frame 1 in 64 bits. 1e39 is past the largest
    // float, about 3.4e38, and so counts as not finite. The explicit length 9 keeps the zero byte
    // and the newline after it, which a plain C string would lose. The 1,000,001 newlines are one
    // line over the limit, and the message names that line.
    return {
        {Play, script("5 key G\n7 jump 1 2\n"), "input.txt:2: expected an action", RunRefused},
        {Play, script("0 key G\n"), "input.txt:1: expected a frame number from 1 to 100000000",
         RunRefused},
        {Play, script("-3 key G\n"), "input.txt:1: expected a frame number", RunRefused},
        {Play, script("0x10 key G\n"), "input.txt:1: expected a frame number", RunRefused},
        {Play, script("100000001 key G\n"), "input.txt:1: expected a frame number", RunRefused},
        {Play, script("18446744073709551617 key G\n"), "input.txt:1: expected a frame number",
         RunRefused},
        {Play, script("3 down inf 10\n"), "input.txt:1: expected a finite screen position",
         RunRefused},
        {Play, script("3 move 10 nan\n"), "expected a finite screen position", RunRefused},
        {Play, script("3 up 1e39 10\n"), "expected a finite screen position", RunRefused},
        {Play, script("3 up 0x10 10\n"), "expected a screen position in pixels", RunRefused},
        {Play, script("3 key \x1b[2J\n"), R"(expected a key: .*, found "3 key \\x1b\[2J"$)",
         RunRefused},
        {Play, script(std::string{"3 key G\0\n", 9}), R"(found "3 key G\\x00"$)", RunRefused},
        {Play, script(std::string(10'000'000, '7')),
         "input.txt:1: expected a line of at most 1000 characters, found \"7{80}\\.\\.\\.\"$",
         RunRefused},
        {Play, script(std::string(1'000'001, '\n')),
         "input.txt:1000001: expected at most 1000000 lines", RunRefused},
        {"--headless --input {dir}/missing.txt", {}, "missing.txt: cannot open", RunRefused},
    };
}

// Level data the game must refuse to start on. The loader's own tests hold the full
// table of data cases; these show that each class ends the run with one line.
std::vector<HostileCase> LevelDataCases() {
    // The name level.json must match the one in `run` and the template named in `spawner`.
    const auto level = [](std::string text) {
        return std::vector<std::pair<std::string, std::string>>{{"level.json", std::move(text)}};
    };
    const std::string run =
        "--headless --frames 30 --dump {dir}/dump.json --scene {dir}/level.json";
    // Takes a whole component, braces included, and puts it on a child of the root.
    const auto component = [](const std::string& fields) {
        return R"({"name": "Root", "children": [{"name": "Part", "components": [)" + fields +
               "]}]}";
    };
    // SIZE is a mark, not JSON: Replaced swaps in two numbers, so "1000, 1000" gives [1000, 1000].
    // The template points back at level.json, so the case needs no second file.
    const std::string spawner =
        R"({"name": "Root", "components": [{"type": "GameLogicController",
            "_waypointArray": [{"object": "Waypoint"}]}],
          "children": [{"name": "Waypoint", "components": [{"type": "Waypoint",
            "_enemyUnitSpawners": [{"object": "Waypoint/Enemies"}],
            "_enemyUnitsPosition": {"object": "Waypoint/Enemies"}}],
          "children": [{"name": "Enemies", "components": [{"type": "UnitSpawner",
            "_spawnerTransform": {"object": "Waypoint/Enemies"},
            "_spawnObjectTemplate": {"template": "level.json"},
            "_isSpawnByPoissonDiscSampling": true, "_sampleRegionSize": [SIZE]}]}]}]})";
    std::string manyValues = "[0";
    // The leading 0 and 4,000,000 more make 4,000,001 elements, past the limit even before the
    // array itself is counted.
    for (int i = 0; i < 4'000'000; ++i) {
        manyValues += ",0";
    }
    manyValues += "]";
    // The first row opens 1002 arrays and closes none, so the depth limit has to be reported
    // before the missing brackets are. 3e38 still fits in a float, so the rows that use it show
    // that being finite is not enough. Each region size has an x above 50, and the message must
    // name x even where y is too large as well.
    return {
        {run, level("[" + std::string(1001, '[')),
         "level.json: invalid JSON: nested more than 1000 deep$", RunRefused},
        {run, level(manyValues),
         "level.json: the file holds more than 4000000 JSON values, the limit for one data file$",
         RunRefused},
        {run, level(R"({"name": "Root", "scale": [0, 0, 0]})"),
         "level.json: object 'Root': scale: expected .* none may be 0.*found \\[0, 0, 0\\]$",
         RunRefused},
        {run, level(R"({"name": "Root", "scale": [1, 3e38, 1]})"),
         "level.json: object 'Root': scale: expected .*found \\[1, 3e\\+38, 1\\]$", RunRefused},
        {run, level(component(R"({"type": "HingeJoint", "_axis": [0, 0, 0]})")),
         "component HingeJoint: field _axis: expected a Vec3, found \\[0, 0, 0\\] \\(a "
         "direction, so not zero",
         RunRefused},
        {run, level(component(R"({"type": "LadderChain", "_ladderPartRoot": {"object": ""},
                             "_ladderOffset": [0, 3e38, 0]})")),
         "component LadderChain: field _ladderOffset: .*\\(y outside its range -100 to 100\\)$",
         RunRefused},
        {run, level(Replaced(spawner, "SIZE", "1e10, 1")),
         "field _sampleRegionSize: .*\\(x outside its range 0 to 50\\)$", RunRefused},
        {run, level(Replaced(spawner, "SIZE", "2000000, 1")),
         "field _sampleRegionSize: .*\\(x outside its range 0 to 50\\)$", RunRefused},
        {run, level(Replaced(spawner, "SIZE", "1000, 1000")),
         "field _sampleRegionSize: .*\\(x outside its range 0 to 50\\)$", RunRefused},
    };
}

TEST(HostileRunner, RefusesHostileLevelDataWithOneLine) {
    for (const HostileCase& c : LevelDataCases()) {
        // Cut to 60 characters because one row holds millions of values. front() needs a file to
        // be there, and each level row has one.
        SCOPED_TRACE(c.files.front().second.substr(0, 60));
        ExpectRefused(c);
    }
}

// Scales that multiply to nothing down a deep hierarchy pass every per-object check,
// but a body under them cannot be written back. The run holds it where it was, names
// it once, and says so in its exit code.
TEST(HostileRunner, APoseThatGoesNonFiniteIsHeldAndFailsTheRun) {
    std::string body = R"({"name": "Ball", "position": [0, 5, 0],
        "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]})";
    for (int i = 0; i < 10; ++i) {
        // Each pass wraps the text built so far, so the ball ends up ten levels down. Ten scales
        // of 1e-4 multiply to 1e-40, and the inverse, 1e40, is past the largest float, although
        // each scale alone is acceptable.
        body = R"({"name": "Tiny", "scale": [1e-4, 1e-4, 1e-4], "children": [)" + body + "]}";
    }
    TempFolder folder;
    const auto scene = folder.Write("Tiny.json", R"({"name": "Root", "children": [)" + body + "]}");
    const auto result = RunSkyhoist("--headless --frames 20 --scene " + scene.string() +
                                    " --dump " + (folder.Path() / "d").string());

    // Neither of the refusal codes: this run goes on and writes its dump, but still does not count
    // as a success.
    EXPECT_EQ(result.exitCode, 3);
    // MatchesRegex must match the entire output, so a second line about the same ball would fail.
    EXPECT_THAT(result.err, ::testing::MatchesRegex(
                                "'Root(/Tiny){10}/Ball': refused a position that is not finite; "
                                "the object keeps its last finite pose\n"
                                "skyhoist: held back [0-9]+ poses that were not finite; the "
                                "debug log above names each object\n"));
    const nlohmann::json dump = nlohmann::json::parse(folder.Read("d"));
    for (const auto& object : dump["objects"]) {
        for (const auto& value : object["position"]) {
            // nlohmann::json writes a NaN or an infinity as null, which is not a number.
            EXPECT_TRUE(value.is_number()) << object["path"];
        }
    }
}

TEST(HostileRunner, RefusesHostileCommandLinesWithOneLine) {
    for (const HostileCase& c : CommandLineCases()) {
        SCOPED_TRACE(c.arguments);
        ExpectRefused(c);
    }
}

TEST(HostileRunner, RefusesHostileInputScriptsWithOneLine) {
    for (const HostileCase& c : ScriptCases()) {
        // The row with the missing script has no files, so its arguments label it instead.
        SCOPED_TRACE(c.files.empty() ? c.arguments : c.files.front().second.substr(0, 40));
        ExpectRefused(c);
    }
}

TEST(HostileRunner, WholeNumbersArePlainDecimal) {
    TempFolder folder;
    // Leading zeros are accepted and change nothing: 010 means 10, where an octal reading would
    // give 8.
    const auto result =
        RunSkyhoist("--headless --frames 010 --seed 007 --dump " + (folder.Path() / "d").string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(folder.Read("d"))["frame"], 10) << "not octal";
}

// A drag far off the screen is held at its edge: the helicopter flies to its
// limits as with any drag that way, and nothing becomes NaN.
TEST(HostileRunner, APointerFarOffTheScreenIsHeldAtItsEdge) {
    TempFolder folder;
    // 3e38 is finite, so the script reader accepts it, unlike the 1e39 in the script cases. The
    // run itself then has to hold the pointer at the edge.
    const auto input = folder.Write("input.txt", "30 down 540 600\n31 move 3e38 -3e38\n");
    const auto result = RunSkyhoist("--headless --seed 7 --frames 400 --input " + input.string() +
                                    " --dump " + (folder.Path() / "d").string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json dump = nlohmann::json::parse(folder.Read("d"));
    for (const auto& object : dump["objects"]) {
        for (const char* key : {"position", "rotation", "scale"}) {
            for (const auto& value : object[key]) {
                ASSERT_TRUE(value.is_number()) << object["path"] << " " << key << ": " << value;
            }
        }
        if (object["path"] == "Game/Levels/Level 1/Helicopter/Body") {
            EXPECT_FLOAT_EQ(object["position"][0].get<float>(), 6.0f) << "at the X limit";
        }
    }
}

class StagedOutputs : public ::testing::Test {
protected:
    // Must stay above `outputs`, which is built from this folder's path.
    TempFolder folder;
    // Begins with a space because the tests append it to their other arguments.
    std::string outputs = " --dump " + (folder.Path() / "dump.json").string() + " --event-log " +
                          (folder.Path() / "events.jsonl").string();

    // The old text lets a test tell a file that was replaced from one that was left alone. It is
    // not JSON, so it cannot pass for a new dump either.
    void SetUp() override {
        folder.Write("dump.json", "old dump");
        folder.Write("events.jsonl", "old log");
    }
    std::set<fs::path> Files() const { return FilesIn(folder.Path()); }
};

// The scene is loaded after the outputs are opened, so this refusal comes
// with both files half made.
TEST_F(StagedOutputs, ARefusedRunLeavesTheOldFilesAsTheyWere) {
    // Listed before the scene is written, which is why the scene is added to the expected set
    // below.
    const auto files = Files();
    // The children array is never closed, so the scene fails to parse.
    const auto scene = folder.Write("Broken.json", R"({"name": "Broken", "children": [})");
    const auto result = RunSkyhoist("--headless --frames 3 --scene " + scene.string() + outputs);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(folder.Read("dump.json"), "old dump");
    EXPECT_EQ(folder.Read("events.jsonl"), "old log");
    auto expected = files;
    expected.insert(scene);
    EXPECT_EQ(Files(), expected) << "no temporary file is left";
}

TEST_F(StagedOutputs, AFinishedRunReplacesThemWhole) {
    const auto files = Files();
    const auto input = folder.Write("input.txt", "2 key H\n");
    const auto result =
        RunSkyhoist("--headless --seed 7 --frames 3 --input " + input.string() + outputs);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The frame matches --frames, so this dump comes from the end of the run.
    EXPECT_EQ(nlohmann::json::parse(folder.Read("dump.json"))["frame"], 3);
    // The key press on frame 2 accounts for this entry, which the old log text does not contain.
    EXPECT_THAT(folder.Read("events.jsonl"), ::testing::HasSubstr("\"debugNextLevel\""));
    auto expected = files;
    expected.insert(input);
    EXPECT_EQ(Files(), expected) << "no temporary file is left";
}

TEST_F(StagedOutputs, ALinkedDumpReplacesTheFileAndKeepsTheLink) {
    const fs::path link = folder.Path() / "latest.json";
    // The relative target resolves against the link's own folder, so it names the dump.json that
    // SetUp wrote.
    fs::create_symlink("dump.json", link);
    const auto result = RunSkyhoist("--headless --frames 2 --dump " + link.string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Renaming a finished file onto the path as given would replace the link itself, so the link
    // has to be followed first.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(nlohmann::json::parse(folder.Read("dump.json"))["frame"], 2);
}

}  // namespace
