#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Error.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

namespace Platform {

class Scene;
class Engine;

// A scene object: a name, a transform, a layer and a tag, an active switch, and the components it owns.
// Objects are made through Engine (CreateObject, Instantiate) and owned by their scene; destroying one
// takes effect at the end of the frame, with its children.
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name);
    Transform& GetTransform() const { return *m_Transform; }
    Scene* GetScene() const { return m_Scene; }
    Engine& GetEngine() const { return m_Engine; }

    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // Destroy was called; the object goes at the end of the frame.
    bool IsDestroying() const { return m_Destroying; }

    template <typename T, typename... Args> T& AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class NamedObjects;

    GameObject(Engine& engine, std::string name, bool rectTransform);
    void AttachComponent(std::unique_ptr<Component> component);
    // Brings every component's lifecycle in line with the current activation, for this object and its
    // children: Awake, OnEnable or OnDisable as needed.
    void RefreshActivation();
    void RefreshComponent(Component& component, bool activeInHierarchy);

    Engine& m_Engine;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_Destroying = false;
    // On one of the engine's lists of objects by name.
    bool m_NameWatched = false;
    Scene* m_Scene = nullptr;
    // Where the scene holds this object.
    std::size_t m_SceneSlot = 0;
    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    // The kind bits of every component ever attached: a kind missing here is on none of them, so a
    // search for it ends at once (the hit tests ask each element for its canvas group and graphic).
    std::uint32_t m_KindsHeld = 0;
};

template <typename T, typename... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component class");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    if constexpr (ComponentKindOf<T> != ComponentKind::None)
        if (!result.IsKind(ComponentKindOf<T>))
            throw Error("A component class of a kind must mark its kind when made");
    AttachComponent(std::move(component));
    return result;
}

template <typename T> T* GameObject::GetComponent() const {
    if constexpr (ComponentKindOf<std::remove_const_t<T>> != ComponentKind::None)
        if (((m_KindsHeld >> static_cast<unsigned>(ComponentKindOf<std::remove_const_t<T>>)) & 1u) == 0)
            return nullptr;
    for (const auto& component : m_Components)
        if (T* found = ComponentCast<T>(component.get()); found && !component->m_Destroying)
            return found;
    return nullptr;
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy())
        return nullptr;
    if (T* found = GetComponent<T>())
        return found;
    for (Transform* child : m_Transform->Children())
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy())
        return;
    for (const auto& component : m_Components)
        if (T* found = ComponentCast<T>(component.get()); found && !component->m_Destroying)
            out.push_back(found);
    for (Transform* child : m_Transform->Children())
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

} // namespace Platform
