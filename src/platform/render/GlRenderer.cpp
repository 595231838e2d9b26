// The OpenGL renderer, in sections (each opens with a "// ---" line); the GLSL is in shaders/, embedded
// at build time (cmake/EmbedShaders.cmake):
//   vertex formats     the mesh, effect and overlay vertices and their attribute set-up
//   state              GlRenderer::Impl: shaders, uniforms, GPU copies, per-frame buffers
//   frame              construction, Render, ReadPixels, forgetting released meshes and textures
//   world pass         sky, meshes by sub-mesh, shadow blobs, ribbons and particles
//   scene scale        the screen's passes drawn smaller and stretched over the screen
//   overlay            rounded rectangles, shadows, distance-field text, batched by texture
//   GPU copies         meshes, textures and render targets uploaded on first use or a new version
//   streaming          per-frame vertex uploads and eviction of copies left undrawn
//   interface          GlRenderer's public calls, forwarded to Impl

#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/base/Error.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/render/GlShader.h"
#include "platform/render/ShaderSources.h"

namespace Platform {

// --- vertex formats

namespace {

// GPU copies not drawn for this many frames (about five seconds) are released.
constexpr std::uint64_t KeepFrames = 300;

// Uploaded as raw bytes and read through attributes 0 to 3 as MeshOf sets them up. A field added
// or retyped here needs the matching SetAttribute call and shader input.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

// Shared by shadow blobs, ribbons and particles, so that one buffer and one shader serve all
// three; attributes 0 to 2 are set up in the constructor.
struct EffectVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Each vertex carries its whole style instead of leaving it to uniforms. That lets rectangles,
// shadows and text of different looks go out in one draw call, at the price of larger vertices.
struct OverlayVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 outline;
    // Position measured from the rectangle's centre in pixels; text leaves it at zero.
    glm::vec2 local;
    // The meaning follows the mode. Rectangles and shadows hold half width, half height, corner
    // radius and softness; text holds the fill edge, the outline edge and the smoothing, with the
    // last value unused.
    glm::vec4 params;
    glm::vec4 clip;
    float mode;
};

// The numbers reach the overlay shader as each vertex's mode, so they cannot be changed here
// alone.
enum class OverlayMode { Flat = 0, Textured = 1, Text = 2, Shadow = 3 };

// Works on whatever vertex array and array buffer are bound, so both must be bound first. GL takes
// the byte offset into that buffer in the form of a pointer, hence the cast.
void SetAttribute(GLuint index, GLint components, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
}

glm::vec4 ClipOf(const OverlayBox& clip) {
    // A clip without area is sent with its far corner (-1, -1) before its near corner (0, 0). No
    // clip with a real size can look like that, so the two cases stay distinct.
    if (clip.size.x <= 0.0f || clip.size.y <= 0.0f)
        return glm::vec4(0.0f, 0.0f, -1.0f, -1.0f);
    return glm::vec4(clip.position, clip.position + clip.size);
}

// The next smaller level of an RGBA8 image of rows top first: each texel the rounded mean of a 2x2 block,
// an odd last row or column counted twice in the block at the edge.
void HalveImage(const std::uint8_t* source, int width, int height, std::vector<std::uint8_t>& out) {
    // Halving rounds down but stops at 1, so a long thin image keeps shrinking along its longer
    // side: 8x1 becomes 4x1.
    const int outWidth = std::max(width / 2, 1), outHeight = std::max(height / 2, 1);
    out.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4u);
    const auto at = [width](int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               4u;
    };
    for (int y = 0; y < outHeight; ++y) {
        // The clamp takes effect when a side is already 1 texel long: row 0 is then read twice,
        // and the mean is taken across the other direction only.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t* a = source + at(x0, y0);
            const std::uint8_t* b = source + at(x1, y0);
            const std::uint8_t* c = source + at(x0, y1);
            const std::uint8_t* d = source + at(x1, y1);
            std::uint8_t* texel =
                out.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) +
                              static_cast<std::size_t>(x)) *
                                 4u;
            // Adding 2 before dividing by 4 rounds to the nearest value: 1, 2, 2 and 2 give (7 +
            // 2) / 4 = 2. The sum is made in int, so four values of 255 do not overflow.
            for (int channel = 0; channel < 4; ++channel)
                texel[channel] =
                    static_cast<std::uint8_t>((a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
        }
    }
}

// Works for either direction. With start 10, room 100 and size 40 the results are 10, 40 and 70.
// Content larger than its room spills over evenly when centred and before the start when aligned
// to the end.
float Align(float start, float room, float size, TextAlign align) {
    switch (align) {
    case TextAlign::Start:
        return start;
    case TextAlign::Center:
        return start + (room - size) * 0.5f;
    case TextAlign::End:
        return start + room - size;
    }
    return start;
}

} // namespace

// --- state

class GlRenderer::Impl {
public:
    Impl();
    ~Impl();

    void Render(const RenderFrame& frame, glm::ivec2 drawableSize);
    Texture ReadPixels(const RenderTexture* target) const;
    void Forget(const Mesh* mesh);
    void Forget(const Texture* texture);
    void SetSceneScale(float scale);
    float SceneScale() const { return m_SceneScale; }

