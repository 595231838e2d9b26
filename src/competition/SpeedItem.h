#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Object.h"
#include "platform/world/Component.h"
#include "services/ComponentKinds.h"

namespace Platform {
class Collider;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace Platform

namespace MyGame {

// A spinning item of the race's collection stage, worth energy to the racer that touches it first. The
// race controller spawns, lists and takes back the items; the item keeps its kind and value, plays its
// appearance and reports touches by racers' bodies (tag "Player") to the controller. A run nobody draws
// leaves it unturned.
class SpeedItem : public Platform::Component {
public:
    SpeedItem() {
        MarkKind(ComponentKinds::SpeedItem);
        UpdateOnlyWhenDrawn();
    }
    enum class ItemType { Yellow = 0, Blue = 1 };

    static constexpr float YellowValue = 0.1f;
    static constexpr float BlueValue = 0.2f;
    static constexpr float RestHeight = 0.2f;
    static constexpr float SpinDegreesPerSecond = 90.0f;

    void SetRenderer(Platform::MeshRenderer* renderer);
    void SetMaterials(std::shared_ptr<Platform::Material> yellow, std::shared_ptr<Platform::Material> blue);
    // Optional: the kinds' shapes, so they differ by more than colour. Show puts the kind's shape in
    // the filter along with its material in the renderer's first slot.
    void SetMeshes(Platform::MeshFilter* filter, std::shared_ptr<Platform::Mesh> yellow,
                   std::shared_ptr<Platform::Mesh> blue);

    float Value() const { return m_Value; }
    ItemType GetItemType() const { return m_ItemType; }

    // Sets the kind and value, then after delay grows from nothing over duration and pops up to its
    // resting height over another duration.
    void Show(ItemType type, float duration = 0.3f, float delay = 0.0f);

protected:
    void Update(float deltaSeconds) override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Ref<Platform::MeshRenderer> m_Renderer;
    std::shared_ptr<Platform::Material> m_Material1;
    std::shared_ptr<Platform::Material> m_Material2;
    Platform::Ref<Platform::MeshFilter> m_MeshFilter;
    std::shared_ptr<Platform::Mesh> m_Mesh1;
    std::shared_ptr<Platform::Mesh> m_Mesh2;
    ItemType m_ItemType = ItemType::Yellow;
    float m_Value = YellowValue;
    // One frame's turn, worked out again only when the frame's length changes.
    float m_SpinSeconds = -1.0f;
    glm::quat m_SpinStep{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace MyGame

template <>
inline constexpr Platform::ComponentKind Platform::ComponentKindOf<MyGame::SpeedItem> =
    MyGame::ComponentKinds::SpeedItem;
