#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/fields/FieldValue.h"
#include "platform/scene/ObjectTemplate.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

// The node at `path` (names joined by '/') below `root`, made with any missing parents;
// nodes already there are reused.
inline Platform::TemplateNode& AddPath(Platform::TemplateNode& root, std::string_view path) {
    Platform::TemplateNode* at = &root;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string name{path.substr(0, slash)};
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        auto child = std::find_if(at->children.begin(), at->children.end(),
                                  [&name](const auto& c) { return c.name == name; });
        if (child == at->children.end()) {
            at->children.push_back({.name = name});
            child = at->children.end() - 1;
        }
        at = &*child;
    }
    return *at;
}

// A template tree built in code. Node links are depth-first indices, so objects are all
// placed first and linked afterwards.
class TemplateTreeBuilder {
public:
    explicit TemplateTreeBuilder(std::string name) : _root{.name = std::move(name)} {}

    // The node at `path` below the root, made (with any missing parents) if need be.
    Platform::TemplateNode& At(std::string_view path) { return AddPath(_root, path); }
    void Place(std::string_view path, Platform::Vec3 localPosition) {
        At(path).localPosition = localPosition;
    }

    // Valid until the tree changes shape.
    Platform::FieldValue Link(std::string_view path) const {
        int index = 0;
        if (!Find(_root, path, index)) {
            throw std::logic_error("no node " + std::string(path));
        }
        return {Platform::NodeLink{index}};
    }

    // A registered component with authored fields, on the node at `path`.
    void AddComponent(std::string_view path, std::string_view type,
                      std::vector<std::pair<std::string, Platform::FieldValue>> fields = {}) {
        const Platform::ComponentType* registered =
            Platform::ComponentRegistry::Instance().Find(type);
        if (!registered) {
            throw std::logic_error("no component " + std::string(type));
        }
        Platform::ComponentRecipe recipe{registered, {}};
        for (auto& [name, value] : fields) {
            const Platform::FieldInfo* field = registered->FindField(name);
            if (!field) {
                throw std::logic_error("no field " + name + " on " + std::string(type));
            }
            recipe.values.emplace_back(field, std::move(value));
        }
        At(path).components.push_back(std::move(recipe));
    }

    std::shared_ptr<const Platform::ObjectTemplate> Build() {
        const std::string name = _root.name;
        return std::make_shared<const Platform::ObjectTemplate>(name, std::move(_root));
    }

private:
    // Whether `path` names a node below `node`; `index` counts the nodes walked past.
    static bool Find(const Platform::TemplateNode& node, std::string_view path, int& index) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        for (const Platform::TemplateNode& child : node.children) {
            ++index;
            if (child.name == head) {
                return slash == std::string_view::npos ||
                       Find(child, path.substr(slash + 1), index);
            }
            index += Count(child);
        }
        return false;
    }
    static int Count(const Platform::TemplateNode& node) {
        int count = 0;
        for (const Platform::TemplateNode& child : node.children) {
            count += 1 + Count(child);
        }
        return count;
    }

    Platform::TemplateNode _root;
};

}  // namespace Testing
