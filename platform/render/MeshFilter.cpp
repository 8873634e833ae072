#include "platform/render/MeshFilter.h"

#include <algorithm>
#include <vector>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(MeshFilter, "MeshFilter");

std::optional<MeshShape> MeshShapeNamed(std::string_view name) {
    const auto found = std::find(MeshShapeNames.begin(), MeshShapeNames.end(), name);
    if (found == MeshShapeNames.end()) {
        return std::nullopt;
    }
    return static_cast<MeshShape>(found - MeshShapeNames.begin());
}

void MeshFilter::DeclareFields(FieldDeclarations<MeshFilter>& fields) {
    fields.Add("_shape", &MeshFilter::_shape)
        .OneOf(std::vector<std::string>{MeshShapeNames.begin(), MeshShapeNames.end()});
    fields.Add("_size", &MeshFilter::_size).Range(0.0f, 10000.0f);
}

// The data can only name a known shape; the box stands in should code ever not.
MeshShape MeshFilter::Shape() const { return MeshShapeNamed(_shape).value_or(MeshShape::Box); }

}  // namespace Platform
