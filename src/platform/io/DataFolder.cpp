/*
 * Works out the per-user data folder from two process-wide settings: the program's names and an
 * optional override. Path takes the override when one is set and otherwise asks Locate, which
 * builds the folder from the environment; either way the current FileSystem layer then creates it.
 * Without an override, SetApplication has to run before Path.
 */
#include "platform/io/DataFolder.h"

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/io/FileSystem.h"

namespace Platform {

namespace {

// Unset and empty variables both come back as an empty view. The view points into the environment
// itself, so it holds until the variable is changed.
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

void CheckName(std::string_view kind, std::string_view name) {
    // A '/' would add levels, and a leading one would make the path's / operator drop the base. An
    // empty organisation passes.
    if (name.find('/') != std::string_view::npos || name == "." || name == "..")
        throw Error(fmt::format("The {} name '{}' cannot be a folder name", kind, name));
}

} // namespace

void DataFolder::SetApplication(std::string organisation, std::string application) {
    NamesSlot() = Names{std::move(organisation), std::move(application)};
}

std::filesystem::path DataFolder::Locate() {
    const std::optional<Names>& names = NamesSlot();
    if (!names)
        throw Error(
            "The data folder has no application name: the program gives it (DataFolder::SetApplication)");
    return Locate(names->organisation, names->application);
}

std::filesystem::path DataFolder::Locate(std::string_view organisation, std::string_view application) {
    if (application.empty())
        throw Error("The data folder needs an application name");
    CheckName("organisation", organisation);
    CheckName("application", application);

    std::filesystem::path base;
    const std::string_view xdg = Variable("XDG_DATA_HOME");
    const std::string_view home = Variable("HOME");
    // A relative XDG_DATA_HOME is passed over in favour of HOME.
    if (!xdg.empty() && xdg.front() == '/')
        base = std::filesystem::path(xdg);
    else if (!home.empty())
        base = std::filesystem::path(home) / ".local" / "share";
    else
        throw Error("Cannot find the data folder: neither XDG_DATA_HOME nor HOME is set");

    // An empty organisation leaves its level out.
    if (!organisation.empty())
        base /= organisation;
    // Appending "" adds the final separator: HOME=/home/u with the names Org and Game gives
    // /home/u/.local/share/Org/Game/.
    return base / application / "";
}

std::filesystem::path DataFolder::Path() {
    const std::filesystem::path folder = Override() ? *Override() : Locate();
    FileSystem::Current().CreateFolders(folder);
    return folder;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    if (folder.empty()) {
        OverrideSlot().reset();
        return;
    }
    std::error_code error;
    // Resolved now, so a later change of the current folder does not move the override.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error)
        throw Error(fmt::format("Cannot use '{}' as the data folder: {}", folder.string(), error.message()));
    // Works on the text alone, so the folder need not exist: "../data" taken from /home/u becomes
    // /home/data/.
    OverrideSlot() = absolute.lexically_normal() / "";
}

std::optional<std::filesystem::path>& DataFolder::OverrideSlot() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::optional<DataFolder::Names>& DataFolder::NamesSlot() {
    static std::optional<Names> names;
    return names;
}

} // namespace Platform
