#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "platform/io/FileSystem.h"

namespace Testing {

// A real file layer that breaks on request: a chosen call of a chosen step fails with a chosen error,
// the disk can run full, and a folder can act read-only or missing. Every step counts its calls.
class FaultyFileSystem : public Platform::FileSystem {
public:
    using Step = Platform::FileSystem::Step;
    static constexpr std::size_t StepCount = static_cast<std::size_t>(Step::Remove) + 1;

    // The `occurrence`-th call of `step` from now on (1 = the next) fails with `error`.
    void FailStep(Step step, int occurrence = 1, int error = EIO) {
        m_Faults[Index(step)] = Fault{Calls(step) + occurrence, error};
    }
    // Writes stop after this many more bytes: a short write, then "No space left on device".
    void SetDiskSpace(std::size_t bytes) { m_DiskSpace = bytes; }
    // Files in the folder can be read but nothing in it can be made, renamed or removed.
    void SetReadOnlyFolder(std::filesystem::path folder) { m_ReadOnly = std::move(folder); }
    // The folder is absent and cannot be made.
    void SetMissingFolder(std::filesystem::path folder) { m_Missing = std::move(folder); }

    int Calls(Step step) const { return m_Calls[Index(step)]; }

protected:
    std::error_code ReadWhole(const std::filesystem::path& file, std::string& text,
                              std::size_t limit) override {
        if (const std::error_code error = Enter(Step::Read, file, false))
            return error;
        return FileSystem::ReadWhole(file, text, limit);
    }
    std::error_code Stat(const std::filesystem::path& path, bool& exists) override {
        if (const std::error_code error = Enter(Step::Exists, std::nullopt, false))
            return error;
        if (Within(path, m_Missing)) {
            exists = false;
            return {};
        }
        return FileSystem::Stat(path, exists);
    }
    std::error_code MakeFolders(const std::filesystem::path& folder) override {
        if (Within(folder, m_Missing))
            return Count(Step::CreateFolders, EACCES);
        // Making a folder that is there already changes nothing, even in a read-only place.
        std::error_code ignored;
        const bool present = std::filesystem::is_directory(folder, ignored);
        if (const std::error_code error = Enter(Step::CreateFolders, folder, !present))
            return error;
        return FileSystem::MakeFolders(folder);
    }
    std::error_code OpenTemporary(const std::filesystem::path& target, std::filesystem::path& temp,
                                  int& descriptor) override {
        if (const std::error_code error = Enter(Step::OpenTemp, target, true))
            return error;
        return FileSystem::OpenTemporary(target, temp, descriptor);
    }
    std::error_code WriteSome(int descriptor, std::string_view bytes, std::size_t& written) override {
        written = 0;
        if (const std::error_code error = Enter(Step::Write, std::nullopt, false))
            return error;
        if (m_DiskSpace == 0)
            return {ENOSPC, std::system_category()};
        const std::error_code error =
            FileSystem::WriteSome(descriptor, bytes.substr(0, m_DiskSpace), written);
        m_DiskSpace -= std::min(written, m_DiskSpace);
        return error;
    }
    std::error_code SyncFile(int descriptor) override {
        if (const std::error_code error = Enter(Step::Sync, std::nullopt, false))
            return error;
        return FileSystem::SyncFile(descriptor);
    }
    std::error_code CloseFile(int descriptor) override {
        // A failing close still releases the descriptor, as on Linux.
        if (const std::error_code error = Enter(Step::Close, std::nullopt, false)) {
            FileSystem::CloseFile(descriptor);
            return error;
        }
        return FileSystem::CloseFile(descriptor);
    }
    std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (const std::error_code error = Enter(Step::Rename, to, true))
            return error;
        return FileSystem::RenameFile(from, to);
    }
    std::error_code SyncFolder(const std::filesystem::path& folder) override {
        if (const std::error_code error = Enter(Step::SyncFolder, std::nullopt, false))
            return error;
        return FileSystem::SyncFolder(folder);
    }
    std::error_code RemoveFile(const std::filesystem::path& file) override {
        if (const std::error_code error = Enter(Step::Remove, file, true))
            return error;
        return FileSystem::RemoveFile(file);
    }

private:
    struct Fault {
        int call = 0;
        int error = 0;
    };

    static std::size_t Index(Step step) { return static_cast<std::size_t>(step); }

    static bool Within(const std::filesystem::path& path,
                       const std::optional<std::filesystem::path>& folder) {
        if (!folder)
            return false;
        const std::filesystem::path relative = path.lexically_normal().lexically_relative(Trimmed(*folder));
        return !relative.empty() && *relative.begin() != "..";
    }
    static std::filesystem::path Trimmed(const std::filesystem::path& folder) {
        std::filesystem::path normal = folder.lexically_normal();
        return normal.has_filename() ? normal : normal.parent_path();
    }

    std::error_code Count(Step step, int error) {
        ++m_Calls[Index(step)];
        return {error, std::system_category()};
    }

    // Counts the call and says whether it fails: by a planned fault, or because a path it changes lies in
    // the read-only folder or one it needs lies in the missing folder.
    std::error_code Enter(Step step, const std::optional<std::filesystem::path>& path, bool changes) {
        const int call = ++m_Calls[Index(step)];
        const Fault& fault = m_Faults[Index(step)];
        if (fault.call == call)
            return {fault.error, std::system_category()};
        if (path && Within(*path, m_Missing))
            return {ENOENT, std::system_category()};
        if (path && changes && Within(*path, m_ReadOnly))
            return {EROFS, std::system_category()};
        return {};
    }

    std::array<int, StepCount> m_Calls{};
    std::array<Fault, StepCount> m_Faults{};
    std::size_t m_DiskSpace = std::numeric_limits<std::size_t>::max();
    std::optional<std::filesystem::path> m_ReadOnly;
    std::optional<std::filesystem::path> m_Missing;
};

} // namespace Testing
