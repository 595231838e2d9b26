/*
 * Reads, writes and removes files through two layers: the public operations call virtual steps,
 * which wrap POSIX calls and hand back a std::error_code, and the operations turn such a code into
 * a thrown Error. WriteAtomic runs its steps in a fixed order, passing the temporary path and the
 * open descriptor from OpenTemporary on to the later ones. RemoveStaleTemporaries parses the names
 * that OpenTemporary builds, so the two must change together. Callers reach the layer through one
 * process-wide pointer, which a Replacement swaps and puts back.
 */
#include "platform/io/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/base/Debug.h"
#include "platform/base/Error.h"

namespace Platform {

namespace {

// Must be called straight after the failing call, since a later library call may overwrite errno.
std::error_code LastError() {
    return {errno, std::system_category()};
}

// The folder a file lies in, as a path that can be opened.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare name such as "save.txt" has an empty parent, and open("") fails, so the current
    // folder stands in for it.
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

class ReadRefusalCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "read refusal"; }
    std::string message(int code) const override {
        switch (static_cast<FileSystem::ReadRefusal>(code)) {
        case FileSystem::ReadRefusal::NotRegularFile:
            return "it is not a regular file";
        case FileSystem::ReadRefusal::TooLarge:
            // The shift turns bytes into MiB: 1 << 20 bytes gives 1.
            return fmt::format("it is larger than {} MiB", FileSystem::ReadLimit >> 20);
        }
        return "it cannot be read";
    }
};

// An error_code of value 0 counts as success, so ReadRefusal has to keep starting at 1 for a
// refusal to test as an error.
std::error_code Refusal(FileSystem::ReadRefusal refusal) {
    return {static_cast<int>(refusal), FileSystem::ReadCategory()};
}

[[noreturn]] void ThrowStep(const std::filesystem::path& file, FileSystem::Step step, std::error_code error) {
    throw Error(fmt::format("Cannot write '{}': {} failed: {}", file.string(), FileSystem::StepName(step),
                            error.message()));
}

} // namespace

// Saves the layer in use before swapping, so nested replacements unwind correctly when they end in
// reverse order. The layer is not owned and has to outlive this object.
FileSystem::Replacement::Replacement(FileSystem& layer) : m_Previous(CurrentSlot()) {
    CurrentSlot() = &layer;
}

FileSystem::Replacement::~Replacement() {
    CurrentSlot() = m_Previous;
}

FileSystem& FileSystem::Current() {
    return *CurrentSlot();
}

std::string_view FileSystem::StepName(Step step) {
    switch (step) {
    case Step::Read:
        return "read";
    case Step::Exists:
        return "exists";
    case Step::CreateFolders:
        return "create folders";
    case Step::OpenTemp:
        return "open temporary file";
    case Step::Write:
        return "write";
    case Step::Sync:
        return "fsync";
    case Step::Close:
        return "close";
    case Step::Rename:
        return "rename";
    case Step::SyncFolder:
        return "fsync folder";
    case Step::Remove:
        return "remove";
    }
    return "unknown step";
}

const std::error_category& FileSystem::ReadCategory() {
    // One shared object, because error categories compare by address; a second instance would make
    // equal refusals unequal.
    static const ReadRefusalCategory category;
    return category;
}

std::string FileSystem::ReadText(const std::filesystem::path& file) {
    std::string text;
    if (const std::error_code error = ReadWhole(file, text, ReadLimit))
        throw Error(fmt::format("Cannot read '{}': {}", file.string(), error.message()));
    return text;
}

bool FileSystem::Exists(const std::filesystem::path& path) {
    bool exists = false;
    if (const std::error_code error = Stat(path, exists))
        throw Error(fmt::format("Cannot look for '{}': {}", path.string(), error.message()));
    return exists;
}

void FileSystem::CreateFolders(const std::filesystem::path& folder) {
    if (const std::error_code error = MakeFolders(folder))
        throw Error(fmt::format("Cannot create the folder '{}': {}", folder.string(), error.message()));
}

