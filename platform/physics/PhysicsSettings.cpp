/*
 * Hands the scene's fixed step length to the engine when the component is created; the declared
 * range allows 20 to 1000 steps a second.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(PhysicsSettings, "PhysicsSettings");

void PhysicsSettings::DeclareFields(FieldDeclarations<PhysicsSettings>& fields) {
    fields.Add("_fixedDeltaTime", &PhysicsSettings::_fixedDeltaTime).Range(0.001f, 0.05f);
}

void PhysicsSettings::OnCreate() { GetScene().GetEngine().SetFixedDeltaTime(_fixedDeltaTime); }

}  // namespace Platform
