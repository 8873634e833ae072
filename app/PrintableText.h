#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Runner {

// Text from the command line, a script or a file name is shown in errors as
// it came, except what a terminal would act on or cannot show: control bytes,
// NUL and bytes that are not UTF-8 become escapes such as \x1b. Printable
// text, valid UTF-8 included, is kept, so applying this twice changes nothing.
std::string Printable(std::string_view text);

// Printable() of at most `characters` characters of the text, with "..." when
// it was longer, so a huge line quoted in an error stays one short line.
std::string Excerpt(std::string_view text, std::size_t characters = 80);

bool IsValidUtf8(std::string_view text);

}  // namespace Runner