void FileSystem::WriteAtomic(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::path temp;
    int descriptor = -1;
    if (const std::error_code error = OpenTemporary(file, temp, descriptor))
        ThrowStep(file, Step::OpenTemp, error);

    // Until the rename the old file is untouched; a failure only has to clear the temporary file away.
    const auto fail = [&](Step step, std::error_code error, bool open) {
        // Closing comes first while the descriptor is still open. Its own error is dropped, so the
        // caller hears about the step that failed first.
        if (open)
            CloseFile(descriptor);
        // A failed removal is only logged, for the same reason: throwing here would hide the
        // original error.
        if (const std::error_code removeError = RemoveFile(temp))
            Debug::LogWarningf("Cannot remove the temporary file '{}': {}", temp.string(),
                               removeError.message());
        ThrowStep(file, step, error);
    };

    std::string_view rest = text;
    // A write may take only part of the text: of 10 bytes with 4 written, the next round offers
    // the remaining 6. Empty text skips the loop and yields an empty file.
    while (!rest.empty()) {
        std::size_t written = 0;
        std::error_code error = WriteSome(descriptor, rest, written);
        // Zero bytes without an error would repeat forever, and a count above what was offered
        // would make remove_prefix undefined, so both end the write as if the disk were full.
        if (!error && (written == 0 || written > rest.size()))
            error = std::make_error_code(std::errc::no_space_on_device);
        if (error)
            fail(Step::Write, error, true);
        rest.remove_prefix(written);
    }
    // The data has to reach the disk before the rename; otherwise a power loss could leave the
    // final name on a file whose contents were never stored.
    if (const std::error_code error = SyncFile(descriptor))
        fail(Step::Sync, error, true);
    // Passes false for open: the descriptor is given up even when close fails, and closing it
    // again could hit a file that another thread has just opened under the same number.
    if (const std::error_code error = CloseFile(descriptor))
        fail(Step::Close, error, false);
    if (const std::error_code error = RenameFile(temp, file))
        fail(Step::Rename, error, false);
    // The temporary name is gone after the rename, so this failure bypasses the clean-up and
    // throws directly.
    if (const std::error_code error = SyncFolder(FolderOf(file)))
        ThrowStep(file, Step::SyncFolder, error);
}

void FileSystem::Remove(const std::filesystem::path& file) {
    const auto fail = [&](Step step, std::error_code error) {
        throw Error(
            fmt::format("Cannot remove '{}': {} failed: {}", file.string(), StepName(step), error.message()));
    };
    if (const std::error_code error = RemoveFile(file))
        fail(Step::Remove, error);
    if (const std::error_code error = SyncFolder(FolderOf(file)))
        fail(Step::SyncFolder, error);
}

int FileSystem::RemoveStaleTemporaries(const std::filesystem::path& file) {
    // The names OpenTemporary makes: ".<file name>.<process>.<counter>.tmp".
    // Built in place: GCC 12 at -O3 takes "." + name + "." for an overlapping copy and refuses the
    // release build.
    std::string prefix = file.filename().string();
    prefix.insert(prefix.begin(), '.');
    prefix.push_back('.');
    const std::string_view suffix = ".tmp";
    // Cuts prefix and suffix off and reads the two numbers between them. For "save.txt" the prefix
    // is ".save.txt.", so ".save.txt.412.7.tmp" leaves "412.7": process 412, counter 7. The length
    // test keeps prefix and suffix from overlapping and demands something between them.
    const auto staleProcess = [&](std::string_view name) {
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            return false;
        name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const std::size_t dot = name.find('.');
        long process = 0;
        unsigned counter = 0;
        const std::string_view processText = name.substr(0, dot);
        const std::string_view counterText = dot == std::string_view::npos ? "" : name.substr(dot + 1);
        const auto [processEnd, processError] =
            std::from_chars(processText.data(), processText.data() + processText.size(), process);
        const auto [counterEnd, counterError] =
            std::from_chars(counterText.data(), counterText.data() + counterText.size(), counter);
        // Both numbers must use up their whole text, so "412x.7" is left alone. The process must
        // be positive and fit pid_t, because kill takes zero and negative values as process
        // groups. Only ESRCH proves that a process is gone; EPERM means it runs under another
        // user.
        if (processError != std::errc() || processEnd != processText.data() + processText.size() ||
            counterError != std::errc() || counterEnd != counterText.data() + counterText.size() ||
            process <= 0 || process > std::numeric_limits<pid_t>::max())
            return false;
        // This process writes nothing while it starts; any other process that still runs may be writing.
        return process == ::getpid() || (::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH);
    };

    std::error_code error;
    std::filesystem::directory_iterator entries(FolderOf(file), error);
    if (error) {
        // A folder that does not exist holds no leftovers, so that case stays silent.
        if (error != std::errc::no_such_file_or_directory)
            Debug::LogWarningf("Cannot look for temporary files in '{}': {}", FolderOf(file).string(),
                               error.message());
        return 0;
    }
    int removed = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        if (!staleProcess(entry.path().filename().string()))
            continue;
        if (const std::error_code removeError = RemoveFile(entry.path()))
            Debug::LogWarningf("Cannot remove the temporary file '{}': {}", entry.path().string(),
                               removeError.message());
        else
            ++removed;
    }
    return removed;
}

