#pragma once

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace Platform {

// Red, green, blue and alpha, each from 0 to 1.
using Color = glm::vec4;

class Material;
using MaterialPtr = std::shared_ptr<Material>;

// How a renderer colours what it draws: a colour with alpha (the shader honours
// alpha, so a material below 1 looks translucent) and whether the window may
// draw many users of it as one instanced batch.
//
// A material file is read once per library, and every field naming it holds
// that one material: a change made through any of them (the rotor blur fading
// its copies) shows on every user. A renderer that needs a look of its own
// asks for its own copy (`MeshRenderer::InstanceMaterial`).
class Material {
public:
    // `file` names the file it was read from, for messages and the dump; empty
    // for one made by code.
    Material(std::string name, std::string file, Color color = Color{1.0f},
             bool enableInstancing = false);

    // The file's name without `.json`; a copy adds " (Instance)" once.
    const std::string& Name() const { return _name; }
    // The file as the library shows it (under the assets root as given); a copy
    // keeps its original's.
    const std::string& File() const { return _file; }
    // Made by InstanceCopy rather than read from a file.
    bool IsInstance() const { return _instance; }

    Color GetColor() const { return _color; }
    // Each channel is kept to 0..1, so an overshooting tween stays a colour. A
    // colour with a NaN or infinite channel is refused (logged once per
    // material) and the last one kept.
    void SetColor(Color color);
    bool IsInstancingEnabled() const { return _enableInstancing; }
    void SetInstancingEnabled(bool enabled) { _enableInstancing = enabled; }

    // A new material with this one's current values, owned by whoever asked.
    MaterialPtr InstanceCopy() const;

private:
    std::string _name;
    std::string _file;
    Color _color;
    bool _enableInstancing;
    bool _instance = false;
    bool _refusedOnce = false;
};

}  // namespace Platform
