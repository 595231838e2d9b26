#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Platform {
class Random;
class Transform;
} // namespace Platform

namespace MyGame {

class SpeedItem;
class SpeedItemCollector;
class SpeedItemKinds;

// The collection stage's speed items: a batch of ItemsPerBatch springs up at random places of the arena's
// floor whenever more than BatchInterval has passed since the last (the first at once), each item of a kind
// drawn by chance from the item kind table and appearing after its own delay. It hands each item the
// collector that hears of its touches, lists the items still lying there, takes one back when a racer
// collects it (only the first report counts) and the rest when the stage ends. The items come from the
// object pool and go back to it.
//
// Beside the list it keeps each listed item's place on the floor (its world x and z), for a search over
// the items that need not visit each one's transform. A listed item only grows, rises and spins, so its
// place stays while the frame it lies in (its parent, the same for every item) neither moves nor turns
// and has no turn of its own: then the item's height, the only coordinate that changes, adds nothing but
// zeros to its x and z. When the frame changed, or the items lie in different frames or a turned one,
// the places are read again from the positions.
class SpeedItemSpawner {
public:
    static constexpr std::string_view EntityName = "SpeedItem";
    static constexpr float BatchInterval = 3.0f;
    static constexpr int ItemsPerBatch = 20;
    // Items lie in x [-HalfWidth, HalfWidth], z [-HalfDepth, HalfDepth] of the arena, on its floor.
    static constexpr float HalfWidth = 15.0f;
    static constexpr float HalfDepth = 12.0f;
    // Each item waits up to DelayMax before it grows over GrowSeconds.
    static constexpr float DelayMax = 2.0f;
    static constexpr float GrowSeconds = 0.25f;
    // Room in the list for this many batches, more than a stage springs.
    static constexpr int BatchesListed = 8;

    SpeedItemSpawner();

    // The item kind table the batches draw from; it must outlive the race. The race's own kinds unless set.
    void SetKinds(const SpeedItemKinds* kinds);
    // Who hears of the sprung items' touches: the race that owns the spawner.
    void SetCollector(SpeedItemCollector* collector) { m_Collector = collector; }
    // The scene's show where an item was collected, given its place and value.
    void SetPickupShow(std::function<void(glm::vec3, float)> show) { m_PickupShow = std::move(show); }

    const std::vector<SpeedItem*>& Items() const { return m_SpeedItems; }
    // The listed items' places on the floor, in the order of Items(): Places()[i] is the world x and z of
    // Items()[i], to the bit.
    const std::vector<glm::vec2>& Places() const;

    // The stage begins: its first update springs a batch.
    void Begin();
    // A batch when its time has come.
    void Update(float now, Platform::Random& random);
    // Takes a listed item off the list, plays the pickup show and gives the item back to its pool; false,
    // doing nothing, for an item no longer listed.
    bool Collect(SpeedItem& item);
    // Gives every listed item back, in list order, and empties the list.
    void Clear();

private:
    void SpawnSpeedItem(glm::vec3 position, float delay, Platform::Random& random);

    const SpeedItemKinds* m_Kinds;
    SpeedItemCollector* m_Collector = nullptr;
    std::function<void(glm::vec3, float)> m_PickupShow;
    std::vector<SpeedItem*> m_SpeedItems;
    // The places and what they were read under: the items' frame (null for roots) with its stamps, and
    // whether every listed item lies in that frame unturned.
    void ReadPlaces() const;
    bool PlacesHold() const;
    mutable std::vector<glm::vec2> m_Places;
    const Platform::Transform* m_Frame = nullptr;
    mutable std::uint64_t m_FramePlace = 0;
    mutable std::uint64_t m_FrameTurn = 0;
    mutable bool m_FrameKept = false;
    bool m_OneFrame = true;
    // When the last batch sprang; minus infinity as the stage begins.
    float spawnTime = 0.0f;
};

} // namespace MyGame
