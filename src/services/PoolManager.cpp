/*
 * Hands out scene objects from named pools and takes them back; the static calls forward to the
 * singleton instance. Warming makes the copies, after which prefabLookup finds a pool by name and
 * instanceLookup finds the pool of a copy, so a release needs only the object. A spawn takes a
 * copy, places it and activates it; a release deactivates it and marks it free, at once or from
 * Update when its delay has run out. A name must be warmed before it can be spawned.
 */
#include "services/PoolManager.h"

#include <algorithm>
#include <limits>

#include "platform/ui/RectTransform.h"

namespace MyGame {

bool PoolManager::PoolExist(std::string_view entityName) {
    return Instance().poolExist(entityName);
}

void PoolManager::AddEntityGroup(const EntityGroup* group) {
    Instance().addEntityGroup(group);
}

void PoolManager::UnloadEntityGroup(std::string_view entityName) {
    Instance().unloadEntityGroup(entityName);
}

Platform::GameObject& PoolManager::SpawnObject(std::string_view entityName) {
    return Instance().spawnObject(entityName);
}

Platform::GameObject& PoolManager::SpawnObject(std::string_view entityName, glm::vec3 position) {
    return Instance().spawnObject(entityName, position);
}

Platform::GameObject& PoolManager::SpawnObject(std::string_view entityName, glm::vec3 position,
                                               glm::quat rotation) {
    return Instance().spawnObject(entityName, position, rotation);
}

void PoolManager::ReleaseObject(Platform::GameObject& clone) {
    Instance().releaseObject(clone);
}

void PoolManager::ReleaseObject(Platform::GameObject& clone, float delay) {
    // A zero, negative or NaN delay fails this test and releases at once, without waiting for an
    // Update.
    if (delay > 0.0f)
        Instance().QueueRelease(clone, delay);
    else
        Instance().releaseObject(clone);
}

void PoolManager::addEntityGroup(const EntityGroup* group) {
    if (!group)
        return;
    m_EntityGroups.push_back(*group);
    warmPool(group->name, group->prefab, group->capacity, group->parent.Get());
}

// Destroys the name's copies, those in use included, then forgets its group. An unknown name
// passes through both steps without effect.
void PoolManager::unloadEntityGroup(std::string_view entityName) {
    releasePool(entityName);
    for (auto it = m_EntityGroups.begin(); it != m_EntityGroups.end(); ++it)
        if (it->name == entityName) {
            // Erasing invalidates the iterator, so the loop must end here; just the first group of
            // that name goes.
            m_EntityGroups.erase(it);
            break;
        }
}

Platform::GameObject& PoolManager::spawnObject(std::string_view entityName) {
    // The quaternion takes w first, so this is the identity: the copy starts at the origin with no
    // rotation left from its last use.
    return spawnObject(entityName, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

Platform::GameObject& PoolManager::spawnObject(std::string_view entityName, glm::vec3 position) {
    // PoolOf throws for an unknown name before anything is taken. This overload leaves rotation
    // alone, so a reused copy keeps the one it had.
    Platform::GameObject* clone = Take(entityName, PoolOf(entityName));
    // A user-interface copy is placed by its anchored position; z has no meaning there.
    if (Platform::RectTransform* rect = clone->GetTransform().As<Platform::RectTransform>())
        rect->SetAnchoredPosition({position.x, position.y});
    else
        clone->GetTransform().SetPosition(position);
    // Activated after placing, so code that runs on activation sees the new position and not the
    // last one.
    clone->SetActive(true);
    dirty = true;
    return *clone;
}

Platform::GameObject& PoolManager::spawnObject(std::string_view entityName, glm::vec3 position,
                                               glm::quat rotation) {
    Platform::GameObject* clone = Take(entityName, PoolOf(entityName));
    clone->GetTransform().SetPositionAndRotation(position, rotation);
    clone->SetActive(true);
    dirty = true;
    return *clone;
}

void PoolManager::releaseObject(Platform::GameObject& clone) {
    // Comes before the lookup, so an object that no pool knows is still switched off.
    clone.SetActive(false);
    const auto at = instanceLookup.find(&clone);
    // Foreign objects and copies that are already free stop here, leaving the pool's books
    // unchanged.
    if (at == instanceLookup.end() || !at->second.pool->IsUsed(&clone))
        return;
    at->second.pool->ReleaseItem(&clone);
    dirty = true;
}

void PoolManager::PrintStatus() const {
    for (const auto& [name, pool] : prefabLookup)
        Platform::Debug::Logf("Object Pool for Prefab: {} In Use: {} Total {}", name, pool->CountUsedItems(),
                              pool->Count());
}

const PoolManager::Pool* PoolManager::FindPool(std::string_view entityName) const {
    const auto at = prefabLookup.find(entityName);
    return at == prefabLookup.end() ? nullptr : at->second.get();
}

std::size_t PoolManager::PendingReleases() const {
    return m_DelayedReleases.size();
}

void PoolManager::Awake() {
    // Reserved up front so that up to 64 waiting releases and 256 copies need no reallocation or
    // rehash.
    m_DelayedReleases.reserve(64);
    instanceLookup.reserve(256);
    // Warming stops at the first group whose name already has a pool: the error ends it there.
    for (const EntityGroup& group : m_EntityGroups)
        warmPool(group.name, group.prefab, group.capacity, group.parent.Get());
}

void PoolManager::Update(float) {
    const double now = GetGameObject().GetEngine().TimeExact();
    // Lets a frame with nothing due skip the whole queue; with none queued the mark is infinity
    // and the test fails.
    if (now >= m_NextReleaseAt) {
        // Due releases run in the order they were asked for; a release may queue another.
        std::size_t kept = 0;
        // Fixed before the loop, and entries are reached by index, since a release that queues
        // another may reallocate the vector. With due times 1, 5, 2 and now at 3, entries 0 and 2
        // are released, entry 1 moves to slot 0 and kept ends at 1.
        const std::size_t count = m_DelayedReleases.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (now < m_DelayedReleases[i].dueAt) {
                KeepRelease(kept++, i);
                continue;
            }
            // An object destroyed while it waited reads as null, and its entry is simply dropped.
            if (Platform::GameObject* clone = m_DelayedReleases[i].clone.Get())
                releaseObject(*clone);
        }
        // Entries queued during the loop above are kept for a later Update, even when already due.
        for (std::size_t i = count; i < m_DelayedReleases.size(); ++i)
            KeepRelease(kept++, i);
        m_DelayedReleases.resize(kept);
        // Rebuilt from the entries kept, as the old minimum has just been released.
        m_NextReleaseAt = std::numeric_limits<double>::infinity();
        for (const DelayedRelease& release : m_DelayedReleases)
            m_NextReleaseAt = std::min(m_NextReleaseAt, release.dueAt);
    }

    // The flag stays set while logging is off, so switching it on reports at the next Update;
    // several changes in one frame give one report.
    if (logStatus && dirty) {
        PrintStatus();
        dirty = false;
    }
}

void PoolManager::warmPool(const std::string& entityName, const Platform::Prefab* prefab, int size,
                           Platform::Transform* parent) {
    // Both checks run before a copy is made, so a throw from them leaves the lookups as they were.
    if (poolExist(entityName))
        throw Platform::Error("Pool for '" + entityName + "' has already been created");
    if (!prefab)
        throw Platform::Error("Pool for '" + entityName + "' has no template");
    Platform::Ref<Platform::Transform> parentRef(parent);
    // The factory outlives this call, as the pool uses it again to grow. The parent is held as a
    // Ref so that its destruction is noticed; prefab is a bare pointer and must live as long as
    // the pool.
    auto pool = std::make_unique<Pool>(
        [this, prefab, parentRef] { return InstantiatePrefab(prefab, parentRef); }, size,
        [](Platform::GameObject* const& item) { return item ? item->Name() : "null"; });
    // The pool address stored here stays valid when the unique_ptr moves into the map below.
    for (Platform::GameObject* copy : pool->Items())
        instanceLookup.emplace(copy, Copy{pool.get(), Platform::Ref<Platform::GameObject>(copy)});
    prefabLookup.emplace(entityName, std::move(pool));
    dirty = true;
}

void PoolManager::releasePool(std::string_view entityName) {
    const auto at = prefabLookup.find(entityName);
    if (at == prefabLookup.end())
        return;
    for (Platform::GameObject* item : at->second->Items()) {
        const auto copy = instanceLookup.find(item);
        // Read before the erase, which destroys the entry. A copy already destroyed elsewhere
        // gives null and is not destroyed twice.
        Platform::GameObject* live = copy == instanceLookup.end() ? nullptr : copy->second.life.Get();
        if (copy != instanceLookup.end())
            instanceLookup.erase(copy);
        if (live)
            Platform::Engine::Current().Destroy(*live);
    }
    // Comes last, since the loop walks the pool's own items.
    prefabLookup.erase(at);
}

bool PoolManager::poolExist(std::string_view entityName) const {
    return prefabLookup.find(entityName) != prefabLookup.end();
}

Platform::GameObject* PoolManager::InstantiatePrefab(const Platform::Prefab* prefab,
                                                     Platform::Ref<Platform::Transform> parent) {
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::GameObject& copy = engine.Instantiate(*prefab);
    // With no parent given, or one destroyed since, the copy goes under the manager itself.
    if (Platform::Transform* under = parent.Get())
        copy.GetTransform().SetParent(under, false);
    else
        copy.GetTransform().SetParent(&GetTransform(), true);
    copy.SetActive(false);
    return &copy;
}

PoolManager::Pool& PoolManager::PoolOf(std::string_view entityName) {
    const auto at = prefabLookup.find(entityName);
    if (at == prefabLookup.end())
        throw Platform::Error("Pool for '" + std::string(entityName) + "' not created");
    return *at->second;
}

Platform::GameObject* PoolManager::Take(std::string_view entityName, Pool& pool) {
    Platform::GameObject* clone = pool.GetItem();
    const auto at = instanceLookup.find(clone);
    // A copy the pool has just grown by is new to the lookup.
    if (at == instanceLookup.end()) {
        instanceLookup.emplace(clone, Copy{&pool, Platform::Ref<Platform::GameObject>(clone)});
        return clone;
    }
    // Copies belong to the pool: one destroyed elsewhere (with a parent from a scene that has gone, say)
    // must not be handed out again.
    if (!at->second.life) {
        // Marked free again before the throw, so the failed spawn does not count as in use.
        pool.ReleaseItem(clone);
        throw Platform::Error(
            "Pool for '" + std::string(entityName) +
            "' holds a copy that was destroyed outside the pool; give its group a parent that "
            "lives as long as the pool manager");
    }
    return clone;
}

void PoolManager::QueueRelease(Platform::GameObject& clone, float delay) {
    // Kept as an absolute engine time: a delay of 0.5 asked for at 10.0 is due at 10.5.
    const double dueAt = Platform::Engine::Current().TimeExact() + static_cast<double>(delay);
    m_DelayedReleases.push_back({Platform::Ref<Platform::GameObject>(&clone), dueAt});
    // A new entry can only lower the mark; Update raises it again after releasing.
    m_NextReleaseAt = std::min(m_NextReleaseAt, dueAt);
}

void PoolManager::KeepRelease(std::size_t to, std::size_t from) {
    // Moved, and only where it changes place: a copy of the link would count its owners up and down.
    if (to != from)
        m_DelayedReleases[to] = std::move(m_DelayedReleases[from]);
}

} // namespace MyGame
