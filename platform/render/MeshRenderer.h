#pragma once

#include "platform/fields/ComponentType.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <vector>

namespace Platform {

// Draws its object's mesh (its `MeshFilter`) with a list of materials, one per
// sub-mesh, while the component is enabled. Switching it on and off is the
// component's own enabled flag, authored as `_enabled`.
class MeshRenderer : public Component {
public:
    static void DeclareFields(FieldDeclarations<MeshRenderer>& fields);

    // Every slot, shared materials and this renderer's own copies alike; a slot
    // may be null, which draws nothing.
    const std::vector<MaterialPtr>& Materials() const { return _materials; }
    // The material in `index`, or null past the end.
    MaterialPtr GetMaterial(std::size_t index) const;
    // Replaces the whole list: copy it, change slots, give it back.
    void SetMaterials(std::vector<MaterialPtr> materials);
    // Puts `material` in one slot; false, changing nothing, past the end.
    bool SetMaterial(std::size_t index, MaterialPtr material);

    // This renderer's own copy of the material in `index`, made from it the first
    // time and put in the slot, so changing it changes no other user. Later calls
    // give the same copy until the slot is replaced. Null past the end or for an
    // empty slot.
    Material* InstanceMaterial(std::size_t index);

private:
    std::vector<MaterialPtr> _materials;
    std::vector<MaterialPtr> _instances;  // the copies this renderer made
};

}  // namespace Platform
