#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace Platform {
class Material;
class Mesh;
} // namespace Platform

namespace MyGame {

// One kind of speed item, a row of the item kind table (SpeedItemKinds): what collecting it is worth, how
// often the race springs it, and how it looks. The value and the chance are the race's; the colour and the
// glow say how its gem is painted; the mesh and the material are the art the content makes for the kind
// (from its name, colour and glow), empty until the content has dressed the table.
struct SpeedItemKind {
    // Names the kind in messages and picks its art.
    std::string name;
    // Energy the racer that collects it gains.
    float value = 0.0f;
    // Share of the items the race springs; a table's chances add up to 1.
    float chance = 0.0f;
    // The gem's colour as 0xRRGGBB, and the light it gives off.
    std::uint32_t colour = 0xFFFFFF;
    glm::vec3 glow{0.0f};
    std::shared_ptr<Platform::Mesh> mesh{};
    std::shared_ptr<Platform::Material> material{};
};

} // namespace MyGame
