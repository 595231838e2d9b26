#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Debug.h"

namespace Platform {

// A container of reusable items made by a factory. Getting an item searches round-robin from the
// position after the one examined last; when every item is in use the factory makes one more, so the
// pool grows without limit and never shrinks.
template <typename T> class ObjectPool {
public:
    using Factory = std::function<T()>;
    using Describe = std::function<std::string(const T&)>;

    ObjectPool(Factory factory, int initialSize, Describe describe = {})
        : m_Factory(std::move(factory)), m_Describe(std::move(describe)) {
        const std::size_t size = initialSize > 0 ? static_cast<std::size_t>(initialSize) : 0;
        m_Items.reserve(size);
        m_Used.reserve(size);
        m_IndexOf.reserve(size);
        for (std::size_t i = 0; i < size; ++i)
            Add(m_Factory());
    }

    T GetItem() {
        const std::size_t count = m_Items.size();
        for (std::size_t visited = 0; visited < count; ++visited) {
            m_LastIndex = (m_LastIndex + 1) % count;
            if (!m_Used[m_LastIndex]) {
                m_Used[m_LastIndex] = true;
                ++m_UsedCount;
                return m_Items[m_LastIndex];
            }
        }
        const std::size_t index = Add(m_Factory());
        m_Used[index] = true;
        ++m_UsedCount;
        return m_Items[index];
    }

    void ReleaseItem(const T& item) {
        const auto at = m_IndexOf.find(item);
        if (at == m_IndexOf.end()) {
            Debug::LogWarning("This object pool does not contain the item provided: " +
                              (m_Describe ? m_Describe(item) : std::string("(item)")));
            return;
        }
        if (m_Used[at->second]) {
            m_Used[at->second] = false;
            --m_UsedCount;
        }
    }

    // Whether the pool holds the item and has it handed out.
    bool IsUsed(const T& item) const {
        const auto at = m_IndexOf.find(item);
        return at != m_IndexOf.end() && m_Used[at->second];
    }

    std::size_t Count() const { return m_Items.size(); }
    std::size_t CountUsedItems() const { return m_UsedCount; }
    // Every item, used and free, in the order made.
    const std::vector<T>& Items() const { return m_Items; }

private:
    std::size_t Add(T item) {
        m_IndexOf.emplace(item, m_Items.size());
        m_Items.push_back(std::move(item));
        m_Used.push_back(false);
        return m_Items.size() - 1;
    }

    Factory m_Factory;
    Describe m_Describe;
    std::vector<T> m_Items;
    std::vector<bool> m_Used;
    std::unordered_map<T, std::size_t> m_IndexOf;
    std::size_t m_LastIndex = static_cast<std::size_t>(-1);
    std::size_t m_UsedCount = 0;
};

} // namespace Platform
