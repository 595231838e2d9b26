#include "competition/SpeedItemSpawner.h"

#include <algorithm>
#include <limits>

#include "geometry/SpeedItem.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/base/Random.h"
#include "platform/world/GameObject.h"
#include "services/PoolManager.h"

namespace MyGame {

SpeedItemSpawner::SpeedItemSpawner() : m_Kinds(&SpeedItemKinds::Standard()) {
    m_SpeedItems.reserve(ItemsPerBatch * BatchesListed);
}

void SpeedItemSpawner::SetKinds(const SpeedItemKinds* kinds) {
    m_Kinds = kinds ? kinds : &SpeedItemKinds::Standard();
}

void SpeedItemSpawner::Begin() {
    spawnTime = -std::numeric_limits<float>::infinity();
}

void SpeedItemSpawner::Update(float now, Platform::Random& random) {
    if (!(now - spawnTime > BatchInterval))
        return;
    spawnTime = now;
    for (int i = 0; i < ItemsPerBatch; ++i) {
        const float x = random.Range(-HalfWidth, HalfWidth);
        const float z = random.Range(-HalfDepth, HalfDepth);
        const float delay = random.Range(0.0f, DelayMax);
        SpawnSpeedItem({x, 0.0f, z}, delay, random);
    }
}

void SpeedItemSpawner::SpawnSpeedItem(glm::vec3 position, float delay, Platform::Random& random) {
    Platform::GameObject& object = PoolManager::SpawnObject(EntityName, position);
    SpeedItem* item = object.GetComponent<SpeedItem>();
    if (!item) {
        PoolManager::ReleaseObject(object);
        return;
    }
    m_SpeedItems.push_back(item);
    item->SetCollector(m_Collector);
    item->Show(m_Kinds->Pick(random.Value()), GrowSeconds, delay);
}

bool SpeedItemSpawner::Collect(SpeedItem& item) {
    const auto found = std::find(m_SpeedItems.begin(), m_SpeedItems.end(), &item);
    if (found == m_SpeedItems.end())
        return false;
    m_SpeedItems.erase(found);
    if (m_PickupShow)
        m_PickupShow(item.GetTransform().Position(), item.Value());
    PoolManager::ReleaseObject(item.GetGameObject());
    return true;
}

void SpeedItemSpawner::Clear() {
    for (SpeedItem* item : m_SpeedItems)
        PoolManager::ReleaseObject(item->GetGameObject());
    m_SpeedItems.clear();
}

} // namespace MyGame
