#pragma once

#include <memory>

#include "platform/graphics/Texture.h"

namespace MyGame {

// One road look: the surface texture, the road length one repetition of it covers and the thickness
// of the road slab.
class RoadInfoData {
public:
    // Throws Platform::Error for a unit length that is not positive or a thickness below zero.
    RoadInfoData(std::shared_ptr<Platform::Texture> roadTexture, float unitLength, float thickness);

    const std::shared_ptr<Platform::Texture>& RoadTexture() const { return m_RoadTexture; }
    void SetRoadTexture(std::shared_ptr<Platform::Texture> roadTexture) {
        m_RoadTexture = std::move(roadTexture);
    }
    float UnitLength() const { return m_UnitLength; }
    void SetUnitLength(float unitLength);
    float Thickness() const { return m_Thickness; }
    void SetThickness(float thickness);

private:
    std::shared_ptr<Platform::Texture> m_RoadTexture;
    float m_UnitLength = 1.0f;
    float m_Thickness = 0.15f;
};

} // namespace MyGame
