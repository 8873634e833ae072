#pragma once

#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Skyhoist {

// A shooter's one bullet, copied beside the shooter (under the shooter's parent, or at
// the top of the scene for a shooter at the top): never under the shooter, whose
// turning would drag a shot along, and inside the level, so it goes when the level
// is cleared.
Platform::SceneObject& MakeShooterBullet(const Platform::ObjectTemplate& bulletTemplate,
                                         const Platform::Transform& shooter);

}  // namespace Skyhoist
