#pragma once

#include <functional>

#include "platform/world/Component.h"

namespace MyGame {

// The full-screen tap area behind the HUD: each frame it asks the on-screen controls whether the action
// "Background" was clicked, and tells its owner.
class UIBackground : public Platform::Component {
public:
    std::function<void()> OnTapAction;

protected:
    void Update(float deltaSeconds) override;
};

} // namespace MyGame
