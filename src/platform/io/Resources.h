#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Text resources shipped with the game, addressed by a path relative to the resource root and without
// extension ("GameData/Trails"). The program gives the root at start (SetRoot); until then there is none
// and loading is an error.
class Resources {
public:
    // The root must not be empty.
    static void SetRoot(std::filesystem::path root);
    // Empty until set.
    static const std::filesystem::path& Root();

    // The bytes of <root>/<path> with the first of the extensions .csv, .txt and .json that names a file,
    // or none when no such file exists. A path that could leave the root (absolute, or with a ".."
    // part) and a file that exists but cannot be read are errors.
    static std::optional<std::string> LoadText(std::string_view path);

private:
    static std::filesystem::path& CurrentRoot();
};

} // namespace Platform
