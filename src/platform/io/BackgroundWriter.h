#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform {

class FileSystem;

// Whole-file atomic writes (FileSystem::WriteAtomic) that keep the disk's waits off the game thread, so a
// save point costs a frame no more than putting its text together. Writes happen one at a time, in the
// order they were handed in; what each came to reaches the game thread through TakeOutcomes, never a
// callback on the writing thread.
//
// A write handed in while the last one waiting is of the same file takes that one's place: of saves of
// one file in a row only the newest reaches the disk, and the replaced ones have no outcome of their own
// (theirs is the newest's, so a failure of it is told, and an earlier failure is taken back only by a
// write that reached the disk). A write of another file in between keeps the one before it, so the files
// pass only through states that every write in its order would pass through.
//
// Until StartThread each Write writes at once and its outcome is waiting when it returns, which is how
// tests drive it. Destruction waits for every write handed in.
class BackgroundWriter {
public:
    struct Outcome {
        std::filesystem::path file;
        // Empty when the text reached the file; otherwise the error, which names the file and the step.
        std::string error;
    };

    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // From now on writes go to a thread of their own. Once is enough; a second call changes nothing.
    void StartThread();
    bool Threaded() const { return m_Thread.joinable(); }

    // The layer must outlive the write: until WaitFor(file) or WaitForAll returns.
    void Write(FileSystem& files, const std::filesystem::path& file, std::string text);
    // Write, taking the text by swapping: `text` comes back holding the buffer of an earlier write (what
    // it holds is unspecified), to put the next text together in. With a slot kept for `file` (KeepSlot)
    // this allocates nothing on the calling thread.
    void WriteReusing(FileSystem& files, const std::filesystem::path& file, std::string& text);
    // Keeps a free slot that holds `file`'s path, and room in the queue, for the next write of `file`;
    // only a write of another file that finds no other free slot takes it. Nothing to keep until
    // StartThread.
    void KeepSlot(const std::filesystem::path& file);
    // Returns once no write of `file` is waiting or under way, so a read sees the newest text.
    void WaitFor(const std::filesystem::path& file);
    void WaitForAll();
    // The text of the newest write of `file` still waiting or under way, into `out`; false when none is.
    // It is what the file will hold unless that write fails.
    bool PendingText(const std::filesystem::path& file, std::string& out);
    // Appends the outcomes of the writes finished since the last call, oldest first. Takes no lock
    // while none finished.
    void TakeOutcomes(std::vector<Outcome>& out);
    // Whether TakeOutcomes has anything to give; cheap enough for every frame.
    bool HasOutcomes() const { return m_HasOutcomes.load(std::memory_order_acquire); }

private:
    // A write, in a slot that keeps the room of its path and text for a later write.
    struct Job {
        FileSystem* files = nullptr;
        std::filesystem::path file;
        std::string text;
    };
    // Free slots kept after their write; the queue has room for as many.
    static constexpr std::size_t KeptSlots = 4;

    void Run();
    static Outcome WriteNow(FileSystem& files, const std::filesystem::path& file, std::string_view text);
    bool Pending(const std::filesystem::path& file) const;
    void Record(Outcome outcome);
    // A free slot holding `file`'s path: one that holds it already where there is one. Under the lock.
    Job TakeSlot(const std::filesystem::path& file);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Finished;
    // Oldest first; no two in a row are of one file.
    std::vector<Job> m_Jobs;
    std::vector<Job> m_FreeSlots;
    // The write under way on the thread; its file is empty between writes.
    Job m_Writing;
    std::vector<Outcome> m_Outcomes;
    std::atomic<bool> m_HasOutcomes{false};
    // Set by the destructor under the lock: the thread writes what is waiting, then ends.
    bool m_Stopping = false;
    std::thread m_Thread;
};

} // namespace Platform
