#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/maths/Maths.h"
#include "platform/scene/Component.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The procedural shapes a mesh filter can hold. Each fills a box of the filter's
// size centred on its object; the round ones stand along y.
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Plane };

// The shape names the data uses, in the order of MeshShape.
inline constexpr std::array<std::string_view, 6> MeshShapeNames{"box",      "sphere", "capsule",
                                                                "cylinder", "cone",   "plane"};

// The shape `name` denotes, or none.
std::optional<MeshShape> MeshShapeNamed(std::string_view name);

// The mesh its object's MeshRenderer draws: a procedural shape and its size.
// A sphere of size [d, d, d] has diameter d; a capsule, cylinder or cone of size
// [d, h, d] has diameter d and height h (the capsule's caps included); a plane
// of size [w, 0, l] lies in x and z facing +y.
class MeshFilter : public Component {
public:
    static void DeclareFields(FieldDeclarations<MeshFilter>& fields);

    MeshShape Shape() const;
    Vec3 Size() const { return _size; }

private:
    std::string _shape = "box";
    Vec3 _size{1.0f};
};

}  // namespace Platform
