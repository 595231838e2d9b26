/*
 * Shows one character as a cell with a locked and an unlocked face. SetParts comes first, as
 * SetUpWithCharacter writes the avatar and level only into parts already bound. Changing
 * isUnlocked or isSelected redraws nothing until UpdateState runs, while taps obey isUnlocked at
 * once.
 */
#include "ui/main/UICharacterItem.h"

#include <string>

#include "run/Character.h"

namespace MyGame {

namespace {

void Show(Platform::GameObject* object, bool visible) {
    if (object)
        object->SetActive(visible);
}

} // namespace

void UICharacterItem::SetParts(const Parts& parts) {
    m_NormalBg = Platform::Ref<Platform::GameObject>(parts.normalBg);
    m_LockedBg = Platform::Ref<Platform::GameObject>(parts.lockedBg);
    m_SelectedBg = Platform::Ref<Platform::GameObject>(parts.selectedBg);
    m_MainImage = Platform::Ref<Platform::Image>(parts.mainImage);
    m_UnlockText = Platform::Ref<Platform::Text>(parts.unlockText);
}

void UICharacterItem::SetUpWithCharacter(const Character& character) {
    // Only the address is kept, so the character must outlive its use through GetCharacter.
    m_Character = &character;
    if (Platform::Image* image = m_MainImage.Get())
        image->SetSprite(Platform::Sprite{character.Avatar()});
    // Each level's end brings the character of the next number: character n comes with level n - 1.
    if (Platform::Text* unlock = m_UnlockText.Get())
        unlock->SetText("level " + std::to_string(character.CharacterId() - 1));
}

void UICharacterItem::UpdateState() {
    Show(m_NormalBg.Get(), isUnlocked);
    Show(m_LockedBg.Get(), !isUnlocked);
    Show(m_SelectedBg.Get(), isSelected);
    if (Platform::Image* image = m_MainImage.Get())
        Show(&image->GetGameObject(), isUnlocked);
}

void UICharacterItem::ItemTapAction() {
    // The action is tested because calling an empty std::function throws.
    if (m_OnTapped && isUnlocked)
        m_OnTapped(*this);
}

} // namespace MyGame
