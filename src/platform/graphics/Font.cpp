/*
 * Turns a TrueType file into a distance-field atlas with metrics per character, then measures text
 * from those metrics at the size asked for. Construction has a fixed order: Read loads the bytes
 * and prepares the stb state, then LoadBake restores a stored atlas or Bake renders one. After
 * that the measuring methods are const lookups: NextCodepoint decodes utf-8, GlyphFor and Kerning
 * map the result to a baked character, and lengths in bake pixels are scaled by pixelSize /
 * BakeSize. SaveBake and LoadBake share one byte layout, so they must change together.
 */
#include "platform/graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "platform/base/Debug.h"
#include "platform/base/Error.h"

namespace Platform {

namespace {

constexpr int AtlasWidth = 1024;
constexpr char32_t Fallback = U'?';

// The Latin-1 characters worth a glyph: printable ASCII and the upper half, no control codes.
bool IsBaked(char32_t codepoint) {
    return (codepoint >= 32 && codepoint < 127) || (codepoint >= 160 && codepoint <= 255);
}

// Keeps table lookups in range: the result is below 256, the size of m_Glyphs, whatever the input.
// U+20AC, for example, becomes '?', which is itself a baked character.
char32_t Displayed(char32_t codepoint) {
    return IsBaked(codepoint) ? codepoint : Fallback;
}

} // namespace

std::string Font::FindDefaultPath(const std::string& overridePath,
                                  const std::filesystem::path& resourceRoot) {
    const std::string name(DefaultFileName);
    std::vector<std::string> candidates;
    if (!overridePath.empty())
        candidates.push_back(overridePath);
    if (!resourceRoot.empty())
        candidates.push_back((resourceRoot / "fonts" / name).string());
    for (const char* folder :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
          "/usr/share/fonts/dejavu-sans-fonts/", "/usr/local/share/fonts/"})
        candidates.push_back(folder + name);

    std::string tried;
    for (const std::string& path : candidates) {
        // The error_code overload does not throw, so a path that cannot be examined counts as
        // missing and the search goes on.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            // A missing override is not fatal; the warning tells the user that another face took
            // its place.
            if (!overridePath.empty() && path != overridePath)
                Debug::LogWarningf("Font '{}' not found; using '{}'", overridePath, path);
            return path;
        }
        tried += (tried.empty() ? "" : ", ") + path;
    }
    throw Error("Font '" + name + "' not found; tried " + tried);
}

Font::Font(const std::string& path) : m_Path(path), m_Info(std::make_unique<stbtt_fontinfo>()) {
    Read();
    Bake();
}

// An empty span fails LoadBake's first read and so leads to a fresh bake.
Font::Font(const std::string& path, std::span<const std::uint8_t> savedBake)
    : m_Path(path), m_Info(std::make_unique<stbtt_fontinfo>()) {
    Read();
    m_FromSavedBake = LoadBake(savedBake);
    if (!m_FromSavedBake)
        Bake();
}

// m_Info keeps pointing into m_FileBytes after this returns, and Kerning reads through it for the
// font's whole life, so the vector must not be resized or released later.
void Font::Read() {
    // In one read of the file's size: a face is hundreds of kilobytes, which byte by byte through the
    // stream's iterator took longer than the rest of the boot.
    std::ifstream file(m_Path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file size; -1 stands for a failed
    // open.
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : std::streamoff{-1};
    if (size < 0)
        throw Error("Font file '" + m_Path + "' cannot be read");
    m_FileBytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(m_FileBytes.data()), size))
        throw Error("Font file '" + m_Path + "' cannot be read");
    // Index 0 picks the first face when the file is a collection. An empty file gets -1 here, so
    // stb is not handed a buffer with nothing in it.
    const int offset = m_FileBytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(m_FileBytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(m_Info.get(), m_FileBytes.data(), offset))
        throw Error("Font file '" + m_Path + "' is not a TrueType font");
}

// Defined here because the header merely forward-declares stbtt_fontinfo, and unique_ptr needs the
// complete type to delete it.
Font::~Font() = default;

// Empty text still measures one line high, and a trailing '\n' adds an empty line. With a line
// height of 1.2 per pixel, two lines at size 20 give 20 + 1 * 24 = 44.
glm::vec2 Font::Measure(std::string_view utf8, float pixelSize) const {
    float width = 0.0f;
    int lines = 1;
    std::size_t lineStart = 0;
    for (;;) {
        width = std::max(width, MeasureLine(utf8.substr(lineStart), pixelSize));
        // A byte search is enough: in utf-8 the value of '\n' does not occur inside a longer
        // sequence.
        const std::size_t newline = utf8.find('\n', lineStart);
        if (newline == std::string_view::npos)
            break;
        lineStart = newline + 1;
        ++lines;
    }
    return {width, pixelSize + static_cast<float>(lines - 1) * LineHeight(pixelSize)};
}

