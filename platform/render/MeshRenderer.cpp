/*
 * Holds the material slots of a renderer and hands out private copies on request. InstanceMaterial
 * swaps a slot's shared material for a copy and records it in _instances, which is how later calls
 * tell the two apart.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace Platform {

SKYHOIST_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

void MeshRenderer::DeclareFields(FieldDeclarations<MeshRenderer>& fields) {
    fields.AddEnabledFlag("_enabled");
    fields.Add("_materials", &MeshRenderer::_materials);
}

MaterialPtr MeshRenderer::GetMaterial(std::size_t index) const {
    return index < _materials.size() ? _materials[index] : nullptr;
}

void MeshRenderer::SetMaterials(std::vector<MaterialPtr> materials) {
    _materials = std::move(materials);
}

bool MeshRenderer::SetMaterial(std::size_t index, MaterialPtr material) {
    if (index >= _materials.size()) {
        return false;
    }
    _materials[index] = std::move(material);
    return true;
}

Material* MeshRenderer::InstanceMaterial(std::size_t index) {
    if (index >= _materials.size() || !_materials[index]) {
        return nullptr;
    }
    MaterialPtr& slot = _materials[index];
    // Ownership goes by pointer, not by slot, so a copy moved to another slot is still recognised
    // and not copied again.
    if (std::find(_instances.begin(), _instances.end(), slot) == _instances.end()) {
        slot = slot->InstanceCopy();
        // Copies since replaced in every slot are no longer this renderer's to keep.
        std::erase_if(_instances, [this](const MaterialPtr& made) {
            return std::find(_materials.begin(), _materials.end(), made) == _materials.end();
        });
        // Added after the pruning; the list is pruned only when a new copy is made, so a replaced
        // copy stays held until then.
        _instances.push_back(slot);
    }
    return slot.get();
}

}  // namespace Platform
