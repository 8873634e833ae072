#pragma once

namespace Platform {

class ObjectTemplate;

// Throws DataError for the first clip field of an animator, in depth-first order, whose
// clip animates a bone path that names no object, or more than one, below the
// animator's object. Run on a complete tree: placements may add the bones a template lacks.
void CheckClipBones(const ObjectTemplate& loaded);

}  // namespace Platform
