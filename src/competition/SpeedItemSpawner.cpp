/*
 * Springs batches of pooled items on a timer and tracks them in two parallel lists, the items and
 * their floor places. Spawning appends to both, Collect erases the same index from both and Clear
 * empties both, so index i means one item throughout. Places hands out the kept coordinates while
 * PlacesHold can vouch for them and otherwise has ReadPlaces refresh them from the transforms.
 */
#include "competition/SpeedItemSpawner.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "geometry/SpeedItem.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/base/Random.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"
#include "services/PoolManager.h"

namespace MyGame {

SpeedItemSpawner::SpeedItemSpawner() : m_Kinds(&SpeedItemKinds::Standard()) {
    m_SpeedItems.reserve(ItemsPerBatch * BatchesListed);
    m_Places.reserve(ItemsPerBatch * BatchesListed);
}

void SpeedItemSpawner::SetKinds(const SpeedItemKinds* kinds) {
    m_Kinds = kinds ? kinds : &SpeedItemKinds::Standard();
}

void SpeedItemSpawner::Begin() {
    spawnTime = -std::numeric_limits<float>::infinity();
}

void SpeedItemSpawner::Update(float now, Platform::Random& random) {
    // After the infinite start any time passes this test. Later the wait must exceed 3 seconds,
    // and it counts from the actual spawn, so a long frame springs one batch, not several.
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
    // An object without the component goes straight back to its pool and is never listed, so a
    // batch can come out short.
    if (!item) {
        PoolManager::ReleaseObject(object);
        return;
    }
    const Platform::Transform& transform = item->GetTransform();
    // An empty list takes its frame from the next item. After one item with another parent,
    // m_OneFrame stays false until the list has emptied.
    if (m_SpeedItems.empty()) {
        m_Frame = transform.Parent();
        m_OneFrame = true;
        m_FrameKept = false;
    } else if (transform.Parent() != m_Frame) {
        m_OneFrame = false;
    }
    const glm::vec3 at = transform.Position();
    m_SpeedItems.push_back(item);
    m_Places.emplace_back(at.x, at.z);
    item->SetCollector(m_Collector);
    item->Show(m_Kinds->Pick(random.Value()), GrowSeconds, delay);
}

bool SpeedItemSpawner::Collect(SpeedItem& item) {
    const auto found = std::find(m_SpeedItems.begin(), m_SpeedItems.end(), &item);
    if (found == m_SpeedItems.end())
        return false;
    // The index comes from found, which the next erase invalidates, so the place has to go first.
    m_Places.erase(m_Places.begin() + (found - m_SpeedItems.begin()));
    m_SpeedItems.erase(found);
    if (m_PickupShow)
        m_PickupShow(item.GetTransform().Position(), item.Value());
    PoolManager::ReleaseObject(item.GetGameObject());
    return true;
}

const std::vector<glm::vec2>& SpeedItemSpawner::Places() const {
    if (!PlacesHold())
        ReadPlaces();
    return m_Places;
}

bool SpeedItemSpawner::PlacesHold() const {
    if (!m_OneFrame)
        return false;
    // Without a parent no frame can move the items.
    if (!m_Frame)
        return true;
    return m_FrameKept && m_Frame->WorldKept() && m_Frame->PlaceStamp() == m_FramePlace &&
           m_Frame->TurnStamp() == m_FrameTurn;
}

void SpeedItemSpawner::ReadPlaces() const {
    for (std::size_t i = 0; i < m_SpeedItems.size(); ++i) {
        const glm::vec3 at = m_SpeedItems[i]->GetTransform().Position();
        m_Places[i] = {at.x, at.z};
    }
    // An unturned frame (its world rotation the identity's very bits) gives its children's x and z no
    // share of their height; the positions just read left the frame's world values kept.
    m_FrameKept = false;
    if (m_Frame && !m_SpeedItems.empty() && m_Frame->WorldKept()) {
        const glm::quat turn = m_Frame->Rotation();
        const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
        // Comparing bits is stricter than comparing values: a component of -0.0 counts as turned,
        // which costs another reading but gives no wrong place.
        m_FrameKept = std::memcmp(&turn, &none, sizeof turn) == 0;
        m_FramePlace = m_Frame->PlaceStamp();
        m_FrameTurn = m_Frame->TurnStamp();
    }
}

void SpeedItemSpawner::Clear() {
    for (SpeedItem* item : m_SpeedItems)
        PoolManager::ReleaseObject(item->GetGameObject());
    m_SpeedItems.clear();
    m_Places.clear();
}

} // namespace MyGame
