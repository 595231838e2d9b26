// The SDL window, in sections (each opens with a "// ---" line):
//   helpers       lifecycle notices, keys and pad buttons translated, pad mappings, where a window may stand
//   the window    where the program lies, making and ending the window, full screen, its place and sizes
//   events        SDL's events as the engine's, the pads' among them
//   presenting    a frame shown at its pace, points to pixels

#include "platform/render/Window.h"

#include <algorithm>
#include <system_error>

#include <SDL.h>

#include "platform/base/Debug.h"
#include "platform/base/Error.h"
#include "platform/render/GlApi.h"

namespace Platform {

// --- helpers

namespace {

// Lifecycle notices must be acted on before the system suspends us, possibly from its own thread:
// note them and drop them from the queue so they are reported once.
int FilterEvent(void* userdata, SDL_Event* event) {
    // The pointer is the Window handed to SDL_SetEventFilter. Returning 0 keeps an event out of
    // the queue, so the poll loop does not see these two; 1 lets it through.
    auto* window = static_cast<Window*>(userdata);
    switch (event->type) {
    case SDL_APP_WILLENTERBACKGROUND:
        window->NoteWillEnterBackground();
        return 0;
    case SDL_APP_TERMINATING:
        window->NoteTerminating();
        return 0;
    default:
        return 1;
    }
}

// Goes by keycode, not by place on the keyboard, so the letters follow the user's layout. A key
// without a case becomes Key::Unknown and is still reported by PollEvents.
Key TranslateKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_w:
        return Key::W;
    case SDLK_a:
        return Key::A;
    case SDLK_s:
        return Key::S;
    case SDLK_d:
        return Key::D;
    case SDLK_b:
        return Key::B;
    case SDLK_o:
        return Key::O;
    case SDLK_F11:
        return Key::FullScreen;
    case SDLK_F12:
        return Key::F12;
    default:
        return Key::Unknown;
    }
}

// A button without a case becomes Unknown, which TranslatePad drops, unlike an unknown key.
PadButton TranslatePadButton(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DPadRight;
    default:
        return PadButton::Unknown;
    }
}

// The instance id stays the same while a pad is connected, whereas device indices shift; pads are
// therefore matched by it.
SDL_JoystickID PadId(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

// SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1 and the clamp
// brings it back.
float StickAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f, 1.0f);
}

void LoadPadMappings(const std::filesystem::path& file) {
    std::error_code error;
    // The mappings are optional: no path or no such file is passed over silently. The error code
    // overload keeps the file check from throwing.
    if (file.empty() || !std::filesystem::is_regular_file(file, error))
        return;
    // Gives the number of mappings added, or a negative value when the file cannot be read.
    const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0)
        Debug::LogWarningf("Gamepad mappings '{}' cannot be read: {}", file.string(), SDL_GetError());
    else
        Debug::Logf("Gamepad mappings: {} from '{}'", added, file.string());
}

// Whether a window at that corner and of that size would show at least a corner's worth on some display.
bool OnSomeDisplay(const std::optional<glm::ivec2>& position, glm::ivec2 size) {
    if (!position)
        return false;
    // In screen coordinates, needed in both directions. On a single 1920x1080 display at (0, 0),
    // an 800x600 window at (1880, 100) shows a strip 40 wide and is refused; at (1800, 100) it
    // shows 120 and passes.
    constexpr int Visible = 64;
    const SDL_Rect window{position->x, position->y, size.x, size.y};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        SDL_Rect overlap;
        // One display has to show enough by itself; pieces on two displays are not added up.
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
            overlap.w >= Visible && overlap.h >= Visible)
            return true;
    }
    return false;
}

// SDL counts buttons from 1 and the ids here from 0: left 0, middle 1, right 2, and the first
// extra button, SDL's 4, gives 3.
std::int64_t MouseButtonId(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_MIDDLE:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    default:
        return static_cast<std::int64_t>(button) - 1;
    }
}

} // namespace

// --- the window

