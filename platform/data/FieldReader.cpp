/*
 * Turns one JSON value into a FieldValue by switching on the kind of the field's type; lists and
 * records come back through the same switch for their parts. A Context travels along with the
 * field whose range, choices and flags apply and the site to name in errors. Its Reject throws, so
 * code after a check can rely on what was checked. Object paths become node numbers through the
 * node index, while template, clip, material and sprite paths go to the template source, which
 * gives a pointer or the text of a problem.
 */
#include "platform/data/FieldReader.h"

#include "platform/data/JsonText.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Platform {
namespace {

using Json = nlohmann::json;

// The string of {"<key>": "<string>"}, the way data refers to objects and templates.
const std::string* PathIn(const Json& value, const char* key) {
    // Exactly one member is allowed, so a stray second key is an error for the caller to report
    // instead of being ignored. The returned pointer aims into the JSON value and holds only while
    // that value lives.
    if (!value.is_object() || value.size() != 1) {
        return nullptr;
    }
    const auto it = value.find(key);
    return it != value.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

std::string Named(const std::string& path) {
    return path.empty() ? "the root object" : "object '" + path + "'";
}

bool FitsFloat(const Json& value) {
    // The type is tested first because get<double> throws the JSON library's own exception,
    // without a site, for a value that is no number. The size is compared as a double, since
    // casting a double beyond the float range to float is undefined.
    return value.is_number() && std::fabs(value.get<double>()) <= static_cast<double>(FLT_MAX);
}

constexpr double MaxCurveNumber = 1e6;
// The order matters: ReadCurveKey stores each number at its name's position here and then builds
// the key from positions 0 to 3.
constexpr std::array<std::string_view, 4> CurveKeyNames{"time", "value", "inTangent", "outTangent"};

}  // namespace

const Component& ComponentSamples::Of(const ComponentType& type) {
    // A type's component is created when first asked for and then kept, so many links to the same
    // type cost one creation. The map owns it, and the reference stays good as long as this object
    // does.
    auto [it, added] = _samples.try_emplace(&type);
    if (added) {
        it->second = type.Create();
    }
    return *it->second;
}

// Holds references only, so it must not outlive the field and site it was made from. ReadRecord
// makes a new one for each member, so that the member's own rules apply.
struct FieldReader::Context {
    const FieldInfo& field;
    const DataSite& site;

    [[noreturn]] void Reject(const Json& found, const std::string& detail = {}) const {
        std::string problem = "expected " + Expected(field.Type()) + ", found " + Brief(found);
        if (!detail.empty()) {
            problem += " (" + detail + ")";
        }
        Fail(site, problem);
    }

    // Compared in the field's own type, so a float field takes the number as the float it
    // becomes, and 0.1 lies inside the range 0.1 to 1. An int and a float bound compare
    // exactly as doubles.
    template <class V>
    bool InRange(V number) const {
        const auto& range = field.EditorRange();
        // A field without a range takes any number, and an allowed zero passes even when it lies
        // outside the bounds: with zero allowed and a range of 1 to 5, 0 and 3 pass but 0.5 does
        // not.
        if (!range || (number == 0 && field.AllowsZero())) {
            return true;
        }
        // As a float, 16777217 would round to 16777216 and slip under a maximum of 16777216; a
        // double holds both numbers exactly.
        if constexpr (std::is_same_v<V, int>) {
            const auto exact = static_cast<double>(number);
            return exact >= static_cast<double>(range->min) &&
                   exact <= static_cast<double>(range->max);
        } else {
            return number >= range->min && number <= range->max;
        }
    }

    template <class V>
    void CheckRange(const Json& found, V number) const {
        if (!InRange(number)) {
            RejectOutsideRange(found);
        }
    }

    void CheckChoice(const Json& found) const {
        // Without choices, any string passes. Otherwise the value must already be known to be a
        // string, as ReadAs makes sure, because get_ref throws for other types.
        const auto& choices = field.Choices();
        if (choices.empty() || std::find(choices.begin(), choices.end(),
                                         found.get_ref<const std::string&>()) != choices.end()) {
            return;
        }
        std::string names;
        for (const std::string& choice : choices) {
            names += (names.empty() ? "" : ", ") + Brief(Json(choice));
        }
        Reject(found, "one of " + names);
    }

