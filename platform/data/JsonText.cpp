#include "platform/data/JsonText.h"

#include "platform/data/DataSite.h"

#include <charconv>
#include <cmath>
#include <set>
#include <vector>

namespace Platform {
namespace {

// Far beyond any level, and shallow enough that walking the result never runs out of stack.
constexpr int MaxNesting = 1000;
constexpr std::size_t BriefLength = 60;

using Json = nlohmann::json;

std::string_view WithoutExceptionId(std::string_view what) {
    // nlohmann prefixes "[json.exception.parse_error.101] " and, for syntax errors, ends
    // with "; last read: '…'", an echo of raw input that may be long.
    if (const auto close = what.find("] "); what.starts_with("[json.") && close != what.npos) {
        what.remove_prefix(close + 2);
    }
    if (const auto echo = what.find("; last read:"); echo != what.npos) {
        what = what.substr(0, echo);
    }
    return what;
}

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

Json ParseJson(std::string_view text, std::string_view file) {
    std::vector<std::set<std::string, std::less<>>> openObjects;
    const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        if ((event == Event::object_start || event == Event::array_start) && depth > MaxNesting) {
            Fail({file}, "invalid JSON: nested more than " + std::to_string(MaxNesting) + " deep");
        }
        if (event == Event::object_start) {
            openObjects.emplace_back();
        } else if (event == Event::object_end && !openObjects.empty()) {
            openObjects.pop_back();
        } else if (event == Event::key && !openObjects.empty()) {
            if (!openObjects.back().insert(parsed.get<std::string>()).second) {
                Fail({file}, "invalid JSON: key " + Brief(parsed) + " appears twice in one object");
            }
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::exception& error) {
        Fail({file}, "invalid JSON: " + std::string{WithoutExceptionId(error.what())});
    }
}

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
