#include "platform/graphics/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Error.h"
#include "platform/io/Png.h"

namespace Platform {

Texture::Texture(int width, int height, std::string name)
    : m_Width(width), m_Height(height), m_Name(std::move(name)) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw Error("Texture '" + m_Name + "' has an unusable size " + std::to_string(width) + "x" +
                    std::to_string(height));
    m_Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 255u);
}

void Texture::SetPixel(int x, int y, glm::vec4 color) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4u;
    for (int c = 0; c < 4; ++c)
        m_Pixels[at + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
    ++m_Version;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4u;
    return glm::vec4(m_Pixels[at], m_Pixels[at + 1], m_Pixels[at + 2], m_Pixels[at + 3]) / 255.0f;
}

void Texture::WritePng(const std::string& path) const {
    Png::Write(path, m_Width, m_Height, m_Pixels, Png::Rows::TopFirst);
}

} // namespace Platform
