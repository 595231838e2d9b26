#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "progress/TrailData.h"

namespace MyGame {

// One trail of the catalogue as a button: its icon, speed and income when owned, the equipped highlight,
// and for the next trail to buy its price on a buy button that is enabled only while the balance covers
// it (and, where the layout asks, its speed and income beside the padlock). The
// owner sets the three flags; the item reports taps (owned trails only) and buys through two actions.
class UITrailItem : public Platform::Component {
public:
    using Action = std::function<void(UITrailItem&)>;

    struct Parts {
        Platform::GameObject* normalBg = nullptr;
        Platform::GameObject* lockedBg = nullptr;
        Platform::GameObject* selectedBg = nullptr;
        Platform::Image* mainImage = nullptr;
        Platform::Text* speedText = nullptr;
        Platform::Text* priceText = nullptr;
        Platform::Button* buyButton = nullptr;
        // The income a tick pays with the trail ("+5"), beside its speed.
        Platform::Text* incomeText = nullptr;
        // The next trail shows what it gives (its speed and income) before it is bought.
        bool showsNextStats = false;
    };
    void SetParts(const Parts& parts);

    // The row shown, owned by the catalogue; null until SetUpWithData.
    const TrailData* GetTrailData() const { return m_TrailData; }
    void SetTrailData(const TrailData* data) { m_TrailData = data; }
    const Action& OnTapped() const { return m_OnTapped; }
    void SetOnTapped(Action action) { m_OnTapped = std::move(action); }
    const Action& OnBought() const { return m_OnBought; }
    void SetOnBought(Action action) { m_OnBought = std::move(action); }
    Platform::Button* BuyButton() const { return m_BuyButton.Get(); }
    Platform::Image* MainImage() const { return m_MainImage.Get(); }
    Platform::Text* SpeedText() const { return m_SpeedText.Get(); }
    Platform::Text* PriceText() const { return m_PriceText.Get(); }
    Platform::Text* IncomeText() const { return m_IncomeText.Get(); }

    bool isUnlocked = false;
    bool isNext = false;
    bool isSelected = false;

    // Remembers the row (which must outlive the item) and shows its template's icon, if it has one.
    void SetUpWithData(const TrailData& data);
    void UpdateState();
    void ItemTapAction();
    void ItemBuyAction();

private:
    Platform::Ref<Platform::GameObject> m_NormalBg;
    Platform::Ref<Platform::GameObject> m_LockedBg;
    Platform::Ref<Platform::GameObject> m_SelectedBg;
    Platform::Ref<Platform::Image> m_MainImage;
    Platform::Ref<Platform::Text> m_SpeedText;
    Platform::Ref<Platform::Text> m_PriceText;
    Platform::Ref<Platform::Button> m_BuyButton;
    Platform::Ref<Platform::Text> m_IncomeText;
    bool m_ShowsNextStats = false;
    const TrailData* m_TrailData = nullptr;
    // The texts of the row's numbers, made again only when the row or one of its numbers changes: the
    // next trail's item is brought up to date at every income tick.
    struct ShownRow {
        const TrailData* row = nullptr;
        std::uint32_t speedBits = 0;
        std::int64_t income = 0;
        std::int64_t price = 0;
        bool operator==(const ShownRow&) const = default;
    };
    ShownRow m_TextsOf;
    std::string m_SpeedShown;
    std::string m_IncomeShown;
    std::string m_PriceShown;
    Action m_OnTapped;
    Action m_OnBought;
};

} // namespace MyGame
