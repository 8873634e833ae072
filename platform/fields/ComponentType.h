#pragma once

#include "platform/fields/ComponentCeiling.h"
#include "platform/fields/FieldCodec.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Platform {

// One authored field of a component class: its name, its type, the editor
// range where it has one, and how to fill it from a template value. A range
// bounds a number, each element of a list and each component of a vector.
class FieldInfo {
public:
    struct Range {
        float min;
        float max;
    };

    virtual ~FieldInfo() = default;

    const std::string& Name() const { return _name; }
    const FieldType& Type() const { return _type; }
    const std::optional<Range>& EditorRange() const { return _range; }
    // 0 is allowed as well as the range, as a mass of 0 makes a body static.
    bool AllowsZero() const { return _allowsZero; }
    // A reference the data must set: the component cannot work without it.
    bool IsRequired() const { return _required; }
    // A Vec2 holding a low and a high bound: the data must give x <= y.
    bool IsOrdered() const { return _ordered; }
    // A vector used as a direction: the data must give one long enough to normalise.
    bool IsNonZero() const { return _nonZero; }
    // A list that must hold as many elements as the named list field of the same
    // component (weights beside the bones they weigh); empty if none.
    const std::string& SameLengthAs() const { return _sameLengthAs; }
    // How many elements of that list each element stands for (a centre for each pair):
    // the list must hold its length divided by this, rounded down.
    int PartnerElementsEach() const { return _partnerElementsEach; }
    // A string that must be one of these; empty if any string will do.
    const std::vector<std::string>& Choices() const { return _choices; }

    virtual void Apply(Component& component, const FieldValue& value,
                       const LinkResolver& links) const = 0;
    // The field's value on a component; links read as the object they name now.
    virtual FieldValue Read(const Component& component) const = 0;

protected:
    FieldInfo(std::string name, FieldType type) : _name(std::move(name)), _type(std::move(type)) {}

private:
    template <class T>
    friend class FieldDeclarations;
    template <class T, class R>
    friend class RecordDeclarations;

    std::string _name;
    FieldType _type;
    std::optional<Range> _range;
    bool _required = false;
    bool _ordered = false;
    bool _nonZero = false;
    std::string _sameLengthAs;
    int _partnerElementsEach = 1;
    std::vector<std::string> _choices;
    bool _allowsZero = false;
};

template <class T, class V>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, V T::*member)
        : FieldInfo(std::move(name), FieldCodec<V>::Type()), _member(member) {}

    void Apply(Component& component, const FieldValue& value,
               const LinkResolver& links) const override {
        FieldCodec<V>::Apply(static_cast<T&>(component).*_member, value, links);
    }
    FieldValue Read(const Component& component) const override {
        return FieldCodec<V>::Read(static_cast<const T&>(component).*_member);
    }

private:
    V T::*_member;
};

// The component's own enabled flag as an authored bool, so a template can hold a
// component that starts switched off. Set before the copy is activated, so a
// component authored off is created but never enabled until code switches it on.
class EnabledFlagField final : public FieldInfo {
public:
    explicit EnabledFlagField(std::string name)
        : FieldInfo(std::move(name), FieldCodec<bool>::Type()) {}

    void Apply(Component& component, const FieldValue& value, const LinkResolver&) const override {
        if (const bool* enabled = std::get_if<bool>(&value.value)) {
            component.SetEnabled(*enabled);
        }
    }
    FieldValue Read(const Component& component) const override { return {component.IsEnabled()}; }
};

// A field of a record nested in a component (R inside T), set on the
// component through the record.
template <class T, class R, class V>
class RecordMemberField final : public FieldInfo {
public:
    RecordMemberField(std::string name, R T::*record, V R::*member)
        : FieldInfo(std::move(name), FieldCodec<V>::Type()), _record(record), _member(member) {}

    void Apply(Component& component, const FieldValue& value,
               const LinkResolver& links) const override {
        FieldCodec<V>::Apply(static_cast<T&>(component).*_record.*_member, value, links);
    }
    FieldValue Read(const Component& component) const override {
        return FieldCodec<V>::Read(static_cast<const T&>(component).*_record.*_member);
    }

private:
    R T::*_record;
    V R::*_member;
};

// The record itself: authored as one JSON object of its fields.
class RecordField final : public FieldInfo {
public:
    RecordField(std::string name, FieldType type) : FieldInfo(std::move(name), std::move(type)) {}

    void Apply(Component& component, const FieldValue& value,
               const LinkResolver& links) const override {
        if (const auto* record = std::get_if<RecordValue>(&value.value)) {
            for (const auto& [field, fieldValue] : record->fields) {
                field->Apply(component, fieldValue, links);
            }
        }
    }
    FieldValue Read(const Component& component) const override {
        RecordValue record;
        for (const auto& field : *Type().recordFields) {
            record.fields.emplace_back(field.get(), field->Read(component));
        }
        return {std::move(record)};
    }
};

// Handed to a record's DeclareFields(fields), which calls Add and Range the
// way a component's declaration does.
template <class T, class R>
class RecordDeclarations {
public:
    RecordDeclarations(R T::*record, std::vector<std::unique_ptr<FieldInfo>>& fields)
        : _record(record), _fields(fields) {}

    template <class V, class Base>
    requires std::is_base_of_v<Base, R> RecordDeclarations& Add(std::string name, V Base::*member) {
        _fields.push_back(std::make_unique<RecordMemberField<T, R, V>>(
            std::move(name), _record, static_cast<V R::*>(member)));
        return *this;
    }
    RecordDeclarations& Range(float min, float max) {
        _fields.back()->_range = FieldInfo::Range{min, max};
        return *this;
    }

private:
    R T::*_record;
    std::vector<std::unique_ptr<FieldInfo>>& _fields;
};

