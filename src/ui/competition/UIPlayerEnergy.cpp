#include "ui/competition/UIPlayerEnergy.h"

#include <array>
#include <string_view>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "platform/ui/UITweens.h"
#include "platform/world/Transform.h"
#include "platform/world/TransformTweens.h"

namespace MyGame {

using Platform::TransformTweens;
using Platform::UITweens;

void UIPlayerEnergy::UpdateNum(float num) {
    if (Platform::Text* text = m_NumText.Get()) {
        std::array<char, 64> buffer{};
        const auto end = fmt::format_to_n(buffer.data(), buffer.size(), "{:.1f}", num).out;
        text->SetText(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
    }
    Platform::Transform& transform = GetTransform();
    // A rewound tween would wait, paused, for the rest of the race; once its start value is back it has
    // nothing more to do.
    TransformTweens::RewindAll(transform);
    TransformTweens::StopAll(transform);
    TransformTweens::PunchScale(transform, glm::vec3(1.0f), PunchSeconds, PunchVibrations, PunchElasticity);
}

} // namespace MyGame
