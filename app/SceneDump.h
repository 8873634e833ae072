#pragma once

#include "platform/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace Runner {

// Every live object of the scene, top of the scene first, depth first: its
// path, active flag, layer, world pose and the names of its components.
nlohmann::ordered_json DumpScene(const Platform::Scene& scene);

}  // namespace Runner
