/*
 * Builds a template's inspectable object on first request and hands back that same object while it
 * exists.
 */
#include "platform/world/Prefab.h"

#include "platform/world/Engine.h"

namespace Platform {

GameObject& Prefab::Template(Engine& engine) const {
    if (GameObject* existing = m_Template.Get())
        return *existing;
    if (!IsValid())
        throw Error("The template '" + m_Name + "' has no content");
    Engine::BuildScope build(engine, &engine.PersistentScene());
    GameObject& object = engine.CreateObject(m_Name, nullptr, m_RectTransform);
    // Switched off before the builder runs, so components and children are added to an inactive
    // object.
    object.SetActive(false);
    m_Builder(engine, object);
    m_Template = Ref<GameObject>(&object);
    return object;
}

} // namespace Platform
