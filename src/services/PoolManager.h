#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/world/ObjectPool.h"
#include "services/EntityGroup.h"
#include "services/Singleton.h"

namespace MyGame {

// Named pools of reusable scene objects. Copies are made once, when the pools are warmed, and handed
// out and taken back by entity name; nothing is created or destroyed in play while a pool's capacity
// covers what is in use at once.
class PoolManager : public Singleton<PoolManager> {
public:
    static constexpr std::string_view ClassName = "PoolManager";
    using Pool = Platform::ObjectPool<Platform::GameObject*>;

    const std::vector<EntityGroup>& EntityGroups() const { return m_EntityGroups; }
    void SetEntityGroups(std::vector<EntityGroup> groups) { m_EntityGroups = std::move(groups); }
    bool logStatus = false;

    static bool PoolExist(std::string_view entityName);
    static void AddEntityGroup(const EntityGroup* group);
    static void UnloadEntityGroup(std::string_view entityName);
    static Platform::GameObject& SpawnObject(std::string_view entityName);
    static Platform::GameObject& SpawnObject(std::string_view entityName, glm::vec3 position);
    static Platform::GameObject& SpawnObject(std::string_view entityName, glm::vec3 position,
                                             glm::quat rotation);
    static void ReleaseObject(Platform::GameObject& clone);
    static void ReleaseObject(Platform::GameObject& clone, float delay);

    void addEntityGroup(const EntityGroup* group);
    void unloadEntityGroup(std::string_view entityName);
    Platform::GameObject& spawnObject(std::string_view entityName);
    Platform::GameObject& spawnObject(std::string_view entityName, glm::vec3 position);
    Platform::GameObject& spawnObject(std::string_view entityName, glm::vec3 position, glm::quat rotation);
    void releaseObject(Platform::GameObject& clone);
    void PrintStatus() const;

    // For tests and the soak: the pool of an entity name, or null.
    const Pool* FindPool(std::string_view entityName) const;
    std::size_t PendingReleases() const;

protected:
    void Awake() override;
    void Update(float deltaSeconds) override;

private:
    struct DelayedRelease {
        Platform::Ref<Platform::GameObject> clone;
        double dueAt = 0.0;
    };

    void warmPool(const std::string& entityName, const Platform::Prefab* prefab, int size,
                  Platform::Transform* parent);
    void releasePool(std::string_view entityName);
    bool poolExist(std::string_view entityName) const;
    Platform::GameObject* InstantiatePrefab(const Platform::Prefab* prefab,
                                            Platform::Ref<Platform::Transform> parent);
    Pool& PoolOf(std::string_view entityName);
    Platform::GameObject* Take(std::string_view entityName, Pool& pool);
    void QueueRelease(Platform::GameObject& clone, float delay);
    void KeepRelease(std::size_t to, std::size_t from);

    std::vector<EntityGroup> m_EntityGroups;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::unique_ptr<Pool>, NameHash, std::equal_to<>> prefabLookup;
    // Every copy ever made, with the pool it belongs to; a copy is in use while its pool marks it used.
    // Kept for free copies too, so handing out and taking back never adds or removes a node.
    struct Copy {
        Pool* pool = nullptr;
        Platform::Ref<Platform::GameObject> life;
    };
    std::unordered_map<Platform::GameObject*, Copy> instanceLookup;
    std::vector<DelayedRelease> m_DelayedReleases;
    // The earliest due time of the queued releases; infinity with none queued.
    double m_NextReleaseAt = std::numeric_limits<double>::infinity();
    bool dirty = false;
};

} // namespace MyGame
