/*
 * Switches the notification point's object on or off, or does nothing without one.
 */
#include "ui/main/UIBagButton.h"

#include "platform/world/GameObject.h"

namespace MyGame {

void UIBagButton::SetShowNotificationPoint(bool show) {
    if (Platform::RectTransform* point = m_NotificationPoint.Get())
        point->GetGameObject().SetActive(show);
}

} // namespace MyGame
