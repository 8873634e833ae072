/*
 * Pins down what the loader says about broken data: the file, the object, the component or key,
 * and what was expected and found. Cases() lists small sets of files with the fragments their
 * error must contain. One parameterised test writes a set into a temporary assets folder, loads
 * one file of it and looks for the fragments in the DataError, in order. Most field cases lean on
 * the test components TestBeacon, TestProbe and TestTether, whose fields and ranges are fixed in
 * LoaderTestSupport, so the game's own components can change without touching them.
 */
#include "platform/data/TemplateLibrary.h"
#include "tests/platform/data/LoaderTestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One broken data set and what its error must say. The rows fill the members by position, so a new
// member belongs at the end with a default.
struct ErrorCase {
    // Used as the last part of the test's name, so it must be unique here and made of letters,
    // digits and underscores.
    std::string name;
    // Left empty when the file to load is itself the missing one. A path may contain folders, such
    // as sub/b.json, and a row may bring its own layers.json.
    std::vector<std::pair<std::string, std::string>> files;  // path under the root, text
    // Cut wherever the message holds a path inside the temporary folder, which differs from run to
    // run. A level that places itself expects "level.json -> " and then "level.json)", with the
    // folder's path free to stand between them. With no fragments at all, any one-line DataError
    // would pass.
    std::vector<std::string> parts;  // what the message must contain, in this order
    // The file handed to Load. Only the rows that start elsewhere set it, with nowhere.json and
    // a.json.
    std::string load = "level.json";
};

// A chain of `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
    // NestedObjects(2) gives {"name": "Rung", "children": [{"name": "Rung", "children": []}]}. A
    // depth of 0 gives an empty text, which isn't JSON.
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "Rung", "children": [)";
    }
    // Closes as many objects as were opened, so the text is valid JSON and only its depth can be
    // refused. The 300 objects of the case make 600 levels of JSON, as each adds an object and a
    // list. That stays under the parser's limit of 1000 and passes the limit of 256 nested
    // objects, so the second limit is the one reported.
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

// The template that the override cases place. They rely on what it lacks as well as on what it
// has: there is no object called Barrel, and Gun has a TestProbe but no TestBeacon.
const std::string Unit = R"({"name": "Unit", "components": [{"type": "TestBeacon"}],
    "children": [{"name": "Gun", "components": [{"type": "TestProbe"}]}]})";

