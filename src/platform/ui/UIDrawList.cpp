/*
 * Flattens the active canvases into a list of draw items in screen pixels. Build handles each root
 * canvas itself, then Visit goes down depth first, carrying the matrix, rectangle and alpha
 * gathered so far, and EmitGraphics turns an element's graphics into items. An element's items
 * therefore come before those of its children, and a sibling's whole subtree before the next
 * sibling's. The items borrow textures and text from the components, so the list is to be used
 * before those change.
 */
#include "platform/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

namespace {

struct ScreenPlacement {
    Rect rect;
    float rotation;
    // Pixels per local unit along the element's own axes.
    glm::vec2 scale;
};

} // namespace

UIDrawList::UIDrawList() {
    // Room for ordinary scenes up front, so that the lists seldom grow while building; larger
    // scenes still work.
    m_Canvases.reserve(16);
    m_Items.reserve(256);
}

void UIDrawList::Build(const Engine& engine) {
    // Empties the list from the last call, so views into it must not be kept across Build.
    m_Items.clear();
    Canvas::FindRootCanvases(engine, m_Canvases);
    for (const Canvas* canvas : m_Canvases) {
        const RectTransform& root = canvas->GetRectTransform();
        const CanvasSpace space{root.Pivot() * canvas->Size(), canvas->ScaleFactor(),
                                static_cast<float>(engine.ScreenSize().y)};
        // The canvas's own frame is the space everything is placed in.
        const GameObject& object = root.GetGameObject();
        if (!object.ActiveSelf())
            continue;
        float alpha = 1.0f;
        // The root does not pass through Visit, so its own group has to be applied here.
        if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->Enabled())
            alpha *= group->Alpha();
        if (alpha <= 0.0f)
            continue;
        const Rect rect = root.LocalRect();
        const glm::mat4 identity(1.0f);
        // The identity matches the frame RectTransform gives a canvas: its own rotation and scale
        // do not affect what is drawn.
        EmitGraphics(root, identity, rect, alpha, space);
        for (const Transform* child : root.Children())
            if (const RectTransform* childRect = child->As<RectTransform>())
                Visit(*childRect, identity, rect, alpha, space);
    }
}

void UIDrawList::Visit(const RectTransform& element, const glm::mat4& parentMatrix, const Rect& parentRect,
                       float alpha, const CanvasSpace& space) {
    const GameObject& object = element.GetGameObject();
    if (!object.ActiveSelf() || object.IsDestroying())
        return;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->Enabled())
        alpha *= group->Alpha();
    // Groups multiply, so nothing below a transparent one can show.
    if (alpha <= 0.0f)
        return;
    // Uses the rectangle handed down rather than the kept layout, so parentRect and parentMatrix
    // must both belong to the direct parent.
    const Rect rect = element.LocalRectIn(parentRect);
    // Read from right to left: scale, then rotate, then move to the pivot's place, then apply the
    // parent's frame. Another order would let the scale stretch the offset or the rotation swing
    // it.
    const glm::mat4 matrix =
        parentMatrix * glm::translate(glm::mat4(1.0f), glm::vec3(element.LocalPositionIn(parentRect), 0.0f)) *
        glm::toMat4(element.LocalRotation()) * glm::scale(glm::mat4(1.0f), element.LocalScale());
    EmitGraphics(element, matrix, rect, alpha, space);
    for (const Transform* child : element.Children())
        if (const RectTransform* childRect = child->As<RectTransform>())
            Visit(*childRect, matrix, rect, alpha, space);
}

