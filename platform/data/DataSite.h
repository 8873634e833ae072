#pragma once

#include <string>
#include <string_view>

namespace Platform {

struct FieldType;

// Where in the data a problem lies. Empty parts are left out of the message.
struct DataSite {
    std::string_view file = {};
    std::string_view object = {};  // names from the file's root down, joined by '/'
    std::string_view component = {};
    std::string_view field = {};
};

// Throws the DataError "file: object '…': component …: field …: problem". Control
// characters are escaped, so the message stays on one line.
[[noreturn]] void Fail(const DataSite& site, std::string_view problem);

// "a float", "an object", "a list of component Soldier": what a field takes, for messages.
std::string Expected(const FieldType& type);

}  // namespace Platform
