#pragma once

namespace Platform {

class ObjectTemplate;

// Throws DataError for the first component recipe, in depth-first order, whose list
// field marked SameLengthAs holds a different number of elements than its partner list
// asks for (a value left out counts with the class's default). Run on a complete tree, as
// overrides may set one list of a pair.
void CheckPairedLists(const ObjectTemplate& loaded);

}  // namespace Platform