void UIDrawList::EmitGraphics(const RectTransform& element, const glm::mat4& matrix, const Rect& localRect,
                              float alpha, const CanvasSpace& space) {
    const GameObject& object = element.GetGameObject();
    // Where the matrix sends the local axes; their lengths are the scale gathered from all levels,
    // and the direction of the first is the rotation.
    const glm::vec2 axisX(matrix[0]), axisY(matrix[1]);
    // Places a local rectangle by its centre, the point that rotation leaves in place. For a 30 by
    // 10 rectangle at unit scale centred on (100, 50) in the canvas, with 2 pixels per unit and a
    // screen 600 high, the centre is (200, 500), the size 60 by 20 and the top left corner (170,
    // 490).
    const auto place = [&](const Rect& local) {
        const glm::vec2 centre = glm::vec2(matrix * glm::vec4(local.Center(), 0.0f, 1.0f)) + space.offset;
        const glm::vec2 scale(glm::length(axisX) * space.scale, glm::length(axisY) * space.scale);
        const glm::vec2 size = local.Size() * scale;
        const glm::vec2 screenCentre(centre.x * space.scale, space.screenHeight - centre.y * space.scale);
        return ScreenPlacement{
            {screenCentre.x - size.x * 0.5f, screenCentre.y - size.y * 0.5f, size.x, size.y},
            std::atan2(axisX.y, axisX.x),
            scale};
    };

    if (const Image* image = object.GetComponent<Image>();
        image && image->Enabled() && image->FillAmount() > 0.0f) {
        glm::vec4 color = image->Color() * image->StateTint();
        color.a *= alpha;
        if (color.a > 0.0f) {
            const float fill = image->FillAmount();
            // Cuts from the right: a fill of 0.25 on a rectangle from -100 to 100 leaves -100 to
            // -50. place must get this cut rectangle, as its centre moves to -75.
            const Rect filled{localRect.x, localRect.y, localRect.width * fill, localRect.height};
            const ScreenPlacement placement = place(filled);
            UIDrawItem& item = m_Items.emplace_back();
            item.kind = UIDrawItem::Kind::Rect;
            item.rect = placement.rect;
            item.rotation = placement.rotation;
            item.color = color;
            if (const Sprite& sprite = image->GetSprite()) {
                item.texture = sprite.texture.get();
                // The same fraction is cut from the texture part, so the sprite is cropped instead
                // of squeezed.
                item.uv = {sprite.uv.x, sprite.uv.y, sprite.uv.width * fill, sprite.uv.height};
            }
            // The smaller scale keeps corners circular under uneven scaling: radius 4 at scale (2,
            // 3) becomes 8 pixels.
            item.cornerRadius = image->CornerRadius() * std::min(placement.scale.x, placement.scale.y);
        }
    }

    if (const RawImage* raw = object.GetComponent<RawImage>(); raw && raw->Enabled() && raw->Texture()) {
        glm::vec4 color = raw->Color() * raw->StateTint();
        color.a *= alpha;
        if (color.a > 0.0f) {
            const ScreenPlacement placement = place(localRect);
            UIDrawItem& item = m_Items.emplace_back();
            item.kind = UIDrawItem::Kind::Rect;
            item.rect = placement.rect;
            item.rotation = placement.rotation;
            item.color = color;
            item.renderTexture = raw->Texture().get();
            item.uv = raw->UVRect();
            item.cornerRadius = raw->CornerRadius() * std::min(placement.scale.x, placement.scale.y);
        }
    }

    // Comes last, so on an object that also has an image the text item follows the image's.
    if (const Text* text = object.GetComponent<Text>(); text && text->Enabled() && !text->GetText().empty()) {
        glm::vec4 color = text->Color() * text->StateTint();
        color.a *= alpha;
        if (color.a > 0.0f) {
            const ScreenPlacement placement = place(localRect);
            // The outline fades with the text, so a label faded out leaves no outline behind.
            glm::vec4 outline = text->OutlineColor();
            // color.a already holds the tint and the groups: an outline of 0.5 on text at 0.5 ends
            // at 0.25.
            outline.a *= color.a;
            UIDrawItem& item = m_Items.emplace_back();
            item.kind = UIDrawItem::Kind::Text;
            item.rect = placement.rect;
            item.rotation = placement.rotation;
            item.color = color;
            item.text = text->GetText();
            // Text follows the vertical scale alone, so stretching an element sideways does not
            // enlarge its letters.
            item.fontSize = text->FontSize() * placement.scale.y;
            item.alignment = text->GetAlignment();
            item.outlineColor = outline;
            item.outlineWidth = outline.a > 0.0f ? text->OutlineWidth() * placement.scale.y : 0.0f;
        }
    }
}

} // namespace Platform