std::filesystem::path Window::ExecutableFolder() {
    // SDL allocates this string, so it is freed once copied into the path. Null gives an empty
    // path.
    char* base = SDL_GetBasePath();
    if (base == nullptr)
        return {};
    std::filesystem::path folder(base);
    SDL_free(base);
    // SDL's path ends in a separator, so the parent is the folder itself: "/opt/game/" gives
    // "/opt/game".
    return folder.parent_path();
}

// The destructor does not run if this throws, so each failure below undoes the steps before it, in
// reverse order.
Window::Window(const WindowSettings& settings) : m_FrameCap(settings.frameCap) {
    if (settings.width <= 0 || settings.height <= 0)
        throw Error("Window size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                    " is unusable");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Error(std::string("SDL video cannot start: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
    // WebGL2: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // Like the version and profile above, these have to be set before SDL_CreateWindow, which
    // picks the pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // A remembered place is used when enough of the window would show there, so a display since
    // unplugged does not leave it out of reach. Otherwise both coordinates get SDL's centring
    // marker.
    const glm::ivec2 position = OnSomeDisplay(settings.position, glm::ivec2(settings.width, settings.height))
                                    ? *settings.position
                                    : glm::ivec2(SDL_WINDOWPOS_CENTERED);
    m_Window =
        SDL_CreateWindow(settings.title.c_str(), position.x, position.y, settings.width, settings.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (settings.fullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u));
    if (!m_Window) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("Window '" + settings.title + "' cannot be created: " + reason);
    }
    // This also makes the context current, which the version check and the later GL calls rely on.
    m_Context = SDL_GL_CreateContext(m_Window);
#ifdef __EMSCRIPTEN__
    const bool usable = m_Context != nullptr;
#else
    // epoxy gives the version as major * 10 + minor, so 33 is OpenGL 3.3.
    const bool usable = m_Context && epoxy_gl_version() >= 33;
#endif
    if (!usable) {
        // SDL's error text is taken before the cleanup below can replace it.
        const std::string reason = m_Context ? "OpenGL 3.3 is not available" : SDL_GetError();
        if (m_Context)
            SDL_GL_DeleteContext(m_Context);
        SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("OpenGL 3.3 core context cannot be created: " + reason);
    }
    // Read back from the window, because the system decides whether the request for full screen
    // was met.
    m_FullScreen = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    m_WindowedSize = glm::ivec2(settings.width, settings.height);
    // When the window starts in full screen this may still be the centring marker;
    // SetFullScreen(false) hands it to SDL, which then centres the window. A windowed start
    // replaces it with the real place just below.
    m_WindowedPosition = position;
    if (!m_FullScreen)
        SDL_GetWindowPosition(m_Window, &m_WindowedPosition.x, &m_WindowedPosition.y);
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (its animation frames), and the page shows each when it returns.
    m_VsyncActive = true;
    m_FrameCap = 0;
#else
    // Active only if it was asked for and the driver took it; a refusal leaves the pacing to the
    // frame cap in Present.
    m_VsyncActive = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync)
        SDL_GL_SetSwapInterval(0);
#endif
    // SDL keeps this bare pointer, so the object has to stay at its address until the destructor
    // clears the filter.
    SDL_SetEventFilter(FilterEvent, this);
    // Without gamepads the game plays on as before: only a log line says why.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::LogWarningf("Gamepads cannot be used: {}", SDL_GetError());
    else
        LoadPadMappings(settings.gamepadMappings);
    // Gives the first Present a start to measure its frame from.
    m_LastPresent = SDL_GetPerformanceCounter();
    const glm::ivec2 drawable = DrawableSize();
    Debug::Logf("Window {}x{} (drawable {}x{}){}, {}, vsync {}", settings.width, settings.height, drawable.x,
                drawable.y, m_FullScreen ? ", full screen" : "",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), m_VsyncActive ? "on" : "off");
}

