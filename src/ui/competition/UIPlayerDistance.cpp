/*
 * Writes the distance into the label, if one is set, and punches the widget's own transform in a
 * separate call, so neither method depends on the other having run.
 */
#include "ui/competition/UIPlayerDistance.h"

#include <glm/vec3.hpp>

#include "platform/ui/UITweens.h"
#include "platform/world/TransformTweens.h"
#include "services/Utils.h"

namespace MyGame {

void UIPlayerDistance::UpdateDistance(std::int64_t distance) {
    if (Platform::Text* text = m_NumText.Get())
        text->SetText(Utils::FormatGameNumberString(distance));
}

void UIPlayerDistance::PunchScale() {
    Platform::TransformTweens::PunchScale(GetTransform(), glm::vec3(1.0f), PunchSeconds, PunchVibrations,
                                          PunchElasticity);
}

} // namespace MyGame