// A level whose Gun carries a TestProbe with the given fields, so errors name the object
// 'Level/Gun'. `fields` needs at least one "key": value pair, because a comma stands before it.
// Route and its Waypoint 0 are there as targets for links: Route has no components, so a link to
// it fails where a TestBeacon is wanted, and Route/Nowhere doesn't exist.
std::string ProbeOnGun(const std::string& fields) {
    // The closing brackets end, in turn, the component, Gun's component list, Gun, the list of
    // children and Level.
    return R"({"name": "Level", "children": [{"name": "Route", "children": [
        {"name": "Waypoint 0", "components": [{"type": "TestBeacon"}]}]},
        {"name": "Gun", "components": [{"type": "TestProbe", )" +
           fields + "}]}]}";
}

// Which file an error names depends on where the fault lies. A wrong tag inside a placed template
// is reported against the template's file, while a required link that the template leaves out is
// reported against the level placing it, at 'Level/Rope/End'. Paths are resolved from the folder
// of the file that names them, so sub/b.json reaches a.json as "../a.json". Both placements and
// template fields are refused when they lead back to a file that is still loading.
std::vector<ErrorCase> Cases() {
    // Some numbers in the rows come from the text itself. In InvalidJson the third line has two
    // spaces, "tag", a space and "x", and the unexpected string ends at column 11. LongValueIsCut
    // keeps 57 characters, the bracket, the quote and 55 x's, before the three dots. 4294967296 is
    // 2^32, one more than 32 bits can hold, and 1e39 is past the largest float, about 3.4e38.
    // Naming layer 21 "Default" clashes with layer 0, which has that name without the file giving
    // it.
    return {
        {"InvalidJson",
         {{"level.json", "{\n  \"name\": \"Level\",\n  \"tag\" \"x\"\n}"}},
         {"level.json: invalid JSON: parse error at line 3, column 11"}},
        {"KeyGivenTwice",
         {{"level.json", R"({"name": "Level", "tag": "a", "tag": "b"})"}},
         {R"(level.json: invalid JSON: key "tag" appears twice in one object)"}},
        {"MissingFile", {}, {"nowhere.json: no such file"}, "nowhere.json"},
        {"RootIsNotAnObject",
         {{"level.json", "[1, 2]"}},
         {"level.json: expected an object at the root, found [1, 2]"}},
        {"UnknownComponentType",
         {{"level.json", R"({"name": "Level", "components": [{"type": "Teleporter"}]})"}},
         {"level.json: object 'Level': component Teleporter: unknown component type"}},
        {"UnknownField",
         {{"level.json", ProbeOnGun(R"("sped": 3)")}},
         {R"(level.json: object 'Level/Gun': component TestProbe: unknown field "sped" )",
          "speed"}},
        {"WrongType",
         {{"level.json", ProbeOnGun(R"("speed": "fast")")}},
         {R"(level.json: object 'Level/Gun': component TestProbe: field speed: )"
          R"(expected a float, found "fast")"}},
        {"IntWithAFraction",
         {{"level.json", ProbeOnGun(R"("count": 2.5)")}},
         {"field count: expected an int, found 2.5"}},
        {"IntBeyond32Bits",
         {{"level.json", ProbeOnGun(R"("count": 4294967296)")}},
         {"field count: expected an int, found 4294967296 (does not fit in 32 bits)"}},
        {"FloatBeyondFloat",
         {{"level.json", ProbeOnGun(R"("speed": 1e39)")}},
         {"field speed: expected a float, found 1e+39 (too large for a float)"}},
        {"OutsideEditorRange",
         {{"level.json", ProbeOnGun(R"("speed": 12)")}},
         {"field speed: expected a float, found 12 (outside its range 0 to 10)"}},
        {"ListElementOutsideEditorRange",
         {{"level.json", ProbeOnGun(R"("weights": [0.5, 2])")}},
         {"field weights: expected a list of float, found 2 (outside its range 0 to 1)"}},
        {"OverriddenLayerUnknown",
         {{"level.json", R"({"name": "Level", "children": [{"template": "unit.json",
            "overrides": {"Gun": {"layer": "Lava"}}}]})"},
          {"unit.json", R"({"name": "Unit", "children": [{"name": "Gun"}]})"}},
         {R"(level.json: object 'Level/Unit/Gun': layer: expected a defined layer name, )"
          R"(found "Lava")"}},
        {"UnknownLayerName",
         {{"level.json", ProbeOnGun(R"("mask": ["Default", "Squadd"])")}},
         {R"(field mask: expected a list of layer names, found ["Default", "Squadd"] )"
          R"(("Squadd" is not a defined layer name))"}},
        {"LayersNotAList",
         {{"level.json", ProbeOnGun(R"("mask": "Default")")}},
         {R"(field mask: expected a list of layer names, found "Default")"}},
        {"VectorOfWrongLength",
         {{"level.json", ProbeOnGun(R"("size": [1])")}},
         {"field size: expected a Vec2, found [1]"}},
        {"BoundsOutOfOrder",
         {{"level.json", ProbeOnGun(R"("size": [4, 3])")}},
         {"field size: expected a Vec2, found [4, 3] (a low bound above its high bound)"}},
        {"LongValueIsCut",
         {{"level.json", ProbeOnGun(R"("label": [")" + std::string(100, 'x') + R"("])")}},
         {R"(field label: expected a string, found [")" + std::string(55, 'x') + "..."}},
        {"ReferenceThatDoesNotResolve",
         {{"level.json", ProbeOnGun(R"("target": {"object": "Route/Nowhere"})")}},
         {R"(level.json: object 'Level/Gun': component TestProbe: field target: expected an )"
          R"(object, found {"object": "Route/Nowhere"} (no object 'Route/Nowhere'))"}},
        {"ReferenceNotWrittenAsOne",
         {{"level.json", ProbeOnGun(R"("anchor": "Route")")}},
         {R"(field anchor: expected a transform, found "Route")"}},
        {"AmbiguousReference",
         {{"level.json", R"({"name": "Level", "children": [{"name": "Post"}, {"name": "Post"},
            {"name": "Gun", "components": [{"type": "TestProbe",
             "target": {"object": "Post"}}]}]})"}},
         {"field target: expected an object, found {\"object\": \"Post\"} "
          "(2 objects have the path 'Post')"}},
        {"ReferenceToAnObjectWithoutTheComponent",
         {{"level.json", ProbeOnGun(R"("beacon": {"object": "Route"})")}},
         {R"(field beacon: expected a component TestBeacon, found {"object": "Route"} )"
          R"((object 'Route' has no TestBeacon))"}},
        {"ListReferenceToAnObjectWithoutTheComponent",
         {{"level.json", R"({"name": "Level", "children": [{"name": "Route", "children": [
            {"name": "Waypoint 0", "components": [{"type": "TestBeacon"}, {"type": "TestProbe",
             "beacons": [{"object": "Route/Waypoint 0"}, {"object": "Route"}]}]}]}]})"}},
         {"level.json: object 'Level/Route/Waypoint 0': component TestProbe: field beacons: "
          R"(expected a list of component TestBeacon, found {"object": "Route"} )"
          R"((object 'Route' has no TestBeacon))"}},
        {"RequiredReferenceLeftOut",
         {{"level.json", R"({"name": "Level", "children": [
            {"name": "Rope", "components": [{"type": "TestTether", "slack": 0.2}]}]})"}},
         {"level.json: object 'Level/Rope': component TestTether: field anchor: expected a "
          "component TestBeacon, found nothing (the field is required)"}},
        {"RequiredReferenceSetToNull",
         {{"level.json", R"({"name": "Level", "children": [
            {"name": "Rope", "components": [{"type": "TestTether", "anchor": null}]}]})"}},
         {"field anchor: expected a component TestBeacon, found null (the field is required)"}},
        {"RequiredReferenceLeftOutByAPlacedTemplate",
         {{"rope.json", R"({"name": "Rope", "children": [
            {"name": "End", "components": [{"type": "TestTether"}]}]})"},
          {"level.json", R"({"name": "Level", "children": [{"template": "rope.json"}]})"}},
         {"level.json: object 'Level/Rope/End': component TestTether: field anchor: "
          "expected a component TestBeacon, found nothing"}},
        {"TemplatePlacesItself",
         {{"level.json", R"({"name": "Level", "children": [{"template": "level.json"}]})"}},
         {R"(level.json: object 'Level': children[0]: template "level.json": it would place )"
          "itself inside itself (",
          "level.json -> ", "level.json)"}},
        {"TemplatePlacesItselfThroughAnother",
         {{"a.json", R"({"name": "A", "children": [{"template": "sub/b.json"}]})"},
          {"sub/b.json", R"({"name": "B", "children": [{"template": "../a.json"}]})"}},
         {R"(b.json: object 'B': children[0]: template "../a.json": it would place itself)",
          "a.json -> ", "b.json -> ", "a.json)"},
         "a.json"},
        {"TemplateFieldNamesItsOwnFile",
         {{"level.json", ProbeOnGun(R"("spawn": {"template": "level.json"})")}},
         {R"(field spawn: expected a template, found {"template": "level.json"} ()",
          "a template field cannot name a file that is still loading: ", "level.json -> ",
          "level.json)"}},
        {"TemplateFieldNamesAFileThatPlacesIt",
         {{"level.json", R"({"name": "Level", "children": [{"template": "unit.json"}]})"},
          {"unit.json", R"({"name": "Unit", "components": [{"type": "TestProbe",
            "spawn": {"template": "level.json"}}]})"}},
         {"unit.json: object 'Unit': component TestProbe: field spawn: ", "still loading: ",
          "level.json -> ", "unit.json -> ", "level.json)"}},
        {"TemplateFieldNamesAMissingFile",
         {{"level.json", ProbeOnGun(R"("spawn": {"template": "bullet.json"})")}},
         {R"(field spawn: expected a template, found {"template": "bullet.json"} )"
          "(no such file: '",
          "bullet.json')"}},
        {"PlacementOfAMissingFile",
         {{"level.json", R"({"name": "Level", "children": [{"template": "unit.json"}]})"}},
         {R"(level.json: object 'Level': children[0]: template "unit.json": no such file: ')"}},
        {"PathOutOfTheAssetsFolder",
         {{"level.json", R"({"name": "Level", "children": [{"template": "../level.json"}]})"}},
         {R"(children[0]: template "../level.json": the path leads out of the assets folder)"}},
        {"AbsolutePath",
         {{"level.json", ProbeOnGun(R"("spawn": {"template": "/etc/hostname"})")}},
         {"(expected a path relative to this file's folder)"}},
        {"UnknownLayer",
         {{"level.json", R"({"name": "Level", "layer": "Nope"})"}},
         {R"(level.json: object 'Level': layer: expected a defined layer name, found "Nope")"}},
        {"UnknownKey",
         {{"level.json", R"({"name": "Level", "children": [{"name": "Route", "colour": 1}]})"}},
         {R"(level.json: object 'Level/Route': unknown key "colour" (known keys: name, )"}},
        {"ComponentsOnAPlacement",
         {{"unit.json", Unit},
          {"level.json", R"({"name": "Level", "children": [{"template": "unit.json",
            "components": [{"type": "TestBeacon"}]}]})"}},
         {R"(level.json: object 'Level/Unit': a template placement takes no "components")"}},
        {"ChildWithoutAName",
         {{"level.json", R"({"name": "Level", "children": [{"name": "Route"},
            {"position": [1, 2, 3]}]})"}},
         {R"(level.json: object 'Level': children[1]: a child needs a "name", found )"
          R"({"position": [1, 2, 3]})"}},
        {"NameWithASlash",
         {{"level.json", R"({"name": "Level", "children": [{"name": "Route/1"}]})"}},
         {R"(object 'Level': children[0]: name: expected a non-empty name without '/', )"
          R"(found "Route/1")"}},
        {"NameWithALineBreakStaysOnOneLine",
         {{"level.json", R"({"name": "Level", "children": [{"name": "Two\nLines", "x": 0}]})"}},
         {R"(object 'Level/Two\u000aLines': unknown key "x")"}},
        {"PoseOfTheWrongShape",
         {{"level.json", R"({"name": "Level", "position": [1, 2]})"}},
         {"level.json: object 'Level': position: expected [x, y, z] numbers, found [1, 2]"}},
        {"OverrideOfAMissingObject",
         {{"unit.json", Unit},
          {"level.json", R"({"name": "Level", "children": [{"template": "unit.json",
            "overrides": {"Barrel": {"TestProbe": {"speed": 1}}}}]})"}},
         {"level.json: object 'Level/Unit': overrides: no object 'Barrel' in template '",
          "unit.json'"}},
        {"OverrideOfAMissingComponent",
         {{"unit.json", Unit},
          {"level.json", R"({"name": "Level", "children": [{"template": "unit.json",
            "overrides": {"Gun": {"TestBeacon": {"channel": 2}}}}]})"}},
         {"level.json: object 'Level/Unit/Gun': component TestBeacon: overrides: the object "
          "has no such component"}},
        {"OverrideWithAWrongValue",
         {{"unit.json", Unit},
          {"level.json", R"({"name": "Level", "children": [{"template": "unit.json",
            "name": "Scout", "overrides": {"Gun": {"TestProbe": {"speed": true}}}}]})"}},
         {"level.json: object 'Level/Scout/Gun': component TestProbe: field speed: expected a "
          "float, found true"}},
        {"ErrorInsideAPlacedTemplateNamesThatFile",
         {{"unit.json", R"({"name": "Unit", "tag": 7})"},
          {"level.json", R"({"name": "Level", "children": [{"template": "unit.json"}]})"}},
         {"unit.json: object 'Unit': tag: expected a string, found 7"}},
        {"ObjectsNestTooDeep",
         {{"level.json", NestedObjects(300)}},
         {"objects nest more than 256 deep"}},
        {"LayersFileWithABadIndex",
         {{"layers.json", R"({"40": "Far"})"}, {"level.json", R"({"name": "Level"})"}},
         {R"(layers.json: key "40": expected a layer index from 0 to 31)"}},
        {"LayersFileNamingALayerTwice",
         {{"layers.json", R"({"21": "Default"})"}, {"level.json", R"({"name": "Level"})"}},
         {R"(layers.json: layers 0 and 21 share the name "Default")"}},
    };
}