// Advances the pen by the same steps as ForEachGlyph, kerning before advance; if the two differ,
// measured widths no longer match the drawn text.
float Font::MeasureLine(std::string_view utf8, float pixelSize) const {
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t codepoint = NextCodepoint(utf8, at);
        if (codepoint == U'\n')
            break;
        // Zero means there is no left neighbour yet, so the first character gets no kerning.
        if (previous != 0)
            width += Kerning(previous, codepoint, pixelSize);
        width += GlyphFor(codepoint).advance * pixelSize / BakeSize;
        previous = codepoint;
    }
    return width;
}

// At size 24 one screen pixel covers 48 / 24 = 2 bake pixels, so alpha moves by 2 * 0.502 / 6,
// about 0.167. The lower bound on the size prevents a division by zero.
float Font::SdfAlphaPerPixel(float pixelSize) const {
    const float bakePixelsPerPixel = BakeSize / std::max(pixelSize, 1e-3f);
    return bakePixelsPerPixel * SdfEdge / static_cast<float>(SdfPadding);
}

const Font::Glyph& Font::GlyphFor(char32_t codepoint) const {
    return m_Glyphs[Displayed(codepoint)];
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    // Both sides go through Displayed, so the spacing belongs to the glyphs shown and not to the
    // characters they replace.
    const int units = stbtt_GetCodepointKernAdvance(m_Info.get(), static_cast<int>(Displayed(left)),
                                                    static_cast<int>(Displayed(right)));
    // Font units become bake pixels through m_BakeScale, then screen pixels through pixelSize /
    // BakeSize.
    return static_cast<float>(units) * m_BakeScale * pixelSize / BakeSize;
}

// Needs at < text.size(), as the first byte is read unchecked. Each path moves at forward, so the
// callers' loops end. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 is 233, U+00E9.
char32_t Font::NextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t codepoint = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codepoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codepoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codepoint = lead & 0x07u;
    } else {
        ++at;
        return U'\uFFFD';
    }
    // The sequence would run past the end of the text. Stepping one byte, here and below, lets the
    // following bytes be decoded on their own: E2 41 gives U+FFFD and then 'A'.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return U'\uFFFD';
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return U'\uFFFD';
        }
        codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and values past the last plane are malformed too.
    static constexpr char32_t Minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The sequence length indexes Minimum: C0 80 decodes to 0, below the 0x80 a two-byte form must
    // reach, and is refused.
    if (codepoint < Minimum[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
        ++at;
        return U'\uFFFD';
    }
    at += static_cast<std::size_t>(length);
    return codepoint;
}