    // Reset at the start of each Render, so between frames it describes the last one.
    Stats stats;

private:
    // The buffers made from one mesh, with the version and vertex count they were filled from.
    // MeshOf compares those two with the mesh to decide whether to upload again, and Evict reads
    // lastFrame and life to decide whether to keep the copy.
    struct GpuMesh {
        std::uint64_t version = 0;
        std::size_t vertexCount = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::vector<std::pair<std::size_t, GLsizei>> subMeshes; // byte offset, index count
        std::uint64_t lastFrame = 0;
        // A share of the flag rather than a pointer to the mesh, so that Evict can still ask about
        // a mesh that is gone.
        std::shared_ptr<const ObjectLife> life;
    };
    struct GpuTexture {
        std::uint64_t version = 0;
        GLuint id = 0;
        std::uint64_t lastFrame = 0;
        std::shared_ptr<const ObjectLife> life;
    };
    // The colour is a texture because the overlay samples it; the depth is a plain renderbuffer
    // because nothing reads it back.
    struct GpuTarget {
        std::uint64_t version = 0;
        GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
        std::shared_ptr<const ObjectLife> life;
    };
    // Points into the pass's own list of draws, so an entry is good only while that pass is being
    // drawn. The lists are cleared at each pass.
    struct DeferredDraw {
        const MeshDraw* draw;
        std::size_t subMesh;
        float distance;
    };
    // A run of overlay vertices drawn with one texture. Texture 0 means that nothing in the run
    // has needed one yet. The count stays 0 until the next batch starts or DrawOverlay closes the
    // last one.
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    // The constructor fills this by position from a braced list, so the order of the fields must
    // match the order of the lookups there. All are GLint, so the compiler would not notice a
    // swap.
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, textureTransform, texture, color, emission, lit,
            sunDirection, sunColor, ambient, cameraPosition, fogColor, fogRange;
    };
    struct EffectUniforms {
        GLint viewProjection, shape, cameraPosition, fogColor, fogRange;
    };

    void DrawPass(const RenderPass& pass, glm::ivec2 screenSize);
    void BindScene();
    void Upscale(glm::ivec2 screenSize);
    void DrawSubMesh(const RenderPass& pass, const MeshDraw& draw, std::size_t subMesh, const GpuMesh& gpu);
    void DrawEffects(GLenum shape);
    void BuildBlobs(const RenderPass& pass);
    void BuildRibbonsAndParticles(const RenderPass& pass);
    void DrawOverlay(const RenderOverlay& overlay, glm::ivec2 screenSize);
    void AddRect(const OverlayRect& rect);
    void RotateLastQuad(glm::vec2 centre, float radians);
    void AddText(const OverlayText& run, std::string_view text);
    void AddTextLayer(const OverlayText& run, std::string_view text, glm::vec2 offset, glm::vec4 color,
                      glm::vec4 outline, glm::vec4 params);
    void UseOverlayTexture(GLuint texture);
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 localMin,
                 glm::vec2 localMax, glm::vec4 color, glm::vec4 outline, glm::vec4 params, glm::vec4 clip,
                 OverlayMode mode);
    const GpuMesh& MeshOf(const Mesh& mesh);
    GLuint TextureOf(const Texture& texture);
    GpuTarget& TargetOf(const RenderTexture& target);
    void UploadMipmaps(const Texture& texture);
    void UploadStream(GLuint buffer, const void* data, std::size_t bytes, std::size_t& capacity);
    void Evict();

    GlShader m_MeshShader;
    GlShader m_EffectShader;
    GlShader m_SkyShader;
    GlShader m_OverlayShader;
    GlShader m_UpscaleShader;
    MeshUniforms m_MeshUniforms{};
    EffectUniforms m_EffectUniforms{};
    // GL silently ignores a value set at location -1.
    GLint m_SkyInverse = -1, m_SkyTop = -1, m_SkyHorizon = -1;
    GLint m_OverlayScreenSize = -1, m_OverlayTexture = -1;
    GLint m_UpscaleScene = -1;

    // The screen's passes at a reduced scale draw into this target, remade when the scene's size
    // changes: a full-target clear is the software driver's fast one, where a scissored clear is drawn.
    float m_SceneScale = MaxSceneScale;
    // Stay 0 until BindScene first needs them, so a renderer that runs at full scale makes no
    // extra target.
    GLuint m_SceneFramebuffer = 0, m_SceneColor = 0, m_SceneDepth = 0;
    // The size the target's storage was last made for, while m_SceneSize is what this frame wants.
    // BindScene remakes the storage when they differ.
    glm::ivec2 m_SceneTargetSize{0};
    glm::ivec2 m_SceneSize{0};
    // Set by BindScene and cleared at each Render; tells Render whether there is a scene to
    // stretch over the screen.
    bool m_SceneDrawn = false;

    // Core GL refuses to draw without a vertex array bound, even when no attribute is read. The
    // sky and the upscale draw use this one.
    GLuint m_EmptyVao = 0;
    GLuint m_EffectVao = 0, m_EffectVbo = 0;
    // Bytes the buffer was last allocated with; UploadStream raises it and does not shrink it.
    std::size_t m_EffectCapacity = 0;
    GLuint m_OverlayVao = 0, m_OverlayVbo = 0;
    std::size_t m_OverlayCapacity = 0;
    // Bound where a material or an overlay batch has no texture of its own, so the shader has a
    // complete texture to sample in that case too.
    Texture m_White{1, 1, "White"};

    // Keyed by Id(), never by address: a new object can be made where a freed one stood, with the same
    // version and size, and must not be drawn with the old one's copy. Each entry holds its object's
    // life flag, so the copy of a freed object goes at the end of the frame.
    std::unordered_map<std::uint64_t, GpuMesh> m_Meshes;
    std::unordered_map<std::uint64_t, GpuTexture> m_Textures;
    std::unordered_map<std::uint64_t, GpuTarget> m_Targets;

    // The staging vectors are members so that their memory is reused from one upload to the next;
    // their contents mean nothing between calls.
    std::vector<MeshVertex> m_MeshStaging;
    std::vector<std::uint32_t> m_IndexStaging;
    // Two of them, because each mipmap level is read from one while the next is written to the
    // other.
    std::array<std::vector<std::uint8_t>, 2> m_MipStaging;
    // Holds the blobs first and then the ribbons and particles of the same pass, so each set must
    // be drawn before the next is built.
    std::vector<EffectVertex> m_Effects;
    std::vector<DeferredDraw> m_Transparent;
    std::vector<DeferredDraw> m_Backdrops;
    std::vector<OverlayVertex> m_Overlay;
    std::vector<Batch> m_Batches;

    glm::mat4 m_ViewProjection{1.0f};
    glm::vec3 m_CameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 m_CameraUp{0.0f, 1.0f, 0.0f};
    // Counts Render calls. Copies are stamped with it when used, and Evict measures their age
    // against it.
    std::uint64_t m_Frame = 0;
    // Stays zero until the first Render, which is how ReadPixels knows that there is no screen to
    // read.
    glm::ivec2 m_ScreenSize{0};
};

// --- frame

