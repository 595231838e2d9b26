#include "content/motion/PickupPop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/base/Ease.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/TextMesh.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"

namespace MyGame {

void PickupPop::SetParts(Platform::ParticleSystem* burst, Platform::TextMesh* label,
                         std::shared_ptr<Platform::Material> labelMaterial) {
    m_Burst = Platform::Ref<Platform::ParticleSystem>(burst);
    m_Label = Platform::Ref<Platform::TextMesh>(label);
    m_LabelMaterial = std::move(labelMaterial);
}

void PickupPop::Show(float value) {
    const float shown = std::isfinite(value) ? std::clamp(value, -999.0f, 999.0f) : 0.0f;
    // A copy shows the few values of the item kinds again and again: the text is written once a value.
    if (!m_TextWritten || std::memcmp(&shown, &m_TextValue, sizeof shown) != 0) {
        m_TextLength =
            std::max(std::snprintf(m_Text.data(), m_Text.size(), "%+.1f", static_cast<double>(shown)), 0);
        m_TextValue = shown;
        m_TextWritten = true;
    }
    if (Platform::TextMesh* label = m_Label.Get()) {
        label->SetText(std::string_view(m_Text.data(), static_cast<std::size_t>(m_TextLength)));
        label->GetGameObject().SetActive(true);
    }
    if (Platform::ParticleSystem* burst = m_Burst.Get())
        burst->Play();
    m_Age = 0.0f;
    m_Showing = true;
    SetUpdating(true);
    Place(0.0f);
}

void PickupPop::Update(float deltaSeconds) {
    m_Age += deltaSeconds;
    // A hair of slack, so frames that add up to the time in float end it on time.
    if (m_Age < Seconds - 1e-4f) {
        Place(m_Age / Seconds);
        return;
    }
    m_Showing = false;
    SetUpdating(false);
    if (Platform::TextMesh* label = m_Label.Get())
        label->GetGameObject().SetActive(false);
    m_OnFinished.Invoke();
}

// Rises fast and settles; stays solid for the first half, then fades out.
void PickupPop::Place(float t) {
    if (Platform::TextMesh* label = m_Label.Get()) {
        Platform::Transform& transform = label->GetTransform();
        glm::vec3 position = transform.LocalPosition();
        position.y = StartHeight + Rise * Platform::Ease::Evaluate(Platform::Ease::Type::OutQuad, t);
        transform.SetLocalPosition(position);
    }
    if (m_LabelMaterial)
        m_LabelMaterial->color.a = 1.0f - std::clamp((t - 0.5f) * 2.0f, 0.0f, 1.0f);
}

} // namespace MyGame
