#include "geometry/DistanceText.h"

#include <charconv>

namespace MyGame {

void DistanceText::SetDistance(std::int32_t meters) {
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof(buffer) - 1, meters).ptr;
    *end++ = 'm';
    m_Text.assign(buffer, end);
}

} // namespace MyGame
