#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class Component;

// The components of one frame pass (Update or LateUpdate) in creation order, with a bit per entry telling
// whether it runs now, so a pass visits the running few without touching the many asleep (pooled copies,
// templates, hidden screens, components waiting to be woken). A second level of bits marks the words of
// the first that hold a running entry, so a pass skips a long sleeping stretch in one step. Entries of
// components that left are null until Compact.
class UpdateList {
public:
    UpdateList();

    std::size_t Size() const { return m_Components.size(); }
    Component* At(std::size_t index) const { return m_Components[index]; }

    // Appends the component, not running; returns its place.
    std::uint32_t Add(Component& component);
    void SetRuns(std::uint32_t index, bool runs);
    // Empties the entry at index (no place: nothing).
    void Forget(std::uint32_t index);
    // The first running entry at from or after it and before end; end when there is none. Reads the bits
    // as they are now, so a pass sees what earlier entries changed.
    std::size_t NextRunning(std::size_t from, std::size_t end) const;
    // Entries emptied since the last Compact.
    std::size_t Holes() const { return m_Holes; }
    // Drops the empty entries; calls moved(component, newIndex) for each kept one.
    template <typename Moved> void Compact(Moved&& moved);

private:
    static constexpr std::size_t Bits = 64;

    void MarkBusy(std::size_t word);

    std::vector<Component*> m_Components;
    std::vector<std::uint64_t> m_Runs;
    // Bit w is set when m_Runs[w] is not zero.
    std::vector<std::uint64_t> m_Busy;
    std::size_t m_Holes = 0;
};

// Inline, as are the two below: the frame passes call this once per running component, and every change
// of a component's state sets its bits.
inline void UpdateList::SetRuns(std::uint32_t index, bool runs) {
    if (index >= m_Components.size())
        return;
    const std::uint64_t bit = std::uint64_t{1} << (index % Bits);
    std::uint64_t& word = m_Runs[index / Bits];
    word = runs ? (word | bit) : (word & ~bit);
    MarkBusy(index / Bits);
}

inline void UpdateList::MarkBusy(std::size_t word) {
    const std::uint64_t bit = std::uint64_t{1} << (word % Bits);
    std::uint64_t& busy = m_Busy[word / Bits];
    busy = m_Runs[word] != 0 ? (busy | bit) : (busy & ~bit);
}

inline std::size_t UpdateList::NextRunning(std::size_t from, std::size_t end) const {
    if (from >= end)
        return end;
    const std::uint64_t bits = m_Runs[from / Bits] >> (from % Bits);
    if (bits != 0) {
        const std::size_t found = from + static_cast<std::size_t>(std::countr_zero(bits));
        return found < end ? found : end;
    }
    const std::size_t after = from / Bits + 1;
    for (std::size_t group = after / Bits; group < m_Busy.size(); ++group) {
        std::uint64_t busy = m_Busy[group];
        if (group == after / Bits)
            busy &= ~std::uint64_t{0} << (after % Bits);
        if (busy != 0) {
            const std::size_t word = group * Bits + static_cast<std::size_t>(std::countr_zero(busy));
            const std::size_t found = word * Bits + static_cast<std::size_t>(std::countr_zero(m_Runs[word]));
            return found < end ? found : end;
        }
    }
    return end;
}

template <typename Moved> void UpdateList::Compact(Moved&& moved) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        Component* component = m_Components[i];
        if (!component)
            continue;
        const bool runs = (m_Runs[i / Bits] >> (i % Bits)) & 1u;
        m_Components[kept] = component;
        const std::uint64_t bit = std::uint64_t{1} << (kept % Bits);
        m_Runs[kept / Bits] = runs ? (m_Runs[kept / Bits] | bit) : (m_Runs[kept / Bits] & ~bit);
        moved(*component, static_cast<std::uint32_t>(kept));
        ++kept;
    }
    m_Components.resize(kept);
    m_Holes = 0;
    m_Runs.resize((kept + Bits - 1) / Bits);
    if (kept % Bits != 0)
        m_Runs.back() &= (std::uint64_t{1} << (kept % Bits)) - 1;
    m_Busy.assign((m_Runs.size() + Bits - 1) / Bits, 0);
    for (std::size_t word = 0; word < m_Runs.size(); ++word)
        MarkBusy(word);
}

} // namespace Platform
