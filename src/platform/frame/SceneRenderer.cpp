/*
 * Turns the engine's components into one reused RenderFrame. Build gathers them into member lists,
 * adds a pass for each camera with a target texture, then one pass for the screen, and last the
 * interface as overlay. FillPass sets a pass's view and light and calls the Add methods, which
 * filter by the camera's culling mask; meshes are also tested against its frustum. These methods
 * read the member lists, so Build must gather before FillPass runs, and the frame it returns is
 * overwritten by the next Build.
 */
#include "platform/frame/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/base/Error.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/LayerTable.h"
#include "platform/world/Transform.h"

namespace Platform {

namespace {

bool LayerVisible(int cullingMask, const Component& component) {
    return (cullingMask & LayerTable::Mask(component.GetGameObject().Layer())) != 0;
}

// Cameras by depth, keeping creation order among equals. An insertion sort: few cameras, no allocation.
void SortByDepth(std::vector<Camera*>& cameras) {
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j)
            std::swap(cameras[j - 1], cameras[j]);
}

TextAlign HorizontalOf(Text::Alignment alignment) {
    switch (alignment) {
    case Text::Alignment::UpperLeft:
    case Text::Alignment::MiddleLeft:
    case Text::Alignment::LowerLeft:
        return TextAlign::Start;
    case Text::Alignment::UpperRight:
    case Text::Alignment::MiddleRight:
    case Text::Alignment::LowerRight:
        return TextAlign::End;
    // UpperCenter and LowerCenter arrive here, as they name neither left nor right.
    default:
        return TextAlign::Center;
    }
}

TextAlign VerticalOf(Text::Alignment alignment) {
    switch (alignment) {
    case Text::Alignment::UpperLeft:
    case Text::Alignment::UpperCenter:
    case Text::Alignment::UpperRight:
        return TextAlign::Start;
    case Text::Alignment::LowerLeft:
    case Text::Alignment::LowerCenter:
    case Text::Alignment::LowerRight:
        return TextAlign::End;
    // MiddleLeft and MiddleRight arrive here, as they name neither an upper nor a lower edge.
    default:
        return TextAlign::Center;
    }
}

// The ground under an object: the height of the root of its hierarchy (a figure's feet stand where
// the object that carries the figure stands), never above the object itself.
glm::vec3 GroundPointUnder(const Transform& transform) {
    const Transform* root = &transform;
    while (root->Parent())
        root = root->Parent();
    glm::vec3 point = transform.Position();
    // Only the height is lowered; x and z stay the object's own. An object at y = 1.2 under a root
    // at 0 gives 0, while a root at 3 leaves 1.2.
    point.y = std::min(point.y, root->Position().y);
    return point;
}

// The light of a scene without an Environment; made once, as a component owns a life token.
const Environment& DefaultEnvironment() {
    static const Environment defaults;
    return defaults;
}

} // namespace

