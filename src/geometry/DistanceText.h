#pragma once

#include <cstdint>
#include <string>

#include "platform/world/Component.h"

namespace MyGame {

// A distance marker standing on the race track, labelled with the distance it marks ("300m").
class DistanceText : public Platform::Component {
public:
    DistanceText() { m_Text.reserve(16); }

    const std::string& Text() const { return m_Text; }
    // Plain decimal digits and "m", without group separators; allocates nothing.
    void SetDistance(std::int32_t meters);

private:
    std::string m_Text;
};

} // namespace MyGame
