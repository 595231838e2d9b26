/*
 * Swaps the process's debug sink for one that stores a copy of each message, and puts the earlier
 * sink back on destruction, so a test can count or search what was logged meanwhile.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/base/Debug.h"

namespace Testing {

// Captures the debug log for the lifetime of the object.
class LogCapture {
public:
    struct Line {
        Platform::Debug::Level level;
        std::string text;
    };

    LogCapture() {
        // The earlier sink isn't called while this one is in place. The lambda holds `this`, so
        // the object can't be copied, and nested captures must end in reverse order.
        m_Previous = Platform::Debug::SetSink([this](Platform::Debug::Level level, std::string_view text) {
            m_Lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Platform::Debug::SetSink(std::move(m_Previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_Lines; }
    int Count(Platform::Debug::Level level) const {
        int n = 0;
        for (const Line& line : m_Lines)
            n += line.level == level ? 1 : 0;
        return n;
    }
    bool Contains(std::string_view part) const {
        for (const Line& line : m_Lines)
            if (line.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    void Clear() { m_Lines.clear(); }

private:
    std::vector<Line> m_Lines;
    Platform::Debug::Sink m_Previous;
};

} // namespace Testing