GlRenderer::Impl::Impl()
    : m_MeshShader("mesh", Shaders::MeshVertex,
                   std::string(Shaders::Fog).insert(0, "precision highp float;\n") +
                       std::string(Shaders::MeshFragment)),
      m_EffectShader("effect", Shaders::EffectVertex,
                     std::string(Shaders::Fog).insert(0, "precision highp float;\n") +
                         std::string(Shaders::EffectFragment)),
      m_SkyShader("sky", Shaders::SkyVertex, Shaders::SkyFragment),
      m_OverlayShader("overlay", Shaders::OverlayVertex, Shaders::OverlayFragment),
      m_UpscaleShader("upscale", Shaders::UpscaleVertex, Shaders::UpscaleFragment) {
    // Making the shaders and buffers calls GL throughout, so a context must be current before the
    // renderer is built.
    const GLuint mesh = m_MeshShader.Id();
    m_MeshUniforms = {
        glGetUniformLocation(mesh, "u_Model"),          glGetUniformLocation(mesh, "u_NormalMatrix"),
        glGetUniformLocation(mesh, "u_ViewProjection"), glGetUniformLocation(mesh, "u_TextureTransform"),
        glGetUniformLocation(mesh, "u_Texture"),        glGetUniformLocation(mesh, "u_Color"),
        glGetUniformLocation(mesh, "u_Emission"),       glGetUniformLocation(mesh, "u_Lit"),
        glGetUniformLocation(mesh, "u_SunDirection"),   glGetUniformLocation(mesh, "u_SunColor"),
        glGetUniformLocation(mesh, "u_Ambient"),        glGetUniformLocation(mesh, "u_CameraPosition"),
        glGetUniformLocation(mesh, "u_FogColor"),       glGetUniformLocation(mesh, "u_FogRange")};
    m_EffectUniforms = {m_EffectShader.Uniform("u_ViewProjection"), m_EffectShader.Uniform("u_Shape"),
                        m_EffectShader.Uniform("u_CameraPosition"), m_EffectShader.Uniform("u_FogColor"),
                        m_EffectShader.Uniform("u_FogRange")};
    m_SkyInverse = m_SkyShader.Uniform("u_InverseViewProjection");
    m_SkyTop = m_SkyShader.Uniform("u_Top");
    m_SkyHorizon = m_SkyShader.Uniform("u_Horizon");
    m_OverlayScreenSize = m_OverlayShader.Uniform("u_ScreenSize");
    m_OverlayTexture = m_OverlayShader.Uniform("u_Texture");
    m_UpscaleScene = m_UpscaleShader.Uniform("u_Scene");

    glGenVertexArrays(1, &m_EmptyVao);

    glGenVertexArrays(1, &m_EffectVao);
    glGenBuffers(1, &m_EffectVbo);
    // The vertex array records which buffer each attribute reads at the moment the attribute is
    // set, so both are bound first. The buffer has no storage yet; UploadStream gives it some at
    // the first draw.
    glBindVertexArray(m_EffectVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_EffectVbo);
    constexpr auto effectStride = static_cast<GLsizei>(sizeof(EffectVertex));
    SetAttribute(0, 3, effectStride, offsetof(EffectVertex, position));
    SetAttribute(1, 2, effectStride, offsetof(EffectVertex, uv));
    SetAttribute(2, 4, effectStride, offsetof(EffectVertex, color));

    glGenVertexArrays(1, &m_OverlayVao);
    glGenBuffers(1, &m_OverlayVbo);
    glBindVertexArray(m_OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_OverlayVbo);
    constexpr auto overlayStride = static_cast<GLsizei>(sizeof(OverlayVertex));
    SetAttribute(0, 2, overlayStride, offsetof(OverlayVertex, position));
    SetAttribute(1, 2, overlayStride, offsetof(OverlayVertex, uv));
    SetAttribute(2, 4, overlayStride, offsetof(OverlayVertex, color));
    SetAttribute(3, 4, overlayStride, offsetof(OverlayVertex, outline));
    SetAttribute(4, 2, overlayStride, offsetof(OverlayVertex, local));
    SetAttribute(5, 4, overlayStride, offsetof(OverlayVertex, params));
    SetAttribute(6, 4, overlayStride, offsetof(OverlayVertex, clip));
    SetAttribute(7, 1, overlayStride, offsetof(OverlayVertex, mode));
    glBindVertexArray(0);

    // Room for a busy frame up front. Clearing a vector keeps its memory, so later frames seldom
    // allocate. The overlay's 6 * 4096 is 4096 quads of six vertices.
    m_Effects.reserve(16384);
    m_Transparent.reserve(256);
    m_Backdrops.reserve(16);
    m_Overlay.reserve(6 * 4096);
    m_Batches.reserve(64);
    m_Meshes.reserve(256);
    m_Textures.reserve(64);
    m_Targets.reserve(16);
}

GlRenderer::Impl::~Impl() {
    // Deleting needs the same GL context as making did, so the renderer must go before its
    // context.
    for (auto& [id, gpu] : m_Meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
    }
    for (auto& [id, gpu] : m_Textures)
        glDeleteTextures(1, &gpu.id);
    for (auto& [id, gpu] : m_Targets) {
        glDeleteFramebuffers(1, &gpu.framebuffer);
        glDeleteTextures(1, &gpu.color);
        glDeleteRenderbuffers(1, &gpu.depth);
    }
    // These names are 0 if the scene was not drawn at a reduced scale, and GL ignores a 0 in its
    // delete calls.
    glDeleteFramebuffers(1, &m_SceneFramebuffer);
    glDeleteTextures(1, &m_SceneColor);
    glDeleteRenderbuffers(1, &m_SceneDepth);
    glDeleteVertexArrays(1, &m_EmptyVao);
    glDeleteVertexArrays(1, &m_EffectVao);
    glDeleteBuffers(1, &m_EffectVbo);
    glDeleteVertexArrays(1, &m_OverlayVao);
    glDeleteBuffers(1, &m_OverlayVbo);
}

// Draws the passes in the frame's order, so a pass that fills a render target must come before the
// pass whose result depends on it. The overlay goes on last, over whatever the passes left.
void GlRenderer::Impl::Render(const RenderFrame& frame, glm::ivec2 drawableSize) {
    if (drawableSize.x <= 0 || drawableSize.y <= 0)
        throw Error("Render to an empty drawable " + std::to_string(drawableSize.x) + "x" +
                    std::to_string(drawableSize.y));
    ++m_Frame;
    stats = {};
    m_ScreenSize = drawableSize;
    // Rounded to whole pixels; at the full scale the size is the drawable's and the screen is drawn on.
    // A screen that shows only its clear colour (the race results over their plain backdrop) is drawn
    // on too: stretching it would cost more than the clear saves.
    const glm::vec2 scaled = glm::vec2(drawableSize) * m_SceneScale;
    // A single screen pass with something to draw is enough to scale all of them, because they
    // share one scene size. Passes into a render target do not count: they keep the target's own
    // size.
    const bool worthScaling =
        std::any_of(frame.Passes().begin(), frame.Passes().end(), [](const RenderPass& pass) {
            return !pass.target &&
                   (pass.background == RenderPass::Background::Sky || !pass.Meshes().empty() ||
                    !pass.ShadowBlobs().empty() || !pass.Ribbons().empty() || !pass.Particles().empty());
        });
    // A 1920x1080 drawable at a scale of 0.75 gives 1440x810. The lower limit keeps at least one
    // pixel each way, since a target of no size could not be drawn into.
    m_SceneSize =
        worthScaling ? glm::clamp(glm::ivec2(glm::round(scaled)), glm::ivec2(1), drawableSize) : drawableSize;
    m_SceneDrawn = false;
    for (const RenderPass& pass : frame.Passes())
        DrawPass(pass, drawableSize);
    // Before the overlay, so that text and panels are drawn at the screen's full resolution and
    // are not stretched with the scene.
    if (m_SceneDrawn)
        Upscale(drawableSize);
    stats.sceneSize = m_SceneSize;
    DrawOverlay(frame.Overlay(), drawableSize);
    // Only after all drawing, since the draws use the entries that this may erase. The counts
    // below therefore show what is left.
    Evict();
    stats.meshCopies = static_cast<int>(m_Meshes.size());
    stats.textureCopies = static_cast<int>(m_Textures.size());
    stats.targetCopies = static_cast<int>(m_Targets.size());
}

