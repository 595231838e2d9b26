/*
 * Shows a collectable and reports who touches it: Show dresses it from a kind row and starts its
 * appearance, Update turns it, and OnTriggerEnter passes a player's touch to the collector. The
 * item neither records that it was touched nor hides itself, so repeated touches are for the
 * collector to sort out. Renderer, filter and collector are each checked before use and may be
 * absent.
 */
#include "geometry/SpeedItem.h"

#include <glm/gtc/quaternion.hpp>

#include "geometry/SpeedItemCollector.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/base/Error.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenEngine.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace MyGame {

// Taking front() requires the standard table to have at least one row.
SpeedItem::SpeedItem() : m_Value(SpeedItemKinds::Standard().Rows().front().value) {
    MarkKind(ComponentKinds::SpeedItem);
    UpdateOnlyWhenDrawn();
}

void SpeedItem::SetRenderer(Platform::MeshRenderer* renderer) {
    m_Renderer = Platform::Ref<Platform::MeshRenderer>(renderer);
}

void SpeedItem::SetMeshFilter(Platform::MeshFilter* filter) {
    m_MeshFilter = Platform::Ref<Platform::MeshFilter>(filter);
}

void SpeedItem::SetCollector(SpeedItemCollector* collector) {
    m_Collector = Platform::Ref<SpeedItemCollector>(collector);
}

void SpeedItem::Show(const SpeedItemKind& kind, float duration, float delay) {
    Platform::MeshRenderer* renderer = m_Renderer.Get();
    Platform::MeshFilter* filter = m_MeshFilter.Get();
    // Checked before anything changes, so a refused kind leaves the item as it was. Art is
    // required only for a component the item has.
    if ((renderer && !kind.material) || (filter && !kind.mesh))
        throw Platform::Error("Speed item kind '" + kind.name +
                              "' has no art to draw with: the content dresses the race's kind table");
    m_Kind = &kind;
    m_Value = kind.value;
    if (renderer)
        renderer->SetMaterial(0, kind.material);
    if (filter)
        filter->SetMesh(kind.mesh);
    Platform::Transform* transform = &GetTransform();
    // Set at once rather than by the tween, so that the item has no size while the delay runs.
    transform->SetLocalScale(glm::vec3(0.0f));
    Platform::TweenEngine& tweens = Platform::Engine::Current().Tweens();
    Platform::Tween grow =
        tweens
            .To<glm::vec3>([transform] { return transform->LocalScale(); },
                           [transform](glm::vec3 scale) { transform->SetLocalScale(scale); }, glm::vec3(1.0f),
                           duration)
            .Eased(Platform::Ease::Type::OutSine);
    // OutBack carries y past RestHeight before settling there. With duration 0.3 and delay 0.5,
    // growth ends at 0.8 seconds and the rise at 1.1.
    Platform::Tween rise = tweens
                               .To<float>([transform] { return transform->LocalPosition().y; },
                                          [transform](float y) {
                                              // The position is read again at each step so that
                                              // only y is overwritten.
                                              glm::vec3 position = transform->LocalPosition();
                                              position.y = y;
                                              transform->SetLocalPosition(position);
                                          },
                                          RestHeight, duration)
                               .Eased(Platform::Ease::Type::OutBack);
    tweens.Sequence().Then(grow).Then(rise).Delayed(delay).Targeting(transform);
}

void SpeedItem::Update(float deltaSeconds) {
    // The spin is only ever seen (its collider is round about the item's axis), so only a drawn run spins.
    if (!GetGameObject().ActiveSelf())
        return;
    Platform::Transform& transform = GetTransform();
    // m_SpinSeconds starts at -1, which no frame lasts, so the first frame works out the step. A
    // frame of 1/60 second gives 1.5 degrees.
    if (deltaSeconds != m_SpinSeconds) {
        const float degrees = SpinDegreesPerSecond * deltaSeconds;
        m_SpinStep = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
        m_SpinSeconds = deltaSeconds;
    }
    // Multiplying on the right turns the item about its own y axis, even when it is tilted.
    transform.SetLocalRotation(transform.LocalRotation() * m_SpinStep);
}

void SpeedItem::OnTriggerEnter(Platform::Collider& other) {
    if (!other.CompareTag("Player"))
        return;
    if (SpeedItemCollector* collector = m_Collector.Get())
        collector->OnSpeedItemTouched(*this, other.GetGameObject());
}

} // namespace MyGame
