/*
 * Has a live spawner make new positions, then edits only its list in the level file's JSON. The
 * level is loaded and instantiated to run the spawner, while the file is parsed a second time as
 * plain JSON, so the rewrite starts from what it holds rather than from the scene. The same path
 * of names finds the spawner in both. A quoted mark holds the list's place until the dumped text
 * is ready and the positions are put in.
 */
#include "app/PositionGenerator.h"

#include "app/StagedFile.h"
#include "enemies/UnitSpawner.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <regex>

namespace Runner {
namespace {

using Json = nlohmann::ordered_json;

std::runtime_error Failure(const std::filesystem::path& file, const std::string& path,
                           const std::string& what) {
    return std::runtime_error{file.string() + ": object '" + path + "': " + what};
}

// Stands in for the positions in the rewritten file until they are written
// out by hand: the JSON writer would print the floats' long double expansions.
constexpr const char* PositionsMark = "\"@@spawn-positions@@\"";

// The shortest decimal that reads back as the same float.
std::string Shortest(float value) {
    // No float's shortest form comes near 32 characters, so the result code is not checked.
    // to_chars writes no terminating NUL, hence the pointer pair. 0.1f gives "0.1", where its
    // double value would print as 0.10000000149011612.
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The positions one pair a line, indented like the line they start on.
std::string PositionsText(const std::vector<Platform::Vec2>& positions, std::size_t indent) {
    if (positions.empty()) {
        return "[]";
    }
    std::string text = "[\n";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // With an indent of 4, each pair stands 6 spaces in and the closing bracket 4. The last
        // pair takes no comma, as JSON forbids a trailing one.
        text += std::string(indent + 2, ' ') + "[" + Shortest(positions[i].x) + ", " +
                Shortest(positions[i].y) + "]" + (i + 1 < positions.size() ? ",\n" : "\n");
    }
    return text + std::string(indent, ' ') + "]";
}

std::string WithPositions(std::string text, const std::vector<Platform::Vec2>& positions) {
    const std::size_t at = text.find(PositionsMark);
    // If the mark were on the first line, rfind would give npos, and adding 1 wraps that to 0, the
    // start of the text.
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    const std::size_t indent = text.find_first_not_of(' ', lineStart) - lineStart;
    return text.replace(at, std::string_view{PositionsMark}.size(),
                        PositionsText(positions, indent));
}

// Keeps arrays of numbers on one line, as designers write positions.
std::string Compact(const std::string& text) {
    // Matches only brackets holding nothing but numbers, so in a list of pairs each pair is joined
    // and the outer list keeps its lines. Empty arrays do not match and are copied as they are.
    static const std::regex numbers{R"(\[\s*(-?[0-9.eE+-]+(?:,\s*-?[0-9.eE+-]+)*)\s*\])"};
    static const std::regex gaps{R"(,\s+)"};
    std::string out;
    // Marks the end of what has been copied; the text between matches, and after the last one,
    // goes over unchanged.
    auto last = text.cbegin();
    for (std::sregex_iterator it{text.begin(), text.end(), numbers}, done; it != done; ++it) {
        out.append(last, (*it)[0].first);
        out += "[" + std::regex_replace((*it)[1].str(), gaps, ", ") + "]";
        last = (*it)[0].second;
    }
    return out.append(last, text.cend());
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // "A/B" gives "A" and "B". The <= lets an empty path yield one empty name, so the caller can
    // take front(), and a trailing slash yields an empty last name.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return names;
}

// The spawner's entry in the file's own JSON, found by the same names.
Json& SpawnerEntry(Json& root, const std::vector<std::string>& names,
                   const std::filesystem::path& file, const std::string& path) {
    Json* node = &root;
    // Starts at 1 because the first name is the root's own, which GeneratePositions has already
    // compared with the instantiated copy.
    for (std::size_t i = 1; i < names.size(); ++i) {
        Json* next = nullptr;
        if (node->contains("children") && (*node)["children"].is_array()) {
            for (Json& child : (*node)["children"]) {
                // Among siblings of the same name the first one wins.
                if (child.is_object() && child.value("name", "") == names[i]) {
                    next = &child;
                    break;
                }
            }
        }
        // An entry with a "template" key gets its contents from elsewhere, so the walk stops there
        // even if the live scene has a spawner at that path.
        if (!next || next->contains("template")) {
            throw Failure(file, path,
                          "expected a spawner written in this file, not inside a "
                          "template it places");
        }
        node = next;
    }
    if (node->contains("components") && (*node)["components"].is_array()) {
        for (Json& component : (*node)["components"]) {
            if (component.is_object() && component.value("type", "") == "UnitSpawner") {
                return component;
            }
        }
    }
    throw Failure(file, path, "expected a UnitSpawner component");
}

}  // namespace

int GeneratePositions(const std::filesystem::path& assets, const std::filesystem::path& file,
                      const std::string& spawnerPath) {
    // A path on the command line counts from where the designer stands.
    const std::filesystem::path levelFile = std::filesystem::absolute(file);
    Platform::TemplateLibrary library{assets};
    const Platform::TemplatePtr level = library.Load(levelFile);  // validates the whole file

    Platform::Engine engine;
    Platform::SceneObject& copy = engine.GetScene().Instantiate(*level);
    const std::vector<std::string> names = SplitPath(spawnerPath);
    // Find gets the path below the root: "Level 1/Route" becomes "Route". When the path is the
    // root's name alone, min keeps substr from starting past the end, which would throw.
    Platform::Transform* object = names.front() == copy.GetName()
                                      ? copy.GetTransform().Find(spawnerPath.substr(
                                            std::min(spawnerPath.size(), names.front().size() + 1)))
                                      : nullptr;
    Skyhoist::UnitSpawner* spawner =
        object ? object->GetSceneObject().GetComponent<Skyhoist::UnitSpawner>() : nullptr;
    if (!spawner) {
        throw Failure(levelFile, spawnerPath, "expected an object with a UnitSpawner");
    }
    spawner->GeneratePosition();
    const std::vector<Platform::Vec2> positions = spawner->SpawnPositionList();

    // An ordered document keeps the keys in the order the file has them, so the rewrite does not
    // shuffle the designer's fields.
    Json document;
    std::ifstream{levelFile} >> document;
    // The mark goes in without its quotes, since dump adds them again; WithPositions then replaces
    // mark and quotes together, leaving an array where the string stood.
    SpawnerEntry(document, names, levelFile, spawnerPath)["_spawnPositionList"] =
        std::string_view{PositionsMark}.substr(1, std::string_view{PositionsMark}.size() - 2);
    // Staged, so a failure on the way never leaves the designer half a level.
    const std::string text = WithPositions(Compact(document.dump(2)), positions) + "\n";
    StagedFile out{levelFile, "level file"};
    std::fwrite(text.data(), 1, text.size(), out.Stream());
    out.Commit();
    return static_cast<int>(positions.size());
}

}  // namespace Runner
