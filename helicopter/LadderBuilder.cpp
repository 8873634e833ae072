/*
 * Has the referenced ladder build its list of rungs while this component is being created, and
 * does nothing without a ladder.
 */
#include "helicopter/LadderBuilder.h"

namespace Skyhoist {

SKYHOIST_REGISTER_COMPONENT(LadderBuilder, "LadderBuilder");

void LadderBuilder::DeclareFields(Platform::FieldDeclarations<LadderBuilder>& fields) {
    fields.Add("_ladder", &LadderBuilder::_ladder).Required();
}

void LadderBuilder::OnCreate() {
    if (LadderChain* ladder = _ladder.Get()) {
        ladder->InitializeLadder();
    }
}

}  // namespace Skyhoist
