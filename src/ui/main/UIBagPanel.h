#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/base/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "platform/world/Prefab.h"
#include "progress/TrailData.h"
#include "ui/main/UIBagTabs.h"
#include "ui/main/UICharacterItem.h"
#include "ui/main/UITrailItem.h"

namespace MyGame {

// The shop and wardrobe: slides up over the HUD (lifting the camera) with every trail and every
// character under two tabs. It builds its items the first time it opens, and refreshes their states on
// every opening and whenever the money changes. Buying, equipping and changing character go to the
// owner through three actions; the selected trail and character are written to the record here.
class UIBagPanel : public Platform::Component {
public:
    static constexpr float SlideSeconds = 0.4f;
    static constexpr float HiddenY = -1200.0f;
    // Items are laid out in rows that fill the list's width, in cells of this size.
    static constexpr glm::vec2 CellSize{128.0f, 120.0f};

    struct Parts {
        UIBagTabs* tabs = nullptr;
        Platform::Text* titleText = nullptr;
        Platform::GameObject* scrollViewTrails = nullptr;
        Platform::GameObject* scrollViewCharacters = nullptr;
        Platform::RectTransform* contentTrails = nullptr;
        Platform::RectTransform* contentCharacters = nullptr;
        // Templates whose roots carry UITrailItem and UICharacterItem; they must outlive the panel.
        const Platform::Prefab* trailItemPrefab = nullptr;
        const Platform::Prefab* characterItemPrefab = nullptr;
    };
    void SetParts(const Parts& parts);

    using TrailAction = std::function<void(const TrailData&)>;
    using CharacterAction = std::function<void(std::int32_t)>;
    void SetOnSelectTrailAction(TrailAction action) { m_OnSelectTrailAction = std::move(action); }
    void SetOnBuyTrailAction(TrailAction action) { m_OnBuyTrailAction = std::move(action); }
    void SetOnSelectCharacterAction(CharacterAction action) { m_OnSelectCharacterAction = std::move(action); }

    // Empty until the panel first opens.
    const std::vector<UITrailItem*>& TrailItems() const { return m_TrailItems; }
    const std::vector<UICharacterItem*>& CharacterItems() const { return m_CharacterItems; }
    bool IsBuilt() const { return m_Built; }

    void Show();
    void Hide();
    void UpdateTrailItems();
    void UpdateCharacterItems();
    void OnCloseTapped();

protected:
    void OnEnable() override;

private:
    void Build();
    void Slide(float toY);
    void OnTabSelectAction(std::int32_t index);
    void OnTrailItemTapped(UITrailItem& trailItem);
    void OnTrailItemBought(UITrailItem& trailItem);
    void OnCharacterItemTapped(UICharacterItem& characterItem);
    static void Arrange(Platform::RectTransform& content);

    Platform::Ref<UIBagTabs> m_UIBagTabs;
    Platform::Ref<Platform::Text> m_TitleText;
    Platform::Ref<Platform::GameObject> m_ScrollViewTrails;
    Platform::Ref<Platform::GameObject> m_ScrollViewCharacters;
    Platform::Ref<Platform::RectTransform> m_ContentTransformTrails;
    Platform::Ref<Platform::RectTransform> m_ContentTransformCharacters;
    const Platform::Prefab* m_TrailItemPrefab = nullptr;
    const Platform::Prefab* m_CharacterItemPrefab = nullptr;
    // The items live under the panel, so they go with it.
    std::vector<UITrailItem*> m_TrailItems;
    std::vector<UICharacterItem*> m_CharacterItems;
    bool m_Built = false;
    TrailAction m_OnSelectTrailAction;
    TrailAction m_OnBuyTrailAction;
    CharacterAction m_OnSelectCharacterAction;
};

} // namespace MyGame
