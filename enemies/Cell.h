#pragma once

#include "core/GameEvent.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Skyhoist {

class SquadMember;

// A cell of a rescue building holding one trapped soldier. It turns clear once,
// when its soldier is rescued, and tells whoever listens (its floor).
class Cell : public Platform::Component {
public:
    // Raised when the cell's soldier is rescued; one channel per cell.
    GameEvent<> CellClear{"CellClear"};

    bool IsClear() const { return _isClear; }

    // The hook for level logic that rescues the soldier: clear from now on.
    void OnTrappedRescued();

    static void DeclareFields(Platform::FieldDeclarations<Cell>& fields);

private:
    Platform::Ref<SquadMember> _squadMember;  // the trapped soldier, for the data's sake
    bool _isClear = false;
};

}  // namespace Skyhoist
