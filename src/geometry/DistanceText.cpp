#include "geometry/DistanceText.h"

#include <charconv>

#include "platform/graphics/TextMesh.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace MyGame {

void DistanceText::SetLabel(Platform::TextMesh* label) {
    m_Label = Platform::Ref<Platform::TextMesh>(label);
}

void DistanceText::SetDistance(std::int32_t meters) {
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof(buffer) - 1, meters).ptr;
    *end++ = 'm';
    m_Text.assign(buffer, end);
    // The label's glyphs are only ever seen: a run nobody draws keeps the text alone.
    Platform::TextMesh* label = m_Label.Get();
    if (label && GetGameObject().GetEngine().Presenting())
        label->SetText(m_Text);
}

} // namespace MyGame
