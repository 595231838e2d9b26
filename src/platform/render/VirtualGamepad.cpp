/*
 * Attaches a virtual joystick to SDL, described as a game controller, and sets its buttons and
 * left stick through the opened joystick. SDL then reports the changes as it does for a real pad.
 * The gamepad subsystem has to be running before one is made, and the destructor closes the
 * joystick and detaches the device.
 */
#include "platform/render/VirtualGamepad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <SDL.h>

#include "platform/base/Error.h"

namespace Platform {

namespace {

// The same pairs as in the window's TranslatePadButton, so a press made here comes back as the
// same PadButton.
constexpr std::array<std::pair<PadButton, SDL_GameControllerButton>, 12> Buttons{{
    {PadButton::A, SDL_CONTROLLER_BUTTON_A},
    {PadButton::B, SDL_CONTROLLER_BUTTON_B},
    {PadButton::X, SDL_CONTROLLER_BUTTON_X},
    {PadButton::Y, SDL_CONTROLLER_BUTTON_Y},
    {PadButton::Back, SDL_CONTROLLER_BUTTON_BACK},
    {PadButton::Start, SDL_CONTROLLER_BUTTON_START},
    {PadButton::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {PadButton::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {PadButton::DPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {PadButton::DPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {PadButton::DPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {PadButton::DPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
}};

// Rounds to nearest: 1 gives 32767, -1 gives -32767 and 0.5 gives 16384. Values beyond the range
// are clamped first, so the cast cannot overflow.
Sint16 AxisValue(float value) {
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

VirtualGamepad::VirtualGamepad() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        throw Error("A virtual gamepad needs the window's gamepads started");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With SDL's full counts, its controller axis and button values serve directly as the indices
    // set below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual gamepad";
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0)
        throw Error(std::string("A virtual gamepad cannot be attached: ") + SDL_GetError());
    m_Joystick = SDL_JoystickOpen(deviceIndex);
    if (!m_Joystick) {
        // Copied before the detach, which may change the last error.
        const std::string reason = SDL_GetError();
        SDL_JoystickDetachVirtual(deviceIndex);
        throw Error("A virtual gamepad cannot be opened: " + reason);
    }
}

VirtualGamepad::~VirtualGamepad() {
    auto* joystick = static_cast<SDL_Joystick*>(m_Joystick);
    // Device indices shift as pads come and go: the pad is found by its own id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    // The id is read before this call because the joystick pointer must not be used after it.
    SDL_JoystickClose(joystick);
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
            return;
        }
}

// Throws for a button without a row in the table, such as PadButton::Unknown.
void VirtualGamepad::SetButton(PadButton button, bool down) {
    const auto found = std::find_if(Buttons.begin(), Buttons.end(),
                                    [button](const auto& row) { return row.first == button; });
    if (found == Buttons.end())
        throw Error("A virtual gamepad has no such button");
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(m_Joystick), found->second, down ? 1 : 0);
}

void VirtualGamepad::SetStick(glm::vec2 axes) {
    auto* joystick = static_cast<SDL_Joystick*>(m_Joystick);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(axes.x));
    // SDL's y grows downward, so a stick pushed fully up is stored as -32767; the window turns the
    // sign back.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-axes.y));
}

} // namespace Platform
