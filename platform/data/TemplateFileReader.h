#pragma once

#include "platform/data/TemplateSource.h"
#include "platform/scene/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ComponentSamples;
class FieldReader;
class NodeIndex;

// Reads the JSON of one scene or template file into its tree of objects. Templates the
// file places are expanded in place, so a copy needs nothing but the tree. Objects are
// read first and fields after, once every object a field may refer to is in the tree.
class TemplateFileReader {
public:
    TemplateFileReader(std::string_view file, TemplateSource& templates, ComponentSamples& samples)
        : _file(file), _templates(templates), _samples(samples) {}

    // The root defaults to `defaultName` when the file gives it none.
    TemplateNode Read(const nlohmann::json& document, std::string_view defaultName);

private:
    // A component written in this file, whose fields are read once the tree is complete.
    struct PendingComponent {
        int object;
        std::size_t component;
        const nlohmann::json* body;
    };
    // The overrides of a placement, whose template's objects are [first, end) in the tree.
    struct PendingOverrides {
        int first;
        int end;
        TemplatePtr placed;
        const nlohmann::json* overrides;
    };

    void ReadObject(const nlohmann::json& object, TemplateNode& node, const std::string& path,
                    int depth);
    void ReadChildren(const nlohmann::json& children, TemplateNode& parent, const std::string& path,
                      int depth);
    TemplateNode ReadChild(const nlohmann::json& child, const std::string& parentPath,
                           const std::string& where, int depth);
    TemplateNode ReadPlacement(const nlohmann::json& placement, const std::string& parentPath,
                               const std::string& where, int depth);
    void ReadPose(const nlohmann::json& object, TemplateNode& node, const std::string& path);
    void ReadComponents(const nlohmann::json& components, TemplateNode& node, int object,
                        const std::string& path);
    int TakeObjects(int count, const std::string& path);

    void ReadFields(FieldReader& reader, const NodeIndex& objects);
    void ApplyOverrides(FieldReader& reader, const NodeIndex& objects);
    void ApplyOverridesOf(FieldReader& reader, const NodeIndex& objects, int target,
                          const nlohmann::json& byType);
    void ReadField(FieldReader& reader, ComponentRecipe& recipe, const std::string& path,
                   const std::string& name, const nlohmann::json& value);

    std::string_view _file;
    TemplateSource& _templates;
    ComponentSamples& _samples;
    int _objectCount = 0;
    std::vector<PendingComponent> _components;
    std::vector<PendingOverrides> _overrides;
};

}  // namespace Platform