Window::~Window() {
    // Goes first, so that no lifecycle notice reaches a window being taken apart.
    SDL_SetEventFilter(nullptr, nullptr);
    for (void* pad : m_Pads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    // The constructor carries on when gamepads fail to start, so they are shut down only if
    // running. The pads are closed before their subsystem ends.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Fences belong to the GL context and have to go while it still exists. Slots not yet used are
    // null.
    for (void* fence : m_FrameFences)
        if (fence)
            glDeleteSync(static_cast<GLsync>(fence));
    SDL_GL_DeleteContext(m_Context);
    SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns true when the window is already in the wanted mode, and false when SDL refuses;
// m_FullScreen then keeps its old value.
bool Window::SetFullScreen(bool on) {
    if (on == m_FullScreen)
        return true;
    if (on) {
        // Taken before the switch, while both getters still ask SDL. Once m_FullScreen is set they
        // return these stored values, which are also what leaving full screen restores.
        m_WindowedPosition = WindowedPosition();
        m_WindowedSize = WindowedSize();
    }
    if (SDL_SetWindowFullscreen(m_Window, on ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u) !=
        0) {
        Debug::LogWarningf("The window cannot {} full screen: {}", on ? "go" : "leave", SDL_GetError());
        return false;
    }
    m_FullScreen = on;
    // Back in a window, it takes the place it had: not every window system puts it back by itself.
    if (!on) {
        SDL_SetWindowSize(m_Window, m_WindowedSize.x, m_WindowedSize.y);
        SDL_SetWindowPosition(m_Window, m_WindowedPosition.x, m_WindowedPosition.y);
    }
    return true;
}

// In full screen SDL would report the place of the full screen window, so the one it had before is
// returned; WindowedSize does the same for the size.
glm::ivec2 Window::WindowedPosition() const {
    if (m_FullScreen)
        return m_WindowedPosition;
    glm::ivec2 position(0);
    SDL_GetWindowPosition(m_Window, &position.x, &position.y);
    return position;
}

glm::ivec2 Window::WindowedSize() const {
    if (m_FullScreen)
        return m_WindowedSize;
    glm::ivec2 size(0);
    SDL_GetWindowSize(m_Window, &size.x, &size.y);
    return size;
}

// In pixels, which on a high-density display can outnumber the window's own units.
glm::ivec2 Window::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    return {width, height};
}

// --- events

void Window::PollEvents(std::vector<InputEvent>& out) {
    // Mouse events come in window units and are multiplied by this to match the drawable: at a
    // scale of 2, (100, 50) becomes (200, 100).
    const glm::vec2 scale = PointsToPixels();
    const glm::vec2 drawable(DrawableSize());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        InputEvent input;
        // In this switch, break leads to the push_back after it, while continue goes to the next
        // SDL event and reports nothing.
        switch (event.type) {
        case SDL_QUIT:
            input.type = InputEvent::Type::CloseRequested;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            // SDL also sends SDL_QUIT when its last window is closed, so one click on the close
            // button can give two CloseRequested events.
            case SDL_WINDOWEVENT_CLOSE:
                input.type = InputEvent::Type::CloseRequested;
                break;
            // SDL sends this for changes made by the program as well as by the user. The size
            // reported is in pixels, asked afresh.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                input.type = InputEvent::Type::Resized;
                input.size = DrawableSize();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                input.type = InputEvent::Type::Minimized;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                input.type = InputEvent::Type::Restored;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                input.type = InputEvent::Type::FocusLost;
                break;
#ifdef __EMSCRIPTEN__
            // The page's tab hidden or shown again.
            case SDL_WINDOWEVENT_HIDDEN:
                input.type = InputEvent::Type::Minimized;
                break;
            case SDL_WINDOWEVENT_SHOWN:
                input.type = InputEvent::Type::Restored;
                break;
#endif
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                input.type = InputEvent::Type::FocusGained;
                break;
            default:
                continue;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch also arrives as a made-up mouse click; the touch itself is reported below.
            if (event.button.which == SDL_TOUCH_MOUSEID)
                continue;
            input.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                           : InputEvent::Type::PointerUp;
            input.pointerId = MouseButtonId(event.button.button);
            input.position =
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * scale;
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                continue;
            input.type = InputEvent::Type::PointerMove;
            input.position =
                glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * scale;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            input.type = event.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                         : event.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                      : InputEvent::Type::PointerMove;
            input.pointerKind = PointerKind::Touch;
            input.pointerId = event.tfinger.fingerId;
            // Finger positions are shares of the window from 0 to 1, so they are scaled by the
            // whole drawable: (0.5, 0.25) on 1920x1080 is (960, 270).
            input.position = glm::vec2(event.tfinger.x, event.tfinger.y) * drawable;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            input.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            input.key = TranslateKey(event.key.keysym.sym);
            // Alt with Return or the keypad's Enter gives the same key as F11. The modifier comes
            // from the event, so it is the state at the time of the key press.
            if (input.key == Key::Enter && (event.key.keysym.mod & KMOD_ALT) != 0)
                input.key = Key::FullScreen;
            input.repeat = event.key.repeat != 0;
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            if (!TranslatePad(&event, input))
                continue;
            break;
        default:
            continue;
        }
        out.push_back(input);
    }
    // Checked after the loop because SDL_PollEvent gathers new events as it runs, and the filter
    // may note something meanwhile. exchange reads and clears in one step, so a notice set from
    // another thread is neither lost nor reported twice.
    if (m_WillEnterBackground.exchange(false)) {
        InputEvent input;
        input.type = InputEvent::Type::WillEnterBackground;
        out.push_back(input);
    }
    // Comes second, so with both pending the caller hears of the background first.
    if (m_Terminating.exchange(false)) {
        InputEvent input;
        input.type = InputEvent::Type::Terminating;
        out.push_back(input);
    }
}

