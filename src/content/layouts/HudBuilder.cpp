/*
 * Creates interface objects and draws the small pictures that the screens' layouts share. Element
 * does the creating and placing; Centered and Stretched only choose anchors for it, and Fill and
 * Label then put an image or a text on the rectangle it returned. Picture works on a cache owned
 * by its caller, so the coin and the hand each keep one texture in a function static and wrap that
 * same texture in a sprite on every call.
 */
#include "content/layouts/HudBuilder.h"

#include "content/textures/PixelCanvas.h"
#include "platform/ui/Canvas.h"

namespace MyGame {

using glm::vec2;
using glm::vec4;

Platform::RectTransform& HudBuilder::Element(Platform::Engine& engine, const std::string& name,
                                             Platform::Transform& parent, vec2 anchorMin, vec2 anchorMax,
                                             vec2 pivot, vec2 position, vec2 size) {
    // The cast is dereferenced unchecked: this relies on CreateUIObject giving its objects a
    // RectTransform.
    Platform::RectTransform& rect =
        *engine.CreateUIObject(name, &parent).GetTransform().As<Platform::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    // The size is added to the span between the anchors: the full size where they coincide, a
    // difference from the parent where they stretch.
    rect.SetSizeDelta(size);
    return rect;
}

Platform::RectTransform& HudBuilder::Centered(Platform::Engine& engine, const std::string& name,
                                              Platform::Transform& parent, vec2 position, vec2 size) {
    return Element(engine, name, parent, vec2(0.5f), vec2(0.5f), vec2(0.5f), position, size);
}

Platform::RectTransform& HudBuilder::Stretched(Platform::Engine& engine, const std::string& name,
                                               Platform::Transform& parent, float inset) {
    // An inset of -6 gives a size delta of 12, so the element reaches 6 units past each edge.
    return Element(engine, name, parent, vec2(0.0f), vec2(1.0f), vec2(0.5f), vec2(0.0f), vec2(-2.0f * inset));
}

Platform::Image& HudBuilder::Fill(Platform::RectTransform& rect, vec4 color, float radius, bool takesHits) {
    Platform::Image& image = rect.GetGameObject().AddComponent<Platform::Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    image.SetRaycastTarget(takesHits);
    return image;
}

Platform::Text& HudBuilder::Label(Platform::RectTransform& rect, std::string_view text, float size,
                                  vec4 color, Platform::Text::Alignment alignment) {
    Platform::Text& label = rect.GetGameObject().AddComponent<Platform::Text>();
    label.Reserve(24);
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetOutlineColor(Outline);
    label.SetOutlineWidth(3.0f);
    label.SetAlignment(alignment);
    return label;
}

Platform::GameObject& HudBuilder::MakeCanvas(Platform::Engine& engine, const std::string& name,
                                             int sortOrder) {
    Platform::GameObject& object = engine.CreateUIObject(name);
    object.AddComponent<Platform::Canvas>().SetSortOrder(sortOrder);
    return object;
}

Platform::Sprite HudBuilder::Picture(std::shared_ptr<Platform::Texture>& cache, const char* name, int width,
                                     int height, Draw draw) {
    // Once the cache is filled, the other arguments are ignored, so a cache must serve a single
    // picture. The drawing runs later, so it must not capture references to locals.
    if (!cache)
        cache = PixelCanvas::Picture(width, height, name, [draw = std::move(draw)](PixelCanvas& canvas) {
            canvas.Clear(vec4(0.0f));
            draw(canvas);
        });
    return Platform::Sprite{cache};
}

Platform::Sprite HudBuilder::CoinSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return Picture(texture, "Coin", 64, 64, [](PixelCanvas& c) {
        c.FillCircle({32, 32}, 30, {0.75f, 0.52f, 0.05f, 1});
        c.FillCircle({32, 32}, 25, Gold);
        c.FillRing({32, 32}, 16, 19, {0.85f, 0.6f, 0.08f, 1});
        c.FillRoundedRect({28, 20}, {36, 44}, 3, {0.85f, 0.6f, 0.08f, 1});
    });
}

Platform::Sprite HudBuilder::HandSprite() {
    static std::shared_ptr<Platform::Texture> texture;
    return Picture(texture, "Hand", 128, 128, [](PixelCanvas& c) {
        const vec4 skin{1.0f, 0.86f, 0.72f, 1};
        // The ring is centred on the finger's width (46 to 62) and drawn first, so the finger lies
        // over it.
        c.FillRing({54, 24}, 14, 20, {1, 1, 1, 0.8f});
        c.FillRoundedRect({46, 20}, {62, 80}, 8, skin);
        c.FillRoundedRect({62, 52}, {76, 84}, 7, skin);
        c.FillRoundedRect({76, 56}, {90, 88}, 7, skin);
        c.FillRoundedRect({40, 64}, {96, 120}, 18, skin);
    });
}

} // namespace MyGame
