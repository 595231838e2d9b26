/*
 * Checks that images are stored as PNG with the top row first, whichever row order the pixels come
 * in, and that unusable input throws. The files are read back with stb_image, so the tests compare
 * decoded pixels and not compressed bytes.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "platform/base/Error.h"
#include "platform/graphics/Texture.h"
#include "platform/io/Png.h"

namespace {

using Platform::Png;

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("streakline_png_" + name)).string();
}

// Asks for four channels, so the result is RGBA whatever the file holds. An empty result means
// that the file could not be loaded.
std::vector<std::uint8_t> ReadBack(const std::string& path, int& width, int& height) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data)
        return {};
    // The pixels are copied out before the buffer is freed. The factors are widened before they
    // are multiplied, so a large image does not overflow an int.
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) *
                                                      static_cast<std::size_t>(height) * 4u);
    stbi_image_free(data);
    return pixels;
}

TEST(Png, WritesTopRowFirstWhateverTheSourceOrder) {
    // Row 0 red, row 1 blue as the image should look; a GL read-back holds them the other way up.
    const std::vector<std::uint8_t> topFirst = {255, 0, 0,   255, 255, 0, 0,   255,
                                                0,   0, 255, 255, 0,   0, 255, 128};
    // A row is 2 pixels of 4 bytes, so 8 bytes; swapping the two halves turns the image upside
    // down.
    std::vector<std::uint8_t> bottomFirst(topFirst.begin() + 8, topFirst.end());
    bottomFirst.insert(bottomFirst.end(), topFirst.begin(), topFirst.begin() + 8);

    Platform::Texture texture(2, 2);
    texture.MutablePixels() = topFirst;

    const std::string fromTexture = TempPath("texture.png"), fromGl = TempPath("gl.png");
    texture.WritePng(fromTexture);
    Png::Write(fromGl, 2, 2, bottomFirst, Png::Rows::BottomFirst);
    for (const std::string& path : {fromTexture, fromGl}) {
        int width = 0, height = 0;
        EXPECT_EQ(ReadBack(path, width, height), topFirst) << path;
        EXPECT_EQ(width, 2);
        EXPECT_EQ(height, 2);
        std::filesystem::remove(path);
    }
    // The flip does not leak into the next top-first write.
    texture.WritePng(fromTexture);
    int width = 0, height = 0;
    EXPECT_EQ(ReadBack(fromTexture, width, height), topFirst);
    std::filesystem::remove(fromTexture);
}

TEST(Png, RejectsMismatchedSizesAndUnwritablePaths) {
    // 16 bytes fit 2 x 2 pixels of 4 bytes, whereas the 3 x 2 asked for first would need 24.
    const std::vector<std::uint8_t> four(16, 255);
    const std::string path = TempPath("bad.png");
    EXPECT_THROW(Png::Write(path, 3, 2, four, Png::Rows::TopFirst), Platform::Error);
    // Zero bytes do match 0 x 0, but an image without pixels is refused all the same.
    EXPECT_THROW(Png::Write(path, 0, 0, {}, Png::Rows::TopFirst), Platform::Error);
    EXPECT_FALSE(std::filesystem::exists(path));
    try {
        Png::Write("/nonexistent-folder/shot.png", 2, 2, four, Png::Rows::TopFirst);
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const Platform::Error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/shot.png"), std::string::npos);
    }
}

} // namespace
