#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Platform {

// Small stored integer settings by key, kept in <data folder>/Settings.json and written atomically at
// once on each set. Every call reads the file afresh. A file that cannot be read or parsed is an error
// naming it, and a set then leaves it as it is.
class Settings {
public:
    static std::filesystem::path FilePath();
    static bool HasKey(std::string_view key);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
};

} // namespace Platform
