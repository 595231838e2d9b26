#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform {

// The per-user folder where the game keeps what it stores: $XDG_DATA_HOME/<organisation>/<application>/
// when XDG_DATA_HOME is set to an absolute path, else $HOME/.local/share/<organisation>/<application>/.
// The program's --data-dir replaces it. Paths end in a separator.
class DataFolder {
public:
    static constexpr std::string_view DefaultOrganisation = "Streakline";
    static constexpr std::string_view DefaultApplication = "Streakline";

    // Where the folder lies by the environment, without touching the disk. Throws when neither variable
    // gives a place or a name is unusable (an empty application, a separator in a name).
    static std::filesystem::path Locate(std::string_view organisation = DefaultOrganisation,
                                        std::string_view application = DefaultApplication);
    // The folder in use, the override when set, created through the file layer when missing.
    static std::filesystem::path Path(std::string_view organisation = DefaultOrganisation,
                                      std::string_view application = DefaultApplication);

    // A relative override is taken from the current folder; an empty path clears the override.
    static void SetOverride(const std::filesystem::path& folder);
    static const std::optional<std::filesystem::path>& Override() { return OverrideSlot(); }

private:
    static std::optional<std::filesystem::path>& OverrideSlot();
};

} // namespace Platform
