#include "platform/render/DisplayWatch.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <X11/Xlib.h>
#endif

#include <cerrno>
#include <cstring>

#include "platform/base/Error.h"

namespace Platform {

#ifdef __EMSCRIPTEN__

// A page has no X server to lose; the browser says when the page goes (BrowserPage).
DisplayWatch::DisplayWatch(std::function<void()> onLost) : m_OnLost(std::move(onLost)) {}

DisplayWatch::~DisplayWatch() = default;

#else

namespace {

DisplayWatch* s_Watch = nullptr;
XIOErrorHandler s_Previous = nullptr;
std::function<void()>* s_Action = nullptr;

int Lost(Display* display) {
    // A second break while the action runs goes straight to Xlib's own ending.
    if (std::function<void()>* action = s_Action) {
        s_Action = nullptr;
        // Xlib's own ending reads errno to say how the connection broke.
        const int error = errno;
        (*action)();
        errno = error;
    }
    return s_Previous ? s_Previous(display) : 0;
}

} // namespace

DisplayWatch::DisplayWatch(std::function<void()> onLost) : m_OnLost(std::move(onLost)) {
    if (s_Watch)
        throw Error("The display is watched already: one watch at a time");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    s_Watch = this;
    s_Action = &m_OnLost;
    s_Previous = XSetIOErrorHandler(Lost);
    m_Watching = true;
}

DisplayWatch::~DisplayWatch() {
    if (!m_Watching)
        return;
    XSetIOErrorHandler(s_Previous);
    s_Previous = nullptr;
    s_Action = nullptr;
    s_Watch = nullptr;
}

#endif

} // namespace Platform
