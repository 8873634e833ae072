/*
 * Describes the C++ member types a component field may have, and moves values between such a
 * member and a FieldValue. The member's type picks a FieldCodec at compile time: Type gives the
 * description, Apply writes an authored value into the member and Read takes the current one out.
 * Plain values are copied, links go through a LinkResolver, and optionals and lists hand their
 * contents to the codec of the inner type. Plain, link and list members stay as they were when the
 * value is of another kind, and no error is raised.
 */
#pragma once

#include "platform/fields/FieldValue.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

class ComponentType;
class FieldInfo;

// What a field holds, as the data files and their documentation see it.
struct FieldType {
    enum class Kind {
        Bool,
        Int,
        Float,
        String,
        Vector2,
        Vector3,
        Object,
        Transform,
        Component,
        Template,
        Clip,
        Material,
        Sprite,
        Curve,
        Layers,
        List,
        Record
    };
    // The codecs below fill kind, componentClass, accepts and element by position, so these four
    // must keep their order. A new member belongs after them, with a default.
    Kind kind;
    // For Component: the class, looked up in the registry by name when
    // needed, and the test that a component is of that class.
    const std::type_info* componentClass = nullptr;
    // Null for every kind but Component. It is a plain function pointer, so the test given here
    // cannot capture anything.
    bool (*accepts)(const Component&) = nullptr;
    // For List: the type of each element.
    std::shared_ptr<const FieldType> element;
    // For Record: the record's name and its fields, each set on the component.
    std::string recordName = {};
    // FieldInfo is only declared at this point, which shared_ptr allows: the deleter is fixed
    // where the vector is created. Copies of a FieldType share one set of fields.
    std::shared_ptr<const std::vector<std::unique_ptr<FieldInfo>>> recordFields = {};

    std::string Describe() const;
};

// How one C++ member type is described, filled from a template value and read
// back. Specialised below for every type a component may author.
template <class V, class = void>
struct FieldCodec;

