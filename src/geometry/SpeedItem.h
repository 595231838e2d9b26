#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Object.h"
#include "platform/world/Component.h"
#include "services/ComponentKinds.h"

namespace Platform {
class Collider;
class MeshFilter;
class MeshRenderer;
} // namespace Platform

namespace MyGame {

class SpeedItemCollector;
struct SpeedItemKind;

// A spinning item of the race's collection stage, worth energy to the racer that touches it first. The
// race controller spawns, lists and takes back the items; the item takes its value and its look (mesh and
// material) from the row of the item kind table it is shown as, plays its appearance and reports touches
// by racers' bodies (tag "Player") to the collector it was sprung for, while that lives. A run nobody
// draws leaves it unturned.
class SpeedItem : public Platform::Component {
public:
    SpeedItem();

    static constexpr float RestHeight = 0.2f;
    static constexpr float SpinDegreesPerSecond = 90.0f;

    // Optional: what draws the item. Show puts the kind's material in the renderer's first slot and the
    // kind's mesh in the filter, so the kinds differ by shape as well as colour.
    void SetRenderer(Platform::MeshRenderer* renderer);
    void SetMeshFilter(Platform::MeshFilter* filter);

    // Who hears of the item's touches; none until set, and a gone collector hears nothing.
    void SetCollector(SpeedItemCollector* collector);

    float Value() const { return m_Value; }
    // The kind of the last Show; none before the first.
    const SpeedItemKind* Kind() const { return m_Kind; }

    // Takes the kind's value and look, then after delay grows from nothing over duration and pops up to
    // its resting height over another duration. The kind must outlive the item's show; a kind without the
    // art the item draws with fails loudly.
    void Show(const SpeedItemKind& kind, float duration = 0.3f, float delay = 0.0f);

protected:
    void Update(float deltaSeconds) override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Ref<Platform::MeshRenderer> m_Renderer;
    Platform::Ref<Platform::MeshFilter> m_MeshFilter;
    Platform::Ref<SpeedItemCollector> m_Collector;
    const SpeedItemKind* m_Kind = nullptr;
    // A copy never shown is worth as much as the race's first kind.
    float m_Value = 0.0f;
    // One frame's turn, worked out again only when the frame's length changes.
    float m_SpinSeconds = -1.0f;
    glm::quat m_SpinStep{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace MyGame

template <>
inline constexpr Platform::ComponentKind Platform::ComponentKindOf<MyGame::SpeedItem> =
    MyGame::ComponentKinds::SpeedItem;
