/*
 * Measures text with an installed function, or with a rough character count when none is
 * installed.
 */
#include "platform/world/TextMeasure.h"

#include <algorithm>

namespace Platform {

glm::vec2 TextMeasure::Measure(std::string_view text, float fontSize) const {
    return m_Measure ? m_Measure(text, fontSize) : Estimate(text, fontSize);
}

TextMeasure::Function TextMeasure::Set(Function measure) {
    Function previous = std::move(m_Measure);
    m_Measure = std::move(measure);
    return previous;
}

glm::vec2 TextMeasure::Estimate(std::string_view text, float fontSize) {
    if (text.empty())
        return {0.0f, 0.0f};
    // For "ab", a newline and "cde" at size 10, the longest line has 3 characters and there are 2
    // lines, giving 16.8 by 20. A trailing newline counts as one more line.
    int lines = 1;
    int longest = 0;
    int current = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) {
            // Continuation bytes belong to the character before them.
            longest = std::max(longest, ++current);
        }
    }
    return {0.56f * fontSize * static_cast<float>(longest), fontSize * static_cast<float>(lines)};
}

} // namespace Platform
