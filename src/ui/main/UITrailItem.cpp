/*
 * Presents one catalogue row in a look chosen by the flags its owner sets. SetUpWithData stores
 * the row and its icon, and UpdateState then applies the flags and fills in the texts; changing a
 * flag alone alters nothing on screen. Taps and purchases go to the owner's callbacks, and the
 * item itself leaves the player's record alone.
 */
#include "ui/main/UITrailItem.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "progress/DBManager.h"
#include "run/Player.h"
#include "run/Trail.h"
#include "services/Utils.h"

namespace MyGame {

namespace {

void Show(const Platform::Ref<Platform::GameObject>& object, bool visible) {
    if (Platform::GameObject* o = object.Get())
        o->SetActive(visible);
}

// For a Ref to a GameObject the overload above is chosen, as a non-template wins over an equally
// good template.
template <typename T> void Show(const Platform::Ref<T>& component, bool visible) {
    if (T* c = component.Get())
        c->GetGameObject().SetActive(visible);
}

// A speed's bits, so that a shown text is rebuilt for -0 after 0 too (the web's C++ library has no
// std::bit_cast).
std::uint32_t BitsOf(float value) {
    // As floats 0 and -0 compare equal, but their sign bits differ. Comparing bits also lets a NaN
    // match itself.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void UITrailItem::SetParts(const Parts& parts) {
    m_NormalBg = Platform::Ref<Platform::GameObject>(parts.normalBg);
    m_LockedBg = Platform::Ref<Platform::GameObject>(parts.lockedBg);
    m_SelectedBg = Platform::Ref<Platform::GameObject>(parts.selectedBg);
    m_MainImage = Platform::Ref<Platform::Image>(parts.mainImage);
    m_SpeedText = Platform::Ref<Platform::Text>(parts.speedText);
    m_PriceText = Platform::Ref<Platform::Text>(parts.priceText);
    m_BuyButton = Platform::Ref<Platform::Button>(parts.buyButton);
    m_IncomeText = Platform::Ref<Platform::Text>(parts.incomeText);
    m_ShowsNextStats = parts.showsNextStats;
}

void UITrailItem::SetUpWithData(const TrailData& data) {
    m_TrailData = &data;
    const Trail* prefab = DBManager::Instance().FindTrailPrefab(data.Id);
    Platform::Image* image = m_MainImage.Get();
    // A trail without a template or an icon leaves the previous picture in place.
    if (image && prefab && prefab->Icon())
        image->SetSprite(Platform::Sprite{prefab->Icon()});
}

void UITrailItem::UpdateState() {
    Show(m_NormalBg, isUnlocked);
    Show(m_LockedBg, !isUnlocked);
    Show(m_SelectedBg, isSelected);
    Show(m_MainImage, isUnlocked);
    // An owned trail shows its numbers; the next one does so only if the layout asks. Any other
    // locked trail shows neither numbers nor buy button.
    const bool stats = isUnlocked || (isNext && m_ShowsNextStats);
    Show(m_SpeedText, stats);
    Show(m_IncomeText, stats);
    Show(m_BuyButton, isNext);
    if (!m_TrailData)
        return;
    // The numbers are part of the key along with the pointer, so a row changed in place also gets
    // new texts.
    const ShownRow row{m_TrailData, BitsOf(m_TrailData->Speed), m_TrailData->Income, m_TrailData->Price};
    if (!(row == m_TextsOf)) {
        m_TextsOf = row;
        m_SpeedShown = Utils::FormatFloat(m_TrailData->Speed);
        m_SpeedShown += "m/s";
        m_IncomeShown = "+";
        m_IncomeShown += Utils::FormatGameNumberString(m_TrailData->Income);
        m_PriceShown = Utils::FormatGameNumberString(m_TrailData->Price);
    }
    if (Platform::Text* speed = m_SpeedText.Get())
        speed->SetText(m_SpeedShown);
    if (Platform::Text* income = m_IncomeText.Get())
        income->SetText(m_IncomeShown);
    if (isNext) {
        if (Platform::Text* price = m_PriceText.Get())
            price->SetText(m_PriceShown);
        // Being enabled is settled only here, so the owner must call UpdateState when the balance
        // changes, as UIMain::UpdateMoney does.
        if (Platform::Button* buy = m_BuyButton.Get())
            buy->SetInteractable(Player::Instance().GetPlayerData().Money() >= m_TrailData->Price);
    }
}

void UITrailItem::ItemTapAction() {
    if (m_OnTapped && isUnlocked)
        m_OnTapped(*this);
}

void UITrailItem::ItemBuyAction() {
    // The item may hold a different row once this returns: UIMain's handler moves it to the
    // following trail.
    if (m_OnBought)
        m_OnBought(*this);
}

} // namespace MyGame
