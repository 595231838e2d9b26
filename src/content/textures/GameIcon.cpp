/*
 * Draws the icon at once into a texture that the caller owns, in layers from back to front: sky,
 * road, road marks, streak, runner. Positions and widths are fractions of the icon, with y growing
 * downward, and are multiplied by the size just before drawing. Since later shapes blend over
 * earlier ones, the order of the calls decides what stays visible.
 */
#include "content/textures/GameIcon.h"

#include <algorithm>
#include <array>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "content/textures/PixelCanvas.h"
#include "platform/base/Error.h"

namespace MyGame {

namespace {

constexpr glm::vec4 SkyTop(0.27f, 0.60f, 0.97f, 1.0f);
constexpr glm::vec4 SkyHorizon(0.80f, 0.93f, 1.0f, 1.0f);
constexpr glm::vec4 Road(0.20f, 0.24f, 0.31f, 1.0f);
constexpr glm::vec4 RoadLine(0.93f, 0.95f, 0.98f, 1.0f);
// The streak: a pink band with its gold core, both widening toward the runner.
constexpr glm::vec4 StreakTail(1.0f, 0.35f, 0.62f, 0.9f);
constexpr glm::vec4 StreakHead(1.0f, 0.80f, 0.18f, 1.0f);
constexpr glm::vec4 Runner(1.0f, 1.0f, 1.0f, 1.0f);
constexpr glm::vec4 RunnerRing(0.98f, 0.50f, 0.12f, 1.0f);

// The streak's path in the unit square, tail first: it sweeps in from the left and up the road.
constexpr std::array<glm::vec2, 7> Streak = {{{0.16f, 0.90f},
                                              {0.26f, 0.80f},
                                              {0.38f, 0.71f},
                                              {0.48f, 0.62f},
                                              {0.55f, 0.53f},
                                              {0.59f, 0.45f},
                                              {0.61f, 0.38f}}};

// The streak as one tapered band along its path, from tailWidth to headWidth (in parts of the icon).
void FillRibbon(PixelCanvas& canvas, float size, float tailWidth, float headWidth, glm::vec4 color) {
    // Two outline points per path point: one side fills the array from the front, the other from
    // the back. Walking the array therefore goes up one side and down the other as a single loop.
    std::array<glm::vec2, Streak.size() * 2> outline{};
    for (std::size_t i = 0; i < Streak.size(); ++i) {
        // The direction at a point runs from its previous neighbour to its next; the two ends use
        // themselves in place of the missing one. Neighbouring path points must differ, as
        // normalizing a zero vector gives no usable direction.
        const glm::vec2 along = Streak[std::min(i + 1, Streak.size() - 1)] - Streak[i == 0 ? 0 : i - 1];
        const glm::vec2 across = glm::normalize(glm::vec2(-along.y, along.x));
        const float t = static_cast<float>(i) / static_cast<float>(Streak.size() - 1);
        // Half the width goes to each side. For widths 0.02 to 0.22, the fourth of seven points
        // has t = 0.5 and a width of 0.12, so 0.06 each way.
        const glm::vec2 side = across * (glm::mix(tailWidth, headWidth, t) * 0.5f);
        outline[i] = (Streak[i] + side) * size;
        outline[outline.size() - 1 - i] = (Streak[i] - side) * size;
    }
    canvas.FillPolygon(outline, color);
}

} // namespace

std::unique_ptr<Platform::Texture> GameIcon::Draw(int size) {
    if (size < 16)
        throw Platform::Error("An icon of " + std::to_string(size) +
                              " pixels is too small to draw (16 or more)");
    auto texture = std::make_unique<Platform::Texture>(size, size, "GameIcon");
    PixelCanvas canvas(*texture);
    const float s = static_cast<float>(size);
    const auto at = [s](glm::vec2 unit) { return unit * s; };

    // Leaves everything outside the rounded square transparent, including its cut corners.
    canvas.Clear(glm::vec4(0.0f));
    canvas.FillRoundedRect(at({0.03f, 0.03f}), at({0.97f, 0.97f}), 0.2f * s, SkyTop, SkyHorizon);
    const std::array<glm::vec2, 4> road = {at({0.47f, 0.30f}), at({0.53f, 0.30f}), at({0.80f, 0.97f}),
                                           at({0.30f, 0.97f})};
    canvas.FillPolygon(road, Road);
    canvas.FillLine(at({0.50f, 0.40f}), at({0.52f, 0.60f}), 0.02f * s, RoadLine);
    canvas.FillLine(at({0.53f, 0.70f}), at({0.55f, 0.90f}), 0.03f * s, RoadLine);

    FillRibbon(canvas, s, 0.02f, 0.22f, StreakTail);
    // Follows the same path at half the head width, so pink shows on both sides of the gold. A
    // tail width of 0 makes the band start in a point.
    FillRibbon(canvas, s, 0.0f, 0.11f, StreakHead);
    canvas.FillCircle(at(Streak.back()), 0.13f * s, RunnerRing);
    // The white disc covers the middle of the orange one, leaving a rim 0.045 of the icon wide.
    canvas.FillCircle(at(Streak.back()), 0.085f * s, Runner);
    return texture;
}

} // namespace MyGame