// Fills input and returns true for an event worth reporting; false makes PollEvents skip it. It
// also keeps m_Pads, the list of opened controllers, in step with what is connected.
bool Window::TranslatePad(const void* sdlEvent, InputEvent& input) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    // Finds an opened pad by instance id, or gives m_Pads.end(). Events from pads that were not
    // opened are dropped through this.
    const auto open = [this](SDL_JoystickID id) {
        return std::find_if(m_Pads.begin(), m_Pads.end(),
                            [id](void* pad) { return PadId(static_cast<SDL_GameController*>(pad)) == id; });
    };
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // A device index here; a pad already open (the start lists every connected one) is not opened again.
        if (const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(event.cdevice.which);
            id < 0 || open(id) != m_Pads.end())
            return false;
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (!pad) {
            Debug::LogWarningf("Gamepad {} cannot be opened: {}", event.cdevice.which, SDL_GetError());
            return false;
        }
        // The pad stays open until it is removed or the window is destroyed; SDL sends button and
        // axis events for opened controllers.
        m_Pads.push_back(pad);
        input.type = InputEvent::Type::PadAdded;
        input.pad = PadId(pad);
        const char* name = SDL_GameControllerName(pad);
        Debug::Logf("Gamepad {} connected: {}", input.pad, name ? name : "unnamed");
        return true;
    }
    // Here, as in the button and axis events, the field holds an instance id rather than a device
    // index. A pad that was not opened is ignored, so each PadRemoved has had its PadAdded.
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto found = open(event.cdevice.which);
        if (found == m_Pads.end())
            return false;
        // Closed before the erase, which makes the iterator invalid.
        SDL_GameControllerClose(static_cast<SDL_GameController*>(*found));
        m_Pads.erase(found);
        input.type = InputEvent::Type::PadRemoved;
        input.pad = event.cdevice.which;
        Debug::Logf("Gamepad {} disconnected", input.pad);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (open(event.cbutton.which) == m_Pads.end())
            return false;
        input.type = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadButtonDown
                                                            : InputEvent::Type::PadButtonUp;
        input.pad = event.cbutton.which;
        input.padButton = TranslatePadButton(event.cbutton.button);
        // Buttons without a PadButton, such as the guide button or a stick's click, are not
        // reported.
        return input.padButton != PadButton::Unknown;
    case SDL_CONTROLLERAXISMOTION: {
        if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
            return false;
        const auto found = open(event.caxis.which);
        if (found == m_Pads.end())
            return false;
        // SDL reports one axis at a time, so both are read from the pad's present state and each
        // PadStick event carries the whole stick. A diagonal move can therefore give two events
        // with the same position.
        auto* pad = static_cast<SDL_GameController*>(*found);
        input.type = InputEvent::Type::PadStick;
        input.pad = event.caxis.which;
        // The pad's y grows downward.
        input.stick = {StickAxis(pad, SDL_CONTROLLER_AXIS_LEFTX), -StickAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)};
        return true;
    }
    default:
        return false;
    }
}

