/*
 * Turns the layer table into layer names and collision rules in two phases. DefineLayers first
 * checks the whole JSON against a local copy of the current names, then writes to the shared state
 * in Layers, so a bad key, name or pair throws while Layers is still as it was. In the second
 * phase the collision matrix is reset before the ignored pairs are switched off; the other order
 * would wipe them out.
 */
#include "platform/data/LayerTable.h"

#include "platform/data/DataSite.h"
#include "platform/data/JsonText.h"
#include "platform/scene/Layers.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
namespace {

// Accepts one spelling per layer: "8" gives 8, while "08", "+8" and "" become -1 and are refused,
// as is "32" by the range check. Without the leading-zero rule "8" and "08" could both name layer
// 8 in one table.
int ReadIndex(const std::string& key, std::string_view file) {
    const bool digits = !key.empty() && key.size() <= 2 && (key.size() == 1 || key[0] != '0') &&
                        key.find_first_not_of("0123456789") == std::string::npos;
    // At most two digits get here, so stoi can neither throw nor overflow.
    const int index = digits ? std::stoi(key) : -1;
    if (index < 0 || index >= Layers::Count) {
        Fail({file}, "key " + Brief(nlohmann::json(key)) + ": expected a layer index from 0 to 31");
    }
    return index;
}

constexpr std::string_view IgnoredPairsKey = "ignoreCollisions";

int LayerNamed(const nlohmann::json& name, const std::array<std::string, Layers::Count>& names,
               std::string_view file) {
    // A value that isn't a string skips the loop and gets the same message as an unknown name.
    // Empty entries are undefined layers, so "" matches none of them.
    for (std::size_t layer = 0; name.is_string() && layer < names.size(); ++layer) {
        if (!names[layer].empty() && names[layer] == name.get_ref<const std::string&>()) {
            return static_cast<int>(layer);
        }
    }
    Fail({file},
         std::string{IgnoredPairsKey} + ": expected the name of a layer, found " + Brief(name));
}

// Pairs of layers that pass through each other, as [["Ragdoll", "Ladder"], ...].
std::vector<std::pair<int, int>> ReadIgnoredPairs(
    const nlohmann::json& table, const std::array<std::string, Layers::Count>& names,
    std::string_view file) {
    std::vector<std::pair<int, int>> pairs;
    const auto found = table.find(IgnoredPairsKey);
    if (found == table.end()) {
        return pairs;
    }
    if (!found->is_array()) {
        Fail({file}, std::string{IgnoredPairsKey} +
                         ": expected a list of pairs of layer names, found " + Brief(*found));
    }
    for (const nlohmann::json& pair : *found) {
        if (!pair.is_array() || pair.size() != 2) {
            Fail({file}, std::string{IgnoredPairsKey} + ": expected a pair of layer names, found " +
                             Brief(pair));
        }
        pairs.emplace_back(LayerNamed(pair[0], names, file), LayerNamed(pair[1], names, file));
    }
    return pairs;
}

}  // namespace

void DefineLayers(const nlohmann::json& table, std::string_view file) {
    if (!table.is_object()) {
        Fail({file}, "expected an object of layer names by index, found " + Brief(table));
    }
    // Starts from the names already defined, so a new name is also checked against layers the
    // table leaves alone, and ignored pairs may name those layers too.
    std::array<std::string, Layers::Count> names;
    for (int layer = 0; layer < Layers::Count; ++layer) {
        names[static_cast<std::size_t>(layer)] = Layers::LayerToName(layer);
    }
    for (const auto& [key, name] : table.items()) {
        if (key == IgnoredPairsKey) {
            continue;
        }
        const int index = ReadIndex(key, file);
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            Fail({file}, "layer " + key + ": expected a non-empty name, found " + Brief(name));
        }
        names[static_cast<std::size_t>(index)] = name.get<std::string>();
    }
    // Runs after the merge, so two layers may swap names within one table. Undefined layers all
    // hold "" and don't count as sharing a name.
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            if (!names[a].empty() && names[a] == names[b]) {
                Fail({file}, "layers " + std::to_string(a) + " and " + std::to_string(b) +
                                 " share the name " + Brief(nlohmann::json(names[a])));
            }
        }
    }
    // Resolves names to indices before anything is defined, as an unknown name here must still
    // leave Layers unchanged.
    const auto ignored = ReadIgnoredPairs(table, names, file);
    for (const auto& [key, name] : table.items()) {
        if (key != IgnoredPairsKey) {
            Layers::Define(ReadIndex(key, file), name.get<std::string>());
        }
    }
    // The file is the whole matrix: pairs it does not name touch.
    Layers::CollideAll();
    for (const auto& [a, b] : ignored) {
        Layers::SetCollide(a, b, false);
    }
}

}  // namespace Platform