// Reads what was drawn last; it draws nothing itself. For the screen it should be called before
// the window swaps its buffers, since a swap may leave the back buffer's contents undefined.
Texture GlRenderer::Impl::ReadPixels(const RenderTexture* target) const {
    GLuint framebuffer = 0;
    glm::ivec2 size = m_ScreenSize;
    if (target) {
        const auto found = m_Targets.find(target->Id());
        // Looked up rather than made through TargetOf, which would hand back a blank image. A
        // target whose copy Evict has dropped is not found either.
        if (found == m_Targets.end())
            throw Error("RenderTexture '" + target->Name() + "' has not been drawn into");
        framebuffer = found->second.framebuffer;
        size = {found->second.width, found->second.height};
    } else if (size.x <= 0) {
        throw Error("The screen has not been rendered yet");
    }
    Texture texture(size.x, size.y, target ? target->Name() : "Screen");
    std::vector<std::uint8_t>& pixels = texture.MutablePixels();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Asks for rows without padding, which is the layout that the row swap below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; Texture rows from the top.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4u;
    // Swaps the outermost rows and works inwards until they meet. With 5 rows, 0 and 4 are
    // swapped, then 1 and 3, and row 2 stays.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(size.y) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return texture;
}

// Frees the copy at once instead of waiting for Evict. The mesh is asked for its Id, so it must
// still exist. Without a copy this does nothing, and a mesh drawn again afterwards is simply
// uploaded anew.
void GlRenderer::Impl::Forget(const Mesh* mesh) {
    const auto found = m_Meshes.find(mesh->Id());
    if (found == m_Meshes.end())
        return;
    glDeleteVertexArrays(1, &found->second.vao);
    glDeleteBuffers(1, &found->second.vbo);
    glDeleteBuffers(1, &found->second.ebo);
    m_Meshes.erase(found);
}

// As for meshes: the texture must still exist, and drawing it again uploads it again.
void GlRenderer::Impl::Forget(const Texture* texture) {
    const auto found = m_Textures.find(texture->Id());
    if (found == m_Textures.end())
        return;
    glDeleteTextures(1, &found->second.id);
    m_Textures.erase(found);
}

// --- world pass

void GlRenderer::Impl::DrawPass(const RenderPass& pass, glm::ivec2 screenSize) {
    glm::ivec2 size = screenSize;
    if (pass.target) {
        // Must come before the bind below, because making or remaking a target leaves framebuffer
        // 0 bound. The viewport it changes is set again further down.
        const GpuTarget& target = TargetOf(*pass.target);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        size = {target.width, target.height};
    } else if (m_SceneSize != screenSize) {
        BindScene();
        size = m_SceneSize;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, size.x, size.y);
    // A clear obeys the scissor and the write masks, so they are reset first; with depth writes
    // off, the old depth would survive and hide the new scene.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4 clear =
        pass.background == RenderPass::Background::Sky ? glm::vec4(pass.skyHorizon, 1.0f) : pass.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    m_ViewProjection = pass.camera.projection * pass.camera.view;
    // The first two rows of the view matrix's rotation are the camera's right and up in world
    // space. Reading them (GLM indexes by column, then row) saves an inverse; it holds as long as
    // the view has no scale.
    m_CameraRight = glm::vec3(pass.camera.view[0][0], pass.camera.view[1][0], pass.camera.view[2][0]);
    m_CameraUp = glm::vec3(pass.camera.view[0][1], pass.camera.view[1][1], pass.camera.view[2][1]);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    glEnable(GL_DEPTH_TEST);
    // Also passes fragments at exactly the cleared depth of 1.0, which a strict less-than would
    // drop.
    glDepthFunc(GL_LEQUAL);
    glUseProgram(m_MeshShader.Id());
    const MeshUniforms& u = m_MeshUniforms;
    // A sun without a direction cannot be normalised, since dividing by its length would send NaN
    // to the shader; it shines straight down instead.
    const float sunLength = glm::length(pass.sun.direction);
    const glm::vec3 sun = sunLength > 1e-6f ? pass.sun.direction / sunLength : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &m_ViewProjection[0][0]);
    glUniform3fv(u.sunDirection, 1, &sun[0]);
    glUniform3fv(u.sunColor, 1, &pass.sun.color[0]);
    glUniform3fv(u.ambient, 1, &pass.ambient[0]);
    glUniform3fv(u.cameraPosition, 1, &pass.camera.position[0]);
    glUniform3fv(u.fogColor, 1, &pass.fog.color[0]);
    glUniform2f(u.fogRange, pass.fog.start, pass.fog.end);
    // A sampler uniform takes the number of a texture unit, not a texture: 0 goes with GL_TEXTURE0
    // below.
    glUniform1i(u.texture, 0);
    glActiveTexture(GL_TEXTURE0);

    m_Transparent.clear();
    m_Backdrops.clear();
    for (const MeshDraw& draw : pass.Meshes()) {
        if (!draw.mesh)
            continue;
        const GpuMesh& gpu = MeshOf(*draw.mesh);
        // A sub-mesh without a material slot is left undrawn, and so is a material slot without a
        // sub-mesh. A null material skips its sub-mesh alone.
        const std::size_t count = std::min<std::size_t>(gpu.subMeshes.size(), draw.materialCount);
        for (std::size_t s = 0; s < count; ++s) {
            const Material* material = pass.Materials()[draw.firstMaterial + s];
            if (!material)
                continue;
            // Tested before the backdrop flag, so a see-through backdrop is sorted and blended
            // with the transparent draws. An alpha below 1 counts as transparent even when the
            // flag is not set.
            if (material->transparent || material->color.a < 1.0f) {
                // The fourth column of the model matrix is the mesh's origin. Sorting uses this
                // one point, not the distance to each triangle.
                const glm::vec3 at(draw.model[3]);
                m_Transparent.push_back({&draw, s, glm::length(at - pass.camera.position)});
                continue;
            }
            if (material->backdrop) {
                m_Backdrops.push_back({&draw, s, 0.0f});
                continue;
            }
            DrawSubMesh(pass, draw, s, gpu);
        }
    }
    // Backdrops, then the sky, behind everything drawn so far: the depth test skips the pixels already
    // covered, so on a software rasteriser a wide ground or the sky costs only what still shows of it.
    for (const DeferredDraw& item : m_Backdrops)
        DrawSubMesh(pass, *item.draw, item.subMesh, MeshOf(*item.draw->mesh));
    if (pass.background == RenderPass::Background::Sky) {
        // The sky is tested against depth but does not write it, so the depth of the solid scene
        // stays as it was for the blended draws that follow.
        glDepthMask(GL_FALSE);
        glUseProgram(m_SkyShader.Id());
        const glm::mat4 inverse = glm::inverse(m_ViewProjection);
        glUniformMatrix4fv(m_SkyInverse, 1, GL_FALSE, &inverse[0][0]);
        glUniform3fv(m_SkyTop, 1, &pass.skyTop[0]);
        glUniform3fv(m_SkyHorizon, 1, &pass.skyHorizon[0]);
        // Three vertices with no buffer behind them: the vertex shader has to place them itself,
        // and the empty vertex array satisfies core GL.
        glBindVertexArray(m_EmptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in a target that is blended again later.
    // Half over half gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by solid ones but do not hide each other, so from here the
    // drawing order decides what lies on top: blobs, transparent meshes, then ribbons and
    // particles.
    glDepthMask(GL_FALSE);
    BuildBlobs(pass);
    if (!m_Effects.empty()) {
        // Draws the blobs as if slightly nearer to the viewer. They lie almost in the ground's own
        // plane, where rounding of depth would otherwise make the two flicker.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        glUseProgram(m_EffectShader.Id());
        glUniform3fv(m_EffectUniforms.cameraPosition, 1, &pass.camera.position[0]);
        glUniform3fv(m_EffectUniforms.fogColor, 1, &pass.fog.color[0]);
        glUniform2f(m_EffectUniforms.fogRange, pass.fog.start, pass.fog.end);
        DrawEffects(1);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!m_Transparent.empty()) {
        // Farthest first, so that nearer surfaces blend over those behind. Draws at equal
        // distance, such as sub-meshes of one mesh, have no fixed order among themselves.
        std::sort(m_Transparent.begin(), m_Transparent.end(),
                  [](const DeferredDraw& a, const DeferredDraw& b) { return a.distance > b.distance; });
        // The sky and the blobs switched programs. The camera, sun and fog values set above belong
        // to the mesh program and are still there, so they need no second upload.
        glUseProgram(m_MeshShader.Id());
        for (const DeferredDraw& item : m_Transparent)
            DrawSubMesh(pass, *item.draw, item.subMesh, MeshOf(*item.draw->mesh));
    }

    // Refills m_Effects, so the blobs must have been drawn by now.
    BuildRibbonsAndParticles(pass);
    if (!m_Effects.empty()) {
        glUseProgram(m_EffectShader.Id());
        glUniform3fv(m_EffectUniforms.cameraPosition, 1, &pass.camera.position[0]);
        glUniform3fv(m_EffectUniforms.fogColor, 1, &pass.fog.color[0]);
        glUniform2f(m_EffectUniforms.fogRange, pass.fog.start, pass.fog.end);
        DrawEffects(0);
    }
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Expects the mesh program in use with the pass's uniforms set, and a material already found not
// null by DrawPass. It sets only what differs between sub-meshes.
void GlRenderer::Impl::DrawSubMesh(const RenderPass& pass, const MeshDraw& draw, std::size_t subMesh,
                                   const GpuMesh& gpu) {
    const Material& material = *pass.Materials()[draw.firstMaterial + subMesh];
    const MeshUniforms& u = m_MeshUniforms;
    // The inverse transpose keeps normals at right angles to the surface when the scale is uneven:
    // with a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0). The shader still has to
    // bring it to unit length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, &draw.model[0][0]);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(u.textureTransform, material.mainTextureScale.x, material.mainTextureScale.y,
                material.mainTextureOffset.x, material.mainTextureOffset.y);
    glUniform4fv(u.color, 1, &material.color[0]);
    glUniform3fv(u.emission, 1, &material.emission[0]);
    glUniform1i(u.lit, material.lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureOf(material.mainTexture ? *material.mainTexture : m_White));
    const auto& [offset, count] = gpu.subMeshes[subMesh];
    if (count == 0)
        return;
    glBindVertexArray(gpu.vao);
    // All sub-meshes share one index buffer, so the last argument is the byte offset at which this
    // one's indices start.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    ++stats.drawCalls;
}

// Uploads and draws the whole of m_Effects in one call. The effect program must be in use with its
// camera and fog set. Shape 1 is passed for blobs, 0 for ribbons and particles.
void GlRenderer::Impl::DrawEffects(GLenum shape) {
    glUniformMatrix4fv(m_EffectUniforms.viewProjection, 1, GL_FALSE, &m_ViewProjection[0][0]);
    glUniform1i(m_EffectUniforms.shape, static_cast<GLint>(shape));
    glBindVertexArray(m_EffectVao);
    UploadStream(m_EffectVbo, m_Effects.data(), m_Effects.size() * sizeof(EffectVertex), m_EffectCapacity);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Effects.size()));
    ++stats.drawCalls;
}

