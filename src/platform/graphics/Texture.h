#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace Platform {

// RGBA8 image made in code (or read from a PNG); rows run from the top. Textures repeat by default.
class Texture {
public:
    enum class Filter { Nearest, Linear };

    Texture(int width, int height, std::string name = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Name() const { return m_Name; }
    Filter GetFilter() const { return m_Filter; }
    void SetFilter(Filter filter) { m_Filter = filter; }

    void SetPixel(int x, int y, glm::vec4 color);
    glm::vec4 GetPixel(int x, int y) const;
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }
    std::vector<std::uint8_t>& MutablePixels() {
        ++m_Version;
        return m_Pixels;
    }
    std::uint64_t Version() const { return m_Version; }

    // Writes the image as a PNG file; throws Error naming the path when it cannot be written.
    void WritePng(const std::string& path) const;

private:
    int m_Width;
    int m_Height;
    std::string m_Name;
    Filter m_Filter = Filter::Linear;
    std::vector<std::uint8_t> m_Pixels;
    std::uint64_t m_Version = 0;
};

} // namespace Platform
