#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The shapes a mesh filter can hold. Each procedural one fills a box of the
// filter's size centred on its object; the round ones stand along y. A custom
// mesh is authored as vertex and index lists.
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Custom };

// The shape names the data uses, in the order of MeshShape.
inline constexpr std::array<std::string_view, 7> MeshShapeNames{
    "box", "sphere", "capsule", "cylinder", "cone", "plane", "custom"};

// The shape `name` denotes, or none.
std::optional<MeshShape> MeshShapeNamed(std::string_view name);

// The mesh its object's MeshRenderer draws. A sphere of size [d, d, d] has
// diameter d; a capsule, cylinder or cone of size [d, h, d] has diameter d and
// height h (the capsule's caps included); a plane of size [w, 0, l] lies in x
// and z facing +y. A custom mesh lists its vertices in the object's own space
// (the size is not applied), its triangles as three indices each, wound
// counter-clockwise seen from the front, and optionally how many indices each
// sub-mesh takes, in order (one per material of the renderer).
class MeshFilter : public Component {
public:
    static void DeclareFields(FieldDeclarations<MeshFilter>& fields);

    MeshShape Shape() const;
    Vec3 Size() const { return _size; }

    // The filter's mesh as an object code can read, shared by everyone who asks:
    // the authored lists, or the procedural shape built at the filter's size.
    // Made the first time it is asked for.
    const MeshPtr& SharedMesh() const;
    // Puts `mesh` in place of the filter's mesh; null goes back to the authored shape.
    void SetSharedMesh(MeshPtr mesh);
    // The filter's own copy of its mesh, made from the shared one the first time and
    // put in its place, so moving its vertices changes no other user.
    Mesh& GetMesh();
    // Whether the renderer draws a mesh object rather than one of the window's
    // shared unit shapes: a custom shape, or one that code has asked for.
    bool HasMeshObject() const { return _mesh != nullptr || Shape() == MeshShape::Custom; }

private:
    MeshPtr BuildMesh() const;

    std::string _shape = "box";
    Vec3 _size{1.0f};
    std::vector<Vec3> _vertices;
    std::vector<int> _triangles;
    std::vector<int> _subMeshSizes;
    mutable MeshPtr _mesh;  // made on first use
    bool _ownsCopy = false;
};

}  // namespace Platform
