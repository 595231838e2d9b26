/*
 * Polls for one on-screen click and passes it on; with no action set, the click is dropped.
 */
#include "ui/main/UIBackground.h"

#include "platform/input/OnScreenControls.h"

namespace MyGame {

void UIBackground::Update(float) {
    if (Platform::OnScreenControls::WasClickedThisFrame("Background") && OnTapAction)
        OnTapAction();
}

} // namespace MyGame