    [[noreturn]] void RejectOutsideRange(const Json& found, const std::string& what = {}) const {
        // Called only after InRange has returned false, which it does only when a range is set, so
        // there is one to dereference.
        const auto& range = *field.EditorRange();
        Reject(found, what + "outside its range " + (field.AllowsZero() ? "0, or " : "") +
                          ShortestText(range.min) + " to " + ShortestText(range.max));
    }
};

FieldValue FieldReader::Read(const FieldInfo& field, const Json& value, const DataSite& site) {
    return ReadAs(field.Type(), value, Context{field, site});
}

// Inside a list, `type` is the element's type while the context still describes the whole field.
// The field's range, choices and flags therefore apply to each element, and an error message still
// says that the list was expected.
FieldValue FieldReader::ReadAs(const FieldType& type, const Json& value, const Context& context) {
    using Kind = FieldType::Kind;
    switch (type.kind) {
        case Kind::Bool:
            if (!value.is_boolean()) {
                context.Reject(value);
            }
            return {value.get<bool>()};
        case Kind::Int:
        case Kind::Float:
            return ReadNumber(type, value, context);
        case Kind::String:
            if (!value.is_string()) {
                context.Reject(value);
            }
            context.CheckChoice(value);
            return {value.get<std::string>()};
        case Kind::Vector2:
            return ReadVector(2, value, context);
        case Kind::Vector3:
            return ReadVector(3, value, context);
        case Kind::Object:
        case Kind::Transform:
        case Kind::Component:
            return ReadLink(type, value, context);
        case Kind::Template:
            return ReadTemplate(value, context);
        case Kind::Clip:
            return ReadAsset(value, context, "clip", &TemplateSource::ForClip);
        case Kind::Material:
            return ReadAsset(value, context, "material", &TemplateSource::ForMaterial);
        case Kind::Sprite:
            return ReadAsset(value, context, "sprite", &TemplateSource::ForSprite);
        case Kind::Curve:
            return ReadCurve(value, context);
        case Kind::Layers:
            return ReadLayers(value, context);
        case Kind::List: {
            if (!value.is_array()) {
                context.Reject(value);
            }
            std::vector<FieldValue> elements;
            elements.reserve(value.size());
            for (const Json& element : value) {
                // The first bad element throws, so a list is read whole or not at all. An empty
                // array gives an empty list.
                elements.push_back(ReadAs(*type.element, element, context));
            }
            return {std::move(elements)};
        }
        case Kind::Record:
            return ReadRecord(type, value, context);
    }
    // The cases above all return or throw, so this is reached only by a kind without a case.
    // Reject does not return, which is why no value follows.
    context.Reject(value, "a field type the loader does not know");
}

// A record is one JSON object of its own fields; each is read as a field of
// its own, named "record.field" in messages.
FieldValue FieldReader::ReadRecord(const FieldType& type, const Json& value,
                                   const Context& context) {
    if (!value.is_object()) {
        context.Reject(value);
    }
    RecordValue record;
    // Goes through the members present in the JSON, not those the record declares: a member left
    // out adds no entry, and an undeclared one is an error rather than being skipped.
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        const Json& element = item.value();
        const auto& fields = *type.recordFields;
        const auto it = std::find_if(fields.begin(), fields.end(),
                                     [&key](const auto& field) { return field->Name() == key; });
        if (it == fields.end()) {
            context.Reject(value, "record " + type.recordName + " has no field '" + key + "'");
        }
        // The site keeps only a view of this string, so it must live until ReadAs has returned.
        // Member "speed" of field "walk" is reported as "walk.speed".
        const std::string name = context.field.Name() + "." + key;
        DataSite site = context.site;
        site.field = name;
        record.fields.emplace_back(it->get(), ReadAs((*it)->Type(), element, Context{**it, site}));
    }
    return {std::move(record)};
}

FieldValue FieldReader::ReadNumber(const FieldType& type, const Json& value,
                                   const Context& context) {
    if (type.kind == FieldType::Kind::Int) {
        // A number written with a fraction is stored as floating point, so 2.0 is refused here
        // just like 2.5.
        if (!value.is_number_integer()) {
            context.Reject(value);
        }
        // Numbers stored as unsigned are compared as unsigned: 18446744073709551615 read as a
        // signed 64-bit number would become -1 and seem to fit. Signed ones need both bounds.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                     : value.get<std::int64_t>() >= INT32_MIN &&
                                                           value.get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
            context.Reject(value, "does not fit in 32 bits");
        }
        // The value is known to fit in 32 bits here, so neither conversion changes it.
        const int number = static_cast<int>(value.get<std::int64_t>());
        context.CheckRange(value, number);
        return {number};
    }
    if (!value.is_number()) {
        context.Reject(value);
    }
    // Must come before the cast to float below, which is defined only for values in the float
    // range.
    if (!FitsFloat(value)) {
        context.Reject(value, "too large for a float");
    }
    const auto number = static_cast<float>(value.get<double>());
    context.CheckRange(value, number);
    return {number};
}

