/*
 * Records the object's path in a ring buffer, where m_Head is the next slot to write and the
 * oldest point lies m_Count slots behind it.
 */
#include "platform/graphics/TrailRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"

namespace Platform {

float TrailRenderer::AgeOf(std::size_t index) const {
    const double age = Engine::Current().TimeExact() - GetPoint(index).bornAt;
    return m_Time > 0.0f ? std::clamp(static_cast<float>(age / m_Time), 0.0f, 1.0f) : 1.0f;
}

void TrailRenderer::LateUpdate(float) {
    const Engine& engine = GetGameObject().GetEngine();
    const double now = engine.TimeExact();
    // Lowering the count alone drops the oldest point: with head 5 and count 3 it moves from slot
    // 2 to slot 3.
    while (m_Count > 0 && now - GetPoint(0).bornAt > static_cast<double>(m_Time))
        --m_Count;
    const glm::vec3 position = GetTransform().Position();
    if (m_Count > 0 && glm::distance(GetPoint(m_Count - 1).position, position) < m_MinVertexDistance)
        return;
    m_Points[m_Head] = {position, now};
    m_Head = (m_Head + 1) % Capacity;
    // When full, the write above has replaced the oldest point.
    m_Count = std::min(m_Count + 1, Capacity);
}

} // namespace Platform