// Blobs lie flat on the ground plane through their position.
void GlRenderer::Impl::BuildBlobs(const RenderPass& pass) {
    m_Effects.clear();
    for (const ShadowBlob& blob : pass.ShadowBlobs()) {
        const glm::vec4 color(0.0f, 0.0f, 0.0f, blob.opacity);
        // Raised by 0.01 so that the blob does not lie exactly in the ground's plane; the polygon
        // offset set in DrawPass helps at far and slanting views.
        const glm::vec3 p = blob.position + glm::vec3(0.0f, 0.01f, 0.0f);
        const glm::vec3 x(blob.radius, 0.0f, 0.0f), z(0.0f, 0.0f, blob.radius);
        const EffectVertex a{p - x - z, {0.0f, 0.0f}, color}, b{p + x - z, {1.0f, 0.0f}, color},
            c{p + x + z, {1.0f, 1.0f}, color}, d{p - x + z, {0.0f, 1.0f}, color};
        m_Effects.insert(m_Effects.end(), {a, b, c, a, c, d});
    }
}

void GlRenderer::Impl::BuildRibbonsAndParticles(const RenderPass& pass) {
    m_Effects.clear();
    const std::vector<RibbonVertex>& strip = pass.RibbonVertices();
    for (const Ribbon& ribbon : pass.Ribbons()) {
        // The end is held to the vertices that exist, so a ribbon that claims too many is cut
        // short. Adding in size_t keeps the sum from wrapping in a narrower type.
        const std::size_t end =
            std::min<std::size_t>(std::size_t(ribbon.firstVertex) + ribbon.vertexCount, strip.size());
        // Unrolls a triangle strip into separate triangles, so that all ribbons fit into one draw:
        // 5 vertices give 3 triangles. Every second one winds the other way, which does not show
        // because culling is off. Writing i + 2 < end avoids subtracting from an unsigned end
        // below 2.
        for (std::size_t i = ribbon.firstVertex; i + 2 < end; ++i)
            for (std::size_t k = 0; k < 3; ++k)
                m_Effects.push_back({strip[i + k].position, {0.5f, 0.5f}, strip[i + k].color});
    }
    for (const Particle& particle : pass.Particles()) {
        // Spanned by the camera's own axes, so the square always faces the viewer. The size is the
        // full width, hence the half on each side of the position.
        const glm::vec3 right = m_CameraRight * (particle.size * 0.5f),
                        up = m_CameraUp * (particle.size * 0.5f);
        const glm::vec3& p = particle.position;
        const EffectVertex a{p - right - up, {0.0f, 0.0f}, particle.color},
            b{p + right - up, {1.0f, 0.0f}, particle.color}, c{p + right + up, {1.0f, 1.0f}, particle.color},
            d{p - right + up, {0.0f, 1.0f}, particle.color};
        m_Effects.insert(m_Effects.end(), {a, b, c, a, c, d});
    }
}

// --- scene scale

void GlRenderer::Impl::SetSceneScale(float scale) {
    // Written as a negated range test so that NaN, for which each comparison is false, is refused
    // too.
    if (!(scale >= MinSceneScale && scale <= MaxSceneScale))
        throw Error("Scene scale " + std::to_string(scale) + " is not from " + std::to_string(MinSceneScale) +
                    " to " + std::to_string(MaxSceneScale));
    // Takes effect at the next Render, which works out the scene size from it.
    m_SceneScale = scale;
}

