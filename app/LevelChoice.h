#pragma once

#include "platform/fields/FieldValue.h"
#include "platform/scene/ObjectTemplate.h"

namespace Runner {

// The scene with its game loop's level list narrowed to the one level given, so a
// designer (or a test) can play any level from the start. Throws, naming the scene,
// when no object of the scene holds a level list.
Platform::TemplatePtr WithOnlyLevel(const Platform::ObjectTemplate& scene,
                                    Platform::TemplatePtr level);

}  // namespace Runner
