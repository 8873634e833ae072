/*
 * Proves that level data outside the loader's limits is refused with an exact message, and that
 * data at those limits still loads. Small builders assemble JSON text, and Cases() pairs sets of
 * files with the message expected for them. One parameterised test writes a case's files into a
 * temporary assets folder, loads level.json through a TemplateLibrary and compares the DataError
 * it catches. Two plain tests look at the accepted side: a level of 99000 linked siblings, and a
 * table of values at and just past the ends of field ranges.
 */
#include "platform/data/TemplateLibrary.h"
#include "tests/platform/data/LoaderTestSupport.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Level data that would hang the game, fill its memory or turn the world into NaN: each file
// is refused at load with one line, in bounded time, using the game's own components.

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// One refused level: the files to write and the error that loading level.json must then give.
struct HostileCase {
    // Becomes the last part of the test's name through CaseName, so it must be unique in the table
    // and hold only letters, digits and underscores.
    std::string name;
    // Must include level.json, the file the test loads; rung.json or chain.json is added where the
    // level names it.
    std::vector<std::pair<std::string, std::string>> files;  // path under the root, text
    // Spelt as the loader prints numbers, not as the case writes them: 3e38 in the file is 3e+38
    // here, and 1e10 is 10000000000.0.
    std::string message;  // the whole line after the temporary folder's path
};

// A rung as the shipped ladders author it: a body hinged to whatever the level links it to.
const std::string Rung = R"({"name": "Rung", "tag": "Ladder_Part", "components": [
    {"type": "RigidBody", "_mass": 1}, {"type": "HingeJoint", "_axis": [1, 0, 0]}]})";

// Both arguments go unchecked between square brackets, so each is either empty or a
// comma-separated run of JSON objects without a trailing comma. Level("") gives {"name": "Level",
// "components": [], "children": []}.
std::string Level(const std::string& rootComponents, const std::string& children = "") {
    return R"({"name": "Level", "components": [)" + rootComponents + R"(], "children": [)" +
           children + "]}";
}

// `fields` needs at least one whole "key": value pair, since the text before it ends in a comma.
// The cases also write rung.json, so the field under test is the only thing left to refuse.
std::string Spawner(const std::string& fields) {
    return Level(R"({"type": "UnitSpawner", "_spawnerTransform": {"object": ""},
        "_spawnObjectTemplate": {"template": "rung.json"}, )" +
                 fields + "}");
}

// `count` objects named "<name> <i>", each with the keys in `rest`, comma-separated.
std::string Repeated(int count, const std::string& name, const std::string& rest) {
    // The separator goes before every entry except the first, because JSON allows no trailing
    // comma. `rest` follows the closing quote of the name directly and so has to begin with its
    // own comma. Repeated(2, "Crate", "") gives {"name": "Crate 0"}, {"name": "Crate 1"}, and a
    // count of 0 gives an empty string, which Level takes as no children.
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += (i ? ", " : "") + std::string{R"({"name": ")"} + name + " " + std::to_string(i) +
                "\"" + rest + "}";
    }
    return list;
}

// An entry reads {"name": "Placed 0", "template": "rung.json"}. The file name is pasted in
// unescaped, so it may not hold quotes or backslashes.
std::string Placements(int count, const std::string& file) {
    return Repeated(count, "Placed", R"(, "template": ")" + file + "\"");
}

// Shared by the four spawn region cases, whose x lies beyond 50. In [1000, 1000] both numbers are
// too large, and the message names x.
const std::string RegionXOutside = " (x outside its range 0 to 50)";

