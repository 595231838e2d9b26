#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The per-user folder where the game keeps what it stores: $XDG_DATA_HOME/<organisation>/<application>/
// when XDG_DATA_HOME is set to an absolute path, else $HOME/.local/share/<organisation>/<application>/.
// The program's --data-dir replaces it. Paths end in a separator. The names are the program's: it gives
// them once at start (SetApplication), before anything is stored.
class DataFolder {
public:
    static void SetApplication(std::string organisation, std::string application);

    // Where the folder lies by the environment, without touching the disk. Throws when neither variable
    // gives a place or a name is unusable (an empty application, a separator in a name). Without names,
    // the ones given to SetApplication; none given is an error.
    static std::filesystem::path Locate();
    static std::filesystem::path Locate(std::string_view organisation, std::string_view application);
    // The folder in use, the override when set, created through the file layer when missing.
    static std::filesystem::path Path();

    // A relative override is taken from the current folder; an empty path clears the override.
    static void SetOverride(const std::filesystem::path& folder);
    static const std::optional<std::filesystem::path>& Override() { return OverrideSlot(); }

private:
    struct Names {
        std::string organisation;
        std::string application;
    };
    static std::optional<std::filesystem::path>& OverrideSlot();
    static std::optional<Names>& NamesSlot();
};

} // namespace Platform
