#include "app/SceneDump.h"

#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"

namespace Runner {
namespace {

nlohmann::ordered_json Triple(Platform::Vec3 v) { return {v.x, v.y, v.z}; }

void DumpObject(const Platform::SceneObject& object, nlohmann::ordered_json& out) {
    const Platform::Transform& transform = object.GetTransform();
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& component : object.Components()) {
        components.push_back(Platform::ComponentTypeName(*component));
    }
    out.push_back({{"path", transform.GetPath()},
                   {"active", object.IsActiveSelf()},
                   {"activeInHierarchy", object.IsActiveInHierarchy()},
                   {"layer", Platform::Layers::LayerToName(object.GetLayer())},
                   {"position", Triple(transform.GetPosition())},
                   {"rotation", Triple(transform.GetEulerAngles())},
                   {"scale", Triple(transform.GetLossyScale())},
                   {"components", std::move(components)}});
    for (const Platform::Transform* child : transform.Children()) {
        DumpObject(child->GetSceneObject(), out);
    }
}

}  // namespace

nlohmann::ordered_json DumpScene(const Platform::Scene& scene) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const Platform::Transform* root : scene.Roots()) {
        DumpObject(root->GetSceneObject(), objects);
    }
    return {{"scene", scene.GetName()},
            {"frame", scene.GetEngine().Clock().FrameCount()},
            {"objects", std::move(objects)}};
}

}  // namespace Runner
