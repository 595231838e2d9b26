#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture.h"
#include "platform/world/Component.h"

namespace Platform {

// The glyphs of a world label: a texture of equal cells side by side, cell i showing characters[i]
// centred in it, and the width each glyph takes on a line as a fraction of its cell's width.
struct GlyphStrip {
    std::shared_ptr<Texture> texture;
    std::string characters;
    std::vector<float> advances; // one per character
};

// One line of text standing in the world as a flat mesh in its object's XY plane: centred on the
// origin, the glyph cells `height` tall, read from the -Z side (normals -Z), so a camera looking along
// +Z sees it the right way round. Configure puts the mesh in the object's mesh slot with room for
// `capacity` glyphs; SetText rewrites it in place and allocates nothing, and leaves it untouched
// (its version too) when the text is the one shown. Characters the strip lacks leave a blank of one
// cell's width.
class TextMesh : public Component {
public:
    // Throws Error for a strip without a texture or with advances that do not match its characters, a
    // capacity of 0 or a height that is not positive.
    void Configure(std::shared_ptr<const GlyphStrip> strip, std::size_t capacity, float height);
    // Throws Error, naming the text, when it is longer than the capacity or the label is not configured.
    void SetText(std::string_view text);

    std::string_view Text() const { return m_Text; }
    std::size_t Capacity() const { return m_Capacity; }
    // Width of the current line in the object's units.
    float Width() const { return m_Width; }
    const std::shared_ptr<Mesh>& GetMesh() const { return m_Mesh; }

private:
    std::shared_ptr<const GlyphStrip> m_Strip;
    std::shared_ptr<Mesh> m_Mesh;
    std::string m_Text;
    std::size_t m_Capacity = 0;
    float m_Height = 1.0f;
    float m_Width = 0.0f;
    bool m_Laid = false; // the mesh shows m_Text
};

} // namespace Platform
