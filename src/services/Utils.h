#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "services/GameNumberData.h"

namespace Platform {
class Text;
}

namespace MyGame {

// Static helpers shared by the game: the short form of game numbers (12.34K), the texts a rolling money
// label shows, and two curve helpers. Every number text uses the "C" number form, whatever the locale.
class Utils {
public:
    // How long a label takes to roll from the old amount to the new one, in seconds.
    static constexpr float ScoreRollingDuration = 0.4f;

    // Below 10,000 the number stands as it is; from there on it is truncated (never rounded) to two decimals
    // of K, M, B, T or Q, in single precision, so a hundredth may drop (10,110 gives 10.1K).
    static GameNumberData FormatGameNumber(std::int64_t number);
    // The short form as text: the number in FormatFloat's form followed directly by the unit ("12.34K").
    static std::string FormatGameNumberString(std::int64_t number);

    // The text a rolling label shows for the current value of its roll: the value truncated toward zero
    // (saturating at the 64-bit limits, NaN as 0), in short form. The last text is that of
    // float(newScore), which may differ from FormatGameNumberString(newScore).
    static std::string ScoreRollingText(float value);
    // The text a plainly rolling label shows: the largest whole number not above the value, as decimal
    // digits with no unit (saturating at the 64-bit limits, NaN as 0).
    static std::string ScoreRollingNormalText(float value);

    // Rolls the label from the old amount to the new one over ScoreRollingDuration (default easing),
    // showing ScoreRollingText at every step (made when the label's text is read). The roll targets the
    // label, so it ends with it; nothing stops an earlier roll on the same label, and the last one started
    // writes last.
    static void ScoreRolling(Platform::Text& textUI, std::int64_t oldScore, std::int64_t newScore);
    // The same roll writing ScoreRollingNormalText: plain whole numbers without a unit.
    void ScoreRollingNormal(Platform::Text& textUI, std::int64_t oldScore, std::int64_t newScore) const;

    // A 32-bit float as the game writes it: general format, at most 7 significant digits, no trailing
    // zeros, a point as decimal separator ("2.5", "-3", "270", "1.677722e+07").
    static std::string FormatFloat(float value);

    // The quadratic Bezier curve through start and end with center as its control point. t is not clamped:
    // values outside 0..1 extrapolate the same polynomial.
    static glm::vec3 GetBezierPoint(float t, glm::vec3 start, glm::vec3 center, glm::vec3 end);
    // A point on the horizontal circle around center, at the fraction of a full turn given by position:
    // 0 on the -z side, 0.25 on -x, 0.5 on +z, 0.75 on +x. The point keeps the centre's height.
    static glm::vec3 GetCirclePathPoint(glm::vec3 center, float radius, float position);
};

} // namespace MyGame
