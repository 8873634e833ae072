/*
 * Keeps a material's colour finite and each channel within 0 to 1, and makes separate copies of a
 * material. The constructor goes through SetColor, so a starting colour obeys the same rule.
 */
#include "platform/render/Material.h"

#include "platform/diagnostics/DebugLog.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <cmath>
#include <utility>

namespace Platform {
namespace {

bool IsFinite(Color color) {
    return std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b) &&
           std::isfinite(color.a);
}

}  // namespace

Material::Material(std::string name, std::string file, Color color, bool enableInstancing)
    : _name(std::move(name)),
      _file(std::move(file)),
      _color(Color{1.0f}),
      _enableInstancing(enableInstancing) {
    // White is already in place, so a colour refused here leaves the material white.
    SetColor(color);
}

void Material::SetColor(Color color) {
    if (!IsFinite(color)) {
        // Logs once per material, so a bad colour set every frame does not flood the log.
        if (!_refusedOnce) {
            _refusedOnce = true;
            DebugLog::Write("Material '" + _name +
                            "': a colour that is not finite was refused; the last one is kept");
        }
        return;
    }
    _color = glm::clamp(color, Color{0.0f}, Color{1.0f});
}

MaterialPtr Material::InstanceCopy() const {
    // A copy of a copy keeps its name, so the suffix is not repeated.
    auto copy = std::make_shared<Material>(_instance ? _name : _name + " (Instance)", _file, _color,
                                           _enableInstancing);
    copy->_instance = true;
    return copy;
}

}  // namespace Platform
