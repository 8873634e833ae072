#include "app/PositionGenerator.h"

#include "enemies/UnitSpawner.h"
#include "platform/Engine.h"
#include "platform/ObjectTemplate.h"
#include "platform/Scene.h"
#include "platform/data/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Runner {
namespace {

using Json = nlohmann::ordered_json;

std::runtime_error Failure(const std::filesystem::path& file, const std::string& path,
                           const std::string& what) {
    return std::runtime_error{file.string() + ": object '" + path + "': " + what};
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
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
    for (std::size_t i = 1; i < names.size(); ++i) {
        Json* next = nullptr;
        if (node->contains("children") && (*node)["children"].is_array()) {
            for (Json& child : (*node)["children"]) {
                if (child.is_object() && child.value("name", "") == names[i]) {
                    next = &child;
                    break;
                }
            }
        }
        if (!next || next->contains("template")) {
            throw Failure(file, path, "expected a spawner written in this file, not inside a "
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

} // namespace

int GeneratePositions(const std::filesystem::path& assets, const std::filesystem::path& file,
                      const std::string& spawnerPath) {
    // A path on the command line counts from where the designer stands.
    const std::filesystem::path levelFile = std::filesystem::absolute(file);
    Platform::TemplateLibrary library{assets};
    const Platform::TemplatePtr level = library.Load(levelFile);  // validates the whole file

    Platform::Engine engine;
    Platform::SceneObject& copy = engine.GetScene().Instantiate(*level);
    const std::vector<std::string> names = SplitPath(spawnerPath);
    Platform::Transform* object =
        names.front() == copy.GetName()
            ? copy.GetTransform().Find(spawnerPath.substr(std::min(spawnerPath.size(),
                                                                   names.front().size() + 1)))
            : nullptr;
    Skyhoist::UnitSpawner* spawner =
        object ? object->GetSceneObject().GetComponent<Skyhoist::UnitSpawner>() : nullptr;
    if (!spawner) {
        throw Failure(levelFile, spawnerPath, "expected an object with a UnitSpawner");
    }
    spawner->GeneratePosition();
    Json positions = Json::array();
    for (const Platform::Vec2& p : spawner->SpawnPositionList().value_or(
             std::vector<Platform::Vec2>{})) {
        positions.push_back({p.x, p.y});
    }

    Json document;
    std::ifstream{levelFile} >> document;
    SpawnerEntry(document, names, levelFile, spawnerPath)["_spawnPositionList"] = positions;
    std::ofstream out{levelFile};
    if (!out) {
        throw Failure(levelFile, spawnerPath, "cannot write the level file back");
    }
    out << document.dump(2) << '\n';
    return static_cast<int>(positions.size());
}

} // namespace Runner
