#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/frame/RenderFrame.h"
#include "platform/graphics/Texture.h"

namespace Platform {

// Draws a RenderFrame with OpenGL 3.3 core (the window's context must be current). Per pass: the sky or
// clear colour, opaque meshes lit by sun, ambient and fog, shadow blobs, transparent meshes, ribbons and
// particles; then the overlay over the screen in as few draw calls as its textures allow.
//
// GPU copies of meshes, textures and render targets are kept per object, found by its Id() (never by
// address, which a later object may reuse), and refreshed when its Version() changes; the copy of an
// object freed or assigned over goes at the end of the frame, and one not drawn for a few seconds too.
// Mesh uv (0,0) is the bottom left of a texture; overlay uv rects run down the image, as Texture rows do.
//
// The passes drawn to the screen may be drawn at a share of the screen's width and height (the scene
// scale) and stretched over it with linear filtering before the overlay is drawn at the full size, so
// a renderer short of fill rate keeps its text and icons sharp. At the full scale they draw straight to
// the screen. Passes into render textures always draw at the texture's size.
class GlRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int overlayDrawCalls = 0;
        int meshUploads = 0;
        int textureUploads = 0;
        // GPU copies held after the frame.
        int meshCopies = 0;
        int textureCopies = 0;
        int targetCopies = 0;
        // The size the screen's passes were drawn at: the drawable's at the full scene scale.
        glm::ivec2 sceneSize{0};
    };

    static constexpr float MinSceneScale = 0.5f;
    static constexpr float MaxSceneScale = 1.0f;

    // Throws Error when a shader does not build.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Throws Error for a broken mesh (index out of range, attribute arrays of the wrong length).
    void Render(const RenderFrame& frame, glm::ivec2 drawableSize);

    // The share of each axis of the screen the next frames' screen passes draw at; throws Error for a
    // value outside [MinSceneScale, MaxSceneScale] (or not a number).
    void SetSceneScale(float scale);
    float SceneScale() const;

    // The pixels of the screen as last rendered (before Present) or of a render target, top row first.
    Texture ReadPixels(const RenderTexture* target = nullptr) const;
    // Writes the screen as last rendered to a PNG file; call before Window::Present.
    void Screenshot(const std::string& path) const;

    const Stats& LastFrameStats() const;

    // Drops the GPU copies made for these objects now rather than when they go undrawn for a while.
    void Forget(const Mesh* mesh);
    void Forget(const Texture* texture);

private:
    class Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace Platform
