#pragma once

#include <string>
#include <vector>

namespace MyGame {

// The given names handed out to the race's opponents, one list per sex. A new asset holds twenty names
// in each list.
class NamesConfig {
public:
    NamesConfig();

    std::vector<std::string> MaleNames;
    std::vector<std::string> FemaleNames;

    // count different names of the chosen list, drawn at random in draw order. A count above the
    // list's length fails with a message.
    std::vector<std::string> GetNames(bool male, int count) const;
};

} // namespace MyGame
