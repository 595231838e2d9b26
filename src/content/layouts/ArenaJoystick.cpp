/*
 * Builds the touch stick as a small object tree: a canvas, a press area on it, and two disc images
 * inside the area. The pictures are painted in code on first use and held in function statics, so
 * a later Build only makes new objects around them. The joystick component goes on the area last,
 * once both discs exist to be handed to it.
 */
#include "content/layouts/ArenaJoystick.h"

#include <memory>

#include "content/textures/PixelCanvas.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace MyGame {

namespace {

// Side of both square pictures. The radii below are in these pixels, so a change here needs them
// rescaled.
constexpr int Pixels = 128;

// The pictures never change, so they are drawn once and every race's stick shows the same two.
std::shared_ptr<Platform::Texture> BaseTexture() {
    // The static keeps its own reference, so the texture outlives the images of any one race.
    static const std::shared_ptr<Platform::Texture> base =
        PixelCanvas::Picture(Pixels, Pixels, "JoystickBase", [](PixelCanvas& canvas) {
            canvas.Clear(glm::vec4(0.0f));
            const glm::vec2 centre(Pixels * 0.5f);
            canvas.FillCircle(centre, 62.0f, {0.10f, 0.14f, 0.22f, 0.28f});
            canvas.FillRing(centre, 54.0f, 62.0f, {1.0f, 1.0f, 1.0f, 0.85f});
        });
    return base;
}

std::shared_ptr<Platform::Texture> KnobTexture() {
    static const std::shared_ptr<Platform::Texture> knob =
        PixelCanvas::Picture(Pixels, Pixels, "JoystickKnob", [](PixelCanvas& canvas) {
            canvas.Clear(glm::vec4(0.0f));
            const glm::vec2 centre(Pixels * 0.5f);
            // Reaches down to 64 + 4 + 58 = 126, still inside the 128 pixels; the blue disc ends
            // at 120, so a 6 pixel edge shows below it.
            canvas.FillCircle(centre + glm::vec2(0.0f, 4.0f), 58.0f,
                              {0.0f, 0.0f, 0.0f, 0.25f}); // a soft drop
            canvas.FillCircle(centre, 56.0f, {0.26f, 0.55f, 0.96f, 1.0f});
            canvas.FillCircle(centre, 46.0f, {1.0f, 1.0f, 1.0f, 1.0f});
        });
    return knob;
}

Platform::RectTransform& Disc(Platform::Engine& engine, const char* name, Platform::Transform& area,
                              float size, std::shared_ptr<Platform::Texture> texture) {
    Platform::RectTransform& rect =
        *engine.CreateUIObject(name, &area).GetTransform().As<Platform::RectTransform>();
    rect.SetSizeDelta(glm::vec2(size));
    Platform::Image& image = rect.GetGameObject().AddComponent<Platform::Image>();
    image.SetSprite(Platform::Sprite{std::move(texture)});
    // Presses must land on the area's image, not on a disc lying over it.
    image.SetRaycastTarget(false);
    return rect;
}

} // namespace

Platform::OnScreenJoystick& ArenaJoystick::Build(Platform::Engine& engine) {
    Platform::GameObject& root = engine.CreateUIObject("JoystickCanvas");
    root.AddComponent<Platform::Canvas>().SetSortOrder(SortOrder);

    Platform::RectTransform& area =
        *engine.CreateUIObject("Joystick", &root.GetTransform()).GetTransform().As<Platform::RectTransform>();
    area.SetAnchors({0.0f, 0.0f}, {1.0f, AreaHeight});
    // With no extra size the area is exactly its anchors' span: 0.6 of a 720 unit height is 432.
    area.SetSizeDelta(glm::vec2(0.0f));
    // Invisible, but it takes the presses.
    area.GetGameObject().AddComponent<Platform::Image>().SetColor(glm::vec4(0.0f));

    Platform::RectTransform& base = Disc(engine, "JoystickBase", area, BaseSize, BaseTexture());
    // Made after the base, so it is drawn over it.
    Platform::RectTransform& knob = Disc(engine, "JoystickKnob", area, KnobSize, KnobTexture());
    Platform::OnScreenJoystick& joystick = area.GetGameObject().AddComponent<Platform::OnScreenJoystick>();
    joystick.SetMovementRange(Range);
    joystick.SetVisuals(&base, &knob);
    return joystick;
}

} // namespace MyGame
