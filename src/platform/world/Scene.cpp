#include "platform/world/Scene.h"

#include <algorithm>

#include "platform/world/GameObject.h"

namespace Platform {

Scene::~Scene() {
    // Children first, so no object outlives the parent links it holds.
    while (!m_Objects.empty())
        m_Objects.pop_back();
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& object : m_Objects)
        if (!object->GetTransform().Parent())
            out.push_back(object.get());
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->m_Scene = this;
    m_Objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const auto at =
        std::find_if(m_Objects.begin(), m_Objects.end(),
                     [&](const std::unique_ptr<GameObject>& held) { return held.get() == &object; });
    if (at == m_Objects.end())
        throw Error("Object '" + object.Name() + "' is not in scene '" + m_Name + "'");
    std::unique_ptr<GameObject> released = std::move(*at);
    m_Objects.erase(at);
    released->m_Scene = nullptr;
    return released;
}

} // namespace Platform
