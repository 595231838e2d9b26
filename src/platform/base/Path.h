#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Platform {

// A smooth curve through control points (centripetal Catmull-Rom, so it neither overshoots nor loops
// between uneven points), sampled into a polyline of evenly spaced points. Every query by travelled
// distance is held at the ends: below 0 gives the first point, beyond Length() the last (on a closed
// loop the end is the first point again). Queries allocate nothing.
class Path {
public:
    // Where the path lives. A flat path is pressed into its plane (XY: z = 0, XZ: y = 0) and its up is
    // the plane's normal (+z, +y); a three-dimensional path keeps its points and uses the given up.
    enum class Space { XY, XZ, XYZ };

    struct Settings {
        bool closed = false;
        Space space = Space::XYZ;
        // Wanted distance between neighbouring samples; shrunk a little so the samples divide the
        // curve into equal parts.
        float spacing = 0.1f;
        glm::vec3 up{0.0f, 1.0f, 0.0f};
    };

    // Throws Platform::Error for fewer than two distinct points (three on a closed loop), a point or
    // setting that is not finite, a spacing that is not positive or an up of zero length.
    Path(std::span<const glm::vec3> controlPoints, const Settings& settings);

    float Length() const { return m_Length; }
    bool IsClosedLoop() const { return m_Closed; }
    Space GetSpace() const { return m_Space; }
    bool Is3D() const { return m_Space == Space::XYZ; }
    const glm::vec3& Up() const { return m_Up; }

    // The sampled polyline: for point i its position, unit tangent (direction of travel), unit normal
    // (sideways, up × tangent), distance from the start and time (distance / Length()). The normals are
    // worked out when they are first asked for (a run that draws nothing seldom asks), into room the path
    // took when it was made (a copy takes it at that ask); so a path is asked from one thread at a time.
    std::size_t NumPoints() const { return m_Points.size(); }
    const std::vector<glm::vec3>& Points() const { return m_Points; }
    const std::vector<glm::vec3>& Tangents() const { return m_Tangents; }
    const std::vector<glm::vec3>& Normals() const;
    // Normals()[i], without working out the others where this one stands on its own. Throws
    // Platform::Error past the last point.
    glm::vec3 NormalAt(std::size_t i) const;
    const std::vector<float>& Distances() const { return m_Distances; }
    const std::vector<float>& Times() const { return m_Times; }

    // A distance that is not a number throws Platform::Error.
    glm::vec3 GetPointAtDistance(float distance) const;
    glm::vec3 GetDirectionAtDistance(float distance) const;
    // The two above for one look-up of the distance (a runner asks both every frame).
    struct PointAndDirection {
        glm::vec3 point;
        glm::vec3 direction;
    };
    PointAndDirection GetPointAndDirectionAtDistance(float distance) const;
    glm::vec3 GetNormalAtDistance(float distance) const;
    // Turns +z onto the direction and +y onto tangent × normal (the path's up, square to the road).
    glm::quat GetRotationAtDistance(float distance) const;
    float GetTimeAtDistance(float distance) const;

private:
    // A distance as a place between two neighbouring samples.
    struct Place {
        std::size_t from;
        std::size_t to;
        float t;
    };

    Place Locate(float distance) const;
    glm::vec3 PointAt(const Place& place) const;
    glm::vec3 DirectionAt(const Place& place) const;
    void Sample(const std::vector<glm::dvec3>& controls, float spacing);
    void BuildFrames();
    // Sample i's normal where up × tangent has a direction; false where it must carry over from a
    // neighbour.
    bool SideAt(std::size_t i, glm::vec3& normal) const;
    void BuildNormals() const;

    bool m_Closed;
    Space m_Space;
    glm::vec3 m_Up;
    float m_Length = 0.0f;
    std::vector<glm::vec3> m_Points;
    std::vector<glm::vec3> m_Tangents;
    // Empty until asked for.
    mutable std::vector<glm::vec3> m_Normals;
    std::vector<float> m_Distances;
    // Where the last look-up landed: a runner asks about nearly the same distance frame after frame.
    mutable std::size_t m_LastFrom = 0;
    std::vector<float> m_Times;
};

} // namespace Platform
