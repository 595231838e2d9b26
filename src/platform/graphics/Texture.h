#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/base/Identity.h"

namespace Platform {

// RGBA8 image made in code (or read from a PNG); rows run from the top. Textures repeat by default.
// The renderer finds its copy by Id(), which a copy of the texture does not share.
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
    std::uint64_t Id() const { return m_Id.Value(); }
    // Goes false when this object is freed or assigned over.
    std::shared_ptr<const ObjectLife> Life() const { return m_Id.Life(); }

    // Writes the image as a PNG file; throws Error naming the path when it cannot be written.
    void WritePng(const std::string& path) const;

private:
    int m_Width;
    int m_Height;
    std::string m_Name;
    Filter m_Filter = Filter::Linear;
    std::vector<std::uint8_t> m_Pixels;
    std::uint64_t m_Version = 0;
    Identity m_Id;
};

} // namespace Platform
