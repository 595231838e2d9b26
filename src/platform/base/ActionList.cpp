/*
 * Runs an event's listeners and lets them change the list meanwhile: during a run, AddListener
 * only parks the new action and RemoveAllListeners only sets a flag, and Invoke applies both once
 * the run is over.
 */
#include "platform/base/ActionList.h"

#include <utility>

#include "platform/base/Error.h"

namespace Platform {

void ActionList::AddListener(Action action) {
    if (!action)
        throw Error("An empty action cannot listen to an event");
    (m_Invoking ? m_Pending : m_Actions).push_back(std::move(action));
}

void ActionList::RemoveAllListeners() {
    m_Pending.clear();
    if (m_Invoking)
        m_ClearRequested = true;
    else
        m_Actions.clear();
}

void ActionList::Invoke() {
    if (m_Invoking)
        throw Error("An event cannot be raised again from one of its own listeners");
    m_Invoking = true;
    // The vector is not touched while its elements run: additions wait in m_Pending.
    struct Finish {
        ActionList& list;
        // Runs on a throwing listener too, so the list never stays marked as invoking.
        ~Finish() {
            list.m_Invoking = false;
            // The clear goes before the additions, so a listener that clears and then adds keeps
            // what it added.
            if (list.m_ClearRequested) {
                list.m_ClearRequested = false;
                list.m_Actions.clear();
            }
            for (Action& action : list.m_Pending)
                list.m_Actions.push_back(std::move(action));
            list.m_Pending.clear();
        }
    } finish{*this};
    for (std::size_t i = 0; i < m_Actions.size() && !m_ClearRequested; ++i)
        m_Actions[i]();
}

} // namespace Platform
