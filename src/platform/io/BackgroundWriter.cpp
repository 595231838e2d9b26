/*
 * Hands file writes to one worker thread through a queue under a mutex and records how each write
 * carried out went. WriteReusing queues a job, Run takes the oldest, writes it and stores the
 * outcome, and TakeOutcomes moves the results to the caller. Finished jobs return to m_FreeSlots,
 * where TakeSlot finds path and text buffers to use again. Before StartThread the queue stays
 * empty and WriteReusing does the write itself.
 */
#include "platform/io/BackgroundWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/io/FileSystem.h"

namespace Platform {

BackgroundWriter::~BackgroundWriter() {
    WaitForAll();
    if (!m_Thread.joinable())
        return;
    {
        // Set under the lock so that Run cannot check m_Stopping, miss the change and then sleep
        // through the notify.
        const std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_one();
    m_Thread.join();
}

void BackgroundWriter::StartThread() {
    if (m_Thread.joinable())
        return;
    m_Jobs.reserve(KeptSlots);
    m_FreeSlots.reserve(KeptSlots);
    m_Thread = std::thread([this] { Run(); });
}

void BackgroundWriter::Write(FileSystem& files, const std::filesystem::path& file, std::string text) {
    WriteReusing(files, file, text);
}

void BackgroundWriter::WriteReusing(FileSystem& files, const std::filesystem::path& file, std::string& text) {
    if (!m_Thread.joinable()) {
        Record(WriteNow(files, file, text));
        return;
    }
    {
        // m_Jobs leaves out the write under way, which is never replaced. With A1 and B1 waiting,
        // A2 is appended and A3 then takes the place of A2, so the disk gets A1, B1, A3.
        const std::lock_guard lock(m_Mutex);
        // The newer text of a write not yet under way replaces the older, which never reaches the disk.
        Job& job = !m_Jobs.empty() && m_Jobs.back().file == file ? m_Jobs.back()
                                                                 : m_Jobs.emplace_back(TakeSlot(file));
        job.files = &files;
        job.text.swap(text);
    }
    m_Wake.notify_one();
}

void BackgroundWriter::KeepSlot(const std::filesystem::path& file) {
    if (!m_Thread.joinable())
        return;
    const std::lock_guard lock(m_Mutex);
    // Room beyond the jobs already waiting, so that the emplace_back in WriteReusing need not grow
    // the list.
    m_Jobs.reserve(m_Jobs.size() + KeptSlots);
    // First in the list: a write of another file takes the last.
    const auto kept = std::find_if(m_FreeSlots.begin(), m_FreeSlots.end(),
                                   [&](const Job& slot) { return slot.file.native() == file.native(); });
    if (kept != m_FreeSlots.end()) {
        if (kept != m_FreeSlots.begin())
            std::swap(*kept, m_FreeSlots.front());
        return;
    }
    Job slot;
    slot.file = file;
    m_FreeSlots.insert(m_FreeSlots.begin(), std::move(slot));
}

void BackgroundWriter::WaitFor(const std::filesystem::path& file) {
    std::unique_lock lock(m_Mutex);
    m_Finished.wait(lock, [&] { return !Pending(file); });
}

void BackgroundWriter::WaitForAll() {
    std::unique_lock lock(m_Mutex);
    m_Finished.wait(lock, [&] { return m_Jobs.empty() && m_Writing.file.empty(); });
}

bool BackgroundWriter::PendingText(const std::filesystem::path& file, std::string& out) {
    if (!m_Thread.joinable() || file.empty())
        return false;
    const std::lock_guard lock(m_Mutex);
    // Newest first: with A1, B1, A2 waiting this finds A2. The write under way was handed in
    // before all of these, so it is looked at last.
    for (auto job = m_Jobs.rbegin(); job != m_Jobs.rend(); ++job)
        if (job->file == file) {
            out = job->text;
            return true;
        }
    if (m_Writing.file != file)
        return false;
    out = m_Writing.text;
    return true;
}

void BackgroundWriter::TakeOutcomes(std::vector<Outcome>& out) {
    if (!m_HasOutcomes.load(std::memory_order_acquire))
        return;
    const std::lock_guard lock(m_Mutex);
    for (Outcome& outcome : m_Outcomes)
        out.push_back(std::move(outcome));
    m_Outcomes.clear();
    // Cleared under the lock that Run holds when it sets the flag, so no outcome can arrive
    // between the two lines and lose its signal.
    m_HasOutcomes.store(false, std::memory_order_release);
}

void BackgroundWriter::Run() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        // Asked to stop, the thread still writes what is waiting.
        m_Wake.wait(lock, [&] { return m_Stopping || !m_Jobs.empty(); });
        if (m_Jobs.empty())
            return;
        m_Writing = std::move(m_Jobs.front());
        m_Jobs.erase(m_Jobs.begin());
        // The disk write runs without the lock, so callers can queue more meanwhile; m_Writing
        // keeps the job visible to Pending and PendingText.
        lock.unlock();
        // Only this thread changes m_Writing, and others only read it under the lock.
        Outcome outcome = WriteNow(*m_Writing.files, m_Writing.file, m_Writing.text);
        lock.lock();
        if (m_FreeSlots.size() < KeptSlots)
            m_FreeSlots.push_back(std::move(m_Writing));
        // The empty path tells WaitForAll that nothing is under way. The outcome is stored before
        // the lock is let go, so it is already recorded when a waiting caller returns.
        m_Writing = Job{};
        m_Outcomes.push_back(std::move(outcome));
        m_HasOutcomes.store(true, std::memory_order_release);
        m_Finished.notify_all();
    }
}

BackgroundWriter::Outcome BackgroundWriter::WriteNow(FileSystem& files, const std::filesystem::path& file,
                                                     std::string_view text) {
    Outcome outcome{file, {}};
    try {
        files.WriteAtomic(file, text);
    } catch (const std::exception& error) {
        outcome.error = error.what();
        // An empty error means success, so a failure without a message gets one here.
        if (outcome.error.empty())
            outcome.error = "cannot write '" + file.string() + "'";
    }
    return outcome;
}

bool BackgroundWriter::Pending(const std::filesystem::path& file) const {
    if (m_Writing.file == file)
        return true;
    for (const Job& job : m_Jobs)
        if (job.file == file)
            return true;
    return false;
}

void BackgroundWriter::Record(Outcome outcome) {
    const std::lock_guard lock(m_Mutex);
    m_Outcomes.push_back(std::move(outcome));
    m_HasOutcomes.store(true, std::memory_order_release);
}

BackgroundWriter::Job BackgroundWriter::TakeSlot(const std::filesystem::path& file) {
    Job slot;
    if (!m_FreeSlots.empty()) {
        // Searched from the back, since KeepSlot puts its slot at the front. A match is swapped to
        // the back to be popped; without one the last slot goes, whatever path it held.
        const auto same = std::find_if(m_FreeSlots.rbegin(), m_FreeSlots.rend(),
                                       [&](const Job& free) { return free.file.native() == file.native(); });
        if (same != m_FreeSlots.rbegin() && same != m_FreeSlots.rend())
            std::swap(*same, m_FreeSlots.back());
        slot = std::move(m_FreeSlots.back());
        m_FreeSlots.pop_back();
    }
    if (slot.file.native() != file.native())
        slot.file = file;
    return slot;
}

} // namespace Platform
