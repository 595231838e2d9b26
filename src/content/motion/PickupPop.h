#pragma once

#include <array>
#include <memory>

#include "platform/base/ActionList.h"
#include "platform/base/Object.h"
#include "platform/graphics/Material.h"
#include "platform/world/Component.h"

namespace Platform {
class ParticleSystem;
class TextMesh;
} // namespace Platform

namespace MyGame {

// The little show of a collected speed item: a burst of sparkles and a floating "+0.1" that rises
// Rise units and fades out over Seconds, then reports OnFinished (for instance to go back to its
// pool). Show restarts it, so one object serves again and again; it allocates nothing per show.
class PickupPop : public Platform::Component {
public:
    // In the frame pass only while it shows.
    PickupPop() { SetUpdating(false); }
    static constexpr float Seconds = 0.8f;
    static constexpr float Rise = 0.9f;
    static constexpr float StartHeight = 0.8f;

    void SetParts(Platform::ParticleSystem* burst, Platform::TextMesh* label,
                  std::shared_ptr<Platform::Material> labelMaterial);
    // Shows the energy value with one decimal and a plus sign ("+0.1", "+0.2").
    void Show(float value);
    bool IsShowing() const { return m_Showing; }
    Platform::ActionList& OnFinished() { return m_OnFinished; }

protected:
    void Update(float deltaSeconds) override;

private:
    void Place(float t);

    Platform::Ref<Platform::ParticleSystem> m_Burst;
    Platform::Ref<Platform::TextMesh> m_Label;
    std::shared_ptr<Platform::Material> m_LabelMaterial;
    Platform::ActionList m_OnFinished;
    std::array<char, 16> m_Text{};
    // The value m_Text was written for, and its length.
    float m_TextValue = 0.0f;
    int m_TextLength = 0;
    bool m_TextWritten = false;
    float m_Age = 0.0f;
    bool m_Showing = false;
};

} // namespace MyGame
