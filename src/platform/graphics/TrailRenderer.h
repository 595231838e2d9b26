#pragma once

#include <array>
#include <cstddef>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/world/Component.h"

namespace Platform {

// A ribbon left behind a moving object: the object's recent positions, each kept for the lifetime in
// seconds, drawn from full colour at the head to transparent at the tail. A run nobody draws lays none.
class TrailRenderer : public Component {
public:
    TrailRenderer() {
        MarkKind(ComponentKind::TrailRenderer);
        LateUpdateOnlyWhenDrawn();
    }
    static constexpr std::size_t Capacity = 256;

    struct Point {
        glm::vec3 position;
        double bornAt;
    };

    float Time() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    float Width() const { return m_Width; }
    void SetWidth(float width) { m_Width = width; }
    glm::vec4 HeadColor() const { return m_HeadColor; }
    glm::vec4 TailColor() const { return m_TailColor; }
    void SetColors(glm::vec4 head, glm::vec4 tail) {
        m_HeadColor = head;
        m_TailColor = tail;
    }
    void Clear() { m_Count = 0; }

    // Points from the oldest to the newest.
    std::size_t PointCount() const { return m_Count; }
    const Point& GetPoint(std::size_t index) const {
        return m_Points[(m_Head + Capacity - m_Count + index) % Capacity];
    }
    // Age of a point as a fraction of the lifetime: 0 at birth, 1 when it goes.
    float AgeOf(std::size_t index) const;

protected:
    void OnEnable() override { Clear(); }
    void LateUpdate(float deltaSeconds) override;

private:
    std::array<Point, Capacity> m_Points{};
    std::size_t m_Head = 0;
    std::size_t m_Count = 0;
    float m_Time = 1.0f;
    float m_Width = 0.25f;
    float m_MinVertexDistance = 0.1f;
    glm::vec4 m_HeadColor{1.0f};
    glm::vec4 m_TailColor{1.0f, 1.0f, 1.0f, 0.0f};
};

template <> inline constexpr ComponentKind ComponentKindOf<TrailRenderer> = ComponentKind::TrailRenderer;

} // namespace Platform