const RenderFrame& SceneRenderer::Build(const Engine& engine, glm::ivec2 screenSize) {
    // Checked before anything is cleared, so a throw leaves the previous frame intact; it also
    // keeps the aspect division below defined.
    if (screenSize.x <= 0 || screenSize.y <= 0)
        throw Error("Scene drawn to an empty screen " + std::to_string(screenSize.x) + "x" +
                    std::to_string(screenSize.y));
    m_Frame.Clear();
    m_Stats = {};
    m_Cameras.clear();
    m_Environments.clear();
    m_Renderers.clear();
    m_Trails.clear();
    m_ParticleSystems.clear();
    engine.FindObjectsOfType(m_Cameras);
    engine.FindObjectsOfType(m_Environments);
    engine.FindObjectsOfType(m_Renderers);
    engine.FindObjectsOfType(m_Trails);
    engine.FindObjectsOfType(m_ParticleSystems);
    // The first environment found lights every pass; null makes FillPass use the defaults.
    m_Environment = m_Environments.empty() ? nullptr : m_Environments.front();
    SortByDepth(m_Cameras);

    const Camera* main = nullptr;
    for (const Camera* camera : m_Cameras) {
        if (!camera->targetTexture) {
            // The list is sorted by depth, so the last camera without a target wins: of depths 0
            // and 5, the one at 5 draws the screen and the other draws nothing.
            main = camera;
            continue;
        }
        // AddPass may move the passes made earlier, so each one is filled completely before the
        // next is added.
        RenderPass& pass = m_Frame.AddPass();
        pass.target = camera->targetTexture;
        pass.background = RenderPass::Background::Color;
        pass.clearColor = camera->backgroundColor;
        // A texture height of 0 counts as 1, which keeps the aspect division defined.
        FillPass(pass, *camera,
                 static_cast<float>(camera->targetTexture->Width()) /
                     static_cast<float>(std::max(camera->targetTexture->Height(), 1)));
    }

    // The interface first: a screen it covers whole needs no world under it.
    m_Interface.Build(engine);
    const std::size_t firstShown = FirstUncoveredItem(screenSize);
    RenderPass& screen = m_Frame.AddPass();
    // firstShown is one past the covering item. A cover at index 3 gives 4: its colour becomes the
    // clear colour, the world is left out, and the overlay starts at item 4.
    if (firstShown > 0) {
        screen.background = RenderPass::Background::Color;
        screen.clearColor = m_Interface.Items()[firstShown - 1].color;
    } else if (main) {
        screen.background = RenderPass::Background::Sky;
        FillPass(screen, *main, static_cast<float>(screenSize.x) / static_cast<float>(screenSize.y));
    } else {
        const Environment& environment = m_Environment ? *m_Environment : DefaultEnvironment();
        screen.background = RenderPass::Background::Color;
        screen.clearColor = glm::vec4(environment.skyHorizon, 1.0f);
    }
    AddInterface(firstShown);
    return m_Frame;
}

glm::vec4 SceneRenderer::RibbonColor(const TrailRenderer& trail, std::size_t index) {
    const std::size_t count = trail.PointCount();
    // Transparency follows the point's place in the list and the blend follows its age. With 5
    // points, alpha is multiplied by 0 at index 0, 0.5 at index 2 and 1 at index 4.
    const float alongHead = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 1.0f;
    glm::vec4 color = glm::mix(trail.HeadColor(), trail.TailColor(), trail.AgeOf(index));
    color.a *= alongHead;
    return color;
}

// Leaves target, background and clear colour alone; those are Build's choice for each pass.
void SceneRenderer::FillPass(RenderPass& pass, const Camera& camera, float aspect) {
    const Environment& environment = m_Environment ? *m_Environment : DefaultEnvironment();
    pass.camera.view = camera.ViewMatrix();
    pass.camera.projection = camera.ProjectionMatrix(aspect);
    pass.camera.position = camera.GetTransform().Position();
    pass.camera.fieldOfView = camera.VerticalFieldOfView(aspect);
    pass.skyTop = environment.skyTop;
    pass.skyHorizon = environment.skyHorizon;
    pass.sun = environment.sun;
    pass.ambient = environment.ambient;
    // Fog shares the horizon colour with the sky, and its end is held to the far plane: a fogEnd
    // of 200 with a farClip of 100 gives 100.
    pass.fog = {environment.skyHorizon, environment.fogStart, std::min(environment.fogEnd, camera.farClip)};

    // Projection times view takes world points to clip space, so the planes drawn from it are in
    // world space, like the sphere centres tested against them.
    const Planes frustum = FrustumPlanes(pass.camera.projection * pass.camera.view);
    AddMeshes(pass, camera.cullingMask, frustum);
    AddTrails(pass, camera.cullingMask, pass.camera.position);
    AddParticles(pass, camera.cullingMask);
}

