#pragma once

namespace Platform {

class ObjectTemplate;

// Throws DataError for the first mesh filter, depth first, whose vertex lists
// cannot make a mesh: lists on a procedural shape, a custom shape with fewer than
// three vertices, a triangle list that is not whole triangles or points past the
// vertices, or sub-mesh sizes that are not whole triangles or do not add up to
// the triangle list.
void CheckMeshLists(const ObjectTemplate& loaded);

}  // namespace Platform
