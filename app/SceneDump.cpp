/*
 * Turns a scene into one JSON document with its name, the frame count and two flat lists. The
 * first holds each object with its components and their field values, the second only the objects
 * that show text, an image or a button. Both come from walking the transform tree from the roots,
 * parents before their children, and each entry carries its path, since the nesting itself is not
 * kept. The scene is only read.
 */
#include "app/SceneDump.h"

#include "platform/data/FieldValueText.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace Runner {
namespace {

nlohmann::ordered_json Triple(Platform::Vec3 v) { return {v.x, v.y, v.z}; }

// A value that is no JSON (a float that went infinite) is kept as its text.
nlohmann::ordered_json ValueOf(const Platform::FieldValue& value) {
    const std::string text = Platform::FieldValueText(value);
    // The false turns exceptions off, so text that does not parse comes back as a discarded value.
    // "1.5" thus becomes a number, while "inf" stays a string.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::ordered_json(text) : parsed;
}

// The component's class, whether it is switched on, and each authored field as it is now.
nlohmann::ordered_json DumpComponent(const Platform::Component& component) {
    // Made an object from the start, so a component without fields dumps as {} and not null.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // typeid on a reference to a polymorphic object gives its actual class, not the base. A class
    // the registry does not find is still listed, with empty fields.
    if (const auto* type = Platform::ComponentRegistry::Instance().Find(typeid(component))) {
        for (const auto& field : type->Fields()) {
            fields[field->Name()] = ValueOf(field->Read(component));
        }
    }
    return {{"type", Platform::ComponentTypeName(component)},
            {"enabled", component.IsEnabled()},
            {"fields", std::move(fields)}};
}

// Appends the object and then everything below it to the one list in `out`. Inactive objects are
// not filtered out; their two active flags tell them apart.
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

nlohmann::ordered_json Quad(Platform::Color c) { return {c.r, c.g, c.b, c.a}; }

// A user-interface element as the player sees it: shown or not, its text and
// colour, and where it is on the screen in pixels (x right, y up), which is
// where an input script presses a button.
void DumpElement(const Platform::SceneObject& object, nlohmann::ordered_json& out) {
    const auto* image = object.GetComponent<Platform::UIImage>();
    const auto* text = object.GetComponent<Platform::UIText>();
    const auto* button = object.GetComponent<Platform::UIButton>();
    // Leaves out only this object: DumpElements still goes on to its children, so a button under a
    // plain container is found.
    if (!image && !text && !button) {
        return;
    }
    // "active" here is the state within the hierarchy, unlike the "active" in DumpObject, which is
    // the object's own switch.
    nlohmann::ordered_json element = {{"path", object.GetTransform().GetPath()},
                                      {"active", object.IsActiveInHierarchy()}};
    // The keys from here on appear only when the object has the component behind them, so a reader
    // must expect any of them to be missing.
    if (text) {
        element["text"] = text->Text();
        element["textColor"] = Quad(text->GetColor());
    }
    if (image) {
        element["color"] = Quad(image->GetColor());
    }
    if (button) {
        element["interactable"] = button->IsInteractable();
    }
    if (const auto* rect = object.GetComponent<Platform::RectTransform>()) {
        const Platform::UIRect screen = rect->ScreenRect();
        // The order is left, bottom, right, top. For [100, 200, 300, 260] the centre to press is
        // (200, 230).
        element["screenRect"] = {screen.min.x, screen.min.y, screen.max.x, screen.max.y};
    }
    out.push_back(std::move(element));
}

void DumpElements(const Platform::SceneObject& object, nlohmann::ordered_json& out) {
    DumpElement(object, out);
    for (const Platform::Transform* child : object.GetTransform().Children()) {
        DumpElements(child->GetSceneObject(), out);
    }
}

}  // namespace

nlohmann::ordered_json DumpScene(const Platform::Scene& scene) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const Platform::Transform* root : scene.Roots()) {
        DumpObject(root->GetSceneObject(), objects);
    }
    // A second walk, so an element of the interface appears in both lists and its path joins the
    // two entries.
    nlohmann::ordered_json ui = nlohmann::ordered_json::array();
    for (const Platform::Transform* root : scene.Roots()) {
        DumpElements(root->GetSceneObject(), ui);
    }
    return {{"scene", scene.GetName()},
            {"frame", scene.GetEngine().Clock().FrameCount()},
            {"objects", std::move(objects)},
            {"ui", std::move(ui)}};
}

}  // namespace Runner
