#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace MyGame {

class PixelCanvas;

// The pieces every HUD layout is built from, into the scene being built: interface objects anchored in
// their parents, flat rounded fills, outlined labels, canvases, and pictures drawn in code once per run;
// with the palette the screens share (one saturated accent per meaning).
class HudBuilder {
public:
    static constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 Outline{0.08f, 0.1f, 0.18f, 1.0f};
    static constexpr glm::vec4 Gold{1.0f, 0.8f, 0.18f, 1.0f};
    static constexpr glm::vec4 Green{0.25f, 0.78f, 0.33f, 1.0f};
    // The translucent dark of panels that lie over the 3D world.
    static constexpr glm::vec4 Dark{0.1f, 0.12f, 0.2f, 0.55f};
    // Buttons are never smaller than this at 720 units of canvas height.
    static constexpr float Touch = 96.0f;

    static Platform::RectTransform& Element(Platform::Engine& engine, const std::string& name,
                                            Platform::Transform& parent, glm::vec2 anchorMin,
                                            glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                                            glm::vec2 size);
    // Anchored and pivoted at the parent's centre.
    static Platform::RectTransform& Centered(Platform::Engine& engine, const std::string& name,
                                             Platform::Transform& parent, glm::vec2 position, glm::vec2 size);
    // Filling the parent, less the inset on every side (a negative inset reaches beyond it).
    static Platform::RectTransform& Stretched(Platform::Engine& engine, const std::string& name,
                                              Platform::Transform& parent, float inset = 0.0f);
    static Platform::Image& Fill(Platform::RectTransform& rect, glm::vec4 color, float radius = 0.0f,
                                 bool takesHits = false);
    // White by default, with the dark outline that keeps text readable over the world.
    static Platform::Text&
    Label(Platform::RectTransform& rect, std::string_view text, float size, glm::vec4 color = White,
          Platform::Text::Alignment alignment = Platform::Text::Alignment::MiddleCenter);
    static Platform::GameObject& MakeCanvas(Platform::Engine& engine, const std::string& name, int sortOrder);

    // Makes the cached texture on the first call; the picture is drawn into it (on a transparent ground)
    // when its pixels are first needed. Later calls hand out the same texture.
    using Draw = std::function<void(PixelCanvas&)>;
    static Platform::Sprite Picture(std::shared_ptr<Platform::Texture>& cache, const char* name, int width,
                                    int height, Draw draw);
    // The gold coin beside every amount of money.
    static Platform::Sprite CoinSprite();
    // The hand that shows a first-time player where to tap or drag.
    static Platform::Sprite HandSprite();
};

} // namespace MyGame
