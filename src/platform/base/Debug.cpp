/*
 * Sends each log line to the installed sink, or to stderr when there is none. Write and SetSink
 * share one mutex, so a sink is never swapped while it runs.
 */
#include "platform/base/Debug.h"

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}

// Lines may come from more than one thread (the background writer's warnings); one at a time.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
} // namespace

void Debug::Log(std::string_view line) {
    Write(Level::Info, line);
}

void Debug::LogWarning(std::string_view line) {
    Write(Level::Warning, line);
}

void Debug::LogError(std::string_view line) {
    Write(Level::Error, line);
}

Debug::Sink Debug::SetSink(Sink sink) {
    const std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Debug::Write(Level level, std::string_view line) {
    const std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        // The mutex is held during this call and is not recursive, so a sink must not log or call
        // SetSink itself.
        CurrentSink()(level, line);
        return;
    }
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

} // namespace Platform
