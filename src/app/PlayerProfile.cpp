/*
 * Keeps the fixed table of simulated players and copies a chosen row into a session's options.
 */
#include "app/PlayerProfile.h"

#include <fmt/format.h>

#include "platform/base/Error.h"

const std::vector<PlayerProfile>& PlayerProfile::All() {
    // Built once and kept until the program ends, so the references that Find returns stay valid.
    static const std::vector<PlayerProfile> profiles{
        {.name = "keen", .tapsPerSecond = 4.0, .races = true, .steering = 1.0f},
        {.name = "casual", .tapsPerSecond = 1.0, .races = true, .steering = 0.6f},
        {.name = "idle", .tapsPerSecond = 0.0, .races = false, .steering = 1.0f},
        {.name = "racer", .tapsPerSecond = 2.0, .races = true, .steering = 0.6f},
    };
    return profiles;
}

std::vector<std::string> PlayerProfile::Names() {
    std::vector<std::string> names;
    for (const PlayerProfile& profile : All())
        names.emplace_back(profile.name);
    return names;
}

const PlayerProfile& PlayerProfile::Find(std::string_view name) {
    for (const PlayerProfile& profile : All())
        if (profile.name == name)
            return profile;
    // The match is exact, case included.
    throw Platform::Error(fmt::format("no player profile '{}' (known: {})", name, fmt::join(Names(), ", ")));
}

void PlayerProfile::Apply(Session::Options& options) const {
    options.tapsPerSecond = tapsPerSecond;
    options.autoBuy = true;
    // Session steers and enters races only with autoBuy and autoRace both set, so the idle row's
    // steering has no effect.
    options.autoRace = races;
    options.steering = steering;
}
