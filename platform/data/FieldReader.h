#pragma once

#include "platform/data/DataSite.h"
#include "platform/data/NodeIndex.h"
#include "platform/data/TemplateSource.h"
#include "platform/fields/ComponentType.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>

namespace Platform {

// One fresh component of each type, to test what a component field accepts.
class ComponentSamples {
public:
    const Component& Of(const ComponentType& type);

private:
    std::map<const ComponentType*, std::unique_ptr<Component>> _samples;
};

// Turns the JSON of one component field into a template value: checks it against the
// field's type and editor range, and resolves object paths against the objects of the
// file it is written in.
class FieldReader {
public:
    FieldReader(const NodeIndex& objects, TemplateSource& templates, ComponentSamples& samples)
        : _objects(objects), _templates(templates), _samples(samples) {}

    FieldValue Read(const FieldInfo& field, const nlohmann::json& value, const DataSite& site);

private:
    struct Context;

    FieldValue ReadAs(const FieldType& type, const nlohmann::json& value, const Context& context);
    FieldValue ReadRecord(const FieldType& type, const nlohmann::json& value,
                          const Context& context);
    FieldValue ReadNumber(const FieldType& type, const nlohmann::json& value,
                          const Context& context);
    FieldValue ReadVector(std::size_t size, const nlohmann::json& value, const Context& context);
    FieldValue ReadLink(const FieldType& type, const nlohmann::json& value, const Context& context);
    FieldValue ReadTemplate(const nlohmann::json& value, const Context& context);
    template <class Ptr>
    FieldValue ReadAsset(const nlohmann::json& value, const Context& context, const char* key,
                         Ptr (TemplateSource::*find)(std::string_view, std::string&));
    FieldValue ReadCurve(const nlohmann::json& value, const Context& context);
    FieldValue ReadLayers(const nlohmann::json& value, const Context& context);
    CurveKey ReadCurveKey(const nlohmann::json& curve, std::size_t index, const Context& context);
    bool CarriesAccepted(const TemplateNode& node, const FieldType& type);

    const NodeIndex& _objects;
    TemplateSource& _templates;
    ComponentSamples& _samples;
};

}  // namespace Platform
