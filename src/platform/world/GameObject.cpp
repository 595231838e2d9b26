/*
 * Builds scene objects and keeps their components' hooks in step with whether the object and its
 * ancestors are active. AttachComponent and SetActive both lead to RefreshComponent, which
 * compares the wanted state with flags on the component and calls only the hooks that are due.
 * While the engine's build depth is above zero, both skip that step and just record the change.
 * The engine's name lists are told of construction, renaming and destruction.
 */
#include "platform/world/GameObject.h"

#include <utility>

#include "platform/world/Engine.h"

namespace Platform {

GameObject::GameObject(Engine& engine, std::string name, bool rectTransform)
    : m_Engine(engine), m_Name(std::move(name)) {
    std::unique_ptr<Transform> transform =
        rectTransform ? Transform::MakeUI() : std::make_unique<Transform>();
    // Taken before the move below: m_Components owns the transform, and this raw pointer stays
    // valid because the heap object does not move.
    m_Transform = transform.get();
    if (rectTransform)
        transform->m_InterfaceStamp = &engine.m_InterfaceStamp;
    transform->m_GameObject = this;
    transform->m_Transform = m_Transform;
    // Room for the few components most objects get, so adding them does not move the list each time.
    m_Components.reserve(4);
    m_Components.push_back(std::move(transform));
    if (!engine.m_Names.Empty())
        engine.m_Names.Added(*this);
}

GameObject::~GameObject() {
    if (m_NameWatched)
        m_Engine.m_Names.Removed(*this);
    // Children belong to their scene, not to this object, so survivors become roots instead of
    // keeping a dangling parent. Clearing the pointer directly leaves m_Children unchanged under
    // the loop.
    for (Transform* child : m_Transform->m_Children) {
        child->m_Parent = nullptr;
        child->Moved();
    }
    m_Transform->DetachFromParent();
}

void GameObject::SetName(std::string name) {
    // The old name is kept because the name lists find the object's former entry by it.
    std::string oldName = std::exchange(m_Name, std::move(name));
    if (!m_Engine.m_Names.Empty())
        m_Engine.m_Names.Renamed(*this, oldName);
    m_Engine.NoteInterfaceChange();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = m_Transform; t; t = t->Parent())
        if (!t->GetGameObject().m_ActiveSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    m_Engine.NoteInterfaceChange();
    if (m_Engine.m_BuildDepth == 0)
        RefreshActivation();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.m_GameObject = this;
    attached.m_Transform = m_Transform;
    // Registered first: a component the engine refuses is not kept.
    m_Engine.Register(attached);
    m_Components.push_back(std::move(component));
    // Bits are only added here, so a set bit means a search must look, while a clear one rules the
    // kind out.
    m_KindsHeld |= attached.m_Kinds;
    m_Engine.NoteInterfaceChange();
    m_Engine.NoteHitTreeChange();
    if (m_Engine.m_BuildDepth == 0)
        RefreshComponent(attached, ActiveInHierarchy());
}

void GameObject::RefreshActivation() {
    // Each child works out its own state in turn, so one switched off itself stays off under an
    // active parent.
    const bool active = ActiveInHierarchy();
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < m_Components.size(); ++i)
        RefreshComponent(*m_Components[i], active);
    // By index and without a copy: switching pooled objects on and off in play must not allocate.
    for (std::size_t i = 0; i < m_Transform->Children().size(); ++i)
        m_Transform->Children()[i]->GetGameObject().RefreshActivation();
}

void GameObject::RefreshComponent(Component& component, bool activeInHierarchy) {
    if (&component == m_Transform || component.m_Destroying || m_Destroying)
        return;
    // m_Enabled is not asked here: a disabled component on an active object gets Awake once, but
    // no OnEnable.
    if (activeInHierarchy && !component.m_Awoken) {
        component.m_Awoken = true;
        component.Awake();
    }
    // Read after Awake, which may have disabled the component or destroyed the object.
    const bool shouldRun = activeInHierarchy && component.m_Enabled && !m_Destroying;
    if (shouldRun && !component.m_EnableCalled) {
        // Set before the hook, so a refresh caused from inside OnEnable does not call it again.
        component.m_EnableCalled = true;
        m_Engine.NoteInterfaceChange();
        m_Engine.RefreshRuns(component);
        component.OnEnable();
        if (!component.m_Started)
            m_Engine.QueueStart(component);
    } else if (!shouldRun && component.m_EnableCalled) {
        component.m_EnableCalled = false;
        m_Engine.NoteInterfaceChange();
        m_Engine.RefreshRuns(component);
        m_Engine.StopCoroutines(component);
        component.OnDisable();
    }
}

} // namespace Platform
