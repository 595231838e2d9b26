/*
 * Builds an ordered list of folders from the given Places and picks the first one that contains
 * the marker. Candidates works on paths alone, while Find and ExecutableFolder ask the disk; the
 * caller fills in Places, the environment's value included.
 */
#include "platform/io/ResourceFolder.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/base/Error.h"

namespace Platform {

namespace {

constexpr std::string_view DefaultDataDirs = "/usr/local/share:/usr/share";

// Normalising first lets spellings such as "/usr/share/./game" and "/usr/share/game" count as one;
// the earlier position is kept.
void Add(std::vector<std::filesystem::path>& folders, std::filesystem::path folder) {
    folder = folder.lexically_normal();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(std::move(folder));
}

} // namespace

std::vector<std::filesystem::path> ResourceFolder::Candidates(const Places& places) {
    std::vector<std::filesystem::path> folders;
    if (places.chosen) {
        Add(folders, *places.chosen);
        return folders;
    }
    if (!places.executableFolder.empty()) {
        Add(folders, places.executableFolder / "resources");
        Add(folders, places.executableFolder.parent_path() / "share" / places.application);
    }
    const std::string_view dataDirs =
        places.dataDirs && !places.dataDirs->empty() ? std::string_view(*places.dataDirs) : DefaultDataDirs;
    // For "/a:/b" the rounds cut 0 to 2 and 3 to 5, then start becomes 6 and passes the size. With
    // no further colon, find gives npos, which min brings down to the size. Empty entries are not
    // absolute and drop out below.
    for (std::size_t start = 0; start <= dataDirs.size();) {
        const std::size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
        const std::filesystem::path entry(dataDirs.substr(start, end - start));
        if (entry.is_absolute())
            Add(folders, entry / places.application);
        start = end + 1;
    }
    if (!places.installedDataFolder.empty())
        Add(folders, places.installedDataFolder / places.application);
    return folders;
}

std::filesystem::path ResourceFolder::Find(const Places& places) {
    const std::vector<std::filesystem::path> folders = Candidates(places);
    std::string tried;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        // With the error code, a folder that cannot be examined counts as one without the marker,
        // and the search goes on. A chosen folder is tested too.
        if (std::filesystem::exists(folder / places.marker, error))
            return folder;
        tried += "\n  " + folder.string();
    }
    throw Error("The game's data (" + places.marker.string() + ") is in none of the folders tried:" + tried +
                "\nName the folder that holds it with --resources.");
}

std::filesystem::path ResourceFolder::ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace Platform
