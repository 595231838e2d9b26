/*
 * Passes every operation on a tween to its engine together with the handle, so copies of a Tween
 * all control the same animation. A default-built Tween has no engine: its commands do nothing and
 * its queries return false. The chaining calls return the same object in either case. Only a null
 * engine is tested here, so the engine has to outlive the Tweens that point to it.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenEngine.h"

namespace Platform {

bool Tween::IsAlive() const {
    return m_Engine && m_Engine->IsAlive(m_Handle);
}

bool Tween::IsPlaying() const {
    return m_Engine && m_Engine->IsPlaying(m_Handle);
}

Tween& Tween::Eased(Ease::Type type) {
    if (m_Engine)
        m_Engine->SetEase(m_Handle, type);
    return *this;
}

Tween& Tween::Delayed(float seconds) {
    if (m_Engine)
        m_Engine->SetDelay(m_Handle, seconds);
    return *this;
}

Tween& Tween::Looped(int count, LoopMode mode) {
    if (m_Engine)
        m_Engine->SetLoops(m_Handle, count, mode);
    return *this;
}

Tween& Tween::Targeting(const Object* target) {
    if (m_Engine)
        m_Engine->SetTarget(m_Handle, target);
    return *this;
}

Tween& Tween::OnStarted(Callback callback) {
    if (m_Engine)
        m_Engine->SetOnStarted(m_Handle, std::move(callback));
    return *this;
}

Tween& Tween::OnUpdated(Callback callback) {
    if (m_Engine)
        m_Engine->SetOnUpdated(m_Handle, std::move(callback));
    return *this;
}

Tween& Tween::OnCompleted(Callback callback) {
    if (m_Engine)
        m_Engine->SetOnCompleted(m_Handle, std::move(callback));
    return *this;
}

// Const, like the controls below, because the engine's record changes and not this object.
void Tween::Stop() const {
    if (m_Engine)
        m_Engine->Stop(m_Handle);
}

void Tween::Finish() const {
    if (m_Engine)
        m_Engine->Finish(m_Handle);
}

void Tween::Rewind() const {
    if (m_Engine)
        m_Engine->Rewind(m_Handle);
}

void Tween::Pause() const {
    if (m_Engine)
        m_Engine->SetPaused(m_Handle, true);
}

void Tween::Resume() const {
    if (m_Engine)
        m_Engine->SetPaused(m_Handle, false);
}

} // namespace Platform
