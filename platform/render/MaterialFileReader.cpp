/*
 * Builds a material from parsed JSON, refusing what it does not recognise. The root is checked
 * first because the helpers look keys up in it, then the key names, then the two values, each of
 * which has a default for when its key is absent. A fault leaves through Fail, so the code after a
 * check relies on it having passed.
 */
#include "platform/render/MaterialFileReader.h"

#include "platform/data/DataSite.h"
#include "platform/data/JsonText.h"

#include <algorithm>
#include <array>
#include <string>

namespace Platform {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 2> MaterialKeys{"color", "enableInstancing"};

// Without this a misspelt key such as "colour" would go unnoticed and the material would come out
// white.
void CheckKeys(const Json& document, std::string_view file) {
    for (const auto& item : document.items()) {
        if (std::find(MaterialKeys.begin(), MaterialKeys.end(), item.key()) == MaterialKeys.end()) {
            Fail({file}, "unknown key " + Brief(Json(item.key())) +
                             " (known keys: color, enableInstancing)");
        }
    }
}

bool IsChannel(const Json& value) {
    if (!value.is_number()) {
        return false;
    }
    const double channel = value.get<double>();
    return channel >= 0.0 && channel <= 1.0;
}

Color ReadColor(const Json& document, std::string_view file) {
    const auto color = document.find("color");
    if (color == document.end()) {
        return Color{1.0f};
    }
    // Whole numbers count as channels too: [1, 0, 0, 0.5] passes, [1, 0, 0] fails on its size and
    // [1, 0, 0, 2] on its last channel.
    if (!color->is_array() || color->size() != 4 ||
        !std::all_of(color->begin(), color->end(), IsChannel)) {
        Fail({file},
             "color: expected [r, g, b, a], four numbers each from 0 to 1, found " + Brief(*color));
    }
    const auto at = [&color](std::size_t i) {
        return static_cast<float>((*color)[i].get<double>());
    };
    return {at(0), at(1), at(2), at(3)};
}

bool ReadInstancing(const Json& document, std::string_view file) {
    const auto instancing = document.find("enableInstancing");
    if (instancing == document.end()) {
        return false;
    }
    if (!instancing->is_boolean()) {
        Fail({file}, "enableInstancing: expected a bool, found " + Brief(*instancing));
    }
    return instancing->get<bool>();
}

}  // namespace

MaterialPtr ReadMaterialFile(const Json& document, std::string_view file, std::string_view name) {
    if (!document.is_object()) {
        Fail({file}, "expected a material object at the root, found " + Brief(document));
    }
    CheckKeys(document, file);
    // C++ leaves the order of these two reads open, so with both values bad either may be the one
    // reported.
    return std::make_shared<Material>(std::string{name}, std::string{file},
                                      ReadColor(document, file), ReadInstancing(document, file));
}

}  // namespace Platform
