#pragma once

#include "platform/FieldValue.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace Platform {

// Bad data in a scene or template file. The message is one line naming the
// file, the object's path, the component, the field, what was expected and
// what was found.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads scene and template files (JSON) under one assets folder, each file
// once. Templates that place other templates are expanded as they load.
class TemplateLibrary {
public:
    // Reads the project's layer names from `layers.json` in the root, if any.
    explicit TemplateLibrary(std::filesystem::path assetsRoot);

    // The template in `file`: relative to the assets root, or absolute.
    // Throws DataError on bad data; never half-loads.
    TemplatePtr Load(const std::filesystem::path& file);

    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
    std::map<std::filesystem::path, TemplatePtr> _loaded;
};

} // namespace Platform
