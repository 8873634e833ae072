/*
 * Renders component types as Markdown, one section per type with a table row per field. The
 * defaults are read from a freshly created component through the same field descriptions that
 * supply the name, type and rules, and are turned into text by FieldValueText. The overload
 * without a list hands the registry's types to the other one.
 */
#include "platform/data/ComponentReference.h"

#include "platform/animation/AnimationClip.h"
#include "platform/data/FieldValueText.h"
#include "platform/data/JsonText.h"
#include "platform/fields/ComponentType.h"
#include "platform/render/Material.h"
#include "platform/scene/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Platform {
namespace {

// A bare '|' would end the table cell early, so "a|b" becomes "a\|b". The search goes on two
// characters later, past the backslash and the bar it moved; one character later it would find the
// same bar forever.
std::string TableCell(std::string text) {
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) {
        text.insert(at, "\\");
    }
    return text;
}

// What the data must keep to besides the field's type: for a list each element, for a
// vector each component lies in the range.
std::string EditorRangeText(const FieldInfo& field) {
    // Stays empty when no rule applies. A range of 1 to 5 that allows zero and is ordered gives
    // "0, or 1 to 5, x ≤ y".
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
    if (!field.Choices().empty()) {
        std::string names;
        for (const std::string& choice : field.Choices()) {
            names += (names.empty() ? "" : ", ") + ("`" + choice + "`");
        }
        add("one of " + names);
    }
    if (!field.SameLengthAs().empty()) {
        const int each = field.PartnerElementsEach();
        add(each == 1
                ? "as many as `" + field.SameLengthAs() + "`"
                : "one for each " + std::to_string(each) + " of `" + field.SameLengthAs() + "`");
    }
    return text;
}

void WriteType(std::ostream& out, const ComponentType& type) {
    out << "### " << type.Name() << "\n\n";
    if (type.Fields().empty()) {
        out << "No authored fields.\n";
        return;
    }
    // A new component holds its defaults before any data is applied, so one instance serves all
    // the rows and is freed on return.
    const std::unique_ptr<Component> fresh = type.Create();
    out << "| Field | Type | Default | Editor range | Required |\n"
        << "|---|---|---|---|---|\n";
    for (const auto& field : type.Fields()) {
        out << "| `" << field->Name() << "` | " << field->Type().Describe() << " | `"
            << TableCell(FieldValueText(field->Read(*fresh))) << "` | " << EditorRangeText(*field)
            << " | " << (field->IsRequired() ? "yes" : "") << " |\n";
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
        // Puts a blank line between sections but none before the first.
        out << (i ? "\n" : "");
        WriteType(out, *types[i]);
    }
}

}  // namespace Platform
