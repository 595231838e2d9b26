/*
 * Keeps an RGBA8 image in memory, four bytes per pixel, row after row. Reads and writes of pixels
 * first run a pending painter, so callers never see the blank image it was given. Writes raise the
 * version, which also marks the image as drawn and closes it to a new painter.
 */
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

// Pixels() may run the other's painter, which raises its version. Members initialise in
// declaration order, so m_Version is read after that and matches the copied pixels.
Texture::Texture(const Texture& other)
    : m_Width(other.m_Width), m_Height(other.m_Height), m_Name(other.m_Name), m_Filter(other.m_Filter),
      m_Pixels(other.Pixels()), m_Version(other.m_Version) {}

Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        m_Width = other.m_Width;
        m_Height = other.m_Height;
        m_Name = other.m_Name;
        m_Filter = other.m_Filter;
        m_Pixels = other.Pixels();
        m_Version = other.m_Version;
        // A painter still waiting here belonged to the old picture and would draw over the copied
        // one.
        m_Painter = nullptr;
        m_Id = other.m_Id;
    }
    return *this;
}

void Texture::PaintOnFirstUse(Painter painter) {
    if (!painter)
        throw Error("Texture '" + m_Name + "' was given an empty painter");
    // A version other than 0 means pixels were already written or handed out for writing.
    if (m_Painter || m_Version != 0)
        throw Error("Texture '" + m_Name + "' is already drawn or waiting for a painter");
    m_Painter = std::move(painter);
}

void Texture::RunPainter() const {
    // Taken out first: the painter draws through SetPixel, which must not start it again.
    const Painter painter = std::move(m_Painter);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    m_Painter = nullptr;
    painter(const_cast<Texture&>(*this));
}

void Texture::SetPixel(int x, int y, glm::vec4 color) {
    Paint();
    // Writes outside the image are dropped, so shapes may run over the edge.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4u;
    // Channels are clamped, then rounded: 0.5 becomes 127.5 and is stored as 128.
    for (int c = 0; c < 4; ++c)
        m_Pixels[at + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
    ++m_Version;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    Paint();
    // Unlike writes, reads outside the image return the nearest edge pixel.
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) * 4u;
    return glm::vec4(m_Pixels[at], m_Pixels[at + 1], m_Pixels[at + 2], m_Pixels[at + 3]) / 255.0f;
}

void Texture::WritePng(const std::string& path) const {
    Png::Write(path, m_Width, m_Height, Pixels(), Png::Rows::TopFirst);
}

} // namespace Platform
