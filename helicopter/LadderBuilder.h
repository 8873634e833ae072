#pragma once

#include "helicopter/LadderChain.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Skyhoist {

// Builds the level's ladder as the level starts. The ladder has no creation
// step of its own; this stands in for the helicopter, which will build the
// ladder it owns at its own creation.
class LadderBuilder : public Platform::Component {
public:
    static void DeclareFields(Platform::FieldDeclarations<LadderBuilder>& fields);

protected:
    void OnCreate() override;

private:
    Platform::Ref<LadderChain> _ladder;
};

}  // namespace Skyhoist
