/*
 * Checks that a Font built from a TrueType file measures, decodes and lays out text consistently,
 * and that its baked atlas can be saved and taken back. Tests that need a loaded face read one
 * shared const Font through GameFont(), so they leave nothing behind for each other. Tests about
 * files write their own under the temporary directory and remove them at the end. The saved-bake
 * test uses the shared face as its reference: bytes saved from it go into new fonts, whose glyphs,
 * metrics and atlas are compared with it.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/graphics/Font.h"
#include "support/LogCapture.h"

namespace {

using Platform::Font;

// Baking takes a moment, so the face is shared by the tests.
const Font& GameFont() {
    // Built on the first call and kept until the program ends, so whichever test runs first pays
    // for the bake.
    static const Font font(Font::FindDefaultPath());
    return font;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("streakline_font_" + name)).string();
}

TEST(Font, MeasuresLinesAtAnySize) {
    const Font& font = GameFont();
    // Empty text still takes up one line: no width, but the full 32 of height.
    EXPECT_EQ(font.Measure("", 32.0f), glm::vec2(0.0f, 32.0f));

    const glm::vec2 small = font.Measure("Hello", 32.0f);
    const glm::vec2 big = font.Measure("Hello", 64.0f);
    // Loose bounds, 64 to 160 for five letters at size 32, catch a wrong scale without pinning the
    // face's exact metrics.
    EXPECT_GT(small.x, 32.0f * 2.0f);
    EXPECT_LT(small.x, 32.0f * 5.0f);
    EXPECT_FLOAT_EQ(big.x, small.x * 2.0f);
    EXPECT_FLOAT_EQ(small.y, 32.0f);

    // The widest line sets the width; each further line adds a line height.
    const glm::vec2 two = font.Measure("Hi\nHello", 32.0f);
    EXPECT_FLOAT_EQ(two.x, small.x);
    EXPECT_FLOAT_EQ(two.y, 32.0f + font.LineHeight(32.0f));
    EXPECT_GE(font.LineHeight(32.0f), 32.0f);
    // Measuring stops at the newline; had it read on, the second line's advances would have made
    // the width larger.
    EXPECT_FLOAT_EQ(font.MeasureLine("Hello\nHi there", 32.0f), small.x);
}

TEST(Font, CharactersItCannotShowMeasureAsQuestionMarks) {
    const Font& font = GameFont();
    const float question = font.Measure("a?b", 40.0f).x;
    // The literals are split because a hex escape takes in every hex digit after it, and 'b' is
    // one. The cases are two valid characters beyond Latin-1, a byte that UTF-8 never uses and a
    // control character; each must count as a single '?'.
    for (const char* text : {"a\xE2\x82\xAC"
                             "b",
                             "a\xE6\x97\xA5"
                             "b",
                             "a\xFF"
                             "b",
                             "a\x01"
                             "b"})
        EXPECT_FLOAT_EQ(font.Measure(text, 40.0f).x, question) << text;
    // Latin-1 letters have their own glyphs.
    EXPECT_NE(font.Measure("a\xC3\xA9"
                           "b",
                           40.0f)
                  .x,
              question);
}

TEST(Font, DecodesUtf8AndRejectsMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    const std::vector<Case> cases = {
        {"Ab", {U'A', U'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                                     // cut short at the end
        {"\x80z", {0xFFFD, U'z'}},                              // stray continuation byte
        {"\xC3z", {0xFFFD, U'z'}},                              // lead byte without its continuation
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                         // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},             // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // past the last plane
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        // The loop has no step of its own: NextCodepoint moves the index on, and must consume at
        // least one byte even on bad input or this would never end. A rejected sequence costs one
        // byte at a time, so the two-byte overlong form gives two 0xFFFD, and the 'z' after a lone
        // lead byte survives.
        for (std::size_t at = 0; at < c.text.size();)
            decoded.push_back(Font::NextCodepoint(c.text, at));
        EXPECT_EQ(decoded, c.expected) << c.text;
    }
}

TEST(Font, BakesAnAtlasWithEveryLatin1Glyph) {
    const Font& font = GameFont();
    const Platform::Texture& atlas = font.Atlas();
    int inside = 0;
    // Looks at the fourth byte of each four-byte pixel; over a thousand high values show that the
    // atlas is not blank.
    for (std::size_t i = 3; i < atlas.Pixels().size(); i += 4)
        inside += atlas.Pixels()[i] > 128 ? 1 : 0;
    EXPECT_GT(inside, 1000);

    for (const char32_t c : {U'A', U'g', U'0', U'$', char32_t(0xE9), char32_t(0xFF)}) {
        const Font::Glyph& glyph = font.GlyphFor(c);
        EXPECT_TRUE(glyph.present) << static_cast<int>(c);
        EXPECT_GT(glyph.size.x, 0.0f);
        EXPECT_GE(glyph.uvMin.x, 0.0f);
        EXPECT_LE(glyph.uvMax.x, 1.0f);
        EXPECT_LE(glyph.uvMax.y, 1.0f);
    }
    // A blank has no ink, so its size is zero, but it must still move the pen along.
    EXPECT_EQ(font.GlyphFor(U' ').size, glm::vec2(0.0f));
    EXPECT_GT(font.GlyphFor(U' ').advance, 0.0f);
}

TEST(Font, LaysOutGlyphQuadsAlongTheBaseline) {
    const Font& font = GameFont();
    std::vector<Font::Quad> quads;
    font.ForEachGlyph("A b\nC", 32.0f, {10.0f, 50.0f},
                      [&](const Font::Quad& quad) { quads.push_back(quad); });
    ASSERT_EQ(quads.size(), 2u); // the blank has no quad and the line ends at '\n'
    // The blank between 'A' and 'b' keeps their quads apart even with the margin around each.
    EXPECT_LT(quads[0].max.x, quads[1].min.x);
    const float width = font.MeasureLine("A b", 32.0f);
    for (const Font::Quad& quad : quads) {
        // Quads include the distance-field margin around the ink.
        EXPECT_GT(quad.min.x, 10.0f - Font::SdfPadding);
        EXPECT_LT(quad.max.x, 10.0f + width + Font::SdfPadding);
        // The origin's y is the baseline and y grows downwards: with 50 and size 32, both letters
        // must reach above 34. Neither letter descends, so it is the margin that carries the
        // bottom edge below 50.
        EXPECT_LT(quad.min.y, 50.0f - 32.0f * 0.5f);
        EXPECT_GT(quad.max.y, 50.0f);
    }
}

TEST(Font, FindsTheGameFaceAndHonoursAnOverride) {
    const std::string standard = Font::FindDefaultPath();
    EXPECT_NE(standard.find("DejaVuSans-Bold.ttf"), std::string::npos);

    const std::string copy = TempPath("override.ttf");
    std::filesystem::copy_file(standard, copy, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(Font::FindDefaultPath(copy), copy);

    // Must exist before the call below, whose message about the missing override it is to catch.
    Testing::LogCapture log;
    EXPECT_EQ(Font::FindDefaultPath(TempPath("missing.ttf")), standard);
    EXPECT_TRUE(log.Contains("missing.ttf"));
    std::filesystem::remove(copy);
}

TEST(Font, BadFilesFailNamingThePath) {
    const std::string notFont = TempPath("not_a_font.ttf");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // Font opens the file.
    std::ofstream(notFont) << "just some text, not a face";
    const std::string empty = TempPath("empty.ttf");
    // Creates an empty file. The braces matter: with parentheses this would declare a stream named
    // empty instead of opening the path.
    std::ofstream{empty};
    for (const auto& [path, problem] :
         std::vector<std::pair<std::string, std::string>>{{TempPath("absent.ttf"), "cannot be read"},
                                                          {notFont, "not a TrueType font"},
                                                          {empty, "not a TrueType font"}}) {
        try {
            Font font(path);
            // Reached only if the constructor did not throw. It records the failure without
            // leaving the test, so the other paths are still tried and the files removed.
            ADD_FAILURE() << path << " loaded";
        } catch (const Platform::Error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(problem), std::string::npos) << error.what();
        }
    }
    std::filesystem::remove(notFont);
    std::filesystem::remove(empty);
}

// A saved bake is taken back only for the file it was made from: the same glyphs and atlas as a fresh bake.
TEST(Font, TakesBackASavedBakeOfTheSameFaceAndBakesAfreshForAnyOther) {
    const Font& fresh = GameFont();
    const std::vector<std::uint8_t> saved = fresh.SaveBake();
    // Floats are compared exactly, since a restored bake must give back the same values and not
    // merely close ones.
    const auto sameAsFresh = [&](const Font& font) {
        for (char32_t c = 0; c < 256; ++c) {
            const Font::Glyph& a = font.GlyphFor(c);
            const Font::Glyph& b = fresh.GlyphFor(c);
            if (a.present != b.present || a.advance != b.advance || a.offset != b.offset ||
                a.size != b.size || a.uvMin != b.uvMin || a.uvMax != b.uvMax)
                return false;
        }
        return font.Atlas().Width() == fresh.Atlas().Width() &&
               font.Atlas().Height() == fresh.Atlas().Height() &&
               font.Atlas().Pixels() == fresh.Atlas().Pixels() && font.Ascent(10.0f) == fresh.Ascent(10.0f) &&
               font.LineHeight(10.0f) == fresh.LineHeight(10.0f);
    };
    const Font restored(fresh.Path(), saved);
    EXPECT_TRUE(restored.FromSavedBake());
    EXPECT_TRUE(sameAsFresh(restored));

    // A face with one byte changed is another face: its own bake, never the saved one.
    const std::string edited = TempPath("edited.ttf");
    std::filesystem::copy_file(fresh.Path(), edited, std::filesystem::copy_options::overwrite_existing);
    {
        // Opening for both reading and writing keeps the contents. The enclosing block closes the
        // stream, so the changed byte is written out before the Font below reads the file.
        std::fstream file(edited, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(0, std::ios::end);
        const auto size = static_cast<std::streamoff>(file.tellp());
        file.seekg(size - 1);
        const char last = static_cast<char>(file.get());
        // Reading moved the file position past the last byte, so it has to go back before the
        // write; otherwise the file would grow by one.
        file.seekp(size - 1);
        // Flipping one bit leaves the length as it was, so the size alone cannot tell the two
        // faces apart.
        file.put(static_cast<char>(last ^ 0x01));
    }
    EXPECT_FALSE(Font(edited, saved).FromSavedBake());
    std::filesystem::remove(edited);

    std::vector<std::uint8_t> wrongMagic = saved;
    wrongMagic[0] ^= 0xFF;
    std::vector<std::uint8_t> wrongFormat = saved;
    wrongFormat[4] ^= 0x01;
    const std::vector<std::uint8_t> shortOfTheAtlas(saved.begin(), saved.end() - 1);
    const std::vector<std::uint8_t> headerOnly(saved.begin(), saved.begin() + 20);
    std::vector<std::uint8_t> longer = saved;
    longer.push_back(0);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::vector<std::uint8_t>>>{
             {"empty", {}},
             {"wrong magic", wrongMagic},
             {"wrong format", wrongFormat},
             {"short of the atlas", shortOfTheAtlas},
             {"header only", headerOnly},
             {"a byte too long", longer}}) {
        // A bake that does not fit is no error: the constructor must not throw, but bake from the
        // file and end up equal to the reference.
        const Font font(fresh.Path(), bytes);
        EXPECT_FALSE(font.FromSavedBake()) << name;
        EXPECT_TRUE(sameAsFresh(font)) << name;
    }
}

} // namespace
