#pragma once

namespace Platform {

class ObjectTemplate;

// Throws DataError for the first component recipe, in depth-first order, that leaves a
// required field out or sets it to null. Run on a complete tree: overrides from the
// files that place a template may still set what the template leaves out.
void CheckRequiredFields(const ObjectTemplate& loaded);

}  // namespace Platform
