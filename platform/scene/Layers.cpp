#include "platform/scene/Layers.h"

#include <cassert>

namespace Platform {

std::array<std::string, Layers::Count>& Layers::Names() {
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> initial;
        initial[0] = "Default";
        initial[1] = "TransparentFX";
        initial[2] = "Ignore Raycast";
        initial[4] = "Water";
        initial[5] = "UI";
        return initial;
    }();
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int layer = 0; layer < Count; ++layer) {
        if (!name.empty() && names[layer] == name) {
            return layer;
        }
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[layer] : none;
}

void Layers::Define(int index, std::string name) {
    assert(index >= 0 && index < Count && "a layer index runs from 0 to 31");
    Names()[index] = std::move(name);
}

}  // namespace Platform
