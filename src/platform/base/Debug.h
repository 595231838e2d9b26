#pragma once

#include <functional>
#include <string_view>

#include <fmt/format.h>

namespace Platform {

// The engine's debug log: plain lines to stderr. Tests install a sink to capture them. Any thread may
// log; lines are written one at a time.
class Debug {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);
    static void LogError(std::string_view line);

    template <typename... Args> static void Logf(fmt::format_string<Args...> format, Args&&... args) {
        Log(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> static void LogWarningf(fmt::format_string<Args...> format, Args&&... args) {
        LogWarning(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args> static void LogErrorf(fmt::format_string<Args...> format, Args&&... args) {
        LogError(fmt::format(format, std::forward<Args>(args)...));
    }

    // Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);

private:
    static void Write(Level level, std::string_view line);
};

} // namespace Platform
