#pragma once

#include "platform/base/Object.h"
#include "platform/graphics/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/world/Component.h"

namespace MyGame {

// One tab of the bag: selected, its background comes to the front at full size with a bright icon;
// otherwise it sits behind at 0.8 with a grey icon.
class UIBagTabItem : public Platform::Component {
public:
    struct Parts {
        Platform::Image* bgImage = nullptr;
        Platform::Sprite tabSpriteNormal;
        Platform::Sprite tabSpriteSelected;
        Platform::Image* iconImage = nullptr;
        Platform::Sprite iconNormal;
        Platform::Sprite iconSelected;
    };
    void SetParts(const Parts& parts);

    bool IsSelected() const { return m_IsSelected; }
    void SetIsSelected(bool selected);

private:
    Platform::Ref<Platform::Image> m_BgImage;
    Platform::Sprite m_TabSpriteNormal;
    Platform::Sprite m_TabSpriteSelected;
    Platform::Ref<Platform::Image> m_IconImage;
    Platform::Sprite m_IconNormal;
    Platform::Sprite m_IconSelected;
    bool m_IsSelected = false;
};

} // namespace MyGame
