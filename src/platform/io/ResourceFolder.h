#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Finds the folder that holds the game's resources, so the program runs from wherever it was put: the
// folder the player names wins; else, in order, beside the executable (<exe>/resources, as a build or an
// unpacked folder lays it out), the install beside it (<exe>/../share/<application>), each folder of
// $XDG_DATA_DIRS (/usr/local/share:/usr/share when unset) with <application> added, and the data folder
// of the prefix the program was built for. A folder holds the data when it has the marker in it.
class ResourceFolder {
public:
    struct Places {
        std::string application;
        // A path inside a resource folder that only a folder of the game's data has.
        std::filesystem::path marker;
        std::optional<std::filesystem::path> chosen;
        // Empty when unknown: nothing is looked for beside the executable then.
        std::filesystem::path executableFolder;
        // The value of XDG_DATA_DIRS; relative entries are skipped, as the variable's readers agree.
        std::optional<std::string> dataDirs;
        std::filesystem::path installedDataFolder;
    };

    // Every folder looked at, in order, without duplicates; only the chosen one when there is one.
    static std::vector<std::filesystem::path> Candidates(const Places& places);
    // The first candidate that holds the data. Throws Error naming every folder tried when none does.
    static std::filesystem::path Find(const Places& places);
    // The folder of the running program by /proc/self/exe; empty when the system does not tell.
    static std::filesystem::path ExecutableFolder();
};

} // namespace Platform
