#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "platform/base/Error.h"

namespace Platform {

// Drives an owner's state handlers: entering, per-frame and leaving handlers bound per state. Changing
// to the current state does nothing; changing to another runs the leaving handler of the current one,
// makes the new one current, then runs its entering handler, all inside the call. A change requested
// from inside an entering handler therefore runs at once, nested in it. States is an enumeration whose
// values run from 0 to Count - 1.
template <typename States, std::size_t Count> class StateMachine {
public:
    struct Handlers {
        std::function<void()> enter;
        std::function<void()> update;
        std::function<void()> exit;
    };

    void Bind(States state, Handlers handlers) { m_Handlers.at(Index(state)) = std::move(handlers); }

    void ChangeState(States next) {
        if (m_Current && *m_Current == next)
            return;
        if (m_Current)
            if (const auto& exit = m_Handlers[Index(*m_Current)].exit)
                exit();
        m_Current = next;
        if (const auto& enter = m_Handlers[Index(next)].enter)
            enter();
    }

    // The per-frame event: runs the current state's update handler.
    void Update() {
        if (m_Current)
            if (const auto& update = m_Handlers[Index(*m_Current)].update)
                update();
    }

    bool HasState() const { return m_Current.has_value(); }
    States State() const {
        if (!m_Current)
            throw Error("The state machine has not entered any state yet");
        return *m_Current;
    }

private:
    static std::size_t Index(States state) {
        const auto index = static_cast<std::size_t>(state);
        if (index >= Count)
            throw Error("State " + std::to_string(index) + " is outside the machine's " +
                        std::to_string(Count) + " states");
        return index;
    }

    std::array<Handlers, Count> m_Handlers{};
    std::optional<States> m_Current;
};

} // namespace Platform

// Binds the owner's handlers named after the state (State_Enter, State_Update, State_Exit); a handler the
// owner does not have is simply not bound. owner is a pointer; use inside a member function of the owner.
#define PLATFORM_BIND_STATE(machine, owner, OwnerType, State)                                                \
    (machine).Bind(OwnerType::States::State, {[ownerPointer = (owner)]() {                                   \
                                                  [](auto& self) {                                           \
                                                      if constexpr (requires { self.State##_Enter(); })      \
                                                          self.State##_Enter();                              \
                                                  }(*ownerPointer);                                          \
                                              },                                                             \
                                              [ownerPointer = (owner)]() {                                   \
                                                  [](auto& self) {                                           \
                                                      if constexpr (requires { self.State##_Update(); })     \
                                                          self.State##_Update();                             \
                                                  }(*ownerPointer);                                          \
                                              },                                                             \
                                              [ownerPointer = (owner)]() {                                   \
                                                  [](auto& self) {                                           \
                                                      if constexpr (requires { self.State##_Exit(); })       \
                                                          self.State##_Exit();                               \
                                                  }(*ownerPointer);                                          \
                                              }})
