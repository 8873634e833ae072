#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// A set of the 32 physics layers, one bit per layer.
struct LayerBits {
    std::uint32_t bits = 0;

    static constexpr LayerBits Of(int layer) { return {1u << layer}; }
    static constexpr LayerBits All() { return {0xFFFFFFFFu}; }

    constexpr bool Contains(int layer) const { return (bits >> layer) & 1u; }
    friend constexpr LayerBits operator|(LayerBits a, LayerBits b) { return {a.bits | b.bits}; }
    friend constexpr bool operator==(LayerBits, LayerBits) = default;
};

// The project's table of 32 named layers. Layer 0 is "Default"; the game's
// data names the others.
class Layers {
public:
    static constexpr int Count = 32;

    Layers() = delete;

    // Index of the named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);

    // Gives layer `index` a name; an empty name frees it.
    static void Define(int index, std::string name);

    // Which layer pairs touch in the physics world: every pair does until told not to.
    static bool Collide(int a, int b);
    static void SetCollide(int a, int b, bool collide);
    static void CollideAll();
    // The layers that `layer` touches, one bit each.
    static std::uint32_t CollisionMask(int layer);

private:
    static std::array<std::string, Count>& Names();
    static std::array<std::uint32_t, Count>& Masks();
};

}  // namespace Platform
