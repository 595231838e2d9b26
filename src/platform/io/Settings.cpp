#include "platform/io/Settings.h"

#include <map>
#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>

#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SaveStore.h"

namespace Platform {

namespace {

// The problems already warned of, by file: each is told once, and a file with any is not written by
// the game itself until the player's choices replace it.
std::map<std::string, std::set<std::string>>& Problems() {
    static std::map<std::string, std::set<std::string>> problems;
    return problems;
}

void WarnOnce(const std::filesystem::path& file, std::string message) {
    auto& told = Problems()[file.string()];
    if (told.insert(message).second)
        Debug::LogWarningf("{}", message);
}

bool HasProblems(const std::filesystem::path& file) {
    const auto found = Problems().find(file.string());
    return found != Problems().end() && !found->second.empty();
}

// The file's members, or an empty store when it is absent; nothing, after a warning, when it cannot be
// read.
std::optional<SaveStore> Open(const std::filesystem::path& file) {
    try {
        return SaveStore(file, SaveStore::Access::Write);
    } catch (const Error& error) {
        WarnOnce(file, fmt::format("{}; the settings keep their defaults, and the file stays as it is until "
                                   "a setting is changed",
                                   error.what()));
        return std::nullopt;
    }
}

} // namespace

std::filesystem::path Settings::FilePath() {
    return DataFolder::Path() / "Settings.json";
}

bool Settings::HasKey(std::string_view key) {
    const std::optional<SaveStore> store = Open(FilePath());
    return store && store->HasKey(key);
}

std::int32_t Settings::GetInt(std::string_view key, std::int32_t defaultValue, std::int32_t lowest,
                              std::int32_t highest) {
    const std::filesystem::path file = FilePath();
    const std::optional<SaveStore> store = Open(file);
    if (!store || !store->HasKey(key))
        return defaultValue;
    std::int32_t value = defaultValue;
    try {
        value = store->Read<std::int32_t>(key);
    } catch (const Error& error) {
        WarnOnce(file, fmt::format("{}; using {}", error.what(), defaultValue));
        return defaultValue;
    }
    if (value < lowest || value > highest) {
        WarnOnce(file, fmt::format("Settings file '{}': key '{}' holds {}, not between {} and {}; using {}",
                                   file.string(), key, value, lowest, highest, defaultValue));
        return defaultValue;
    }
    return value;
}

void Settings::SetInt(std::string_view key, std::int32_t value) {
    const std::filesystem::path file = FilePath();
    std::optional<SaveStore> store = Open(file);
    if (!store || HasProblems(file))
        return;
    store->Write(key, value);
    store->Commit();
}

void Settings::SetChoices(std::span<const Value> values) {
    const std::filesystem::path file = FilePath();
    std::optional<SaveStore> store = Open(file);
    if (!store)
        store.emplace(file, SaveStore::Access::Write, "{}");
    for (const Value& choice : values)
        store->Write(choice.key, choice.value);
    store->Commit();
    // The file is now the game's own again.
    Problems().erase(file.string());
}

} // namespace Platform
