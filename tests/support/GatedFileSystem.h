#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <system_error>

#include "support/FaultyFileSystem.h"

namespace Testing {

// A file layer whose writes hold at the first byte until the test opens the gate, so a test can look
// at the writer while a write is under way, with no sleeping.
class GatedFileSystem : public Testing::FaultyFileSystem {
public:
    void Open() {
        const std::lock_guard lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    // Returns once a write is held at the gate.
    void AwaitHeldWrite() {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Held > 0; });
    }

protected:
    std::error_code WriteSome(int descriptor, std::string_view bytes, std::size_t& written) override {
        {
            std::unique_lock lock(m_Mutex);
            ++m_Held;
            m_Changed.notify_all();
            m_Changed.wait(lock, [&] { return m_Open; });
        }
        return FaultyFileSystem::WriteSome(descriptor, bytes, written);
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false;
    int m_Held = 0;
};

} // namespace Testing
