/*
 * Stores a scene's objects in slots, with each object remembering its own slot number. Release
 * empties a slot without shifting the others; Adopt appends, calling Compact first when enough
 * slots are empty. m_Released must equal the number of empty slots, because ObjectCount subtracts
 * it from the slot count.
 */
#include "platform/world/Scene.h"

#include "platform/world/GameObject.h"

namespace Platform {

Scene::~Scene() {
    // Children first, so no object outlives the parent links it holds.
    while (!m_Objects.empty())
        m_Objects.pop_back();
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& object : m_Objects)
        if (object && !object->GetTransform().Parent())
            out.push_back(object.get());
}

// With 10 slots, 5 of them empty, 2 * 5 >= 10 holds, so the survivors close up and the new object
// takes slot 5.
void Scene::Adopt(std::unique_ptr<GameObject> object) {
    // Closing the gaps once they are half the slots keeps both adopting and releasing cheap.
    if (m_Released > 0 && 2 * m_Released >= m_Objects.size())
        Compact();
    object->m_Scene = this;
    object->m_SceneSlot = m_Objects.size();
    m_Objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const std::size_t slot = object.m_SceneSlot;
    if (object.m_Scene != this || slot >= m_Objects.size() || m_Objects[slot].get() != &object)
        throw Error("Object '" + object.Name() + "' is not in scene '" + m_Name + "'");
    std::unique_ptr<GameObject> released = std::move(m_Objects[slot]);
    ++m_Released;
    // Empty slots at the end are dropped at once, so the last slot is never left empty.
    while (!m_Objects.empty() && !m_Objects.back()) {
        m_Objects.pop_back();
        --m_Released;
    }
    released->m_Scene = nullptr;
    return released;
}

void Scene::Compact() {
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < m_Objects.size(); ++slot) {
        if (!m_Objects[slot])
            continue;
        if (slot != kept)
            m_Objects[kept] = std::move(m_Objects[slot]);
        // The slot number must follow the move, or Release would later reject the object.
        m_Objects[kept]->m_SceneSlot = kept;
        ++kept;
    }
    m_Objects.resize(kept);
    m_Released = 0;
}

} // namespace Platform
