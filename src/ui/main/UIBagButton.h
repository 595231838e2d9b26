#pragma once

#include "platform/base/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Component.h"

namespace MyGame {

// The bag button; its red point tells that the next trail can be bought.
class UIBagButton : public Platform::Component {
public:
    void SetNotificationPoint(Platform::RectTransform* point) {
        m_NotificationPoint = Platform::Ref<Platform::RectTransform>(point);
    }
    Platform::RectTransform* NotificationPoint() const { return m_NotificationPoint.Get(); }

    void SetShowNotificationPoint(bool show);

private:
    Platform::Ref<Platform::RectTransform> m_NotificationPoint;
};

} // namespace MyGame
