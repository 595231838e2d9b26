/*
 * Loads text resources by a relative path without extension, looked up below one process-wide
 * root. SetRoot has to run before the first LoadText; a path that fits no known extension gives an
 * empty optional, while a bad path, an unset root or a failed read throws.
 */
#include "platform/io/Resources.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "platform/base/Error.h"

namespace Platform {

namespace {

// The order decides when several files share a name: the .csv one wins over .txt and .json.
constexpr std::array<std::string_view, 3> Extensions = {".csv", ".txt", ".json"};

// Reads the whole file as it stands; line ends and any byte-order mark are left to the reader.
std::string ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream stream(file, std::ios::binary);
    // On an error file_size returns the largest value of its type, so the length is forced to 0
    // rather than allocated.
    std::string text(error ? 0 : size, '\0');
    // A file that shrank after it was measured gives a short read, which sets the fail state and
    // throws.
    if (error || !stream.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw Error("Resource file '" + file.string() + "' cannot be read");
    return text;
}

} // namespace

void Resources::SetRoot(std::filesystem::path root) {
    if (root.empty())
        throw Error("The resource root cannot be empty");
    CurrentRoot() = std::move(root);
}

const std::filesystem::path& Resources::Root() {
    return CurrentRoot();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const std::filesystem::path relative(path);
    if (path.empty())
        throw Error("A resource path cannot be empty");
    if (relative.has_root_path())
        throw Error("Resource path '" + std::string(path) + "' must be relative to the resource root");
    // Compares whole path parts, so "a..b" is accepted while "a/../b" is refused.
    for (const std::filesystem::path& part : relative)
        if (part == "..")
            throw Error("Resource path '" + std::string(path) + "' must not leave the resource root");

    if (Root().empty())
        throw Error("Resource '" + std::string(path) +
                    "' cannot be loaded: the program gave no resource folder");
    for (const std::string_view extension : Extensions) {
        std::filesystem::path file = Root() / relative;
        // Appends instead of replacing: "maps/level.1" becomes "maps/level.1.csv".
        file += extension;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error))
            return ReadFile(file);
    }
    return std::nullopt;
}

std::filesystem::path& Resources::CurrentRoot() {
    static std::filesystem::path root;
    return root;
}

} // namespace Platform
