#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Writes RGBA8 images as PNG files (screenshots, test captures).
class Png {
public:
    enum class Rows { TopFirst, BottomFirst }; // BottomFirst is what a GL read-back gives

    // Throws Error naming the path when the size does not match the pixels or the file cannot be written.
    static void Write(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
                      Rows rows);
};

} // namespace Platform
