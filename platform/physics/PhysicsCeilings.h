#pragma once

#include "platform/fields/ComponentCeiling.h"

namespace Platform {

// Far above any level: the longest ladder is 101 bodies and 100 hinges and a
// ragdoll about 11 bodies and 10 joints, so that ladder with a few dozen
// ragdolls stays under a third of these. They keep a hostile file, or a
// spawner run wild, from growing a world without end.
inline constexpr ComponentCeiling BodyCeiling{"physics bodies", 2000};
inline constexpr ComponentCeiling JointCeiling{"physics joints", 2000};

}  // namespace Platform