// Empty because a row carries all the data its run needs.
class TemplateLibraryErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Checks the wording only; which rows exist and what they prove is up to Cases(). An exception
// other than DataError isn't caught, and fails the run.
TEST_P(TemplateLibraryErrorTest, IsOneLineNamingWhereAndWhat) {
    const ErrorCase& error = GetParam();
    // New for each row, so a file that a row leaves out is really absent and can't be left over
    // from another row.
    Testing::TempAssets assets;
    for (const auto& [file, text] : error.files) {
        assets.Write(file, text);
    }
    try {
        // Built inside the try, so that a DataError is checked the same way whether it comes from
        // the constructor or from Load. The layers.json rows therefore don't depend on when that
        // file is read.
        Platform::TemplateLibrary library{assets.Root()};
        library.Load(error.load);
        // Reached only when the broken data was accepted.
        FAIL() << "loaded without an error";
    } catch (const Platform::DataError& thrown) {
        const std::string message = thrown.what();
        // Where the next search starts. It moves past each fragment found, so two fragments can't
        // match the same text and their order counts.
        std::size_t from = 0;
        for (const std::string& part : error.parts) {
            const std::size_t at = message.find(part, from);
            // Has to be an ASSERT: going on with npos would wrap `from` round to a small number,
            // and later fragments would be searched for from the wrong place. The failure prints
            // both the fragment and the whole message.
            ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in order in\n" << message;
            from = at + part.size();
        }
        EXPECT_THAT(message, Not(HasSubstr("\n")));
    }
}

// Names a run after its row instead of its index, so a single row can be picked with a filter
// ending in, say, /UnknownField.
std::string CaseName(const ::testing::TestParamInfo<ErrorCase>& test) { return test.param.name; }

// Cases() has the same name and parameters as the function in HostileLevelDataTest.cpp; the
// unnamed namespace around each keeps them apart when both files are linked into one test binary.
INSTANTIATE_TEST_SUITE_P(TemplateLibrary, TemplateLibraryErrorTest, ::testing::ValuesIn(Cases()),
                         CaseName);

}  // namespace
