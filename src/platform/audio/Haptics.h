#pragma once

namespace Platform {

// The device's vibration motor, where it has one.
class Haptics {
public:
    virtual ~Haptics() = default;
    // strength from 0 to 1.
    virtual void Rumble(float strength, float seconds) = 0;
};

} // namespace Platform
