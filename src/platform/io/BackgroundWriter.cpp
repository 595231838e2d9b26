/*
 * Queues whole-file writes and carries them out one by one, on a thread once started and on the
 * caller's otherwise. A job moves from m_Jobs to m_Writing and leaves an Outcome behind; m_Mutex
 * guards all three. m_Wake tells the thread of new jobs, m_Finished tells waiters that one ended,
 * and the atomic flag lets the game thread skip the lock when there is nothing to collect.
 */
#include "platform/io/BackgroundWriter.h"

#include <exception>

#include "platform/io/FileSystem.h"

namespace Platform {

BackgroundWriter::~BackgroundWriter() {
    // The queue drains first; the jthread member then asks its thread to stop and joins it.
    WaitForAll();
}

void BackgroundWriter::StartThread() {
    if (!m_Thread.joinable())
        m_Thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void BackgroundWriter::Write(FileSystem& files, std::filesystem::path file, std::string text) {
    Job job{&files, std::move(file), std::move(text)};
    if (!m_Thread.joinable()) {
        Record(WriteNow(job));
        return;
    }
    {
        const std::lock_guard lock(m_Mutex);
        m_Jobs.push_back(std::move(job));
    }
    m_Wake.notify_one();
}

void BackgroundWriter::WaitFor(const std::filesystem::path& file) {
    std::unique_lock lock(m_Mutex);
    m_Finished.wait(lock, [&] { return !Pending(file); });
}

void BackgroundWriter::WaitForAll() {
    std::unique_lock lock(m_Mutex);
    // Both places must be empty, as a job under way has already left the queue.
    m_Finished.wait(lock, [&] { return m_Jobs.empty() && m_Writing.file.empty(); });
}

bool BackgroundWriter::PendingText(const std::filesystem::path& file, std::string& out) {
    // An empty path would match the idle m_Writing, whose file is empty too.
    if (!m_Thread.joinable() || file.empty())
        return false;
    const std::lock_guard lock(m_Mutex);
    // Searched from the back, since the last job queued for a file holds its newest text; the
    // write under way is older than any queued one.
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
    m_HasOutcomes.store(false, std::memory_order_release);
}

void BackgroundWriter::Run(std::stop_token stop) {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        // Asked to stop, the thread still writes what is waiting.
        m_Wake.wait(lock, stop, [&] { return !m_Jobs.empty(); });
        // Jobs come before the stop request: the wait returns with an empty queue only when a stop
        // was asked for.
        if (m_Jobs.empty())
            return;
        // Taking the job and popping it happen under one lock, so a waiter cannot find it in
        // neither place.
        m_Writing = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        // The disk work runs unlocked, so Write and PendingText need not wait for it.
        lock.unlock();
        // Only this thread changes m_Writing, and others only read it under the lock.
        Outcome outcome = WriteNow(m_Writing);
        lock.lock();
        m_Writing = Job{};
        m_Outcomes.push_back(std::move(outcome));
        m_HasOutcomes.store(true, std::memory_order_release);
        m_Finished.notify_all();
    }
}

// Failures become text here, because an exception leaving the thread's function would end the
// program.
BackgroundWriter::Outcome BackgroundWriter::WriteNow(const Job& job) {
    Outcome outcome{job.file, {}};
    try {
        job.files->WriteAtomic(job.file, job.text);
    } catch (const std::exception& error) {
        outcome.error = error.what();
        // An empty error means success, so a failure without a message is given one.
        if (outcome.error.empty())
            outcome.error = "cannot write '" + job.file.string() + "'";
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

} // namespace Platform