// Binds the scene target, made or remade for the scene's size.
void GlRenderer::Impl::BindScene() {
    if (m_SceneFramebuffer == 0) {
        glGenFramebuffers(1, &m_SceneFramebuffer);
        glGenTextures(1, &m_SceneColor);
        glGenRenderbuffers(1, &m_SceneDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFramebuffer);
    // The textures and attachments are kept while the size holds; only a change in drawable size
    // or scale pays for new storage.
    if (m_SceneTargetSize != m_SceneSize) {
        const glm::ivec2 size = m_SceneSize;
        glBindTexture(GL_TEXTURE_2D, m_SceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Says that the texture has a single level, so GL does not look for smaller ones that were
        // not made.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, m_SceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_SceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_SceneDepth);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw Error("The scene cannot be drawn at a reduced scale (framebuffer status " +
                        std::to_string(status) + ")");
        // Recorded only after the framebuffer is found complete, so a failed attempt is made again
        // at the next call.
        m_SceneTargetSize = size;
    }
    m_SceneDrawn = true;
}

// Stretches the scene over the whole screen; it covers every pixel, so the screen needs no clear.
void GlRenderer::Impl::Upscale(glm::ivec2 screenSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenSize.x, screenSize.y);
    // The screen's own depth was not cleared in this frame, so a depth test here could reject
    // pixels at random.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(m_UpscaleShader.Id());
    glUniform1i(m_UpscaleScene, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_SceneColor);
    glBindVertexArray(m_EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// --- overlay

void GlRenderer::Impl::DrawOverlay(const RenderOverlay& overlay, glm::ivec2 screenSize) {
    m_Overlay.clear();
    m_Batches.clear();
    // The elements hold the order in which rectangles and texts were added, although the two kinds
    // lie in separate lists. Following it puts later elements on top.
    for (const RenderOverlay::Element& element : overlay.Elements()) {
        if (element.kind == RenderOverlay::Element::Kind::Rect)
            AddRect(overlay.Rects()[element.index]);
        else
            AddText(overlay.Texts()[element.index], overlay.TextOf(overlay.Texts()[element.index]));
    }
    if (m_Overlay.empty())
        return;
    // There is a batch whenever there are vertices, because UseOverlayTexture is called before
    // each quad is added. The last batch has no successor to close it, so its count is set here.
    m_Batches.back().count = static_cast<GLsizei>(m_Overlay.size()) - m_Batches.back().first;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_OverlayShader.Id());
    glUniform2f(m_OverlayScreenSize, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glUniform1i(m_OverlayTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_OverlayVao);
    UploadStream(m_OverlayVbo, m_Overlay.data(), m_Overlay.size() * sizeof(OverlayVertex), m_OverlayCapacity);
    for (const Batch& batch : m_Batches) {
        // A batch can be empty: a text without visible glyphs still asks for its atlas.
        if (batch.count <= 0)
            continue;
        glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture : TextureOf(m_White));
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++stats.drawCalls;
        ++stats.overlayDrawCalls;
    }
}

void GlRenderer::Impl::AddRect(const OverlayRect& rect) {
    const glm::vec4 clip = ClipOf(rect.clip);
    const glm::vec2 half = rect.box.size * 0.5f;
    const float radius = std::clamp(rect.cornerRadius, 0.0f, std::min(half.x, half.y));
    if (half.x <= 0.0f || half.y <= 0.0f)
        return;
    if (rect.shadowColor.a > 0.0f) {
        UseOverlayTexture(0);
        // The quad grows by the softness on every side to leave room for the blurred edge, and the
        // local coordinates grow with it. A box 100 wide with softness 8 gets a quad 116 wide
        // running from -58 to 58, while params keep the half width of 50.
        const float soft = std::max(rect.shadowSoftness, 0.0f);
        const glm::vec2 min = rect.box.position + rect.shadowOffset - soft,
                        max = min + rect.box.size + 2.0f * soft;
        AddQuad(min, max, {}, {}, -half - soft, half + soft, rect.shadowColor, {}, {half, radius, soft}, clip,
                OverlayMode::Shadow);
        // Turned about the box's centre and not the shadow's own, so the offset swings round with
        // the box.
        RotateLastQuad(rect.box.position + half, rect.rotation);
    }
    OverlayMode mode = OverlayMode::Flat;
    glm::vec4 uv = rect.uvRect;
    if (rect.texture) {
        UseOverlayTexture(TextureOf(*rect.texture));
        mode = OverlayMode::Textured;
    } else if (rect.renderTexture) {
        // Also counts as a use of the target, which keeps Evict from dropping it while it is
        // shown. A target not drawn into yet gives its cleared image.
        UseOverlayTexture(TargetOf(*rect.renderTexture).color);
        mode = OverlayMode::Textured;
        // Render targets hold their rows bottom first.
        uv.y = 1.0f - rect.uvRect.y;
        // Both ends are mirrored, so the full range 0 to 1 becomes 1 to 0 and a partial one still
        // picks the same part of the image.
        uv.w = 1.0f - rect.uvRect.w;
    } else {
        UseOverlayTexture(0);
    }
    AddQuad(rect.box.position, rect.box.position + rect.box.size, {uv.x, uv.y}, {uv.z, uv.w}, -half, half,
            rect.color, {}, {half, radius, 0.0f}, clip, mode);
    RotateLastQuad(rect.box.position + half, rect.rotation);
}

// Only the screen positions turn: the local coordinates that shape the corners go with them.
void GlRenderer::Impl::RotateLastQuad(glm::vec2 centre, float radians) {
    // Acts on the last six vertices, which are one AddQuad, so it must directly follow the quad it
    // is meant for.
    if (radians == 0.0f || m_Overlay.size() < 6)
        return;
    const float c = std::cos(radians), s = std::sin(radians);
    // Screen y runs down, so a counter-clockwise turn on screen is a clockwise one in these numbers.
    for (auto vertex = m_Overlay.end() - 6; vertex != m_Overlay.end(); ++vertex) {
        const glm::vec2 d = vertex->position - centre;
        // At a quarter turn c = 0 and s = 1, so a vertex at (1, 0) from the centre goes to (0,
        // -1), which is up on screen.
        vertex->position = centre + glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
    }
}

void GlRenderer::Impl::AddText(const OverlayText& run, std::string_view text) {
    const Font& font = *run.font;
    UseOverlayTexture(TextureOf(font.Atlas()));
    // How much the distance field changes over one screen pixel at this text size; it turns widths
    // in pixels into steps of the field.
    const float perPixel = font.SdfAlphaPerPixel(run.pixelSize);
    const float smoothing = 0.5f * perPixel;
    // Drawn first, so that the text covers it. Its two edges are equal, which leaves no outline,
    // and the doubled smoothing makes it softer than the text.
    if (run.shadowColor.a > 0.0f)
        AddTextLayer(run, text, run.shadowOffset, run.shadowColor, run.shadowColor,
                     {Font::SdfEdge, Font::SdfEdge, 2.0f * smoothing, 0.0f});
    const bool outlined = run.outlineColor.a > 0.0f && run.outlineWidth > 0.0f;
    // Lowering the threshold moves the edge outwards: 2 pixels at 0.05 per pixel lower it by 0.1.
    // It stops at the smoothing width, so that the soft range does not reach below 0, where the
    // field has no values.
    const float outlineEdge =
        outlined ? std::max(Font::SdfEdge - run.outlineWidth * perPixel, smoothing) : Font::SdfEdge;
    // Without an outline the edge colour is the fill's, so soft edges do not darken.
    const glm::vec4 outline = outlined ? run.outlineColor : glm::vec4(glm::vec3(run.color), 0.0f);
    AddTextLayer(run, text, {0.0f, 0.0f}, run.color, outline, {Font::SdfEdge, outlineEdge, smoothing, 0.0f});
}

void GlRenderer::Impl::AddTextLayer(const OverlayText& run, std::string_view text, glm::vec2 offset,
                                    glm::vec4 color, glm::vec4 outline, glm::vec4 params) {
    const Font& font = *run.font;
    const glm::vec4 clip = ClipOf(run.clip);
    // The height of all lines together places the block vertically, while each line is aligned
    // horizontally by its own width.
    const glm::vec2 size = font.Measure(text, run.pixelSize);
    float top = Align(run.box.position.y, run.box.size.y, size.y, run.vertical);
    for (std::size_t lineStart = 0;;) {
        // Runs to the end of the text and not of the line, so MeasureLine and ForEachGlyph have to
        // stop at the newline by themselves.
        const std::string_view line = text.substr(lineStart);
        const float x =
            Align(run.box.position.x, run.box.size.x, font.MeasureLine(line, run.pixelSize), run.horizontal);
        // Glyphs are placed from the baseline, which lies one ascent below the top of the line.
        font.ForEachGlyph(line, run.pixelSize, glm::vec2(x, top + font.Ascent(run.pixelSize)) + offset,
                          [&](const Font::Quad& quad) {
                              AddQuad(quad.min, quad.max, quad.uvMin, quad.uvMax, {}, {}, color, outline,
                                      params, clip, OverlayMode::Text);
                          });
        const std::size_t newline = text.find('\n', lineStart);
        if (newline == std::string_view::npos)
            break;
        // A newline at the very end leaves an empty line to go round once more, which adds no
        // glyphs.
        lineStart = newline + 1;
        top += font.LineHeight(run.pixelSize);
    }
}

// Flat pieces draw with any texture bound, so only a change between two real textures starts a batch.
void GlRenderer::Impl::UseOverlayTexture(GLuint texture) {
    const auto first = static_cast<GLint>(m_Overlay.size());
    if (m_Batches.empty()) {
        m_Batches.push_back({texture, first, 0});
        return;
    }
    Batch& current = m_Batches.back();
    // 0 asks for no texture in particular, so it fits into any batch.
    if (texture == 0 || texture == current.texture)
        return;
    // A batch begun by flat pieces takes on the first real texture that comes along. Flat, A,
    // flat, A, B thus makes two batches instead of five.
    if (current.texture == 0) {
        current.texture = texture;
        return;
    }
    current.count = first - current.first;
    m_Batches.push_back({texture, first, 0});
}

// Adds the quad as two triangles of three full vertices each, with no index buffer. The caller
// must have chosen the texture first, because the vertices join the batch that is open.
void GlRenderer::Impl::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                               glm::vec2 localMin, glm::vec2 localMax, glm::vec4 color, glm::vec4 outline,
                               glm::vec4 params, glm::vec4 clip, OverlayMode mode) {
    const float m = static_cast<float>(mode);
    const OverlayVertex a{min, uvMin, color, outline, localMin, params, clip, m};
    const OverlayVertex b{
        {max.x, min.y}, {uvMax.x, uvMin.y}, color, outline, {localMax.x, localMin.y}, params, clip, m};
    const OverlayVertex c{max, uvMax, color, outline, localMax, params, clip, m};
    const OverlayVertex d{
        {min.x, max.y}, {uvMin.x, uvMax.y}, color, outline, {localMin.x, localMax.y}, params, clip, m};
    m_Overlay.insert(m_Overlay.end(), {a, b, c, a, c, d});
}

