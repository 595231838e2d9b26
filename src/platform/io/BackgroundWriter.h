#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform {

class FileSystem;

// Whole-file atomic writes (FileSystem::WriteAtomic) that keep the disk's waits off the game thread, so a
// save point costs a frame no more than putting its text together. Writes happen one at a time, in the
// order they were handed in; what each came to reaches the game thread through TakeOutcomes, never a
// callback on the writing thread.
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
    void Write(FileSystem& files, std::filesystem::path file, std::string text);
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
    struct Job {
        FileSystem* files = nullptr;
        std::filesystem::path file;
        std::string text;
    };

    void Run(std::stop_token stop);
    static Outcome WriteNow(const Job& job);
    bool Pending(const std::filesystem::path& file) const;
    void Record(Outcome outcome);

    std::mutex m_Mutex;
    std::condition_variable_any m_Wake;
    std::condition_variable m_Finished;
    std::deque<Job> m_Jobs;
    // The write under way on the thread; its file is empty between writes.
    Job m_Writing;
    std::vector<Outcome> m_Outcomes;
    std::atomic<bool> m_HasOutcomes{false};
    // Last, so it stops (after writing what is waiting) before the members it uses go.
    std::jthread m_Thread;
};

} // namespace Platform
