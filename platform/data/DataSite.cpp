/*
 * Builds the one-line message of a data error and throws it. The parts of the site and the problem
 * text go through the same escaping, while the fixed words between them are appended as they are.
 */
#include "platform/data/DataSite.h"

#include "platform/data/TemplateLibrary.h"
#include "platform/fields/FieldCodec.h"

#include <cstdio>

namespace Platform {
namespace {

void AppendOneLine(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
}

}  // namespace

void Fail(const DataSite& site, std::string_view problem) {
    std::string message;
    AppendOneLine(message, site.file);
    message += ": ";
    if (!site.object.empty()) {
        message += "object '";
        AppendOneLine(message, site.object);
        message += "': ";
    }
    if (!site.component.empty()) {
        message += "component ";
        AppendOneLine(message, site.component);
        message += ": ";
    }
    if (!site.field.empty()) {
        message += "field ";
        AppendOneLine(message, site.field);
        message += ": ";
    }
    AppendOneLine(message, problem);
    throw DataError(message);
}

std::string Expected(const FieldType& type) {
    const std::string description = type.Describe();
    constexpr std::string_view vowels = "aeiou";
    // Goes by the first letter, not the sound. The empty test comes first because front() needs a
    // character.
    const bool vowel = !description.empty() && vowels.find(description.front()) != vowels.npos;
    return (vowel ? "an " : "a ") + description;
}

}  // namespace Platform
