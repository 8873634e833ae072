#pragma once

#include "platform/fields/FieldValue.h"

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ComponentSamples;

// Bad data in a scene or template file. The message is one line naming the file, the
// object's path, the component, the field, what was expected and what was found.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads scene, template, animation clip, material and sprite files (JSON, see docs/level-format.md)
// under one assets folder, each file once. Templates that place other templates are expanded as
// they load.
class TemplateLibrary {
public:
    // Reads the project's layer names from `layers.json` in the root, if any.
    explicit TemplateLibrary(std::filesystem::path assetsRoot);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The template in `file`: relative to the assets root, or absolute. Throws DataError
    // on bad data; never half-loads. Loading a file again returns the same template.
    TemplatePtr Load(const std::filesystem::path& file);
    // The animation clip in `file`, found the same way; also read once.
    ClipPtr LoadClip(const std::filesystem::path& file);
    // The material in `file`, found the same way; also read once, so every field naming
    // it shares one material.
    MaterialPtr LoadMaterial(const std::filesystem::path& file);

    const std::filesystem::path& Root() const { return _root; }

private:
    class FileSource;

    // A file as the library knows it: its canonical path, the path shown in messages
    // (under the root as given), and why it cannot be read, if it cannot.
    struct Located {
        std::filesystem::path key = {};
        std::string display = {};
        bool insideRoot = false;
        std::string problem = {};
    };
    struct Entry {
        TemplatePtr loaded;
        bool complete = false;  // required fields checked
    };

    Located Locate(const std::filesystem::path& file) const;
    // A path written in a data file, relative to that file's folder.
    Located LocateData(const std::filesystem::path& folder, std::string_view path) const;
    // Parsed and expanded; what a placement copies.
    TemplatePtr Read(const Located& file);
    // Also with every required field set; what a copy may be made of.
    TemplatePtr Complete(const Located& file);
    ClipPtr ReadClip(const Located& file);
    MaterialPtr ReadMaterial(const Located& file);
    // A picture, read once like a material; not JSON.
    SpritePtr ReadSprite(const Located& file);
    // An asset file read once and shared: `readFile(document, display, name)` makes it.
    template <class Ptr, class ReadFile>
    Ptr ReadOnce(std::map<std::filesystem::path, Ptr>& cache, const Located& file,
                 ReadFile readFile);
    // `file` found from the root, or a DataError naming why not.
    Located LocateOrFail(const std::filesystem::path& file) const;
    bool IsLoading(const std::filesystem::path& key) const;
    std::string LoadingChain(const Located& closing) const;

    std::filesystem::path _root;
    std::filesystem::path _rootKey;
    std::map<std::filesystem::path, Entry> _loaded;
    std::map<std::filesystem::path, ClipPtr> _clips;
    std::map<std::filesystem::path, MaterialPtr> _materials;
    std::map<std::filesystem::path, SpritePtr> _sprites;
    std::vector<const Located*> _loading;  // outermost first
    std::unique_ptr<ComponentSamples> _samples;
};

}  // namespace Platform