// --- presenting

void Window::Present() {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto milliseconds = [frequency](std::uint64_t ticks) {
        return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency);
    };
    const std::uint64_t swapStart = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(m_Window);
    // With vsync the swap may block until the screen is ready, and that time counts as pacing.
    // Without it the value stays 0 unless the frame cap below measures its own wait.
    m_LastPaceMilliseconds = m_VsyncActive ? milliseconds(SDL_GetPerformanceCounter() - swapStart) : 0.0;
    // The slot about to be reused holds the fence of the frame before last.
    void*& slot = m_FrameFences[m_NextFence];
    // Empty until the ring of fences has gone round once.
    if (slot) {
        const GLsync previous = static_cast<GLsync>(slot);
#ifdef __EMSCRIPTEN__
        // WebGL only looks (a page may not wait); the browser keeps the frames in step itself.
        constexpr GLuint64 WaitNanoseconds = 0;
#else
        // A driver that never signals costs a second a frame, not a frozen game.
        constexpr GLuint64 WaitNanoseconds = 1'000'000'000;
#endif
        // The flush bit sends pending commands to the GPU; without it the fence might not be
        // reached and the wait could run to its limit. The result is not looked at: done or timed
        // out, the fence is deleted and the frame goes on.
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, WaitNanoseconds);
        glDeleteSync(previous);
    }
    // Marks the end of the commands issued up to this swap. Waiting for it when its slot comes
    // round again keeps the game from running far ahead of the GPU.
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    m_NextFence = (m_NextFence + 1) % FramesInFlight;
    // The cap applies without vsync alone, as otherwise the two waits would add up. Zero or less
    // means no cap.
    if (!m_VsyncActive && m_FrameCap > 0) {
        // Counter ticks per frame: at 10,000,000 ticks a second and a cap of 60 this is 166,666.
        const std::uint64_t frame = frequency / static_cast<std::uint64_t>(m_FrameCap);
        const std::uint64_t waitStart = SDL_GetPerformanceCounter();
        const std::uint64_t elapsed = waitStart - m_LastPresent;
        // The test also keeps the unsigned difference from wrapping on a late frame. With 100,000
        // of 166,666 ticks gone, 66,666 * 1000 / 10,000,000 cuts to a delay of 6 ms.
        if (elapsed < frame)
            SDL_Delay(static_cast<std::uint32_t>((frame - elapsed) * 1000u / frequency));
        m_LastPaceMilliseconds = milliseconds(SDL_GetPerformanceCounter() - waitStart);
    }
    // Taken after the wait, so each frame is measured from the end of the last one, and a late
    // frame is not made up for by shortening the next.
    m_LastPresent = SDL_GetPerformanceCounter();
}

// Pixels per window unit on each axis: a 1280x720 window with a 2560x1440 drawable gives (2, 2).
glm::vec2 Window::PointsToPixels() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_Window, &width, &height);
    const glm::vec2 drawable(DrawableSize());
    // A window without a size gives a scale of 1 instead of a division by zero.
    if (width <= 0 || height <= 0)
        return glm::vec2(1.0f);
    return drawable / glm::vec2(static_cast<float>(width), static_cast<float>(height));
}

} // namespace Platform