std::error_code FileSystem::ReadWhole(const std::filesystem::path& file, std::string& text,
                                      std::size_t limit) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return LastError();
    text.clear();
    struct stat info {};
    std::error_code error;
    // Checks the open descriptor rather than the path, so the file examined is the very one read
    // even if the name is replaced meanwhile. A folder opens without error in read mode and is
    // turned away by the type check.
    if (::fstat(descriptor, &info) != 0)
        error = LastError();
    else if (!S_ISREG(info.st_mode))
        error = Refusal(ReadRefusal::NotRegularFile);
    else if (static_cast<std::uintmax_t>(info.st_size) > limit)
        error = Refusal(ReadRefusal::TooLarge);
    char buffer[4096];
    // The file may grow while it is read: one byte past the limit is enough to know.
    while (!error) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        // A signal arrived before any data was read; nothing is lost by asking again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            error = LastError();
        if (count <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
        // A file of exactly the limit passes; one more byte refuses it.
        if (text.size() > limit)
            error = Refusal(ReadRefusal::TooLarge);
    }
    ::close(descriptor);
    // A failure midway leaves no partial text for the caller to mistake for the whole.
    if (error)
        text.clear();
    return error;
}

std::error_code FileSystem::Stat(const std::filesystem::path& path, bool& exists) {
    struct stat info {};
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    if (::stat(path.c_str(), &info) == 0) {
        exists = true;
        return {};
    }
    exists = false;
    // ENOTDIR means that a parent in the path is a file, so nothing can exist below it. Other
    // failures, such as a denied folder, leave the question open and are returned as errors.
    if (errno == ENOENT || errno == ENOTDIR)
        return {};
    return LastError();
}

std::error_code FileSystem::MakeFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error;
}

std::error_code FileSystem::OpenTemporary(const std::filesystem::path& target, std::filesystem::path& temp,
                                          int& descriptor) {
    // A hidden name next to the target, so the rename stays inside one file system.
    static std::atomic<unsigned> counter{0};
    // O_EXCL makes open fail on an existing name instead of sharing it. The atomic counter
    // separates threads; a clash can still come from a leftover of an earlier process with the
    // same number, and then the next counter value is tried, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = FolderOf(target) / fmt::format(".{}.{}.{}.tmp", target.filename().string(),
                                              static_cast<long>(::getpid()), ++counter);
        // The mode, less the umask, becomes that of the target after the rename; the old file's
        // permissions are not carried over.
        descriptor = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0)
            return {};
        if (errno != EEXIST)
            return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code FileSystem::WriteSome(int descriptor, std::string_view bytes, std::size_t& written) {
    written = 0;
    for (;;) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        // Only an interruption before the first byte is retried here; a partial count goes back to
        // the caller, which offers the rest.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LastError();
        written = static_cast<std::size_t>(count);
        return {};
    }
}

std::error_code FileSystem::SyncFile(int descriptor) {
    // Never retried: after a failed fsync the kernel may have dropped the dirty pages already.
    return ::fsync(descriptor) == 0 ? std::error_code() : LastError();
}

// Not retried on EINTR, since Linux has released the descriptor by then.
std::error_code FileSystem::CloseFile(int descriptor) {
    return ::close(descriptor) == 0 ? std::error_code() : LastError();
}

std::error_code FileSystem::RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

// A rename or removal changes the folder's entries, which syncing the file itself does not store.
std::error_code FileSystem::SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return LastError();
    // The error is taken before close, which could change errno.
    const std::error_code error = ::fsync(descriptor) == 0 ? std::error_code() : LastError();
    ::close(descriptor);
    return error;
}

std::error_code FileSystem::RemoveFile(const std::filesystem::path& file) {
    return ::unlink(file.c_str()) == 0 ? std::error_code() : LastError();
}

// Function-local statics are built on first use, so the layer is ready even for code running
// during static initialisation. Returning the pointer by reference lets Replacement exchange it.
FileSystem*& FileSystem::CurrentSlot() {
    static FileSystem posix;
    static FileSystem* current = &posix;
    return current;
}

} // namespace Platform