// Rows for a single bad value quote that value and its range; rows for too many bodies or joints
// name only the file and the limit of 2000. The count covers placed templates: 201 placements of a
// file with 10 joints make 2010, though neither file alone comes near the limit. A rung has both a
// body and a joint, so 3000 of them break both limits, and the message expected is the one about
// bodies.
std::vector<HostileCase> Cases() {
    return {
        {"ZeroScale",
         {{"level.json", Level("", R"({"name": "Crate", "scale": [1, 0, 1]})")}},
         "level.json: object 'Level/Crate': scale: expected [x, y, z] numbers from 0.0001 to "
         "10000 in size (negative ones mirror; none may be 0), found [1, 0, 1]"},
        {"HugeScaleOnAPlacement",
         {{"rung.json", Rung},
          {"level.json", Level("", R"({"template": "rung.json", "scale": [1, 3e38, 1]})")}},
         "level.json: object 'Level/Rung': scale: expected [x, y, z] numbers from 0.0001 to "
         "10000 in size (negative ones mirror; none may be 0), found [1, 3e+38, 1]"},
        {"PositionBeyondTheWorld",
         {{"level.json", R"({"name": "Level", "position": [0, 0, -2000000]})"}},
         "level.json: object 'Level': position: expected [x, y, z] numbers from -1000000 to "
         "1000000, found [0, 0, -2000000]"},
        {"ZeroHingeAxis",
         {{"level.json", Level(R"({"type": "HingeJoint", "_axis": [0, 0, 0]})")}},
         "level.json: object 'Level': component HingeJoint: field _axis: expected a Vec3, found "
         "[0, 0, 0] (a direction, so not zero: at least 1e-05 long)"},
        {"HingeAxisTooShortToNormalise",
         {{"level.json", Level(R"({"type": "HingeJoint", "_axis": [0, 1e-6, 0]})")}},
         "level.json: object 'Level': component HingeJoint: field _axis: expected a Vec3, found "
         "[0, 1e-06, 0] (a direction, so not zero: at least "
         "1e-05 long)"},
        {"LadderOffsetPastFloats",
         {{"level.json", Level(R"({"type": "LadderChain", "_ladderPartRoot": {"object": ""},
            "_ladderOffset": [0, 3e38, 0]})")}},
         "level.json: object 'Level': component LadderChain: field _ladderOffset: expected a "
         "Vec3, found [0, 3e+38, 0] (y outside its range -100 to 100)"},
        {"SpawnRegionThatFreezesAFrame",
         {{"rung.json", Rung}, {"level.json", Spawner(R"("_sampleRegionSize": [1000, 1000])")}},
         "level.json: object 'Level': component UnitSpawner: field _sampleRegionSize: expected a "
         "Vec2, found [1000, 1000]" +
             RegionXOutside},
        {"SpawnRegionPastInt",
         {{"rung.json", Rung}, {"level.json", Spawner(R"("_sampleRegionSize": [1e10, 1])")}},
         "level.json: object 'Level': component UnitSpawner: field _sampleRegionSize: expected a "
         "Vec2, found [10000000000.0, 1]" +
             RegionXOutside},
        {"SpawnRegionPastMemory",
         {{"rung.json", Rung}, {"level.json", Spawner(R"("_sampleRegionSize": [1e9, 1])")}},
         "level.json: object 'Level': component UnitSpawner: field _sampleRegionSize: expected a "
         "Vec2, found [1000000000.0, 1]" +
             RegionXOutside},
        {"SpawnRegionThatTimesOut",
         {{"rung.json", Rung}, {"level.json", Spawner(R"("_sampleRegionSize": [2000000, 1])")}},
         "level.json: object 'Level': component UnitSpawner: field _sampleRegionSize: expected a "
         "Vec2, found [2000000, 1]" +
             RegionXOutside},
        {"StoredSpawnPositionOffTheWorld",
         {{"rung.json", Rung},
          {"level.json", Spawner(R"("_spawnPositionList": [[1, 2], [0, -1e9]])")}},
         "level.json: object 'Level': component UnitSpawner: field _spawnPositionList: expected a "
         "list of Vec2, found [0, -1000000000.0] (y "
         "outside its range -10000 to 10000)"},
        {"DenormalMass",
         {{"level.json", Level(R"({"type": "RigidBody", "_mass": 1e-40})")}},
         "level.json: object 'Level': component RigidBody: field _mass: expected a float, found "
         "1e-40 (outside its range 0, "
         "or 0.001 to 100000)"},
        {"HealthThatOverflowsTheBar",
         {{"level.json", Level(R"({"type": "EnemyWithHealthBar", "_currentHealth": 3e38})")}},
         "level.json: object 'Level': component EnemyWithHealthBar: field _currentHealth: expected "
         "a float, found 3e+38 "
         "(outside its range 0 to 1000000)"},
        {"HelicopterRangePastFloats",
         {{"level.json", Level(R"({"type": "PlayerInput",
            "_heliMovementXRange": [-3e38, 3e38]})")}},
         "level.json: object 'Level': component PlayerInput: field _heliMovementXRange: expected a "
         "Vec2, found [-3e+38, "
         "3e+38] (x outside its range -10000 to 10000)"},
        {"ColliderPastFloats",
         {{"level.json", Level(R"({"type": "BoxCollider", "_size": [1, 3e38, 1]})")}},
         "level.json: object 'Level': component BoxCollider: field _size: expected a Vec3, found "
         "[1, 3e+38, 1] (y "
         "outside its range 0 to 10000)"},
        {"MoreBodiesThanAScene",
         {{"level.json",
           Level("", Repeated(2001, "Crate", R"(, "components": [{"type": "RigidBody"}])"))}},
         "level.json: the file holds more than 2000 physics bodies, the most one scene may hold"},
        {"MoreJointsThroughPlacements",
         {{"chain.json",
           Level("", Repeated(10, "Link", R"(, "components": [{"type": "FixedJoint"}])"))},
          {"level.json", Level("", Placements(201, "chain.json"))}},
         "level.json: the file holds more than 2000 physics joints, the most one scene may hold"},
        {"ThreeThousandOverlappingRungs",
         {{"rung.json", Rung}, {"level.json", Level("", Placements(3000, "rung.json"))}},
         "level.json: the file holds more than 2000 physics bodies, the most one scene may hold"},
        {"NinetyNineThousandRungs",
         {{"rung.json", Rung}, {"level.json", Level("", Placements(99000, "rung.json"))}},
         "level.json: the file holds more than 2000 physics bodies, the most one scene may hold"},
    };
}

// Holds no state, as the test builds its own folder and library for each case.
class HostileLevelDataTest : public ::testing::TestWithParam<HostileCase> {};

// The error is caught by hand because its text matters. An exception of another type isn't caught
// here, so GoogleTest reports it as a failure.
TEST_P(HostileLevelDataTest, IsRefusedWithOneLineInBoundedTime) {
    const HostileCase& hostile = GetParam();
    Testing::TempAssets assets;
    for (const auto& [file, text] : hostile.files) {
        assets.Write(file, text);
    }
    // Started once the files are on disk, so that writing a text of 99000 placements doesn't count
    // as loading time.
    const auto start = std::chrono::steady_clock::now();
    try {
        Platform::TemplateLibrary library{assets.Root()};
        library.Load("level.json");
        // Reached only if Load returns normally. FAIL leaves the test at once, so the time check
        // below is skipped.
        FAIL() << "loaded without an error";
    } catch (const Platform::DataError& thrown) {
        // The leading slash makes the expected text start at a whole file name, and EndsWith
        // allows nothing after it. Only the folder before the slash, which differs between runs,
        // goes unchecked.
        EXPECT_THAT(thrown.what(), EndsWith("/" + hostile.message));
        // Needed besides EndsWith, which would let a line break through in the text before the
        // match.
        EXPECT_THAT(thrown.what(), Not(HasSubstr("\n")));
    }
    // A guard against hangs, not a timing: the slowest case takes half a second in the
    // optimised build, a few under the sanitizers.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds{60});
}

// Without it GoogleTest would number the cases; with it a failure ends in a readable name such as
// /ZeroScale.
std::string CaseName(const ::testing::TestParamInfo<HostileCase>& test) { return test.param.name; }

// ValuesIn copies the rows, so the temporary vector returned by Cases() may go away.
INSTANTIATE_TEST_SUITE_P(Loader, HostileLevelDataTest, ::testing::ValuesIn(Cases()), CaseName);

// Links are resolved by a search per step of their path, not a walk of every sibling, so a
// file as big as the loader allows, each object linking to the one before, still loads fast.
TEST(HostileLevelData, ManySiblingsLinkingToEachOtherLoadInBoundedTime) {
    std::string children;
    for (int i = 0; i < 99000; ++i) {
        // Post 2 holds the link {"object": "Post 1"}, a path looked up from the root, and Post 0
        // holds an empty path. The numbers keep the names unique, since a path shared by two
        // objects is refused as ambiguous. The objects carry EnemyUnit rather than RigidBody,
        // because more than 2000 bodies would be refused whatever the links.
        children += (i ? ", " : "") + std::string{R"({"name": "Post )"} + std::to_string(i) +
                    R"(", "components": [{"type": "EnemyUnit", "_aimablePosition": [{"object": )" +
                    (i ? "\"Post " + std::to_string(i - 1) + "\"" : "\"\"") + "}]}]}";
    }
    Testing::TempAssets assets;
    assets.Write("level.json", Level("", children));
    const auto start = std::chrono::steady_clock::now();
    Platform::TemplateLibrary library{assets.Root()};
    // A refusal is recorded here without ending the test, so the time is checked as well.
    EXPECT_NO_THROW(library.Load("level.json"));
    // 0.4 s optimised, about 7 under the sanitizers; the walk of every sibling took 22 s
    // optimised.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds{60});
}

// One value written to one field of one component, and whether the level must then load.
struct RangeEndCase {
    std::string component;  // with any field it needs to load, without the closing brace
    std::string field;
    // Kept as JSON text so that the exact digits reach the parser, and so that lists and objects
    // fit as well as numbers.
    std::string value;
    // When false, the error must also say that the value is outside its range.
    bool accepted;
};

// Left open at the end for the field under test. It names unit.json, which the loop below writes
// for each row.
const std::string SpawnerComponent = R"({"type": "UnitSpawner",
    "_spawnerTransform": {"object": ""}, "_spawnObjectTemplate": {"template": "unit.json"})";

// A range's ends are inside it; the next float out is not. A number is compared as the float
// it becomes, so one that rounds to an end is that end.
TEST(HostileLevelData, RangeEndsAreInsideItAndTheNextFloatOutIsNot) {
    const std::string settings = R"({"type": "PhysicsSettings")";
    const std::string enemy = R"({"type": "EnemyUnit")";
    const std::string body = R"({"type": "RigidBody")";
    // Floats near 0.1 lie about 7.5e-9 apart. 0.0999999999 is 1e-10 below 0.1 and rounds to the
    // same float, so it is accepted; 0.09999999 is 1e-8 below, lands on a lower float and is
    // refused. The mass rows probe a gap: 0 is allowed and so is 0.001, but 0.0005 between them is
    // not.
    const std::vector<RangeEndCase> cases = {
        {SpawnerComponent, "_sampleRadius", "0.1", true},
        {SpawnerComponent, "_sampleRadius", "1", true},
        {SpawnerComponent, "_sampleRadius", "0.0999999999", true},  // the float 0.1
        {SpawnerComponent, "_sampleRadius", "0.09999999", false},
        {SpawnerComponent, "_sampleRadius", "1.0000001", false},
        {settings, "_fixedDeltaTime", "0.001", true},
        {settings, "_fixedDeltaTime", "0.05", true},
        {settings, "_fixedDeltaTime", "0.000999999", false},
        {enemy, "_maxHealth", "0.001", true},
        {enemy, "_maxHealth", "0.00099999", false},
        {SpawnerComponent, "_spawnAmount", "1", true},
        {SpawnerComponent, "_spawnAmount", "100", true},
        {SpawnerComponent, "_spawnAmount", "101", false},
        {SpawnerComponent, "_formationRadial", R"({"_radius": 0.5})", true},
        {SpawnerComponent, "_formationRadial", R"({"_radius": 0.49999997})", false},
        {SpawnerComponent, "_sampleRegionSize", "[50, 0]", true},
        {SpawnerComponent, "_sampleRegionSize", "[1, 50.00001]", false},
        {body, "_mass", "0", true},
        {body, "_mass", "0.001", true},
        {body, "_mass", "0.0005", false},
    };
    for (const RangeEndCase& c : cases) {
        // The rows share one test, so this is what tells a failure's row.
        SCOPED_TRACE(c.field + " " + c.value);
        // A new folder and library for each row, so none can pick up the level.json of the row
        // before.
        Testing::TempAssets assets;
        assets.Write("unit.json", R"({"name": "Unit"})");
        // Closes the component left open by the row: the first mass row becomes {"type":
        // "RigidBody", "_mass": 0}.
        assets.Write("level.json", Level(c.component + ", \"" + c.field + "\": " + c.value + "}"));
        Platform::TemplateLibrary library{assets.Root()};
        try {
            library.Load("level.json");
            EXPECT_TRUE(c.accepted) << "loaded";
        } catch (const Platform::DataError& error) {
            EXPECT_FALSE(c.accepted) << error.what();
            // A row must be refused for its range; a misspelt field name would raise a DataError
            // too, and would otherwise pass.
            EXPECT_THAT(error.what(), HasSubstr("outside its range"));
        }
    }
}

}  // namespace