void SceneRenderer::AddMeshes(RenderPass& pass, int cullingMask, const Planes& frustum) {
    for (const MeshRenderer* renderer : m_Renderers) {
        if (!LayerVisible(cullingMask, *renderer))
            continue;
        const GameObject& object = renderer->GetGameObject();
        const MeshFilter* filter = object.GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->GetMesh().get() : nullptr;
        if (!mesh || mesh->SubMeshCount() == 0)
            continue;
        const Transform& transform = object.GetTransform();
        const glm::mat4 model = transform.LocalToWorldMatrix();
        // The first three columns are the object's axes in world space, and the longest sets the
        // scale: (1, 2, 3) counts as 3, so the sphere below allows for the most stretched axis.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        // Shrunk to nothing (an item before it springs up): nothing to draw, no shadow to cast.
        if (!(scale > 0.0f))
            continue;
        // A mesh whose bounds were never measured has an empty box and is always drawn.
        const Bounds& bounds = mesh->GetBounds();
        const glm::vec3 size = bounds.Size();
        if (size.x > 0.0f || size.y > 0.0f || size.z > 0.0f) {
            const glm::vec3 centre(model * glm::vec4(bounds.Center(), 1.0f));
            // Half the box's diagonal reaches its corners from the centre. A 2 x 2 x 1 box has a
            // diagonal of 3, so its radius is 1.5, or 3 at scale 2.
            if (!SphereVisible(frustum, centre, 0.5f * glm::length(size) * scale)) {
                // Counted per pass, so an object culled for two cameras counts twice. A culled
                // mesh adds no shadow blob either.
                ++m_Stats.meshesCulled;
                continue;
            }
        }
        // Filled in sub-mesh order, so entry s belongs to sub-mesh s. AddMesh copies the pointers,
        // which frees the list for the next mesh.
        m_MaterialScratch.clear();
        for (std::size_t s = 0; s < mesh->SubMeshCount(); ++s)
            m_MaterialScratch.push_back(renderer->MaterialFor(s));
        pass.AddMesh(*mesh, m_MaterialScratch, model);
        ++m_Stats.meshesDrawn;
        if (renderer->castShadow)
            pass.AddShadowBlob({GroundPointUnder(transform), renderer->shadowRadius, 0.35f});
    }
}

void SceneRenderer::AddTrails(RenderPass& pass, int cullingMask, glm::vec3 eye) {
    for (const TrailRenderer* trail : m_Trails) {
        const std::size_t count = trail->PointCount();
        // Two points are needed for a direction, and they also keep the division by count - 1
        // below from being by zero.
        if (count < 2 || !LayerVisible(cullingMask, *trail))
            continue;
        m_RibbonScratch.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3 at = trail->GetPoint(i).position;
            // At either end the point stands in for its missing neighbour, so the direction there
            // spans one segment instead of two.
            const glm::vec3 before = trail->GetPoint(i > 0 ? i - 1 : i).position;
            const glm::vec3 after = trail->GetPoint(i + 1 < count ? i + 1 : i).position;
            // The ribbon turns its face to the camera about its own direction, and narrows to the tail.
            glm::vec3 side = glm::cross(after - before, eye - at);
            const float length = glm::length(side);
            // The cross product vanishes where neighbours coincide or the trail runs straight at
            // the eye; the x axis then replaces a division by almost nothing.
            side = length > 1e-6f ? side / length : glm::vec3(1.0f, 0.0f, 0.0f);
            const float along = static_cast<float>(i) / static_cast<float>(count - 1);
            // Half the width goes to each side. A width of 2 gives 0.35 at the first point and 1.0
            // at the last.
            side *= 0.5f * trail->Width() * (0.35f + 0.65f * along);
            const glm::vec4 color = RibbonColor(*trail, i);
            // The two sides alternate as a triangle strip needs, so 5 points give 10 vertices.
            m_RibbonScratch.push_back({at - side, color});
            m_RibbonScratch.push_back({at + side, color});
        }
        pass.AddRibbon(m_RibbonScratch);
    }
}

void SceneRenderer::AddParticles(RenderPass& pass, int cullingMask) {
    for (const ParticleSystem* system : m_ParticleSystems) {
        if (!LayerVisible(cullingMask, *system))
            continue;
        const float lifetime = system->GetSettings().lifetime;
        for (const ParticleSystem::Particle& particle : system->Particles()) {
            // Also skips a particle of age 0 when the lifetime is 0, before the division below.
            if (!(particle.age < lifetime))
                continue;
            // Full colour for the first half of a particle's life, then fading out.
            glm::vec4 color = particle.color;
            // With a lifetime of 4, age 1 gives 1.5, held at 1, and age 3 gives 0.5.
            color.a *= std::clamp(2.0f * (1.0f - particle.age / lifetime), 0.0f, 1.0f);
            pass.AddParticle({particle.position, particle.size, color});
        }
    }
}

