#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"

namespace Platform {

// The scene's physics settings, applied to the engine as the scene starts.
// Hinge chains such as rope ladders stay tight at 1/120 s; longer steps let
// them stretch under hard manoeuvres.
class PhysicsSettings : public Component {
public:
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    static void DeclareFields(FieldDeclarations<PhysicsSettings>& fields);

protected:
    void OnCreate() override;

private:
    float _fixedDeltaTime = 1.0f / 120.0f;
};

}  // namespace Platform