FieldValue FieldReader::ReadVector(std::size_t size, const Json& value, const Context& context) {
    // The size is settled before any element is read, so the loop below can index without checks.
    if (!value.is_array() || value.size() != size ||
        !std::all_of(value.begin(), value.end(), FitsFloat)) {
        context.Reject(value);
    }
    // Always three slots: for a two-part vector the last stays 0 and adds nothing to the length
    // measured below.
    std::array<float, 3> at{};
    for (std::size_t i = 0; i < size; ++i) {
        at[i] = static_cast<float>(value[i].get<double>());
        // Each component is tested by itself, and the first one outside is named: [0.5, 2] with a
        // range of 0 to 1 fails with "y outside its range 0 to 1".
        if (!context.InRange(at[i])) {
            context.RejectOutsideRange(value, std::string{"xyz"[i]} + " ");
        }
    }
    const FieldInfo& field = context.field;
    // The length decides, so a vector of tiny but non-zero components is refused too. It is
    // measured in double because the square of a float such as 1e30 would overflow a float.
    if (field.IsNonZero() &&
        std::hypot(static_cast<double>(at[0]), static_cast<double>(at[1]),
                   static_cast<double>(at[2])) < static_cast<double>(MinNormalizeLength)) {
        context.Reject(value, "a direction, so not zero: at least " +
                                  ShortestText(MinNormalizeLength) + " long");
    }
    if (size == 2) {
        // Only two-part vectors can be a low and a high bound. Equal bounds pass: [3, 3] is
        // accepted, [4, 3] is not.
        if (field.IsOrdered() && at[0] > at[1]) {
            context.Reject(value, "a low bound above its high bound");
        }
        return {Vec2{at[0], at[1]}};
    }
    return {Vec3{at[0], at[1], at[2]}};
}

FieldValue FieldReader::ReadLink(const FieldType& type, const Json& value, const Context& context) {
    // Null is a valid value and leaves the link unset, unlike a path that finds nothing.
    if (value.is_null()) {
        return {NodeLink{}};
    }
    const std::string* path = PathIn(value, "object");
    if (!path) {
        context.Reject(value);
    }
    const std::vector<int> matches = _objects.Find(*path);
    // The path must lead to exactly one object. Taking the first of several would make the link
    // depend on the order of the objects.
    if (matches.empty()) {
        context.Reject(value, "no object '" + *path + "'");
    }
    if (matches.size() > 1) {
        context.Reject(value,
                       std::to_string(matches.size()) + " objects have the path '" + *path + "'");
    }
    // Only a component link depends on what the object carries; for object and transform links the
    // match itself is enough.
    if (type.kind == FieldType::Kind::Component &&
        !CarriesAccepted(_objects.Node(matches.front()), type)) {
        context.Reject(value, Named(*path) + " has no " + ClassName(*type.componentClass));
    }
    return {NodeLink{matches.front()}};
}

FieldValue FieldReader::ReadTemplate(const Json& value, const Context& context) {
    if (value.is_null()) {
        return {TemplatePtr{}};
    }
    const std::string* path = PathIn(value, "template");
    if (!path) {
        context.Reject(value);
    }
    std::string problem;
    TemplatePtr found = _templates.ForField(*path, problem);
    // The source reports failure by a null result and writes the reason into `problem`, which
    // Reject then shows in parentheses after the value found.
    if (!found) {
        context.Reject(value, problem);
    }
    return {std::move(found)};
}

// A shared asset named by its file, as {"<key>": "path"}; null names none.
template <class Ptr>
FieldValue FieldReader::ReadAsset(const Json& value, const Context& context, const char* key,
                                  Ptr (TemplateSource::*find)(std::string_view, std::string&)) {
    if (value.is_null()) {
        return {Ptr{}};
    }
    const std::string* path = PathIn(value, key);
    if (!path) {
        context.Reject(value);
    }
    std::string problem;
    // The member pointer picks the source's lookup for this kind of asset, and Ptr follows from
    // its return type, so clips, materials and sprites share one set of checks.
    Ptr found = (_templates.*find)(*path, problem);
    if (!found) {
        context.Reject(value, problem);
    }
    return {std::move(found)};
}

