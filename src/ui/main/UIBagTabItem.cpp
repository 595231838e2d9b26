/*
 * Gives one bag tab its selected or normal look. The parts are only stored; nothing changes on
 * screen until SetIsSelected applies them, so it has to follow SetParts. Icon and background are
 * handled separately, and either may be absent.
 */
#include "ui/main/UIBagTabItem.h"

#include "platform/world/Transform.h"

namespace MyGame {

void UIBagTabItem::SetParts(const Parts& parts) {
    m_BgImage = Platform::Ref<Platform::Image>(parts.bgImage);
    m_TabSpriteNormal = parts.tabSpriteNormal;
    m_TabSpriteSelected = parts.tabSpriteSelected;
    m_IconImage = Platform::Ref<Platform::Image>(parts.iconImage);
    m_IconNormal = parts.iconNormal;
    m_IconSelected = parts.iconSelected;
}

void UIBagTabItem::SetIsSelected(bool selected) {
    m_IsSelected = selected;
    if (Platform::Image* icon = m_IconImage.Get()) {
        icon->SetSprite(selected ? m_IconSelected : m_IconNormal);
        icon->SetColor(selected ? glm::vec4(1.0f) : glm::vec4(0.3f, 0.3f, 0.3f, 1.0f));
    }
    if (Platform::Image* bg = m_BgImage.Get()) {
        bg->SetSprite(selected ? m_TabSpriteSelected : m_TabSpriteNormal);
        Platform::Transform& transform = bg->GetTransform();
        // A selected tab goes behind all its siblings in the order and an unselected one before
        // them, so the selected tab ends up last whichever of the two is updated first.
        if (selected)
            transform.SetAsLastSibling();
        else
            transform.SetAsFirstSibling();
        // An unselected background shrinks to 0.8 of its size.
        transform.SetLocalScale(glm::vec3(selected ? 1.0f : 0.8f));
    }
}

} // namespace MyGame
