/*
 * Keeps one process-wide table of layer names and looks it up in both directions.
 */
#include "platform/world/LayerTable.h"

#include "platform/base/Error.h"

namespace Platform {

void LayerTable::Define(int layer, std::string name) {
    // Layer 0 is refused too, so it keeps its built-in name; naming another layer again overwrites
    // its old name.
    if (layer <= 0 || layer >= Count)
        throw Error("Layer " + std::to_string(layer) + " cannot be named '" + name + "': only 1 to 31 can");
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerTable::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // Unnamed layers are skipped, so an empty query gives -1; if two layers share a name, the
    // lower number wins.
    for (int i = 0; i < Count; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[static_cast<std::size_t>(layer)] : none;
}

std::array<std::string, LayerTable::Count>& LayerTable::Names() {
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}

} // namespace Platform
