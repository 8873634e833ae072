#include "app/SceneDump.h"

#include "platform/data/FieldValueText.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"

namespace Runner {
namespace {

nlohmann::ordered_json Triple(Platform::Vec3 v) { return {v.x, v.y, v.z}; }

// A value that is no JSON (a float that went infinite) is kept as its text.
nlohmann::ordered_json ValueOf(const Platform::FieldValue& value) {
    const std::string text = Platform::FieldValueText(value);
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json(text) : parsed;
}

// The component's class, whether it is switched on, and each authored field as it is now.
nlohmann::ordered_json DumpComponent(const Platform::Component& component) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    if (const auto* type = Platform::ComponentRegistry::Instance().Find(typeid(component))) {
        for (const auto& field : type->Fields()) {
            fields[field->Name()] = ValueOf(field->Read(component));
        }
    }
    return {{"type", Platform::ComponentTypeName(component)},
            {"enabled", component.IsEnabled()},
            {"fields", std::move(fields)}};
}

void DumpObject(const Platform::SceneObject& object, nlohmann::ordered_json& out) {
    const Platform::Transform& transform = object.GetTransform();
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& component : object.Components()) {
        components.push_back(DumpComponent(*component));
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
