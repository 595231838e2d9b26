#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace Platform {

// The one way the game reads and writes files, so tests can make any step fail. The protected steps
// report a failure through their error code and never throw; the public operations turn a failure into
// an Error naming the file, the step and the system error. The steps of this class are plain POSIX calls;
// a test layer derives from it and overrides the steps it wants to break.
class FileSystem {
public:
    enum class Step { Read, Exists, CreateFolders, OpenTemp, Write, Sync, Close, Rename, SyncFolder, Remove };

    // Puts a layer in place for its lifetime and restores the previous one after.
    class Replacement {
    public:
        explicit Replacement(FileSystem& layer);
        ~Replacement();
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;

    private:
        FileSystem* m_Previous;
    };

    FileSystem() = default;
    virtual ~FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // The process's file layer: the POSIX one unless a test replaced it.
    static FileSystem& Current();
    [[nodiscard]] static Replacement Replace(FileSystem& layer) { return Replacement(layer); }
    static std::string_view StepName(Step step);

    // Nothing the game reads comes near this; a larger file is refused before it is taken in whole.
    static constexpr std::size_t ReadLimit = std::size_t{1} << 20;
    // The errors of a read refused for what the file is, beside the system's own.
    static const std::error_category& ReadCategory();
    enum class ReadRefusal { NotRegularFile = 1, TooLarge };

    // The whole text of a regular file of at most ReadLimit bytes. Anything else (a device, a pipe, a
    // folder) is refused without waiting on it.
    std::string ReadText(const std::filesystem::path& file);
    bool Exists(const std::filesystem::path& path);
    void CreateFolders(const std::filesystem::path& folder);
    // Writes the whole text to a temporary file in the same folder, syncs it, renames it over the old
    // file and syncs the folder. A failing step before the rename removes the temporary file and leaves
    // the old file as it was; a failing folder sync comes after the rename, so the new text is then in
    // place but may not survive a power loss. Either way it throws once; no step is retried.
    void WriteAtomic(const std::filesystem::path& file, std::string_view text);
    // Removes the file and syncs its folder, so the removal outlasts a power loss; throws once, naming the
    // file and the step. A missing file is an error too.
    void Remove(const std::filesystem::path& file);

    // Removes the temporary files that WriteAtomic left beside `file` when a process crashed before its
    // rename: those of this process and of processes that no longer run (another one may be writing). A
    // file that cannot be removed is reported as a warning; returns how many were removed.
    int RemoveStaleTemporaries(const std::filesystem::path& file);

protected:
    // Reads at most `limit` bytes; a larger file or one that is not regular is a ReadRefusal.
    virtual std::error_code ReadWhole(const std::filesystem::path& file, std::string& text,
                                      std::size_t limit);
    virtual std::error_code Stat(const std::filesystem::path& path, bool& exists);
    virtual std::error_code MakeFolders(const std::filesystem::path& folder);
    // Creates a new, empty file next to `target` that no one else uses.
    virtual std::error_code OpenTemporary(const std::filesystem::path& target, std::filesystem::path& temp,
                                          int& descriptor);
    // Writes some of the bytes; `written` may fall short of their count, as on a full disk.
    virtual std::error_code WriteSome(int descriptor, std::string_view bytes, std::size_t& written);
    virtual std::error_code SyncFile(int descriptor);
    virtual std::error_code CloseFile(int descriptor);
    virtual std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual std::error_code SyncFolder(const std::filesystem::path& folder);
    virtual std::error_code RemoveFile(const std::filesystem::path& file);

private:
    static FileSystem*& CurrentSlot();
};

} // namespace Platform
