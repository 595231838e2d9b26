/*
 * Passes a component's state changes on to its object's engine. Setters return early on an
 * unchanged value and, without an object, just store the flag. Name and coroutine calls
 * dereference the object, so they need it attached first.
 */
#include "platform/world/Component.h"

#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"

namespace Platform {

const std::string& Component::Name() const {
    return m_GameObject->Name();
}

void Component::NoteInterfaceChange() const {
    if (m_GameObject)
        m_GameObject->m_Engine.NoteInterfaceChange();
}

void Component::NoteHitTreeChange() const {
    if (m_GameObject)
        m_GameObject->m_Engine.NoteHitTreeChange();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    NoteInterfaceChange();
    // While the build depth is above zero, this call stores the flag and refreshes nothing.
    if (m_GameObject && m_GameObject->m_Engine.m_BuildDepth == 0)
        m_GameObject->RefreshComponent(*this, m_GameObject->ActiveInHierarchy());
}

void Component::SetUpdating(bool updating) {
    if (m_Updating == updating)
        return;
    // Stored first, because RefreshRuns is handed the component and not the new value.
    m_Updating = updating;
    if (m_GameObject)
        m_GameObject->m_Engine.RefreshRuns(*this);
}

void Component::SetLateUpdating(bool updating) {
    if (m_LateUpdating == updating)
        return;
    m_LateUpdating = updating;
    if (m_GameObject)
        m_GameObject->m_Engine.RefreshRuns(*this);
}

void Component::StartCoroutine(Coroutine coroutine) {
    m_GameObject->m_Engine.StartCoroutine(*this, std::move(coroutine));
}

void Component::StopAllCoroutines() {
    m_GameObject->m_Engine.StopCoroutines(*this);
}

} // namespace Platform