std::size_t SceneRenderer::FirstUncoveredItem(glm::ivec2 screenSize) const {
    const std::vector<UIDrawItem>& items = m_Interface.Items();
    // Later items are drawn over earlier ones, so searching from the end finds the topmost cover.
    // Because i runs one above the index, it names the item after the cover, and 0 is left to mean
    // that none was found.
    for (std::size_t i = items.size(); i > 0; --i) {
        const UIDrawItem& item = items[i - 1];
        // Half a pixel of slack: a stretched element's edges come out of the layout's float arithmetic.
        const bool coversScreen = item.rect.x <= 0.5f && item.rect.y <= 0.5f &&
                                  item.rect.x + item.rect.width >= static_cast<float>(screenSize.x) - 0.5f &&
                                  item.rect.y + item.rect.height >= static_cast<float>(screenSize.y) - 0.5f;
        // Whatever could let the world show through rules an item out: a translucent colour, an
        // image, rounded corners or a rotation.
        if (item.kind == UIDrawItem::Kind::Rect && coversScreen && item.color.a >= 1.0f && !item.texture &&
            !item.renderTexture && item.cornerRadius <= 0.0f && item.rotation == 0.0f)
            return i;
    }
    return 0;
}

void SceneRenderer::AddInterface(std::size_t firstItem) {
    RenderOverlay& overlay = m_Frame.Overlay();
    const std::vector<UIDrawItem>& items = m_Interface.Items();
    for (std::size_t i = firstItem; i < items.size(); ++i) {
        const UIDrawItem& item = items[i];
        const OverlayBox box{{item.rect.x, item.rect.y}, {item.rect.width, item.rect.height}};
        if (item.kind == UIDrawItem::Kind::Rect) {
            // Shadow and clip keep their defaults, which draw no shadow and clip nothing.
            OverlayRect rect;
            rect.box = box;
            rect.rotation = item.rotation;
            rect.color = item.color;
            rect.texture = item.texture;
            rect.renderTexture = item.renderTexture;
            // Corner and size become two corners: x = 0.25 with width 0.5 runs from u 0.25 to
            // 0.75.
            rect.uvRect = {item.uv.x, item.uv.y, item.uv.x + item.uv.width, item.uv.y + item.uv.height};
            rect.cornerRadius = item.cornerRadius;
            overlay.AddRect(rect);
            continue;
        }
        // Without a font the text is left out here, since AddText would throw and lose the whole
        // frame.
        if (!m_Font)
            continue;
        OverlayText run;
        run.font = m_Font;
        run.pixelSize = item.fontSize;
        run.color = item.color;
        run.outlineColor = item.outlineColor;
        run.outlineWidth = item.outlineWidth;
        run.box = box;
        run.horizontal = HorizontalOf(item.alignment);
        run.vertical = VerticalOf(item.alignment);
        overlay.AddText(item.text, run);
    }
}

// The six planes bounding what the view-projection shows, pointing inward, each normalised so a
// point's distance from it is in world units.
SceneRenderer::Planes SceneRenderer::FrustumPlanes(const glm::mat4& viewProjection) {
    // glm indexes by column first, so a row has to be collected across the four columns.
    const auto row = [&](int r) {
        return glm::vec4(viewProjection[0][r], viewProjection[1][r], viewProjection[2][r],
                         viewProjection[3][r]);
    };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    // A clip-space point is inside while x, y and z each lie between -w and w. Rearranged, x >= -w
    // reads w + x >= 0, so the sum of two rows is itself a plane that is positive on the inner
    // side.
    Planes planes{w + x, w - x, w + y, w - y, w + z, w - z};
    for (glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        // All four components are divided, so the offset in w is scaled along with the normal; a
        // plane with no direction is left as it is.
        if (length > 0.0f)
            plane /= length;
    }
    return planes;
}

bool SceneRenderer::SphereVisible(const Planes& planes, glm::vec3 centre, float radius) {
    // A sphere is rejected only when it lies wholly behind one plane: a centre 2 units behind is
    // kept with radius 3 and culled with radius 1. Near the frustum's corners a sphere outside can
    // still pass, which costs a draw but drops nothing visible.
    for (const glm::vec4& plane : planes)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius)
            return false;
    return true;
}

} // namespace Platform
