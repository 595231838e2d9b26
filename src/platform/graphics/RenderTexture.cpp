#include "platform/graphics/RenderTexture.h"

#include <atomic>

#include "platform/base/Error.h"

namespace Platform {

namespace {
std::uint64_t NextRenderTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

RenderTexture::RenderTexture(int width, int height, std::string name)
    : m_Name(std::move(name)), m_Id(NextRenderTextureId()) {
    Resize(width, height);
}

void RenderTexture::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw Error("RenderTexture '" + m_Name + "' has an unusable size " + std::to_string(width) + "x" +
                    std::to_string(height));
    if (width == m_Width && height == m_Height)
        return;
    m_Width = width;
    m_Height = height;
    ++m_Version;
}

} // namespace Platform
