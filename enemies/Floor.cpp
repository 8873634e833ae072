#include "enemies/Floor.h"

#include "enemies/Cell.h"

#include <algorithm>

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(Floor, "Floor");

void Floor::DeclareFields(Platform::FieldDeclarations<Floor>& fields) {
    fields.Add("_cellArray", &Floor::_cellArray);
}

void Floor::OnCreate() { _floorYPosition = GetTransform().GetPosition().y; }

void Floor::OnEnable() {
    for (const auto& cell : _cellArray) {
        if (Cell* target = cell.Get()) {
            target->CellClear.AddListener<&Floor::OnCellClear>(this);
        }
    }
}

// A cell destroyed since it was listened to needs no unsubscribing: its channel went with it.
void Floor::OnDisable() {
    for (const auto& cell : _cellArray) {
        if (Cell* target = cell.Get()) {
            target->CellClear.RemoveListener<&Floor::OnCellClear>(this);
        }
    }
}

// A cell the data left empty, or one destroyed since, cannot be clear.
void Floor::OnCellClear() {
    const bool allClear = std::all_of(_cellArray.begin(), _cellArray.end(), [](const auto& cell) {
        const Cell* target = cell.Get();
        return target && target->IsClear();
    });
    if (allClear) {
        FloorClear.Invoke();
    }
}

}  // namespace Skyhoist
