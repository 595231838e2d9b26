#pragma once

#include <memory>

#include "platform/base/Object.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/TrailRenderer.h"
#include "progress/TrailData.h"

namespace MyGame {

// The root of a trail template: its table row, its icon and the ribbon drawn behind it.
class Trail : public Platform::Component {
public:
    const TrailData* GetTrailData() const { return m_TrailData; }
    void SetTrailData(const TrailData* data) { m_TrailData = data; }
    const std::shared_ptr<Platform::Texture>& Icon() const { return m_Icon; }
    void SetIcon(std::shared_ptr<Platform::Texture> icon) { m_Icon = std::move(icon); }
    void SetTrailRenderer(Platform::TrailRenderer* ribbon) {
        m_TrailRenderer = Platform::Ref<Platform::TrailRenderer>(ribbon);
    }
    Platform::TrailRenderer* GetTrailRenderer() const { return m_TrailRenderer.Get(); }

    // The ribbon's lifetime follows the speed, so it stays about 4 units long from speed 3 on.
    void UpdateSpeed(float speed);
    // Widens the ribbon to `scale` times the template's width (1 sets it back), as in the race's flight.
    void SetWidthScale(float scale);

private:
    const TrailData* m_TrailData = nullptr;
    std::shared_ptr<Platform::Texture> m_Icon;
    Platform::Ref<Platform::TrailRenderer> m_TrailRenderer;
    float m_BaseWidth = -1.0f;
};

} // namespace MyGame
