#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/graphics/Texture.h"

struct stbtt_fontinfo;

namespace Platform {

// A TrueType face baked once into a signed-distance atlas of the Latin-1 range, so one atlas serves every
// pixel size and the renderer can draw outlines. Measuring and laying out text need no GPU.
//
// A pixel size is the height from the face's ascent to its descent; a line of text measures exactly that
// high, and further lines add LineHeight each. Characters outside Latin-1, and broken utf-8, show as '?'.
class Font {
public:
    struct Glyph {
        bool present = false;
        float advance = 0.0f;   // at the bake size
        glm::vec2 offset{0.0f}; // quad's top left from the pen on the baseline, at the bake size
        glm::vec2 size{0.0f};   // quad size at the bake size; zero for blanks
        glm::vec2 uvMin{0.0f};  // in the atlas, v running down
        glm::vec2 uvMax{0.0f};
    };
    // One glyph's screen quad, in pixels with y running down.
    struct Quad {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
    };

    static constexpr float BakeSize = 48.0f;
    static constexpr int SdfPadding = 6;
    // The atlas alpha at the glyph's edge; it moves by 1/SdfPadding of the way to 0 or 1 per bake pixel.
    static constexpr float SdfEdge = 128.0f / 255.0f;
    static constexpr std::string_view DefaultFileName = "DejaVuSans-Bold.ttf";

    // The game's face: overridePath when that file exists, else <resourceRoot>/fonts/ when a root is
    // given, else the first standard font folder holding it. Throws Error listing every place tried.
    static std::string FindDefaultPath(const std::string& overridePath = {},
                                       const std::filesystem::path& resourceRoot = {});

    // Reads and bakes the file; throws Error naming it when it cannot be read or is no TrueType face.
    explicit Font(const std::string& path);
    // The same, taking the atlas and glyph table from a saved bake (SaveBake) when it was made from a file
    // with the same bytes and the same bake settings; any other saved bake, damaged or short, is ignored
    // and the face baked afresh.
    Font(const std::string& path, std::span<const std::uint8_t> savedBake);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return m_Path; }
    // The atlas and glyph table as bytes, tied to this file's contents, for a build step to keep.
    std::vector<std::uint8_t> SaveBake() const;
    // Whether the atlas came from a saved bake.
    bool FromSavedBake() const { return m_FromSavedBake; }
    const Texture& Atlas() const { return *m_Atlas; }

    float Ascent(float pixelSize) const { return m_Ascent * pixelSize; }
    float LineHeight(float pixelSize) const { return m_LineHeight * pixelSize; }
    // Width of the widest line and the height of all lines.
    glm::vec2 Measure(std::string_view utf8, float pixelSize) const;
    // Width of text up to the first '\n'.
    float MeasureLine(std::string_view utf8, float pixelSize) const;
    // How far the atlas alpha moves per screen pixel of distance at this size; the renderer turns an
    // outline width in pixels into an alpha threshold with it.
    float SdfAlphaPerPixel(float pixelSize) const;

    // Calls emit(const Quad&) for each visible glyph of one line (up to '\n'), the pen starting at
    // baselineStart. Allocates nothing.
    template <typename Emit>
    void ForEachGlyph(std::string_view utf8, float pixelSize, glm::vec2 baselineStart, Emit&& emit) const;

    const Glyph& GlyphFor(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;

    // Decodes the code point at text[at] and moves at past it. Malformed bytes give U+FFFD and move by one.
    static char32_t NextCodepoint(std::string_view text, std::size_t& at);

private:
    void Read();
    void Bake();
    bool LoadBake(std::span<const std::uint8_t> saved);
    std::uint64_t FileHash() const;

    std::string m_Path;
    std::vector<unsigned char> m_FileBytes;
    std::unique_ptr<stbtt_fontinfo> m_Info;
    float m_BakeScale = 0.0f; // font units to bake pixels
    float m_Ascent = 0.0f;    // per pixel of size
    float m_LineHeight = 0.0f;
    std::array<Glyph, 256> m_Glyphs{};
    std::unique_ptr<Texture> m_Atlas;
    bool m_FromSavedBake = false;
};

template <typename Emit>
void Font::ForEachGlyph(std::string_view utf8, float pixelSize, glm::vec2 baselineStart, Emit&& emit) const {
    const float scale = pixelSize / BakeSize;
    glm::vec2 pen = baselineStart;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t codepoint = NextCodepoint(utf8, at);
        if (codepoint == U'\n')
            break;
        if (previous != 0)
            pen.x += Kerning(previous, codepoint, pixelSize);
        const Glyph& glyph = GlyphFor(codepoint);
        if (glyph.size.x > 0.0f) {
            const glm::vec2 min = pen + glyph.offset * scale;
            emit(Quad{min, min + glyph.size * scale, glyph.uvMin, glyph.uvMax});
        }
        pen.x += glyph.advance * scale;
        previous = codepoint;
    }
}

} // namespace Platform
