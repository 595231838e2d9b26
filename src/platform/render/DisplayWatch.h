#pragma once

#include <functional>

namespace Platform {

// Word of the display going away under the program: when the connection to the X server breaks, Xlib
// ends the program from inside whatever call noticed it. The watch runs a last action first (keeping
// the player's progress), then lets Xlib end the program as before. One watch at a time; it does
// nothing under a window system that is not X.
class DisplayWatch {
public:
    // Watches while it lives, when the window system is X.
    explicit DisplayWatch(std::function<void()> onLost);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    bool Watching() const { return m_Watching; }

private:
    std::function<void()> m_OnLost;
    bool m_Watching = false;
};

} // namespace Platform
