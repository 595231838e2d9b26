#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/io/FileSystem.h"

namespace Testing {

// A real file layer that numbers every step that changes the disk (making a folder, opening a temporary
// file, a write, a sync, a close, a rename, a folder sync, a removal). It can stand for a process killed
// just before a chosen change, by copying a folder as the disk holds it at that moment while the run goes
// on (the copy is what a restart would find), and it can make a chosen change fail. A kill keeps what
// the process wrote, so the syncs are counted but not made, which keeps long loops of runs quick.
class CrashingFileSystem : public Platform::FileSystem {
public:
    // Before change `change` (1 = the next), `folder` is copied to `copy`, which must not exist yet.
    void CrashBefore(int change, std::filesystem::path folder, std::filesystem::path copy) {
        m_CrashAt = m_Changes + change;
        m_Folder = std::move(folder);
        m_Copy = std::move(copy);
    }
    // Change `change` from now on (1 = the next) fails with `error`; each call adds one failing change,
    // so a step and the undoing of it can both fail.
    void FailChange(int change, int error = EIO) { m_Failures.emplace_back(m_Changes + change, error); }
    int Changes() const { return m_Changes; }

protected:
    std::error_code MakeFolders(const std::filesystem::path& folder) override {
        if (const std::error_code error = Change())
            return error;
        return FileSystem::MakeFolders(folder);
    }
    std::error_code OpenTemporary(const std::filesystem::path& target, std::filesystem::path& temp,
                                  int& descriptor) override {
        if (const std::error_code error = Change())
            return error;
        return FileSystem::OpenTemporary(target, temp, descriptor);
    }
    std::error_code WriteSome(int descriptor, std::string_view bytes, std::size_t& written) override {
        written = 0;
        if (const std::error_code error = Change())
            return error;
        return FileSystem::WriteSome(descriptor, bytes, written);
    }
    std::error_code SyncFile(int descriptor) override {
        static_cast<void>(descriptor);
        return Change();
    }
    std::error_code CloseFile(int descriptor) override {
        // A failing close still releases the descriptor, as on Linux.
        if (const std::error_code error = Change()) {
            FileSystem::CloseFile(descriptor);
            return error;
        }
        return FileSystem::CloseFile(descriptor);
    }
    std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (const std::error_code error = Change())
            return error;
        return FileSystem::RenameFile(from, to);
    }
    std::error_code SyncFolder(const std::filesystem::path& folder) override {
        static_cast<void>(folder);
        return Change();
    }
    std::error_code RemoveFile(const std::filesystem::path& file) override {
        if (const std::error_code error = Change())
            return error;
        return FileSystem::RemoveFile(file);
    }

private:
    std::error_code Change() {
        ++m_Changes;
        if (m_Changes == m_CrashAt)
            std::filesystem::copy(m_Folder, m_Copy, std::filesystem::copy_options::recursive);
        for (const auto& [failing, error] : m_Failures)
            if (m_Changes == failing)
                return {error, std::system_category()};
        return {};
    }

    int m_Changes = 0;
    int m_CrashAt = 0;
    // The numbers of the changes that fail, with their errors.
    std::vector<std::pair<int, int>> m_Failures;
    std::filesystem::path m_Folder;
    std::filesystem::path m_Copy;
};

} // namespace Testing
