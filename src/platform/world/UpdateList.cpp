#include "platform/world/UpdateList.h"

namespace Platform {

UpdateList::UpdateList() {
    m_Components.reserve(1024);
    m_Runs.reserve(1024 / Bits);
    m_Busy.reserve(1);
}

std::uint32_t UpdateList::Add(Component& component) {
    const std::size_t index = m_Components.size();
    if (index % Bits == 0) {
        if (m_Runs.size() % Bits == 0)
            m_Busy.push_back(0);
        m_Runs.push_back(0);
    }
    m_Components.push_back(&component);
    return static_cast<std::uint32_t>(index);
}

void UpdateList::Forget(std::uint32_t index) {
    if (index >= m_Components.size() || !m_Components[index])
        return;
    SetRuns(index, false);
    m_Components[index] = nullptr;
    ++m_Holes;
}

} // namespace Platform
