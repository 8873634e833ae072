#pragma once

#include "core/GameEvent.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Skyhoist {

class Cell;

// A floor of a rescue building: a row of cells with trapped soldiers. It
// listens to its cells while enabled and says when all of them are clear.
class Floor : public Platform::Component {
public:
    // Raised when every cell of the floor is clear; one channel per floor.
    GameEvent<> FloorClear{"FloorClear"};

    // The floor's world height, taken when it was made.
    float FloorYPosition() const { return _floorYPosition; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(Platform::FieldDeclarations<Floor>& fields);

private:
    void OnCellClear();

    std::vector<Platform::Ref<Cell>> _cellArray;
    float _floorYPosition = 0.0f;
};

}  // namespace Skyhoist