// Handed to a component class's DeclareFields. The member's own initialiser
// is the field's default, so a default is written once, in the class.
template <class T>
class FieldDeclarations {
public:
    explicit FieldDeclarations(std::vector<std::unique_ptr<FieldInfo>>& fields) : _fields(fields) {}

    template <class V>
    FieldDeclarations& Add(std::string name, V T::*member) {
        _fields.push_back(std::make_unique<MemberField<T, V>>(std::move(name), member));
        return *this;
    }
    // The component's enabled flag, authored under `name`.
    FieldDeclarations& AddEnabledFlag(std::string name) {
        _fields.push_back(std::make_unique<EnabledFlagField>(std::move(name)));
        return *this;
    }
    // The editor range of the field added last, ends included: of each element of
    // a list and each component of a vector.
    FieldDeclarations& Range(float min, float max) {
        _fields.back()->_range = FieldInfo::Range{min, max};
        return *this;
    }
    // A nested record whose class declares its own fields; `recordName`
    // names it in messages and documentation.
    template <class R>
    FieldDeclarations& AddRecord(std::string name, R T::*record, std::string recordName) {
        auto fields = std::make_shared<std::vector<std::unique_ptr<FieldInfo>>>();
        RecordDeclarations<T, R> declarations{record, *fields};
        R::DeclareFields(declarations);
        FieldType type{FieldType::Kind::Record, nullptr, nullptr, nullptr};
        type.recordName = std::move(recordName);
        type.recordFields = std::move(fields);
        _fields.push_back(std::make_unique<RecordField>(std::move(name), std::move(type)));
        return *this;
    }
    // Marks the field added last as one the data must set.
    FieldDeclarations& Required() {
        _fields.back()->_required = true;
        return *this;
    }
    // Marks the Vec2 field added last as a low-to-high pair of bounds.
    FieldDeclarations& Ordered() {
        _fields.back()->_ordered = true;
        return *this;
    }
    // Limits the string field added last to these names.
    FieldDeclarations& OneOf(std::vector<std::string> choices) {
        _fields.back()->_choices = std::move(choices);
        return *this;
    }
    // Lets the field added last be exactly 0 besides its range.
    FieldDeclarations& OrZero() {
        _fields.back()->_allowsZero = true;
        return *this;
    }
    // Marks the vector field added last as a direction, which must not be zero.
    FieldDeclarations& NonZero() {
        _fields.back()->_nonZero = true;
        return *this;
    }
    // Marks the list field added last as one that pairs with the list `other`, element by
    // element, so the data must give both the same length; or, with `each` above 1, one
    // element for every `each` of `other`'s, rounded down.
    FieldDeclarations& SameLengthAs(std::string other, int each = 1) {
        _fields.back()->_sameLengthAs = std::move(other);
        _fields.back()->_partnerElementsEach = std::max(each, 1);
        return *this;
    }

private:
    std::vector<std::unique_ptr<FieldInfo>>& _fields;
};

// A component class as the data files know it: its name, how to make one and
// its authored fields.
class ComponentType {
public:
    ComponentType(std::string name, std::function<std::unique_ptr<Component>()> create,
                  MomentSet moments)
        : _name(std::move(name)), _create(std::move(create)), _moments(moments) {}

    const std::string& Name() const { return _name; }
    MomentSet Moments() const { return _moments; }
    std::unique_ptr<Component> Create() const { return _create(); }
    const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;
    // What the class counts against, if anything.
    const ComponentCeiling* Ceiling() const { return _ceiling; }

private:
    friend class ComponentRegistry;

    std::string _name;
    std::function<std::unique_ptr<Component>()> _create;
    MomentSet _moments;
    std::vector<std::unique_ptr<FieldInfo>> _fields;
    const ComponentCeiling* _ceiling = nullptr;
};

template <class T>
concept DeclaresFields = requires(FieldDeclarations<T>& fields) {
    T::DeclareFields(fields);
};

template <class T>
concept CountsAgainstCeiling = requires {
    { T::Ceiling } -> std::convertible_to<const ComponentCeiling*>;
};

// Every component class that data files may name.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    const ComponentType& Register(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;
    // All types, sorted by name.
    std::vector<const ComponentType*> All() const;

private:
    ComponentType& Add(std::unique_ptr<ComponentType> type, const std::type_info& info);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> _byName;
    std::map<std::type_index, const ComponentType*> _byClass;
};

template <class T>
const ComponentType& ComponentRegistry::Register(std::string name) {
    auto type = std::make_unique<ComponentType>(
        std::move(name), [] { return std::make_unique<T>(); }, MomentsOf<T>::Value);
    if constexpr (DeclaresFields<T>) {
        FieldDeclarations<T> declarations{type->_fields};
        T::DeclareFields(declarations);
    }
    if constexpr (CountsAgainstCeiling<T>) {
        type->_ceiling = T::Ceiling;
    }
    return Add(std::move(type), typeid(T));
}

// The registered name of a component's class, or its C++ name if unregistered.
std::string ComponentTypeName(const Component& component);
// The registered name of a class, or its C++ name if unregistered.
std::string ClassName(const std::type_info& type);

}  // namespace Platform

// Makes a component class known to the data files, under `name`. Put it in the
// class's source file.
#define SKYHOIST_REGISTER_COMPONENT(Class, name)                                                  \
    [[maybe_unused]] static const ::Platform::ComponentType& SKYHOIST_CONCAT(registeredComponent, \
                                                                             __LINE__) =          \
        ::Platform::ComponentRegistry::Instance().Register<Class>(name)
#define SKYHOIST_CONCAT(a, b) SKYHOIST_CONCAT_INNER(a, b)
#define SKYHOIST_CONCAT_INNER(a, b) a##b
