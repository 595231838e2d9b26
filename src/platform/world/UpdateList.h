#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

class Component;

// The components of one frame pass (Update or LateUpdate) in creation order, with a bit per entry telling
// whether it runs now, and the places of the running ones in order beside it, so a pass visits the running
// few without touching the many asleep (pooled copies, templates, hidden screens, components waiting to be
// woken). Every switch counts, so a pass that sees no count move since its last visit takes the next place
// as it is and looks again only after a switch. Entries of components that left are null until Compact.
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

    // The running entries in order: how many, the entry at a position among them, and the position of
    // the first at or after an entry's place. Switches() grows with every entry switched on or off (and
    // every closing-up), which moves positions; places stay until Compact.
    std::size_t RunningCount() const { return m_Running.size(); }
    std::size_t RunningAt(std::size_t position) const { return m_Running[position]; }
    std::size_t RunningFrom(std::size_t from) const {
        return static_cast<std::size_t>(std::lower_bound(m_Running.begin(), m_Running.end(), from) -
                                        m_Running.begin());
    }
    std::uint64_t Switches() const { return m_Switches; }

    // Entries emptied since the last Compact.
    std::size_t Holes() const { return m_Holes; }
    // Drops the empty entries; calls moved(component, newIndex) for each kept one.
    template <typename Moved> void Compact(Moved&& moved);

private:
    static constexpr std::size_t Bits = 64;

    // Puts the entry among the running ones in its place, or takes it out.
    void Switch(std::uint32_t index, bool runs);

    std::vector<Component*> m_Components;
    std::vector<std::uint64_t> m_Runs;
    // The places of the running entries, ascending.
    std::vector<std::uint32_t> m_Running;
    std::uint64_t m_Switches = 0;
    std::size_t m_Holes = 0;
};

// Inline: every change of a component's state sets its bits, and most leave them as they were.
inline void UpdateList::SetRuns(std::uint32_t index, bool runs) {
    if (index >= m_Components.size())
        return;
    const std::uint64_t bit = std::uint64_t{1} << (index % Bits);
    std::uint64_t& word = m_Runs[index / Bits];
    if (((word & bit) != 0) == runs)
        return;
    word ^= bit;
    Switch(index, runs);
}

inline std::size_t UpdateList::NextRunning(std::size_t from, std::size_t end) const {
    if (from >= end)
        return end;
    const std::size_t position = RunningFrom(from);
    if (position == m_Running.size())
        return end;
    return std::min<std::size_t>(m_Running[position], end);
}

template <typename Moved> void UpdateList::Compact(Moved&& moved) {
    std::size_t kept = 0;
    m_Running.clear();
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        Component* component = m_Components[i];
        if (!component)
            continue;
        const bool runs = (m_Runs[i / Bits] >> (i % Bits)) & 1u;
        m_Components[kept] = component;
        const std::uint64_t bit = std::uint64_t{1} << (kept % Bits);
        m_Runs[kept / Bits] = runs ? (m_Runs[kept / Bits] | bit) : (m_Runs[kept / Bits] & ~bit);
        if (runs)
            m_Running.push_back(static_cast<std::uint32_t>(kept));
        moved(*component, static_cast<std::uint32_t>(kept));
        ++kept;
    }
    m_Components.resize(kept);
    m_Holes = 0;
    ++m_Switches;
    m_Runs.resize((kept + Bits - 1) / Bits);
    if (kept % Bits != 0)
        m_Runs.back() &= (std::uint64_t{1} << (kept % Bits)) - 1;
}

} // namespace Platform
