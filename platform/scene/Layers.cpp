/*
 * Holds two process-wide tables, layer names and collision masks, both indexed by layer number.
 * Each is a function-local static filled on first use, so code running during static
 * initialisation finds it ready. The other functions reach them through Names() or Masks().
 */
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
        // Unnamed layers hold an empty string, so without the empty check a search for "" would
        // return 3, the first unnamed layer of the initial table.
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

std::array<std::uint32_t, Layers::Count>& Layers::Masks() {
    static std::array<std::uint32_t, Count> masks = [] {
        std::array<std::uint32_t, Count> all;
        all.fill(~0u);
        return all;
    }();
    return masks;
}

bool Layers::Collide(int a, int b) {
    assert(a >= 0 && a < Count && b >= 0 && b < Count);
    return (Masks()[a] >> b) & 1u;
}

void Layers::SetCollide(int a, int b, bool collide) {
    assert(a >= 0 && a < Count && b >= 0 && b < Count);
    auto& masks = Masks();
    // The matrix stays symmetric: a pair touches both ways or not at all.
    if (collide) {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        // SetCollide(4, 5, false) clears bit 5 of masks[4], which leaves 0xFFFFFFDF if it was
        // full, and bit 4 of masks[5].
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
}

void Layers::CollideAll() { Masks().fill(~0u); }

std::uint32_t Layers::CollisionMask(int layer) {
    assert(layer >= 0 && layer < Count);
    return Masks()[layer];
}

}  // namespace Platform
