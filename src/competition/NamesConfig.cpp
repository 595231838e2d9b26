/*
 * Holds the built-in name lists and draws from them without repeats. GetNames works on a copy of
 * the chosen list, so a draw leaves the lists untouched and separate calls can return the same
 * names.
 */
#include "competition/NamesConfig.h"

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/world/Engine.h"

namespace MyGame {

NamesConfig::NamesConfig()
    : MaleNames{"Bernardo", "Forrest",   "Victor",   "Jermaine",  "Roderick", "Ellis", "Micheal",
                "Kirk",     "Nathaniel", "Franklin", "Florencio", "Evan",     "Jonas", "Willis",
                "Norman",   "Raphael",   "Coleman",  "Emil",      "Bart",     "Fermin"},
      FemaleNames{"Isabel",     "Agnes",   "Christie", "Jenna",  "Melanie", "Denise", "Summer",
                  "Antoinette", "Melissa", "Angel",    "Ella",   "Alyson",  "Hazel",  "Sandra",
                  "Kathy",      "Shirley", "Claire",   "Ursula", "Charity", "Pansy"} {}

std::vector<std::string> NamesConfig::GetNames(bool male, int count) const {
    const std::vector<std::string>& source = male ? MaleNames : FemaleNames;
    // The negative test comes first, because a negative count cast to size_t would turn into a
    // huge number. A count equal to the list's length is allowed and returns the whole list
    // shuffled; 0 returns an empty result.
    if (count < 0 || static_cast<std::size_t>(count) > source.size())
        throw Platform::Error(fmt::format("NamesConfig: {} {} names asked for, the list holds {}", count,
                                          male ? "male" : "female", source.size()));
    std::vector<std::string> remaining = source;
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count));
    Platform::Random& random = Platform::Engine::Current().GetRandom();
    for (int i = 0; i < count; ++i) {
        // The upper bound has to be exclusive, as the result is used directly as an index. Erasing
        // the drawn entry shrinks the range by one each round, which is what prevents an entry
        // from being drawn twice.
        const int index = random.Range(0, static_cast<int>(remaining.size()));
        result.push_back(std::move(remaining[static_cast<std::size_t>(index)]));
        remaining.erase(remaining.begin() + index);
    }
    return result;
}

} // namespace MyGame
