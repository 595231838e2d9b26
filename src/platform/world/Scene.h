#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class GameObject;

// A loaded scene: it owns its objects. Content scenes are built by their registered builder when loaded
// and destroyed whole when unloaded.
class Scene {
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_Name; }
    bool IsLoaded() const { return m_Loaded; }
    std::size_t ObjectCount() const { return m_Objects.size() - m_Released; }
    // Root objects in creation order.
    void GetRootObjects(std::vector<GameObject*>& out) const;

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;

    void Adopt(std::unique_ptr<GameObject> object);
    // In constant time: a scene unloaded whole releases every object it holds.
    std::unique_ptr<GameObject> Release(GameObject& object);
    void Compact();

    std::string m_Name;
    bool m_Loaded = false;
    // In creation order, with empty slots where objects were released until an adoption closes them up.
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::size_t m_Released = 0;
};

} // namespace Platform
