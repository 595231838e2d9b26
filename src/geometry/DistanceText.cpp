#include "geometry/DistanceText.h"

#include <charconv>

#include "platform/graphics/TextMesh.h"

namespace MyGame {

void DistanceText::SetLabel(Platform::TextMesh* label) {
    m_Label = Platform::Ref<Platform::TextMesh>(label);
}

void DistanceText::SetDistance(std::int32_t meters) {
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof(buffer) - 1, meters).ptr;
    *end++ = 'm';
    m_Text.assign(buffer, end);
    if (Platform::TextMesh* label = m_Label.Get())
        label->SetText(m_Text);
}

} // namespace MyGame
