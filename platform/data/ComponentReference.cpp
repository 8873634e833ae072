#include "platform/data/ComponentReference.h"

#include "platform/animation/AnimationClip.h"
#include "platform/data/JsonText.h"
#include "platform/fields/ComponentType.h"
#include "platform/scene/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

// A default as data would write it; links read as null.
std::string AsJson(const FieldValue& value) {
    struct Writer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return ShortestText(v); }
        std::string operator()(const std::string& v) const { return nlohmann::json(v).dump(); }
        std::string operator()(Vec2 v) const {
            return "[" + ShortestText(v.x) + ", " + ShortestText(v.y) + "]";
        }
        std::string operator()(Vec3 v) const {
            return "[" + ShortestText(v.x) + ", " + ShortestText(v.y) + ", " + ShortestText(v.z) +
                   "]";
        }
        std::string operator()(NodeLink) const { return "null"; }
        std::string operator()(const TemplatePtr& v) const {
            return v ? "{\"template\": " + nlohmann::json(v->Name()).dump() + "}" : "null";
        }
        std::string operator()(const ClipPtr& v) const {
            return v ? "{\"clip\": " + nlohmann::json(v->File()).dump() + "}" : "null";
        }
        std::string operator()(const FloatCurve& curve) const {
            std::string text = "[";
            for (const CurveKey& key : curve.Keys()) {
                text += (text.size() > 1 ? ", " : "") + std::string{"{\"time\": "} +
                        ShortestText(key.time) + ", \"value\": " + ShortestText(key.value) +
                        ", \"inTangent\": " + ShortestText(key.inTangent) +
                        ", \"outTangent\": " + ShortestText(key.outTangent) + "}";
            }
            return text + "]";
        }
        std::string operator()(const RecordValue& record) const {
            std::string text = "{";
            for (const auto& [field, value] : record.fields) {
                text += (text.size() > 1 ? ", " : "") + nlohmann::json(field->Name()).dump() +
                        ": " + AsJson(value);
            }
            return text + "}";
        }
        std::string operator()(const std::vector<FieldValue>& list) const {
            std::string text = "[";
            for (const FieldValue& element : list) {
                text += (text.size() > 1 ? ", " : "") + AsJson(element);
            }
            return text + "]";
        }
    };
    return std::visit(Writer{}, value.value);
}

std::string TableCell(std::string text) {
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) {
        text.insert(at, "\\");
    }
    return text;
}

// What the data must keep to besides the field's type: for a list each element, for a
// vector each component lies in the range.
std::string EditorRangeText(const FieldInfo& field) {
    std::string text;
    const auto add = [&text](const std::string& rule) {
        text += (text.empty() ? "" : ", ") + rule;
    };
    if (const auto& range = field.EditorRange()) {
        add((field.AllowsZero() ? "0, or " : "") + ShortestText(range->min) + " to " +
            ShortestText(range->max));
    }
    if (field.IsOrdered()) {
        add("x ≤ y");
    }
    if (field.IsNonZero()) {
        add("not zero");
    }
    if (!field.SameLengthAs().empty()) {
        add("as many as `" + field.SameLengthAs() + "`");
    }
    return text;
}

void WriteType(std::ostream& out, const ComponentType& type) {
    out << "### " << type.Name() << "\n\n";
    if (type.Fields().empty()) {
        out << "No authored fields.\n";
        return;
    }
    const std::unique_ptr<Component> fresh = type.Create();
    out << "| Field | Type | Default | Editor range | Required |\n"
        << "|---|---|---|---|---|\n";
    for (const auto& field : type.Fields()) {
        out << "| `" << field->Name() << "` | " << field->Type().Describe() << " | `"
            << TableCell(AsJson(field->Read(*fresh))) << "` | " << EditorRangeText(*field) << " | "
            << (field->IsRequired() ? "yes" : "") << " |\n";
    }
}

}  // namespace

void WriteComponentReference(std::ostream& out) {
    WriteComponentReference(out, ComponentRegistry::Instance().All());
}

void WriteComponentReference(std::ostream& out, std::span<const ComponentType* const> types) {
    if (types.empty()) {
        out << "No components are registered.\n";
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
        out << (i ? "\n" : "");
        WriteType(out, *types[i]);
    }
}

}  // namespace Platform
