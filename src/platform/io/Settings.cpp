/*
 * Reads and writes integer settings through a SaveStore opened for the length of one call, so no
 * state is kept between calls.
 */
#include "platform/io/Settings.h"

#include "platform/io/DataFolder.h"
#include "platform/io/FileSystem.h"
#include "platform/io/SaveStore.h"

namespace Platform {

std::filesystem::path Settings::FilePath() {
    return DataFolder::Path() / "Settings.json";
}

bool Settings::HasKey(std::string_view key) {
    const std::filesystem::path file = FilePath();
    // The existence test must come first, because opening a reader on a missing file throws.
    return FileSystem::Current().Exists(file) && SaveStore(file, SaveStore::Access::Read).HasKey(key);
}

std::int32_t Settings::GetInt(std::string_view key, std::int32_t defaultValue) {
    const std::filesystem::path file = FilePath();
    if (!FileSystem::Current().Exists(file))
        return defaultValue;
    const SaveStore store(file, SaveStore::Access::Read);
    return store.HasKey(key) ? store.Read<std::int32_t>(key) : defaultValue;
}

void Settings::SetInt(std::string_view key, std::int32_t value) {
    // The writer loads the present file first, so the other keys survive the commit.
    SaveStore store(FilePath(), SaveStore::Access::Write);
    store.Write(key, value);
    store.Commit();
}

} // namespace Platform
