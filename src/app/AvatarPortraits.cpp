/*
 * Draws a character's template into a shared offscreen target, reads the pixels back and copies
 * those inside the badge's disc over the avatar held in memory. Paint handles one character at a
 * time: DrawFigure fills a pass with the template's meshes, the renderer draws it, and a pixel
 * loop merges the result. The avatar is both input and output, as its own colour is sampled for
 * the background before the portrait overwrites it.
 */
#include "app/AvatarPortraits.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/frame/RenderFrame.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/render/GlRenderer.h"
#include "platform/world/Engine.h"
#include "progress/DBManager.h"
#include "run/Character.h"

namespace {

// The badge's inner disc, in pixels of the 128-pixel avatar; its ring stays as drawn.
constexpr float DiscRadius = 57.0f;

void DrawFigure(Platform::RenderPass& pass, const Platform::GameObject& figure) {
    std::vector<Platform::MeshRenderer*> renderers;
    figure.GetComponentsInChildren(renderers, true);
    std::vector<const Platform::Material*> materials;
    for (const Platform::MeshRenderer* renderer : renderers) {
        const auto* filter = renderer->GetGameObject().GetComponent<Platform::MeshFilter>();
        if (!filter || !filter->GetMesh())
            continue;
        const Platform::Mesh& mesh = *filter->GetMesh();
        // Emptied for each renderer, so that entry i is the material of submesh i of this mesh.
        materials.clear();
        for (std::size_t i = 0; i < mesh.SubMeshCount(); ++i)
            materials.push_back(renderer->MaterialFor(i));
        pass.AddMesh(mesh, materials, renderer->GetTransform().LocalToWorldMatrix());
    }
}

} // namespace

void AvatarPortraits::Paint(Platform::GlRenderer& renderer) {
    Platform::Engine& engine = Platform::Engine::Current();
    const MyGame::DBManager& db = MyGame::DBManager::Instance();
    Platform::RenderTexture target(Size, Size, "Portrait");
    Platform::RenderFrame frame;
    for (int id = 1; id <= db.CharctersCount(); ++id) {
        const Platform::Prefab* prefab = db.FindCharacterPrefab(id);
        const Platform::GameObject* figure = prefab ? &prefab->Template(engine) : nullptr;
        const MyGame::Character* character = figure ? figure->GetComponent<MyGame::Character>() : nullptr;
        // The merge below uses one offset for both images, so an avatar of another size would be
        // indexed at the wrong pixels.
        if (!character || !character->Avatar() || character->Avatar()->Width() != Size ||
            character->Avatar()->Height() != Size)
            continue;
        Platform::Texture& avatar = *character->Avatar();

        // The figure stands at the origin facing +Z, about one unit tall: the camera looks back at its
        // head and shoulders from in front, on the badge's own colour.
        frame.Clear();
        Platform::RenderPass& pass = frame.AddPass();
        pass.target = &target;
        // Row 64 - 57 + 3 = 10 of the middle column lies just inside the disc.
        pass.clearColor = avatar.GetPixel(Size / 2, Size / 2 - static_cast<int>(DiscRadius) + 3);
        const glm::vec3 eye(0.0f, 0.86f, 1.25f);
        pass.camera.view = glm::lookAtLH(eye, glm::vec3(0.0f, 0.8f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        // At a distance of about 1.25, 24 degrees show some 0.53 units of height around y = 0.8;
        // the aspect is 1 because the target is square.
        pass.camera.projection = glm::perspectiveLH_NO(glm::radians(24.0f), 1.0f, 0.05f, 10.0f);
        pass.camera.position = eye;
        pass.camera.fieldOfView = 24.0f;
        pass.sun.direction = glm::normalize(glm::vec3(-0.4f, -0.6f, -0.7f));
        DrawFigure(pass, *figure);
        renderer.Render(frame, glm::ivec2(Size, Size));
        const Platform::Texture portrait = renderer.ReadPixels(&target);

        std::vector<std::uint8_t>& pixels = avatar.MutablePixels();
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Measured from pixel centres to keep the disc symmetric: x = 0 gives -63.5, x =
                // 127 gives 63.5.
                const float dx = static_cast<float>(x) + 0.5f - Size * 0.5f;
                const float dy = static_cast<float>(y) + 0.5f - Size * 0.5f;
                if (dx * dx + dy * dy > DiscRadius * DiscRadius)
                    continue;
                const std::size_t at =
                    (static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)) * 4u;
                for (std::size_t c = 0; c < 3; ++c)
                    pixels[at + c] = portrait.Pixels()[at + c];
                // The render's alpha is not copied; the disc is made opaque instead.
                pixels[at + 3] = 255;
            }
    }
}
