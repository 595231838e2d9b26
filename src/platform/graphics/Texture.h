#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/base/Identity.h"

namespace Platform {

// RGBA8 image made in code (or read from a PNG); rows run from the top. Textures repeat by default.
// The renderer finds its copy by Id(), which a copy of the texture does not share.
//
// A picture drawn in code can be drawn when it is first needed: the painter given to PaintOnFirstUse
// runs once, on the texture as it was made, just before the first read or write of its pixels (the
// renderer's upload, a PNG, a copy), so a run that never shows it never draws it. A painter must draw
// from what it holds alone, so when it runs changes nothing of what it draws.
class Texture {
public:
    enum class Filter { Nearest, Linear };
    using Painter = std::function<void(Texture&)>;

    Texture(int width, int height, std::string name = {});
    // A copy is of the drawn picture: a pending painter runs first.
    Texture(const Texture& other);
    Texture(Texture&&) = default;
    Texture& operator=(const Texture& other);
    Texture& operator=(Texture&&) = default;
    ~Texture() = default;

    // Only on a texture whose pixels nothing has touched yet.
    void PaintOnFirstUse(Painter painter);
    bool Painted() const { return !m_Painter; }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Name() const { return m_Name; }
    Filter GetFilter() const { return m_Filter; }
    void SetFilter(Filter filter) { m_Filter = filter; }

    void SetPixel(int x, int y, glm::vec4 color);
    glm::vec4 GetPixel(int x, int y) const;
    const std::vector<std::uint8_t>& Pixels() const {
        Paint();
        return m_Pixels;
    }
    std::vector<std::uint8_t>& MutablePixels() {
        Paint();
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
    // Runs a pending painter. A painter is only ever set on a texture made non-const, so drawing
    // through a const view is drawing into a mutable object.
    void Paint() const {
        if (m_Painter)
            RunPainter();
    }
    void RunPainter() const;

    int m_Width;
    int m_Height;
    std::string m_Name;
    Filter m_Filter = Filter::Linear;
    std::vector<std::uint8_t> m_Pixels;
    std::uint64_t m_Version = 0;
    mutable Painter m_Painter;
    Identity m_Id;
};

} // namespace Platform
