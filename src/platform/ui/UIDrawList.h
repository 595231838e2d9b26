#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/base/Rect.h"
#include "platform/ui/UIDrawItem.h"

namespace Platform {

class Canvas;
class Engine;
class RectTransform;

// Flattens the user interface of the loaded scenes into draw items, back to front: canvases by sort
// order, and within a canvas each element before its children, children in sibling order. Inactive
// elements, disabled graphics, fully transparent items, empty texts and images filled to nothing are
// left out. The list is rebuilt in place, so once it has grown to the interface's size, building it
// again allocates nothing.
class UIDrawList {
public:
    UIDrawList();

    void Build(const Engine& engine);
    const std::vector<UIDrawItem>& Items() const { return m_Items; }

private:
    struct CanvasSpace {
        glm::vec2 offset;
        float scale;
        float screenHeight;
    };

    void Visit(const RectTransform& element, const glm::mat4& parentMatrix, const Rect& parentRect,
               float alpha, const CanvasSpace& space);
    void EmitGraphics(const RectTransform& element, const glm::mat4& matrix, const Rect& localRect,
                      float alpha, const CanvasSpace& space);

    std::vector<Canvas*> m_Canvases;
    std::vector<UIDrawItem> m_Items;
};

} // namespace Platform