// --- GPU copies

const GlRenderer::Impl::GpuMesh& GlRenderer::Impl::MeshOf(const Mesh& mesh) {
    // An upload is skipped when both the version and the number of vertices match. An edit that
    // changes neither is not noticed here.
    const auto cached = m_Meshes.find(mesh.Id());
    if (cached != m_Meshes.end() && cached->second.version == mesh.Version() &&
        cached->second.vertexCount == mesh.vertices.size()) {
        cached->second.lastFrame = m_Frame;
        return cached->second;
    }

    // Checked before a copy is made, so a broken mesh leaves no half-built entry behind.
    const std::size_t n = mesh.vertices.size();
    const auto checkLength = [n](std::size_t length, const char* what) {
        // An array left empty is allowed and gets a default below; one of any other length would
        // pair values with the wrong vertices or be read past its end.
        if (length != 0 && length != n)
            throw Error("Mesh with " + std::to_string(n) + " vertices has " + std::to_string(length) + " " +
                        what);
    };
    checkLength(mesh.normals.size(), "normals");
    checkLength(mesh.uv.size(), "uvs");
    checkLength(mesh.colors.size(), "colours");
    m_MeshStaging.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_MeshStaging[i] = {mesh.vertices[i],
                            mesh.normals.empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : mesh.normals[i],
                            mesh.uv.empty() ? glm::vec2(0.0f) : mesh.uv[i],
                            mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i]};
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const std::vector<std::uint32_t>& indices = mesh.subMeshes[s];
        // Only whole triangles are used: of 8 indices, the last 2 are ignored. The same cut is
        // made when the indices are copied.
        const std::size_t count = indices.size() / 3 * 3;
        for (std::size_t i = 0; i < count; ++i)
            if (indices[i] >= n)
                throw Error("Mesh sub-mesh " + std::to_string(s) + " uses vertex " +
                            std::to_string(indices[i]) + " of " + std::to_string(n));
    }
    auto [found, added] = m_Meshes.try_emplace(mesh.Id());
    GpuMesh& gpu = found->second;
    gpu.lastFrame = m_Frame;
    if (added)
        gpu.life = mesh.Life();
    m_IndexStaging.clear();
    gpu.subMeshes.clear();
    for (const std::vector<std::uint32_t>& indices : mesh.subMeshes) {
        const std::size_t count = indices.size() / 3 * 3;
        // The position is noted before the indices are appended, so it is where this sub-mesh
        // starts. Sub-meshes of 6 and 9 indices start at bytes 0 and 24.
        gpu.subMeshes.emplace_back(m_IndexStaging.size() * sizeof(std::uint32_t),
                                   static_cast<GLsizei>(count));
        m_IndexStaging.insert(m_IndexStaging.end(), indices.begin(),
                              indices.begin() + static_cast<std::ptrdiff_t>(count));
    }

    if (added) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // The vertex array remembers its index buffer, but not the current array buffer. That is
        // why the branch for a known mesh binds only the latter again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        SetAttribute(0, 3, stride, offsetof(MeshVertex, position));
        SetAttribute(1, 3, stride, offsetof(MeshVertex, normal));
        SetAttribute(2, 2, stride, offsetof(MeshVertex, uv));
        SetAttribute(3, 4, stride, offsetof(MeshVertex, color));
    } else {
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)), m_MeshStaging.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_IndexStaging.size() * sizeof(std::uint32_t)),
                 m_IndexStaging.data(), GL_STATIC_DRAW);
    // Left unbound so that a later index buffer binding cannot replace this mesh's own.
    glBindVertexArray(0);
    gpu.version = mesh.Version();
    gpu.vertexCount = n;
    ++stats.meshUploads;
    return gpu;
}

