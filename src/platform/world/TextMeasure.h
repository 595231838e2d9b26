#pragma once

#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

namespace Platform {

// How large a run of text comes out at a font size, in the same units as the size. Each engine holds one
// (Engine::GetTextMeasure) and the user interface lays text out through it, so the program replaces the
// built-in estimate with real glyph metrics in one place.
class TextMeasure {
public:
    using Function = std::function<glm::vec2(std::string_view text, float fontSize)>;

    glm::vec2 Measure(std::string_view text, float fontSize) const;
    // Replaces the measure and returns the previous one; an empty function restores the estimate.
    Function Set(Function measure);
    // The estimate: 0.56 × size per character (UTF-8 code points) on the longest line, one size per line.
    static glm::vec2 Estimate(std::string_view text, float fontSize);

private:
    Function m_Measure;
};

} // namespace Platform
