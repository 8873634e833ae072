/*
 * Copies a bullet template into the shooter's own scene, using the overload with a parent only
 * when the shooter has one to dereference.
 */
#include "squad/ShooterBullet.h"

#include "platform/scene/Scene.h"

namespace Skyhoist {

Platform::SceneObject& MakeShooterBullet(const Platform::ObjectTemplate& bulletTemplate,
                                         const Platform::Transform& shooter) {
    Platform::Scene& scene = shooter.GetSceneObject().GetScene();
    Platform::Transform* parent = shooter.GetParent();
    return parent ? scene.Instantiate(bulletTemplate, *parent) : scene.Instantiate(bulletTemplate);
}

}  // namespace Skyhoist