// Keys as [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...]; tangents may be
// left out (flat). Numbers stay within a million, so the spline between keys stays finite.
FieldValue FieldReader::ReadCurve(const Json& value, const Context& context) {
    if (!value.is_array()) {
        context.Reject(value);
    }
    // Tested before any memory is reserved or a key is read, so an oversized curve fails at once.
    if (value.size() > FloatCurve::MaxKeys) {
        context.Reject(value, "at most " + std::to_string(FloatCurve::MaxKeys) + " keys, found " +
                                  std::to_string(value.size()));
    }
    std::vector<CurveKey> keys;
    keys.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        keys.push_back(ReadCurveKey(value, i, context));
        // Times must rise strictly, so 0, 1, 1 fails at key 2. They are compared as the stored
        // floats: two times that differ in the file but round to the same float count as equal.
        if (i > 0 && !(keys[i - 1].time < keys[i].time)) {
            context.Reject(value, "key " + std::to_string(i) + ": time " +
                                      ShortestText(keys[i].time) + " is not after key " +
                                      std::to_string(i - 1) + "'s time " +
                                      ShortestText(keys[i - 1].time) + "; key times must rise");
        }
    }
    return {FloatCurve{std::move(keys)}};
}

// Takes the whole curve and an index instead of the key alone, so that an error shows the curve as
// the value found and names the key in its detail.
CurveKey FieldReader::ReadCurveKey(const Json& curve, std::size_t index, const Context& context) {
    const Json& key = curve[index];
    const std::string name = "key " + std::to_string(index);
    if (!key.is_object() || !key.contains("time") || !key.contains("value")) {
        context.Reject(curve, name +
                                  ": expected {\"time\": t, \"value\": v, \"inTangent\": a, "
                                  "\"outTangent\": b}, found " +
                                  Brief(key));
    }
    // Starts at zero, so a tangent left out stays 0. Time and value were required above.
    std::array<float, CurveKeyNames.size()> numbers{};
    for (const auto& [entry, number] : key.items()) {
        const auto known = std::find(CurveKeyNames.begin(), CurveKeyNames.end(), entry);
        if (known == CurveKeyNames.end()) {
            context.Reject(curve, name + ": unknown key " + Brief(Json(entry)));
        }
        // The negated comparison also turns away NaN, which compares false with any number.
        if (!number.is_number() || !(std::fabs(number.get<double>()) <= MaxCurveNumber)) {
            context.Reject(curve, name + ": " + entry +
                                      ": expected a number from -1000000 to 1000000, found " +
                                      Brief(number));
        }
        // The slot comes from the name's place in CurveKeyNames, not from the order in the file:
        // "outTangent" goes to slot 3 wherever it is written.
        numbers[static_cast<std::size_t>(known - CurveKeyNames.begin())] =
            static_cast<float>(number.get<double>());
    }
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

bool FieldReader::CarriesAccepted(const TemplateNode& node, const FieldType& type) {
    // The type's test takes a component, but a recipe only names its type, so the shared sample of
    // that type stands in. One accepted component is enough.
    return std::any_of(
        node.components.begin(), node.components.end(),
        [&](const ComponentRecipe& recipe) { return type.accepts(_samples.Of(*recipe.type)); });
}

// A list of layer names, as objects name their own layer: ["Enemy", "Defeated"].
FieldValue FieldReader::ReadLayers(const Json& value, const Context& context) {
    if (!value.is_array()) {
        context.Reject(value);
    }
    LayerBits layers;
    for (const Json& name : value) {
        // An entry that is no string gets -1, so it ends in the same error as an undefined name.
        const int layer =
            name.is_string() ? Layers::NameToLayer(name.get_ref<const std::string&>()) : -1;
        if (layer < 0) {
            context.Reject(value, Brief(name) + " is not a defined layer name");
        }
        // Each name adds its layer to those gathered so far; an empty array returns the set as it
        // was first made.
        layers = layers | LayerBits::Of(layer);
    }
    return {layers};
}

}  // namespace Platform
