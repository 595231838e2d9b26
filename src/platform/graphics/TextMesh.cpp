/*
 * Lays out one line of text as textured quads in a mesh of fixed size. Configure allocates a quad
 * for each glyph of the capacity and hands the mesh to the object's MeshFilter; SetText then only
 * rewrites positions and texture coordinates. Normals and indices stay as Configure made them, so
 * quads without a glyph are flattened to a point rather than removed.
 */
#include "platform/graphics/TextMesh.h"

#include <cmath>
#include <cstdint>

#include "platform/base/Error.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/world/GameObject.h"

namespace Platform {

void TextMesh::Configure(std::shared_ptr<const GlyphStrip> strip, std::size_t capacity, float height) {
    if (!strip || !strip->texture || strip->characters.empty() ||
        strip->advances.size() != strip->characters.size())
        throw Error("Text mesh '" + Name() +
                    "' needs a glyph strip with a texture and one advance per character");
    // Written as a negated test so that a NaN height is refused along with zero, negative and
    // infinite ones.
    if (capacity == 0 || !(height > 0.0f && std::isfinite(height)))
        throw Error("Text mesh '" + Name() + "' needs room for a glyph and a positive height");
    m_Strip = std::move(strip);
    m_Capacity = capacity;
    m_Height = height;
    m_Text.clear();
    m_Text.reserve(capacity);
    // The SetText call below passes an empty text, which equals the cleared m_Text; without this
    // reset it would return early and keep the width of an earlier setup.
    m_Laid = false;
    m_Mesh = std::make_shared<Mesh>();
    m_Mesh->name = "Text";
    const std::size_t vertices = capacity * 4;
    m_Mesh->vertices.assign(vertices, glm::vec3(0.0f));
    m_Mesh->normals.assign(vertices, glm::vec3(0.0f, 0.0f, -1.0f));
    m_Mesh->uv.assign(vertices, glm::vec2(0.0f));
    std::vector<std::uint32_t>& indices = m_Mesh->subMeshes.emplace_back();
    indices.reserve(capacity * 6);
    // Two triangles per quad, corners running bottom left, top left, top right, bottom right. The
    // second quad gets 4, 5, 6, 4, 6, 7. This winding faces -Z, like the normals.
    for (std::uint32_t base = 0; base < vertices; base += 4)
        for (const std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + corner);
    MeshFilter* filter = GetGameObject().GetComponent<MeshFilter>();
    if (!filter)
        filter = &GetGameObject().AddComponent<MeshFilter>();
    filter->SetMesh(m_Mesh);
    SetText({});
}

void TextMesh::SetText(std::string_view text) {
    if (!m_Mesh)
        throw Error("Text mesh '" + Name() + "' is shown before it is configured");
    // Each char counts as one glyph, so a multi-byte utf-8 character takes several places.
    if (text.size() > m_Capacity)
        throw Error("Text mesh '" + Name() + "' holds " + std::to_string(m_Capacity) + " glyphs, not '" +
                    std::string(text) + "'");
    // Markers and counters set their text every frame; the same text leaves the mesh as it is.
    if (m_Laid && text == m_Text)
        return;
    m_Laid = true;
    m_Text.assign(text);
    const std::size_t cells = m_Strip->characters.size();
    // Keeps the cell's proportions: a 640 by 64 texture with 10 cells at height 1 gives cells 1
    // wide.
    const float cellWidth = m_Height * static_cast<float>(m_Strip->texture->Width()) /
                            static_cast<float>(cells) / static_cast<float>(m_Strip->texture->Height());
    m_Width = 0.0f;
    for (const char c : text) {
        const std::size_t cell = m_Strip->characters.find(c);
        m_Width += cellWidth * (cell == std::string::npos ? 1.0f : m_Strip->advances[cell]);
    }
    // Each glyph's cell is centred on its advance, so wide cells may overlap their neighbours' margins.
    float pen = -0.5f * m_Width;
    const float half = 0.5f * m_Height;
    // Runs over the whole capacity, not just the text, so glyphs left from a longer text are
    // collapsed.
    for (std::size_t slot = 0; slot < m_Capacity; ++slot) {
        glm::vec3* quad = &m_Mesh->vertices[slot * 4];
        glm::vec2* uv = &m_Mesh->uv[slot * 4];
        const std::size_t cell =
            slot < text.size() ? m_Strip->characters.find(text[slot]) : std::string::npos;
        const float advance = slot < text.size()
                                  ? cellWidth * (cell == std::string::npos ? 1.0f : m_Strip->advances[cell])
                                  : 0.0f;
        // Both unknown characters and slots past the end come here; only the former move the pen.
        if (cell == std::string::npos) {
            for (int corner = 0; corner < 4; ++corner) {
                quad[corner] = glm::vec3(pen, 0.0f, 0.0f);
                uv[corner] = glm::vec2(0.0f);
            }
            pen += advance;
            continue;
        }
        // With cells 1 wide and an advance of 0.5, a pen at 0 puts the centre at 0.25 and the quad
        // from -0.25 to 0.75.
        const float centre = pen + 0.5f * advance;
        const float left = centre - 0.5f * cellWidth, right = centre + 0.5f * cellWidth;
        const float u0 = static_cast<float>(cell) / static_cast<float>(cells);
        const float u1 = static_cast<float>(cell + 1) / static_cast<float>(cells);
        quad[0] = {left, -half, 0.0f};
        quad[1] = {left, half, 0.0f};
        quad[2] = {right, half, 0.0f};
        quad[3] = {right, -half, 0.0f};
        uv[0] = {u0, 0.0f};
        uv[1] = {u0, 1.0f};
        uv[2] = {u1, 1.0f};
        uv[3] = {u1, 0.0f};
        pen += advance;
    }
    // Also raises the mesh version, which tells the renderer to upload the new quads.
    m_Mesh->RecalculateBounds();
}

} // namespace Platform
