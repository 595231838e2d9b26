#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/frame/RenderFrame.h"
#include "platform/ui/UIDrawList.h"

namespace Platform {

class Camera;
class Engine;
class Environment;
class Font;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

// Turns the loaded scenes into the frame the renderer draws. Cameras with a render texture each get a
// pass of their own first (lowest depth first), drawing the layers in their culling mask; the main
// camera, the highest-depth active camera without one, draws the screen over the sky. Each pass holds
// the meshes that reach its view, a shadow blob under every renderer that casts one, the trail ribbons
// and the live particles. The user interface goes into the overlay last. Without a main camera the
// screen pass is a plain clear in the sky's horizon colour, so the interface still shows. Where the
// interface hides the whole screen under an opaque flat rectangle (a results screen once it has faded
// in), the screen pass is only a clear in that rectangle's colour and the overlay starts above it: the
// same picture without drawing what no one would see.
//
// The frame and every scratch list are kept between builds: once a scene has been drawn at its size,
// building it again allocates nothing.
class SceneRenderer {
public:
    struct Stats {
        int meshesDrawn = 0;
        int meshesCulled = 0;
    };

    // Texts are drawn with this face; without one they are left out.
    void SetFont(const Font* font) { m_Font = font; }
    const Font* GetFont() const { return m_Font; }

    // Throws Error for an empty screen size.
    const RenderFrame& Build(const Engine& engine, glm::ivec2 screenSize);
    const RenderFrame& Frame() const { return m_Frame; }
    const Stats& LastStats() const { return m_Stats; }

    // A ribbon's vertex colour at a point: the head and tail colours mixed by the point's age, faded
    // further toward the tail so the oldest point is always fully transparent. index 0 is the oldest.
    static glm::vec4 RibbonColor(const TrailRenderer& trail, std::size_t index);

private:
    using Planes = std::array<glm::vec4, 6>;

    void FillPass(RenderPass& pass, const Camera& camera, float aspect);
    void AddMeshes(RenderPass& pass, int cullingMask, const Planes& frustum);
    void AddTrails(RenderPass& pass, int cullingMask, glm::vec3 eye);
    void AddParticles(RenderPass& pass, int cullingMask);
    // The index after the topmost interface item that hides the whole screen (an opaque, square-cornered,
    // unrotated flat rectangle over all of it), or 0 when none does.
    std::size_t FirstUncoveredItem(glm::ivec2 screenSize) const;
    // The interface items from firstItem on, into the overlay.
    void AddInterface(std::size_t firstItem);

    static Planes FrustumPlanes(const glm::mat4& viewProjection);
    static bool SphereVisible(const Planes& planes, glm::vec3 centre, float radius);

    RenderFrame m_Frame;
    UIDrawList m_Interface;
    const Font* m_Font = nullptr;
    const Environment* m_Environment = nullptr;
    Stats m_Stats;

    std::vector<Camera*> m_Cameras;
    std::vector<Environment*> m_Environments;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<TrailRenderer*> m_Trails;
    std::vector<ParticleSystem*> m_ParticleSystems;
    std::vector<const Material*> m_MaterialScratch;
    std::vector<RibbonVertex> m_RibbonScratch;
};

} // namespace Platform
