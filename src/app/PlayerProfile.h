#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Session.h"

// A kind of player the headless program plays as, for balance runs: how often it taps, whether it buys
// at once and races, and how well it steers. One row each; casual players' breaks are not played (the
// game does not earn while it is closed), so a casual run is its play sessions back to back.
class PlayerProfile {
public:
    std::string_view name;
    double tapsPerSecond = 0.0;
    bool races = false;
    float steering = 1.0f;

    static const std::vector<PlayerProfile>& All();
    // The row of that name; Platform::Error naming the known ones otherwise.
    static const PlayerProfile& Find(std::string_view name);
    static std::vector<std::string> Names();

    // Sets the options this player decides; every profile buys the next trail as soon as it can.
    void Apply(Session::Options& options) const;
};
