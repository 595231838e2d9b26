#pragma once

#include <functional>

#include "platform/base/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"

namespace MyGame {

class Character;

// One character of the bag: its avatar when unlocked, a padlock when not, a highlight when chosen.
// Taps on an unlocked character go to the owner.
class UICharacterItem : public Platform::Component {
public:
    using Action = std::function<void(UICharacterItem&)>;

    struct Parts {
        Platform::GameObject* normalBg = nullptr;
        Platform::GameObject* lockedBg = nullptr;
        Platform::GameObject* selectedBg = nullptr;
        Platform::Image* mainImage = nullptr;
        // On the locked face: the level whose end unlocks the character ("level 4").
        Platform::Text* unlockText = nullptr;
    };
    void SetParts(const Parts& parts);

    // The character's template component, owned by the catalogue; null until SetUpWithCharacter.
    const Character* GetCharacter() const { return m_Character; }
    const Action& OnTapped() const { return m_OnTapped; }
    void SetOnTapped(Action action) { m_OnTapped = std::move(action); }
    Platform::Image* MainImage() const { return m_MainImage.Get(); }

    bool isUnlocked = false;
    bool isSelected = false;

    void SetUpWithCharacter(const Character& character);
    void UpdateState();
    void ItemTapAction();

private:
    Platform::Ref<Platform::GameObject> m_NormalBg;
    Platform::Ref<Platform::GameObject> m_LockedBg;
    Platform::Ref<Platform::GameObject> m_SelectedBg;
    Platform::Ref<Platform::Image> m_MainImage;
    Platform::Ref<Platform::Text> m_UnlockText;
    const Character* m_Character = nullptr;
    Action m_OnTapped;
};

} // namespace MyGame
