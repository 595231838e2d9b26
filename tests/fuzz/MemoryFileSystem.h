/*
 * Keeps files as strings in a map keyed by path, standing in for the disk behind the platform's
 * file layer. A commit opens a temporary beside its target, appends to it and renames it over the
 * target, so the target's old text stays until the rename. Tests seed files with Put and inspect
 * results with Find.
 */
#pragma once

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "platform/io/FileSystem.h"

namespace Testing {

// A file layer held in memory: fast enough to read and commit a save store millions of times, and it
// never touches the disk. One temporary file can be open at a time; folders always exist.
class MemoryFileSystem : public Platform::FileSystem {
public:
    void Put(const std::filesystem::path& file, std::string text) { m_Files[file] = std::move(text); }
    // The pointer refers to the stored string itself, so removing or renaming the file leaves it
    // dangling. Null means no such file.
    const std::string* Find(const std::filesystem::path& file) const {
        const auto found = m_Files.find(file);
        return found == m_Files.end() ? nullptr : &found->second;
    }

protected:
    std::error_code ReadWhole(const std::filesystem::path& file, std::string& text,
                              std::size_t limit) override {
        const std::string* found = Find(file);
        if (!found)
            return {ENOENT, std::system_category()};
        // A file of exactly the limit is still read; on either refusal the caller's text is left
        // untouched.
        if (found->size() > limit)
            return {static_cast<int>(ReadRefusal::TooLarge), ReadCategory()};
        text = *found;
        return {};
    }
    std::error_code Stat(const std::filesystem::path& path, bool& exists) override {
        exists = m_Files.contains(path);
        return {};
    }
    std::error_code MakeFolders(const std::filesystem::path&) override { return {}; }
    std::error_code OpenTemporary(const std::filesystem::path& target, std::filesystem::path& temp,
                                  int& descriptor) override {
        temp = target;
        temp += ".tmp";
        // Creates the entry or empties a leftover one, so writes start from nothing: Player.json
        // is written through Player.json.tmp.
        m_Files[temp].clear();
        m_Open = temp;
        descriptor = OpenDescriptor;
        return {};
    }
    std::error_code WriteSome(int descriptor, std::string_view bytes, std::size_t& written) override {
        if (descriptor != OpenDescriptor)
            return {EBADF, std::system_category()};
        m_Files[m_Open].append(bytes);
        // Everything is taken in one call, so callers never see a partial write here.
        written = bytes.size();
        return {};
    }
    std::error_code SyncFile(int) override { return {}; }
    std::error_code CloseFile(int) override { return {}; }
    std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
        const auto found = m_Files.find(from);
        if (found == m_Files.end())
            return {ENOENT, std::system_category()};
        m_Files[to] = std::move(found->second);
        m_Files.erase(from);
        return {};
    }
    std::error_code SyncFolder(const std::filesystem::path&) override { return {}; }
    std::error_code RemoveFile(const std::filesystem::path& file) override {
        m_Files.erase(file);
        return {};
    }

private:
    static constexpr int OpenDescriptor = 1000;

    std::map<std::filesystem::path, std::string> m_Files;
    // Where WriteSome appends. Every open returns the same descriptor, so a second open would
    // redirect the first one's writes.
    std::filesystem::path m_Open;
};

} // namespace Testing