// V must be exactly one of the alternatives of FieldValue's variant, or get_if does not compile.
template <class V>
struct PlainCodec {
    static void Apply(V& member, const FieldValue& value, const LinkResolver&) {
        // The match is exact, with no conversion between numbers: an int 3 given to a float member
        // is ignored, and the member keeps its default.
        if (const V* v = std::get_if<V>(&value.value)) {
            member = *v;
        }
    }
    static FieldValue Read(const V& member) { return {member}; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static FieldType Type() { return {FieldType::Kind::Bool, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<int> : PlainCodec<int> {
    static FieldType Type() { return {FieldType::Kind::Int, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
    static FieldType Type() { return {FieldType::Kind::Float, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static FieldType Type() { return {FieldType::Kind::String, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
    static FieldType Type() { return {FieldType::Kind::Vector2, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
    static FieldType Type() { return {FieldType::Kind::Vector3, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<TemplatePtr> : PlainCodec<TemplatePtr> {
    static FieldType Type() { return {FieldType::Kind::Template, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<ClipPtr> : PlainCodec<ClipPtr> {
    static FieldType Type() { return {FieldType::Kind::Clip, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<MaterialPtr> : PlainCodec<MaterialPtr> {
    static FieldType Type() { return {FieldType::Kind::Material, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<SpritePtr> : PlainCodec<SpritePtr> {
    static FieldType Type() { return {FieldType::Kind::Sprite, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<LayerBits> : PlainCodec<LayerBits> {
    static FieldType Type() { return {FieldType::Kind::Layers, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<FloatCurve> : PlainCodec<FloatCurve> {
    static FieldType Type() { return {FieldType::Kind::Curve, {}, nullptr, nullptr}; }
};

// Links to objects of the same template come back as checked references.
template <class Target>
struct LinkCodec {
    // A link that resolves to no object clears the member, while a value that is not a NodeLink
    // leaves it alone. Read answers with an ObjectLink, so what it returns cannot be fed back
    // through here.
    static void Apply(Ref<Target>& member, const FieldValue& value, const LinkResolver& links) {
        if (const NodeLink* link = std::get_if<NodeLink>(&value.value)) {
            SceneObject* object = links.Resolve(*link);
            member = object ? Pick(*object) : nullptr;
        }
    }
    static FieldValue Read(const Ref<Target>& member) {
        const Target* target = member.Get();
        if constexpr (std::is_same_v<Target, SceneObject>) {
            return {ObjectLink{target}};
        } else {
            // A component or transform is reported as the object it sits on, so the value does not
            // tell which component was linked.
            return {ObjectLink{target ? &target->GetSceneObject() : nullptr}};
        }
    }

    // Turns the linked object into what the member refers to. For a component class the lookup may
    // find nothing, and the reference is then null just as for an empty link.
    static Target* Pick(SceneObject& object) {
        if constexpr (std::is_same_v<Target, SceneObject>) {
            return &object;
        } else if constexpr (std::is_same_v<Target, Transform>) {
            return &object.GetTransform();
        } else {
            return object.GetComponent<Target>();
        }
    }
};

template <>
struct FieldCodec<Ref<SceneObject>> : LinkCodec<SceneObject> {
    static FieldType Type() { return {FieldType::Kind::Object, {}, nullptr, nullptr}; }
};
template <>
struct FieldCodec<Ref<Transform>> : LinkCodec<Transform> {
    static FieldType Type() { return {FieldType::Kind::Transform, {}, nullptr, nullptr}; }
};

// Covers references to any class derived from Component. C must be a complete type wherever this
// is used, as both the base class test and typeid need its definition.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> : LinkCodec<C> {
    static FieldType Type() {
        // The dynamic_cast also accepts classes derived from C, whereas componentClass names C
        // alone.
        return {FieldType::Kind::Component, &typeid(C),
                [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }, nullptr};
    }
};

// A value the data may leave out altogether, which is not the same as empty.
template <class V>
struct FieldCodec<std::optional<V>> {
    // The description is that of V itself, so nothing in the FieldType shows that the value may be
    // left out.
    static FieldType Type() { return FieldCodec<V>::Type(); }
    static void Apply(std::optional<V>& member, const FieldValue& value,
                      const LinkResolver& links) {
        // An empty variant is the mark for "left out". It must be tested before emplace, which
        // would turn the member into a present default value.
        if (std::holds_alternative<std::monostate>(value.value)) {
            member.reset();
            return;
        }
        // emplace discards the old value and starts from a fresh V, so the inner codec never
        // builds on what was there before.
        FieldCodec<V>::Apply(member.emplace(), value, links);
    }
    static FieldValue Read(const std::optional<V>& member) {
        // Gives back the same empty variant that Apply resets on, so an absent value stays
        // distinct from one that is present but empty.
        return member ? FieldCodec<V>::Read(*member) : FieldValue{};
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    // The element type is built by the inner codec, so lists nest: a vector of vectors of int is a
    // List of List of Int.
    static FieldType Type() {
        return {FieldType::Kind::List,
                {},
                nullptr,
                std::make_shared<const FieldType>(FieldCodec<E>::Type())};
    }
    static void Apply(std::vector<E>& member, const FieldValue& value, const LinkResolver& links) {
        if (const auto* list = std::get_if<std::vector<FieldValue>>(&value.value)) {
            // The authored list replaces the old one whole: {1, 2, 3} given {7, 8} becomes {7, 8},
            // and an empty list clears it. An element whose value has the wrong kind stays at E{},
            // so positions still match the data.
            member.assign(list->size(), E{});
            for (std::size_t i = 0; i < list->size(); ++i) {
                FieldCodec<E>::Apply(member[i], (*list)[i], links);
            }
        }
    }
    static FieldValue Read(const std::vector<E>& member) {
        std::vector<FieldValue> list;
        for (const E& element : member) {
            list.push_back(FieldCodec<E>::Read(element));
        }
        return {std::move(list)};
    }
};

}  // namespace Platform
