#pragma once

#include <cstdint>
#include <span>

// The game face's atlas as the build baked it (Font::SaveBake); empty when the build found no face.
std::span<const std::uint8_t> BakedFont();
