#pragma once

#include <string_view>

namespace Platform {

// The most components of one kind a scene may hold, such as the physics world's bodies. A
// component class counts against one by naming it as `static constexpr const ComponentCeiling*
// Ceiling`; derived classes count against their base's. The loader refuses a file whose tree,
// placements expanded, holds more; what copies made at run time add is the owner's to refuse.
struct ComponentCeiling {
    std::string_view what;  // plural, for messages: "physics bodies"
    int limit;
};

}  // namespace Platform
