#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace Platform {

// Who a plain data object is, for whoever keeps something made from it (the renderer's GPU copies): a
// number unique for the life of the process and never reused, unlike an address, and a life flag that
// goes false when the holder is freed, so a keeper can let go of what it made at once. A copy or an
// assignment is a new object with its own content: it takes a fresh number and flag, and an assignment
// marks the old flag dead. Zero is never handed out.
class Identity {
public:
    Identity() : m_Value(Next()), m_Life(std::make_shared<ObjectLife>()) {}
    Identity(const Identity&) : Identity() {}
    Identity& operator=(const Identity& other) {
        if (this != &other) {
            m_Life->alive = false;
            m_Value = Next();
            m_Life = std::make_shared<ObjectLife>();
        }
        return *this;
    }
    ~Identity() { m_Life->alive = false; }

    std::uint64_t Value() const { return m_Value; }
    std::shared_ptr<const ObjectLife> Life() const { return m_Life; }

private:
    static std::uint64_t Next() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::uint64_t m_Value;
    std::shared_ptr<ObjectLife> m_Life;
};

} // namespace Platform
