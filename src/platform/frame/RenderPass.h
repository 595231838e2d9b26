#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/graphics/FogSettings.h"
#include "platform/graphics/SunLight.h"

namespace Platform {

class Material;
class Mesh;
class RenderTexture;

struct RenderCamera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    float fieldOfView = 60.0f; // vertical, degrees; billboards and the sky use it with the matrices
};

// One mesh with one material per sub-mesh; sub-meshes without a material (or a null one) are skipped.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    std::uint32_t firstMaterial = 0;
    std::uint32_t materialCount = 0;
    glm::mat4 model{1.0f};
};

// A soft dark disc on the ground under a figure, centred on position (the ground point).
struct ShadowBlob {
    glm::vec3 position{0.0f};
    float radius = 0.5f;
    float opacity = 0.35f;
};

struct RibbonVertex {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
};

// A triangle strip over the pass's ribbon vertices, drawn unlit with alpha blending (trails).
struct Ribbon {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

// A camera-facing square of size world units (confetti, sparks).
struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

// One camera's view drawn into the screen or a render texture. The lists keep their capacity when
// cleared, so a frame that is rebuilt each tick allocates nothing once it has reached its size.
class RenderPass {
public:
    enum class Background { Color, Sky };

    const RenderTexture* target = nullptr; // null draws to the screen
    Background background = Background::Color;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 skyTop{0.55f, 0.75f, 0.95f};
    glm::vec3 skyHorizon{0.92f, 0.95f, 0.98f};
    RenderCamera camera;
    SunLight sun;
    glm::vec3 ambient{0.45f, 0.5f, 0.6f};
    FogSettings fog;

    // Resets the settings and empties the lists, keeping their storage.
    void Clear();

    void AddMesh(const Mesh& mesh, std::span<const Material* const> materials, const glm::mat4& model);
    void AddShadowBlob(const ShadowBlob& blob) { m_ShadowBlobs.push_back(blob); }
    // A strip needs at least two vertices; shorter ones are ignored.
    void AddRibbon(std::span<const RibbonVertex> strip);
    void AddParticle(const Particle& particle) { m_Particles.push_back(particle); }

    const std::vector<MeshDraw>& Meshes() const { return m_Meshes; }
    const std::vector<const Material*>& Materials() const { return m_Materials; }
    const std::vector<ShadowBlob>& ShadowBlobs() const { return m_ShadowBlobs; }
    const std::vector<Ribbon>& Ribbons() const { return m_Ribbons; }
    const std::vector<RibbonVertex>& RibbonVertices() const { return m_RibbonVertices; }
    const std::vector<Particle>& Particles() const { return m_Particles; }

    void Reserve(std::size_t meshes, std::size_t ribbonVertices, std::size_t particles);

private:
    std::vector<MeshDraw> m_Meshes;
    std::vector<const Material*> m_Materials;
    std::vector<ShadowBlob> m_ShadowBlobs;
    std::vector<Ribbon> m_Ribbons;
    std::vector<RibbonVertex> m_RibbonVertices;
    std::vector<Particle> m_Particles;
};

} // namespace Platform
