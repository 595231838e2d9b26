/*
 * Keeps rectangles and text runs in separate lists, while a third list of kind and index records
 * the order they were added in. The characters of the runs are joined in one string; a stored run
 * holds a byte offset and count, which TextOf turns back into a view.
 */
#include "platform/frame/RenderOverlay.h"

#include "platform/base/Error.h"

namespace Platform {

void RenderOverlay::Clear() {
    m_Elements.clear();
    m_Rects.clear();
    m_Texts.clear();
    m_TextBytes.clear();
}

void RenderOverlay::AddRect(const OverlayRect& rect) {
    if (rect.texture && rect.renderTexture)
        throw Error("OverlayRect has both a texture and a render texture");
    if (m_Rects.size() >= UINT32_MAX)
        throw Error("RenderOverlay holds too many rectangles");
    m_Elements.push_back({Element::Kind::Rect, static_cast<std::uint32_t>(m_Rects.size())});
    m_Rects.push_back(rect);
}

void RenderOverlay::AddText(std::string_view text, const OverlayText& run) {
    if (!run.font)
        throw Error("OverlayText '" + std::string(text) + "' has no font");
    if (m_Texts.size() >= UINT32_MAX || m_TextBytes.size() + text.size() > UINT32_MAX)
        throw Error("RenderOverlay holds too much text");
    // Works on a copy, so the caller's run stays unchanged and any byte range it carried is
    // replaced.
    OverlayText stored = run;
    stored.firstByte = static_cast<std::uint32_t>(m_TextBytes.size());
    stored.byteCount = static_cast<std::uint32_t>(text.size());
    m_TextBytes.append(text);
    m_Elements.push_back({Element::Kind::Text, static_cast<std::uint32_t>(m_Texts.size())});
    m_Texts.push_back(stored);
}

std::string_view RenderOverlay::TextOf(const OverlayText& run) const {
    if (std::size_t(run.firstByte) + run.byteCount > m_TextBytes.size())
        throw Error("OverlayText points outside the overlay's text");
    // The view points into the shared string, so a later AddText or Clear can invalidate it.
    return std::string_view(m_TextBytes).substr(run.firstByte, run.byteCount);
}

void RenderOverlay::Reserve(std::size_t elements, std::size_t textBytes) {
    m_Elements.reserve(elements);
    m_Rects.reserve(elements);
    m_Texts.reserve(elements);
    m_TextBytes.reserve(textBytes);
}

} // namespace Platform
