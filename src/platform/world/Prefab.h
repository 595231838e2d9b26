#pragma once

#include <functional>
#include <string>

#include "platform/base/Object.h"

namespace Platform {

class Engine;
class GameObject;

// A template: a named recipe that fills a fresh scene object with its components, children and values.
// Copies are made with Engine::Instantiate. The template itself can also be inspected as an inactive
// object that never runs (Template()).
class Prefab {
public:
    using Builder = std::function<void(Engine&, GameObject&)>;

    Prefab() = default;
    // A user-interface template's root is a layout rectangle.
    Prefab(std::string name, Builder builder, bool rectTransform = false)
        : m_Name(std::move(name)), m_Builder(std::move(builder)), m_RectTransform(rectTransform) {}

    const std::string& Name() const { return m_Name; }
    bool IsValid() const { return static_cast<bool>(m_Builder); }
    bool HasRectTransform() const { return m_RectTransform; }
    const Builder& GetBuilder() const { return m_Builder; }
    // The template object itself, built once per engine and kept inactive.
    GameObject& Template(Engine& engine) const;

private:
    std::string m_Name;
    Builder m_Builder;
    bool m_RectTransform = false;
    mutable Ref<GameObject> m_Template;
};

} // namespace Platform
