#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string_view>

namespace Platform {

// Small stored integer settings by key, kept in <data folder>/Settings.json and written atomically at
// once on each set. Every call reads the file afresh, as the saves are read (a regular file of at most
// the file layer's read limit).
//
// Settings are preferences, not progress: a file that cannot be read (empty, not JSON, not an object,
// not a regular file, too large) gives every default, and a key that is not a 32-bit integer in its range
// gives its own default. Each such problem is warned of once, naming the file and the key. From then on
// the file is left as it was until the player's choices are stored over it (SetChoices).
class Settings {
public:
    struct Value {
        std::string_view key;
        std::int32_t value;
    };

    static std::filesystem::path FilePath();
    // False also when the file cannot be read.
    static bool HasKey(std::string_view key);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0,
                               std::int32_t lowest = std::numeric_limits<std::int32_t>::min(),
                               std::int32_t highest = std::numeric_limits<std::int32_t>::max());
    // A value the game keeps by itself: set beside the file's other members, kept as they are. Into a
    // file found unreadable in part or whole it is not written; it waits for the file to be mended or
    // for the player's choices. A failed write is an error naming the file.
    static void SetInt(std::string_view key, std::int32_t value);
    // The player's choices, stored in one write: the members of a file that reads stay beside them; a
    // file that does not read is replaced by the choices alone. A failed write is an error naming the
    // file, and the file stays as it was.
    static void SetChoices(std::span<const Value> values);
};

} // namespace Platform
