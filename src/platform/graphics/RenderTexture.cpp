/*
 * Checks and stores the target's size; the constructor goes through Resize too, so a finished
 * object has sides of 1 to 8192.
 */
#include "platform/graphics/RenderTexture.h"

#include "platform/base/Error.h"

namespace Platform {

RenderTexture::RenderTexture(int width, int height, std::string name) : m_Name(std::move(name)) {
    Resize(width, height);
}

void RenderTexture::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw Error("RenderTexture '" + m_Name + "' has an unusable size " + std::to_string(width) + "x" +
                    std::to_string(height));
    // An unchanged size keeps the version, which spares the renderer a rebuild.
    if (width == m_Width && height == m_Height)
        return;
    m_Width = width;
    m_Height = height;
    ++m_Version;
}

} // namespace Platform
