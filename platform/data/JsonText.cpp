#include "platform/data/JsonText.h"

#include <charconv>
#include <cmath>

namespace Platform {
namespace {

constexpr std::size_t BriefLength = 60;

using Json = nlohmann::json;

// Writes compact JSON with a space after ':' and ',', giving up once past `limit`, so a
// deep or huge value costs no more than the characters shown.
void WriteBrief(const Json& value, std::string& out, std::size_t limit) {
    if (out.size() > limit) {
        return;
    }
    if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size() && out.size() <= limit; ++i) {
            out += i ? ", " : "";
            WriteBrief(value[i], out, limit);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            out += first ? "" : ", ";
            first = false;
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ": ";
            WriteBrief(it.value(), out, limit);
        }
        out += '}';
    } else {
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// Cuts before a UTF-8 continuation byte would be split.
void CutTo(std::string& text, std::size_t length) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    text.resize(length);
}

}  // namespace

std::string Brief(const Json& value) {
    std::string text;
    WriteBrief(value, text, BriefLength);
    if (text.size() > BriefLength) {
        CutTo(text, BriefLength - 3);
        text += "...";
    }
    return text;
}

std::string ShortestText(float value) {
    // Plain digits read better than "1e+05"; exponents only for the very large or small.
    const float size = std::fabs(value);
    const bool plain = size == 0.0f || (size >= 1e-4f && size < 1e9f);
    char text[64];
    const auto result =
        plain ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
              : std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

}  // namespace Platform
