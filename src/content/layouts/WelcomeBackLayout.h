#pragma once

#include "platform/world/Engine.h"

namespace MyGame {

class UIWelcomeBack;

// The welcome-back panel of the main HUD, on a canvas of its own above every other screen of the mode:
// a dim backdrop that takes every tap while it shows, and a light box with the blue header of the HUD's
// panels, the time away, the coin and the amount in gold, and the green Collect button
// ("WelcomeBackCollectButton"). One layout serves 1280x720 and 720x1280.
class WelcomeBackLayout {
public:
    // Above the settings (65) and the level-complete screen (70): what was earned away is taken first.
    static constexpr int SortOrder = 75;

    // Builds the canvas, the hidden panel and its controller into the scene being built.
    static UIWelcomeBack& Build(Platform::Engine& engine);
};

} // namespace MyGame
