/*
 * Keeps each entry's bit and the ascending list of running places in step as entries are added,
 * emptied or switched.
 */
#include "platform/world/UpdateList.h"

namespace Platform {

UpdateList::UpdateList() {
    m_Components.reserve(1024);
    m_Runs.reserve(1024 / Bits);
    m_Running.reserve(1024);
}

std::uint32_t UpdateList::Add(Component& component) {
    const std::size_t index = m_Components.size();
    // Index 64 opens a second word, its bits all clear.
    if (index % Bits == 0)
        m_Runs.push_back(0);
    m_Components.push_back(&component);
    // Room for every entry to run, so that switching one on never allocates.
    if (m_Running.capacity() < m_Components.size())
        m_Running.reserve(m_Components.capacity());
    return static_cast<std::uint32_t>(index);
}

void UpdateList::Forget(std::uint32_t index) {
    if (index >= m_Components.size() || !m_Components[index])
        return;
    SetRuns(index, false);
    m_Components[index] = nullptr;
    ++m_Holes;
}

void UpdateList::Switch(std::uint32_t index, bool runs) {
    // SetRuns calls this only after a bit flipped, so an index to insert is absent and one to
    // erase is found.
    const auto at = std::lower_bound(m_Running.begin(), m_Running.end(), index);
    if (runs)
        m_Running.insert(at, index);
    else
        m_Running.erase(at);
    ++m_Switches;
}

} // namespace Platform
