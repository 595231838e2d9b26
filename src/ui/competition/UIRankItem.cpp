/*
 * Fills and animates one result row. The parts are handed over first, then the player flag picks
 * sprites and colours, and the single setters write the texts and the avatar, each skipping a part
 * that is not there. The same flag later decides how the row appears, so it has to be set before
 * the row is shown.
 */
#include "ui/competition/UIRankItem.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/ui/UITweens.h"
#include "platform/world/GameObject.h"
#include "platform/world/TransformTweens.h"
#include "services/Utils.h"

namespace MyGame {

using Platform::TransformTweens;
using Platform::UITweens;

namespace {

void Recolor(const Platform::Ref<Platform::Text>& text, glm::vec4 color) {
    if (Platform::Text* label = text.Get())
        label->SetColor(color);
}

} // namespace

std::string UIRankItem::DistanceText(float distance) {
    // Tested first because a NaN fails every comparison: it would miss the branch below and come
    // out of fmin as the cap, a huge distance instead of 0.
    if (std::isnan(distance))
        distance = 0.0f;
    if (distance < ShortFormDistance)
        return fmt::format("{:.2f}m", distance);
    // Flights are a few thousand metres; the cap only keeps the conversion defined.
    constexpr float Largest = 9.0e18f;
    // The cap lies under the largest 64-bit integer (about 9.22e18), so even an infinite distance
    // converts. The fraction is cut, not rounded: 12345.9 goes on as 12345.
    const auto metres = static_cast<std::int64_t>(std::trunc(std::fmin(distance, Largest)));
    return Utils::FormatGameNumberString(metres) + "m";
}

// Only stores the parts. The sprites and colours reach the row with the next SetIsPlayer, so that
// call comes afterwards.
void UIRankItem::SetParts(const Parts& parts) {
    m_DefaultBgSprite = parts.defaultBgSprite;
    m_PlayerBgSprite = parts.playerBgSprite;
    m_NumText = Platform::Ref<Platform::Text>(parts.numText);
    m_ThText = Platform::Ref<Platform::Text>(parts.thText);
    m_PlayerImage = Platform::Ref<Platform::Image>(parts.playerImage);
    m_NameText = Platform::Ref<Platform::Text>(parts.nameText);
    m_DistanceText = Platform::Ref<Platform::Text>(parts.distanceText);
}

Platform::Image* UIRankItem::BgImage() const {
    // Looked up on first use and then kept, which lets the row be coloured even before Awake has
    // run. If the object has no image the reference stays empty, and the next call looks again.
    if (!m_BgImage)
        m_BgImage = Platform::Ref<Platform::Image>(GetGameObject().GetComponent<Platform::Image>());
    return m_BgImage.Get();
}

Platform::CanvasGroup* UIRankItem::Group() const {
    if (!m_CanvasGroup)
        m_CanvasGroup =
            Platform::Ref<Platform::CanvasGroup>(GetGameObject().GetComponent<Platform::CanvasGroup>());
    return m_CanvasGroup.Get();
}

void UIRankItem::SetIsPlayer(bool isPlayer) {
    m_IsPlayer = isPlayer;
    if (Platform::Image* bg = BgImage()) {
        bg->SetColor(isPlayer ? PlayerBgColor : DefaultBgColor);
        bg->SetSprite(isPlayer ? m_PlayerBgSprite : m_DefaultBgSprite);
    }
    Recolor(m_NumText, isPlayer ? PlayerNumColor : DefaultNumColor);
    Recolor(m_ThText, isPlayer ? PlayerNumColor : DefaultNumColor);
    Recolor(m_NameText, isPlayer ? PlayerNameColor : DefaultNameColor);
    Recolor(m_DistanceText, isPlayer ? PlayerDistanceColor : DefaultDistanceColor);
}

void UIRankItem::SetRankNum(std::int32_t rankNum) {
    if (Platform::Text* text = m_NumText.Get())
        text->SetText(fmt::format("{}", rankNum));
}

void UIRankItem::SetName(std::string_view name) {
    if (Platform::Text* text = m_NameText.Get())
        text->SetText(name);
}

void UIRankItem::SetAvatar(Platform::Sprite avatar) {
    if (Platform::Image* image = m_PlayerImage.Get())
        image->SetSprite(std::move(avatar));
}

void UIRankItem::SetDistance(float distance) {
    if (Platform::Text* text = m_DistanceText.Get())
        text->SetText(DistanceText(distance));
}

void UIRankItem::Reset() {
    if (Platform::CanvasGroup* group = Group())
        group->SetAlpha(0.0f);
}

// With a delay of 0.4 the row starts to appear at 0.4 s and is complete at 0.9 s. Until then it is
// held at alpha 0.
void UIRankItem::Show(float delay) {
    Platform::CanvasGroup* group = Group();
    if (!group)
        return;
    group->SetAlpha(0.0f);
    if (!m_IsPlayer) {
        UITweens::Fade(*group, 1.0f, ShowSeconds).Delayed(delay);
        return;
    }
    // The small scale is set at once, while the row is still transparent; the alpha jumps to 1
    // only when the delayed tween starts, so the waiting row is not seen at half size.
    Platform::Transform& transform = GetTransform();
    transform.SetLocalScale(glm::vec3(PlayerStartScale));
    TransformTweens::Scale(transform, 1.0f, ShowSeconds)
        .Eased(Platform::Ease::Type::OutBack)
        .Delayed(delay)
        .OnStarted([group] { group->SetAlpha(1.0f); });
}

void UIRankItem::Awake() {
    BgImage();
    Group();
}

} // namespace MyGame
