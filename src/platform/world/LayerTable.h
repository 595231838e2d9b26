#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Platform {

// The engine's table of 32 named layers. Layer 0 is "Default"; the game names the others once at start.
class LayerTable {
public:
    static constexpr int Count = 32;

    static void Define(int layer, std::string name);
    // The layer's number, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static int Mask(int layer) { return layer >= 0 && layer < Count ? static_cast<int>(1u << layer) : 0; }

private:
    static std::array<std::string, Count>& Names();
};

} // namespace Platform
