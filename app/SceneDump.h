#pragma once

#include "platform/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace Runner {

// Every live object of the scene, top of the scene first, depth first: its
// path, active flag, layer, world pose and its components, each with its class,
// its enabled flag and every authored field's current value, written as level
// data writes it (links as the path of the object they name now). Then "ui":
// each user-interface element (an object with an image, a text or a button):
// whether it shows, its text and colours, and its rectangle in screen pixels.
nlohmann::ordered_json DumpScene(const Platform::Scene& scene);

}  // namespace Runner
