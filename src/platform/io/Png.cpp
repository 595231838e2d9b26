/*
 * Checks an RGBA buffer against its stated dimensions, then has stb_image_write encode it and
 * write the file, throwing if either step fails.
 */
#include "platform/io/Png.h"

#include <stb/stb_image_write.h>

#include "platform/base/Error.h"

namespace Platform {

void Png::Write(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
                Rows rows) {
    // The sides are bounded before anything is computed from them: the largest image, 16384x16384,
    // takes 2^30 bytes, and its row stride of 65536 fits an int.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
        throw Error("PNG '" + path + "': " + std::to_string(rgba.size()) + " bytes do not make a " +
                    std::to_string(width) + "x" + std::to_string(height) + " RGBA image");
    // The flip is global state in the writer, so it is set for every call.
    stbi_flip_vertically_on_write(rows == Rows::BottomFirst ? 1 : 0);
    const int written = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (!written)
        throw Error("PNG '" + path + "' cannot be written");
}

} // namespace Platform
