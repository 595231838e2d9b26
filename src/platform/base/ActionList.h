#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace Platform {

// Listeners of an event without arguments, called in the order they were added. A listener may add or
// clear listeners while the list runs: added ones first run on the next Invoke, and a clear stops the
// current run after the listener that asked for it.
class ActionList {
public:
    using Action = std::function<void()>;

    void AddListener(Action action);
    void RemoveAllListeners();
    std::size_t Count() const { return m_Actions.size() + m_Pending.size(); }
    void Invoke();

private:
    std::vector<Action> m_Actions;
    std::vector<Action> m_Pending;
    bool m_Invoking = false;
    bool m_ClearRequested = false;
};

} // namespace Platform
