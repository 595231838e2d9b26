#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Testing {

// A fresh engine with a screen of a chosen size and helpers to lay out elements on a canvas.
class UITestScene {
public:
    explicit UITestScene(int width = 1280, int height = 720) { engine.SetScreenSize(width, height); }
    UITestScene(const UITestScene&) = delete;
    UITestScene& operator=(const UITestScene&) = delete;

    Platform::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Platform::Canvas& canvas = engine.CreateUIObject(name).AddComponent<Platform::Canvas>();
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }

    // An element anchored at one point (or stretched between two anchors), placed by its pivot.
    Platform::RectTransform& MakeElement(const std::string& name, Platform::Transform& parent,
                                         glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                                         glm::vec2 sizeDelta, glm::vec2 pivot = glm::vec2(0.5f)) {
        Platform::RectTransform& rect =
            *engine.CreateUIObject(name, &parent).GetTransform().As<Platform::RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(sizeDelta);
        return rect;
    }

    // A centred square image that takes hits: the usual button face.
    Platform::Image& MakeImage(const std::string& name, Platform::Transform& parent, glm::vec2 position,
                               float size = 100.0f) {
        Platform::RectTransform& rect =
            MakeElement(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), position, glm::vec2(size));
        return rect.GetGameObject().AddComponent<Platform::Image>();
    }

    Platform::Engine engine;
};

// A rectangle within a thousandth of a pixel of the one expected.
inline void ExpectRect(const Platform::Rect& actual, const Platform::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

} // namespace Testing
