/*
 * A label's string has two sources: direct assignment, or a waiting value formatted inside the
 * first read, measuring included. The size and width setters check before storing, so a rejected
 * number leaves the old one.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/base/Error.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

void Text::SetText(std::string_view text) {
    // Dropped even when the strings match, or the next read would overwrite this text.
    m_PendingText = nullptr;
    if (text != m_Text)
        m_Text.assign(text);
}

void Text::WritePendingText() const {
    const ValueText write = m_PendingText;
    m_PendingText = nullptr;
    write(m_PendingValue, m_Text);
}

void Text::SetFontSize(float size) {
    if (!(size > 0.0f && std::isfinite(size)))
        throw Error("Text '" + Name() + "' cannot have the font size " + std::to_string(size));
    m_FontSize = size;
}

void Text::SetOutlineWidth(float width) {
    if (!(width >= 0.0f && std::isfinite(width)))
        throw Error("Text '" + Name() + "' cannot have the outline width " + std::to_string(width));
    m_OutlineWidth = width;
}

glm::vec2 Text::PreferredSize() const {
    return GetGameObject().GetEngine().GetTextMeasure().Measure(GetText(), m_FontSize);
}

} // namespace Platform
