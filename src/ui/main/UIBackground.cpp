#include "ui/main/UIBackground.h"

#include "platform/OnScreenControls.h"

namespace MyGame {

void UIBackground::Update() {
    if (Platform::OnScreenControls::WasClickedThisFrame("Background") && OnTapAction)
        OnTapAction();
}

} // namespace MyGame