// Renders each glyph's distance field and packs them in shelves, tallest first, into a power-of-two atlas.
void Font::Bake() {
    m_BakeScale = stbtt_ScaleForPixelHeight(m_Info.get(), BakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(m_Info.get(), &ascent, &descent, &lineGap);
    // The font units that one pixelSize spans; descent is normally negative. Ascent 1900 and
    // descent -500 give 2400, so m_Ascent becomes about 0.79.
    const float unitsPerPixel = static_cast<float>(ascent - descent);
    if (unitsPerPixel <= 0.0f)
        throw Error("Font file '" + m_Path + "' has no vertical metrics");
    m_Ascent = static_cast<float>(ascent) / unitsPerPixel;
    m_LineHeight = static_cast<float>(ascent - descent + lineGap) / unitsPerPixel;

    struct Bitmap {
        char32_t codepoint;
        unsigned char* pixels;
        int width, height;
    };
    std::vector<Bitmap> bitmaps;
    for (char32_t c = 0; c < 256; ++c) {
        if (!IsBaked(c))
            continue;
        Glyph& glyph = m_Glyphs[c];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(m_Info.get(), static_cast<int>(c), &advance, &bearing);
        // stb gives glyph index 0 to a character the face lacks. Such a character still gets the
        // metrics and picture of glyph 0, and this flag records the difference.
        glyph.present = stbtt_FindGlyphIndex(m_Info.get(), static_cast<int>(c)) != 0;
        glyph.advance = static_cast<float>(advance) * m_BakeScale;
        int width = 0, height = 0, xoff = 0, yoff = 0;
        // The edge is stored as 128 and falls by 128 / 6, about 21.3, per bake pixel outward,
        // reaching 0 at the padding's outer rim. SdfEdge and SdfAlphaPerPixel rely on these same
        // numbers.
        unsigned char* pixels =
            stbtt_GetCodepointSDF(m_Info.get(), m_BakeScale, static_cast<int>(c), SdfPadding, 128,
                                  128.0f / static_cast<float>(SdfPadding), &width, &height, &xoff, &yoff);
        // Blanks such as the space have no picture. Their size stays zero, so ForEachGlyph emits
        // no quad but still moves the pen by the advance.
        if (!pixels)
            continue;
        glyph.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
        glyph.size = {static_cast<float>(width), static_cast<float>(height)};
        bitmaps.push_back({c, pixels, width, height});
    }
    // Falling height lets the first bitmap on a shelf set its height. The codepoint breaks ties,
    // so the same face packs the same way each time.
    std::sort(bitmaps.begin(), bitmaps.end(), [](const Bitmap& a, const Bitmap& b) {
        return a.height != b.height ? a.height > b.height : a.codepoint < b.codepoint;
    });

    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0;
    for (const Bitmap& bitmap : bitmaps) {
        // A bitmap may end exactly at the right edge: x = 984 with width 40 fits, x = 985 opens a
        // new shelf. The extra pixel after each bitmap and shelf keeps linear filtering from
        // mixing neighbours.
        if (x + bitmap.width > AtlasWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        places.push_back({x, y});
        x += bitmap.width + 1;
        shelf = std::max(shelf, bitmap.height);
    }
    int atlasHeight = 64;
    // The last shelf is not yet counted in y. With y = 130 and a shelf of 50, 180 rows are needed
    // and the height becomes 256.
    while (atlasHeight < y + shelf)
        atlasHeight *= 2;

    m_Atlas = std::make_unique<Texture>(AtlasWidth, atlasHeight, "FontAtlas " + m_Path);
    std::vector<std::uint8_t>& pixels = m_Atlas->MutablePixels();
    // Distance lives in the alpha channel; clearing it makes the gaps and unused space read as far
    // outside a glyph.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0;
    const glm::vec2 atlasSize(static_cast<float>(AtlasWidth), static_cast<float>(atlasHeight));
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& bitmap = bitmaps[i];
        for (int row = 0; row < bitmap.height; ++row)
            for (int column = 0; column < bitmap.width; ++column) {
                // Four bytes per pixel, alpha last: column 2 of row 1 lands at (1024 + 2) * 4 + 3
                // = 4107.
                const std::size_t to = (static_cast<std::size_t>(places[i].y + row) * AtlasWidth +
                                        static_cast<std::size_t>(places[i].x + column)) *
                                           4u +
                                       3u;
                pixels[to] = bitmap.pixels[row * bitmap.width + column];
            }
        Glyph& glyph = m_Glyphs[bitmap.codepoint];
        glyph.uvMin = glm::vec2(static_cast<float>(places[i].x), static_cast<float>(places[i].y)) / atlasSize;
        glyph.uvMax = glyph.uvMin + glyph.size / atlasSize;
        stbtt_FreeSDF(bitmap.pixels, nullptr);
    }
}

// A saved bake: a header naming the file's size and hash and the bake settings, the metrics, the glyph
// table, then the atlas alpha row by row. Numbers are in this machine's byte order: it is read by the
// program built beside it.
namespace {

constexpr std::uint32_t BakeMagic = 0x42464C53u; // "SLFB"
// LoadBake refuses other values. Raise it when the field layout, the baked range or the distance
// encoding changes, since the header checks just BakeSize and SdfPadding among the settings.
constexpr std::uint32_t BakeFormat = 1;

class BakeWriter {
public:
    // Writes sizeof(T) raw bytes, so the argument's type fixes the layout; callers cast to
    // fixed-width types for that reason.
    template <typename T> void Put(const T& value) {
        m_Bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    void Put(glm::vec2 value) {
        Put(value.x);
        Put(value.y);
    }
    std::vector<std::uint8_t> Bytes() const { return {m_Bytes.begin(), m_Bytes.end()}; }

private:
    // A string, not a byte vector: GCC 12 at -O3 sees a vector's growth through small inserts as an
    // overflow and, with warnings as errors, refuses the release build.
    std::string m_Bytes;
};

class BakeReader {
public:
    explicit BakeReader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}
    // False, reading nothing, once the bytes run short.
    template <typename T> bool Get(T& value) {
        // m_At stays at or below the size, so the subtraction cannot wrap.
        if (m_Bytes.size() - m_At < sizeof(T))
            return false;
        // Fields follow one another without alignment, which memcpy tolerates and a pointer cast
        // would not.
        std::memcpy(&value, m_Bytes.data() + m_At, sizeof(T));
        m_At += sizeof(T);
        return true;
    }
    bool Get(glm::vec2& value) { return Get(value.x) && Get(value.y); }
    std::span<const std::uint8_t> Rest() const { return m_Bytes.subspan(m_At); }

private:
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_At = 0;
};

} // namespace

std::uint64_t Font::FileHash() const {
    // FNV-1a over the whole file, eight bytes a turn of the loop (the same steps in the same order).
    constexpr std::uint64_t Prime = 0x100000001B3ull;
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const unsigned char* byte = m_FileBytes.data();
    const unsigned char* const end = byte + m_FileBytes.size();
    for (; end - byte >= 8; byte += 8)
        for (int i = 0; i < 8; ++i)
            hash = (hash ^ byte[i]) * Prime;
    for (; byte != end; ++byte)
        hash = (hash ^ *byte) * Prime;
    return hash;
}

std::vector<std::uint8_t> Font::SaveBake() const {
    BakeWriter out;
    out.Put(BakeMagic);
    out.Put(BakeFormat);
    out.Put(static_cast<std::uint64_t>(m_FileBytes.size()));
    out.Put(FileHash());
    out.Put(BakeSize);
    out.Put(static_cast<std::int32_t>(SdfPadding));
    out.Put(static_cast<std::int32_t>(m_Atlas->Width()));
    out.Put(static_cast<std::int32_t>(m_Atlas->Height()));
    out.Put(m_BakeScale);
    out.Put(m_Ascent);
    out.Put(m_LineHeight);
    // Members go out one at a time because a whole Glyph would include padding bytes. Each record
    // takes 1 + 9 * 4 = 37 bytes.
    for (const Glyph& glyph : m_Glyphs) {
        out.Put(static_cast<std::uint8_t>(glyph.present ? 1 : 0));
        out.Put(glyph.advance);
        out.Put(glyph.offset);
        out.Put(glyph.size);
        out.Put(glyph.uvMin);
        out.Put(glyph.uvMax);
    }
    const std::vector<std::uint8_t>& pixels = m_Atlas->Pixels();
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        out.Put(pixels[i]);
    return out.Bytes();
}

// Parses into locals and assigns members after the last check, so a false return leaves the font
// as it was for Bake to fill.
bool Font::LoadBake(std::span<const std::uint8_t> saved) {
    BakeReader in(saved);
    std::uint32_t magic = 0, format = 0;
    std::uint64_t fileSize = 0, fileHash = 0;
    float bakeSize = 0.0f;
    std::int32_t padding = 0, width = 0, height = 0;
    // Cheap checks come first, and the hash, which walks the whole font file, is compared last.
    // The size limits also bound the width * height product below.
    if (!in.Get(magic) || magic != BakeMagic || !in.Get(format) || format != BakeFormat ||
        !in.Get(fileSize) || fileSize != m_FileBytes.size() || !in.Get(fileHash) || !in.Get(bakeSize) ||
        bakeSize != BakeSize || !in.Get(padding) || padding != SdfPadding || !in.Get(width) ||
        !in.Get(height) || width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
        fileHash != FileHash())
        return false;
    float bakeScale = 0.0f, ascent = 0.0f, lineHeight = 0.0f;
    if (!in.Get(bakeScale) || !in.Get(ascent) || !in.Get(lineHeight))
        return false;
    std::array<Glyph, 256> glyphs{};
    for (Glyph& glyph : glyphs) {
        std::uint8_t present = 0;
        if (!in.Get(present) || !in.Get(glyph.advance) || !in.Get(glyph.offset) || !in.Get(glyph.size) ||
            !in.Get(glyph.uvMin) || !in.Get(glyph.uvMax))
            return false;
        glyph.present = present != 0;
    }
    const std::span<const std::uint8_t> alpha = in.Rest();
    // Demands an exact fit, so surplus bytes are refused as well as missing ones.
    if (alpha.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    m_BakeScale = bakeScale;
    m_Ascent = ascent;
    m_LineHeight = lineHeight;
    m_Glyphs = glyphs;
    m_Atlas = std::make_unique<Texture>(width, height, "FontAtlas " + m_Path);
    std::vector<std::uint8_t>& pixels = m_Atlas->MutablePixels();
    // One alpha byte per pixel covers the atlas completely, so no clearing is needed first as in
    // Bake.
    for (std::size_t i = 0; i < alpha.size(); ++i)
        pixels[i * 4 + 3] = alpha[i];
    return true;
}

} // namespace Platform
