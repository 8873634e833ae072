/*
 * Writes a field value as JSON text by visiting its variant with one overload per kind of content.
 * Lists and records call FieldValueText again for their parts, so nested values come out in the
 * same form. References take the one-member object form in which data files name them, and empty
 * ones become null.
 */
#include "platform/data/FieldValueText.h"

#include "platform/animation/AnimationClip.h"
#include "platform/data/JsonText.h"
#include "platform/fields/ComponentType.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

#include <nlohmann/json.hpp>

namespace Platform {

std::string FieldValueText(const FieldValue& value) {
    // An alternative added to the variant needs an overload here: std::visit must be able to call
    // the writer with each of them.
    struct Writer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return ShortestText(v); }
        // dump adds the quotes and escapes what JSON cannot hold as it is, so a quote or line
        // break inside the string stays valid. It throws for text that is not UTF-8.
        std::string operator()(const std::string& v) const { return nlohmann::json(v).dump(); }
        std::string operator()(Vec2 v) const {
            return "[" + ShortestText(v.x) + ", " + ShortestText(v.y) + "]";
        }
        std::string operator()(Vec3 v) const {
            return "[" + ShortestText(v.x) + ", " + ShortestText(v.y) + ", " + ShortestText(v.z) +
                   "]";
        }
        // A node link is a number that means something only together with its template's objects,
        // which this function is not given, so a set link is written as null too.
        std::string operator()(NodeLink) const { return "null"; }
        std::string operator()(ObjectLink link) const {
            return link.object
                       ? "{\"object\": " +
                             nlohmann::json(link.object->GetTransform().GetPath()).dump() + "}"
                       : "null";
        }
        std::string operator()(const TemplatePtr& v) const {
            return v ? "{\"template\": " + nlohmann::json(v->Name()).dump() + "}" : "null";
        }
        std::string operator()(const ClipPtr& v) const {
            return v ? "{\"clip\": " + nlohmann::json(v->File()).dump() + "}" : "null";
        }
        std::string operator()(const MaterialPtr& v) const {
            return v ? "{\"material\": " + nlohmann::json(v->File()).dump() + "}" : "null";
        }
        std::string operator()(const SpritePtr& v) const {
            return v ? "{\"sprite\": " + nlohmann::json(v->File()).dump() + "}" : "null";
        }
        std::string operator()(LayerBits layers) const {
            std::string text = "[";
            // Goes by layer number, so the names come out in that order whatever order they were
            // given in.
            for (int layer = 0; layer < Layers::Count; ++layer) {
                if (layers.Contains(layer)) {
                    // The opening bracket is the only character before the first item, so a size
                    // above 1 means that an item came before and a comma is due. The overloads
                    // below use the same test.
                    text += (text.size() > 1 ? ", " : "") +
                            nlohmann::json(Layers::LayerToName(layer)).dump();
                }
            }
            return text + "]";
        }
        std::string operator()(const FloatCurve& curve) const {
            std::string text = "[";
            for (const CurveKey& key : curve.Keys()) {
                // One operand has to be a std::string here, since two plain literals cannot be
                // joined with +.
                text += (text.size() > 1 ? ", " : "") + std::string{"{\"time\": "} +
                        ShortestText(key.time) + ", \"value\": " + ShortestText(key.value) +
                        ", \"inTangent\": " + ShortestText(key.inTangent) +
                        ", \"outTangent\": " + ShortestText(key.outTangent) + "}";
            }
            return text + "]";
        }
        std::string operator()(const RecordValue& record) const {
            std::string text = "{";
            // Writes only the fields the record holds, in its own order; a record without any
            // gives "{}".
            for (const auto& [field, value] : record.fields) {
                text += (text.size() > 1 ? ", " : "") + nlohmann::json(field->Name()).dump() +
                        ": " + FieldValueText(value);
            }
            return text + "}";
        }
        std::string operator()(const std::vector<FieldValue>& list) const {
            std::string text = "[";
            for (const FieldValue& element : list) {
                text += (text.size() > 1 ? ", " : "") + FieldValueText(element);
            }
            return text + "]";
        }
    };
    return std::visit(Writer{}, value.value);
}

}  // namespace Platform
