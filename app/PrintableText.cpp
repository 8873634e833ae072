#include "app/PrintableText.h"

#include <cstdint>

namespace Runner {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
// Overlong forms, surrogates and code points past U+10FFFF are not well formed.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // the allowed range of the second byte
    std::uint8_t high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

// C1 controls (U+0080 to U+009F) act on some terminals like ESC sequences.
bool IsC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<std::uint8_t>(sequence[0]) == 0xc2 &&
           static_cast<std::uint8_t>(sequence[1]) < 0xa0;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto value = static_cast<std::uint8_t>(c);
        out += "\\x";
        out += Hex[value >> 4];
        out += Hex[value & 0xf];
    }
}

// Appends up to `characters` characters of `text` as printable text; returns
// how many bytes of `text` that used.
std::size_t AppendPrintable(std::string& out, std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t shown = 0; at < text.size() && shown < characters; ++shown) {
        const std::size_t length = SequenceLength(text.substr(at));
        const std::string_view sequence = text.substr(at, length == 0 ? 1 : length);
        const auto lead = static_cast<std::uint8_t>(sequence[0]);
        if (length == 0 || lead < 0x20 || lead == 0x7f || IsC1Control(sequence)) {
            AppendEscaped(out, sequence);
        } else {
            out += sequence;
        }
        at += sequence.size();
    }
    return at;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendPrintable(out, text, text.size());
    return out;
}

std::string Excerpt(std::string_view text, std::size_t characters) {
    std::string out;
    if (AppendPrintable(out, text, characters) < text.size()) {
        out += "...";
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text.substr(at));
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace Runner