// Returns the GL name of an up-to-date copy. An upload leaves the texture bound but a cached copy
// does not, so callers bind the returned name themselves.
GLuint GlRenderer::Impl::TextureOf(const Texture& texture) {
    auto [found, added] = m_Textures.try_emplace(texture.Id());
    GpuTexture& gpu = found->second;
    gpu.lastFrame = m_Frame;
    if (!added && gpu.version == texture.Version())
        return gpu.id;
    if (added) {
        gpu.life = texture.Life();
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of a Texture is its top and lands at v = 0, which is how the shaders sample it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    const bool nearest = texture.GetFilter() == Texture::Filter::Nearest;
    // The minifying filter below blends between levels, and a texture with levels missing would be
    // incomplete. Nearest filtering reads the full-size level alone and needs none of them.
    if (!nearest)
        UploadMipmaps(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    // Coordinates beyond 0 to 1 repeat the image, which is what makes a material's texture scale
    // above 1 tile it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gpu.version = texture.Version();
    ++stats.textureUploads;
    return gpu.id;
}

// Returns the target's copy and marks it as used. A new version gets new storage under the same GL
// names, which loses the image it held. That path also changes the viewport, the clear colour and
// the bound framebuffer, so callers set theirs afterwards.
GlRenderer::Impl::GpuTarget& GlRenderer::Impl::TargetOf(const RenderTexture& target) {
    auto [found, added] = m_Targets.try_emplace(target.Id());
    GpuTarget& gpu = found->second;
    gpu.lastFrame = m_Frame;
    if (!added && gpu.version == target.Version())
        return gpu;
    if (added) {
        gpu.life = target.Life();
        glGenFramebuffers(1, &gpu.framebuffer);
        glGenTextures(1, &gpu.color);
        glGenRenderbuffers(1, &gpu.depth);
    }
    gpu.width = target.Width();
    gpu.height = target.Height();
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A new target starts cleared rather than holding whatever the driver left there.
    glViewport(0, 0, gpu.width, gpu.height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Checked only after framebuffer 0 is bound again, so that the exception does not leave the
    // broken one bound.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw Error("RenderTexture '" + target.Name() + "' cannot be drawn into (framebuffer status " +
                    std::to_string(status) + ")");
    gpu.version = target.Version();
    return gpu;
}

// The levels below the texture's own, down to 1x1, into the bound texture. Made here rather than by
// glGenerateMipmap: a software driver draws each level through its blitter, whose shaders it compiles at
// the first call, which held the first frame back by about 0.1 s.
void GlRenderer::Impl::UploadMipmaps(const Texture& texture) {
    int width = texture.Width(), height = texture.Height();
    const std::uint8_t* source = texture.Pixels().data();
    GLint level = 0;
    // Each level is made from the one before, with the two buffers taking turns as source and
    // result. An 8x2 texture gets 4x1, 2x1 and 1x1; a 1x1 texture skips the loop.
    for (std::size_t next = 0; width > 1 || height > 1; next = 1 - next) {
        HalveImage(source, width, height, m_MipStaging[next]);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        source = m_MipStaging[next].data();
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, source);
    }
    // Names the last level made, so that GL takes the chain as complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

// --- streaming

// Streams a frame's vertices, growing the buffer only when a frame needs more than any before.
void GlRenderer::Impl::UploadStream(GLuint buffer, const void* data, std::size_t bytes,
                                    std::size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // At least doubles, so slowly growing frames do not resize each time: from 1000 bytes, a need
    // of 1200 gives 2000.
    if (bytes > capacity)
        capacity = std::max(bytes, capacity * 2);
    // Re-specifying the store lets the driver hand out fresh memory instead of waiting on the last frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    // Fills only the part in use; the rest of the store stays undefined, and the draw calls do not
    // reach it.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Drops the copies of freed objects, and of live ones not drawn for KeepFrames frames.
void GlRenderer::Impl::Evict() {
    // The test keeps the unsigned subtraction from wrapping during the first 300 frames. In frame
    // 1000 the limit is 700, so a copy last used in frame 699 goes.
    const std::uint64_t oldest = m_Frame > KeepFrames ? m_Frame - KeepFrames : 0;
    const auto keep = [oldest](const auto& gpu) { return gpu.life->alive && gpu.lastFrame >= oldest; };
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        if (keep(it->second)) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        // Erasing returns the next entry, so the loop steps forward by itself only past entries
        // that are kept.
        it = m_Meshes.erase(it);
    }
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        // The renderer's own texture stays however long it goes unused, since it lives as long as
        // the renderer does.
        if (keep(it->second) || it->first == m_White.Id()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = m_Textures.erase(it);
    }
    for (auto it = m_Targets.begin(); it != m_Targets.end();) {
        if (keep(it->second)) {
            ++it;
            continue;
        }
        // Unlike the other copies, a target's image has no source to be uploaded from again: if it
        // is used later, it starts out cleared.
        glDeleteFramebuffers(1, &it->second.framebuffer);
        glDeleteTextures(1, &it->second.color);
        glDeleteRenderbuffers(1, &it->second.depth);
        it = m_Targets.erase(it);
    }
}

// --- interface

GlRenderer::GlRenderer() : m_Impl(std::make_unique<Impl>()) {}

// Defaulted here and not in the header because destroying the unique_ptr needs the complete Impl.
GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(const RenderFrame& frame, glm::ivec2 drawableSize) {
    m_Impl->Render(frame, drawableSize);
}

Texture GlRenderer::ReadPixels(const RenderTexture* target) const {
    return m_Impl->ReadPixels(target);
}

// Saves the screen as ReadPixels returns it, so it throws in the same way before the first Render.
void GlRenderer::Screenshot(const std::string& path) const {
    ReadPixels(nullptr).WritePng(path);
}

void GlRenderer::SetSceneScale(float scale) {
    m_Impl->SetSceneScale(scale);
}

float GlRenderer::SceneScale() const {
    return m_Impl->SceneScale();
}

// Refers to the live counters, which the next Render resets; copy them to compare frames.
const GlRenderer::Stats& GlRenderer::LastFrameStats() const {
    return m_Impl->stats;
}

void GlRenderer::Forget(const Mesh* mesh) {
    m_Impl->Forget(mesh);
}

void GlRenderer::Forget(const Texture* texture) {
    m_Impl->Forget(texture);
}

} // namespace Platform
