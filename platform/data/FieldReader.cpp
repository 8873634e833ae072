#include "platform/data/FieldReader.h"

#include "platform/data/JsonText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Platform {
namespace {

using Json = nlohmann::json;

// The string of {"<key>": "<string>"}, the way data refers to objects and templates.
const std::string* PathIn(const Json& value, const char* key) {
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
    return value.is_number() && std::fabs(value.get<double>()) <= static_cast<double>(FLT_MAX);
}

}  // namespace

const Component& ComponentSamples::Of(const ComponentType& type) {
    auto [it, added] = _samples.try_emplace(&type);
    if (added) {
        it->second = type.Create();
    }
    return *it->second;
}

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
};

FieldValue FieldReader::Read(const FieldInfo& field, const Json& value, const DataSite& site) {
    return ReadAs(field.Type(), value, Context{field, site});
}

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
        case Kind::List: {
            if (!value.is_array()) {
                context.Reject(value);
            }
            std::vector<FieldValue> elements;
            elements.reserve(value.size());
            for (const Json& element : value) {
                elements.push_back(ReadAs(*type.element, element, context));
            }
            return {std::move(elements)};
        }
        case Kind::Record:
            return ReadRecord(type, value, context);
    }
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
    for (const auto& item : value.items()) {
        const std::string& key = item.key();
        const Json& element = item.value();
        const auto& fields = *type.recordFields;
        const auto it = std::find_if(fields.begin(), fields.end(),
                                     [&key](const auto& field) { return field->Name() == key; });
        if (it == fields.end()) {
            context.Reject(value, "record " + type.recordName + " has no field '" + key + "'");
        }
        const std::string name = context.field.Name() + "." + key;
        DataSite site = context.site;
        site.field = name;
        record.fields.emplace_back(it->get(), ReadAs((*it)->Type(), element, Context{**it, site}));
    }
    return {std::move(record)};
}

FieldValue FieldReader::ReadNumber(const FieldType& type, const Json& value,
                                   const Context& context) {
    FieldValue result;
    double number = 0.0;
    if (type.kind == FieldType::Kind::Int) {
        if (!value.is_number_integer()) {
            context.Reject(value);
        }
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                     : value.get<std::int64_t>() >= INT32_MIN &&
                                                           value.get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
            context.Reject(value, "does not fit in 32 bits");
        }
        result.value = static_cast<int>(value.get<std::int64_t>());
        number = value.get<double>();
    } else {
        if (!value.is_number()) {
            context.Reject(value);
        }
        if (!FitsFloat(value)) {
            context.Reject(value, "too large for a float");
        }
        number = value.get<double>();
        result.value = static_cast<float>(number);
    }
    const auto& range = context.field.EditorRange();
    if (range &&
        (number < static_cast<double>(range->min) || number > static_cast<double>(range->max))) {
        context.Reject(value, "outside its range " + ShortestText(range->min) + " to " +
                                  ShortestText(range->max));
    }
    return result;
}

FieldValue FieldReader::ReadVector(std::size_t size, const Json& value, const Context& context) {
    if (!value.is_array() || value.size() != size ||
        !std::all_of(value.begin(), value.end(), FitsFloat)) {
        context.Reject(value);
    }
    const auto at = [&value](std::size_t i) { return static_cast<float>(value[i].get<double>()); };
    if (size == 2) {
        if (context.field.IsOrdered() && at(0) > at(1)) {
            context.Reject(value, "a low bound above its high bound");
        }
        return {Vec2{at(0), at(1)}};
    }
    return {Vec3{at(0), at(1), at(2)}};
}

FieldValue FieldReader::ReadLink(const FieldType& type, const Json& value, const Context& context) {
    if (value.is_null()) {
        return {NodeLink{}};
    }
    const std::string* path = PathIn(value, "object");
    if (!path) {
        context.Reject(value);
    }
    const std::vector<int> matches = _objects.Find(*path);
    if (matches.empty()) {
        context.Reject(value, "no object '" + *path + "'");
    }
    if (matches.size() > 1) {
        context.Reject(value,
                       std::to_string(matches.size()) + " objects have the path '" + *path + "'");
    }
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
    if (!found) {
        context.Reject(value, problem);
    }
    return {std::move(found)};
}

bool FieldReader::CarriesAccepted(const TemplateNode& node, const FieldType& type) {
    return std::any_of(
        node.components.begin(), node.components.end(),
        [&](const ComponentRecipe& recipe) { return type.accepts(_samples.Of(*recipe.type)); });
}

}  // namespace Platform
