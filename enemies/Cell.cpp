/*
 * Marks the cell clear before raising its event, so a listener that asks IsClear already gets
 * true.
 */
#include "enemies/Cell.h"

#include "squad/SquadMember.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(Cell, "Cell");

void Cell::DeclareFields(Platform::FieldDeclarations<Cell>& fields) {
    fields.Add("_squadMember", &Cell::_squadMember);
}

void Cell::OnTrappedRescued() {
    _isClear = true;
    CellClear.Invoke();
}

}  // namespace Skyhoist
