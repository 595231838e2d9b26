/*
 * Turns time away into an offer of money and pays it out on a tap. Start calls ShowIfEarned, which
 * adds to m_Offered and m_Seconds and rewrites both texts from them; OnCollectTapped empties the
 * two totals and hands the same sum to the record, the gateway and the main screen. SetParts has
 * to come first: with no panel set the totals still grow, but nothing appears.
 */
#include "ui/main/UIWelcomeBack.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "platform/ui/UITweens.h"
#include "platform/world/GameObject.h"
#include "progress/AwayIncome.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "run/Player.h"
#include "services/GameAudio.h"
#include "services/Utils.h"
#include "ui/main/UIMain.h"

namespace MyGame {

namespace {

// The worn trail's income per tick: the runner's record once loaded, else the one the gateway holds.
std::int64_t WornIncome() {
    const std::int32_t trail = Player::HasInstance() && Player::Instance().HasPlayerData()
                                   ? Player::Instance().GetPlayerData().SeletedTrailId()
                                   : DataManager::Instance().LoadPlayerData()->SeletedTrailId();
    const TrailData* data = DBManager::Instance().FindTrailData(trail);
    // A trail id the table lacks earns 0, so ShowIfEarned leaves the panel alone.
    return data ? data->Income : 0;
}

} // namespace

void UIWelcomeBack::SetParts(const Parts& parts) {
    m_Panel = Platform::Ref<Platform::GameObject>(parts.panel);
    m_Group = Platform::Ref<Platform::CanvasGroup>(parts.group);
    m_AwayText = Platform::Ref<Platform::Text>(parts.awayText);
    m_AmountText = Platform::Ref<Platform::Text>(parts.amountText);
}

void UIWelcomeBack::ShowIfEarned() {
    const std::int64_t seconds = DataManager::Instance().TakeSecondsAway();
    const std::int64_t earned = AwayIncome::Earned(seconds, WornIncome());
    if (earned <= 0)
        return;
    // An uncollected offer stays and grows; the addition stops at the limit of the type instead of
    // wrapping.
    m_Offered = PlayerData::SaturatingAdd(m_Offered, earned);
    // This clamps only the time shown; the money above is summed without regard to it.
    m_Seconds = std::min(m_Seconds + seconds, AwayIncome::CapSeconds);
    if (Platform::Text* away = m_AwayText.Get())
        away->SetText(fmt::format("Your trail ran on for {}", AwayText(m_Seconds)));
    if (Platform::Text* amount = m_AmountText.Get())
        amount->SetText(fmt::format("+{}", Utils::FormatGameNumberString(m_Offered)));
    Platform::GameObject* panel = m_Panel.Get();
    // A panel already up has its new texts by now, so it skips a second fade.
    if (!panel || panel->ActiveSelf())
        return;
    panel->SetActive(true);
    if (Platform::CanvasGroup* group = m_Group.Get()) {
        group->SetAlpha(0.0f);
        Platform::UITweens::Fade(*group, 1.0f, FadeSeconds);
    }
}

void UIWelcomeBack::OnCollectTapped() {
    // The money goes into the runner's record, which the main mode has loaded once the panel takes taps.
    if (m_Offered <= 0 || !Player::Instance().HasPlayerData())
        return;
    // Emptied before anything is paid, so a repeated tap stops at the check above.
    const std::int64_t money = std::exchange(m_Offered, 0);
    m_Seconds = 0;
    Player::Instance().AddIncome(money);
    DataManager::Instance().NoteAwayCollected(money);
    UIMain::Instance().AddMoney(money, glm::vec3(0.0f, 60.0f, 0.0f));
    GameAudio::Coin();
    if (Platform::GameObject* panel = m_Panel.Get())
        panel->SetActive(false);
}

bool UIWelcomeBack::IsShown() const {
    const Platform::GameObject* panel = m_Panel.Get();
    return panel && panel->ActiveInHierarchy();
}

std::string UIWelcomeBack::AwayText(std::int64_t seconds) {
    // Spare seconds are dropped: 3900 s is 65 minutes, told as "1 h 05 min", and 59 s is "0 min".
    const std::int64_t minutes = seconds / 60;
    if (minutes < 60)
        return fmt::format("{} min", minutes);
    return fmt::format("{} h {:02} min", minutes / 60, minutes % 60);
}

void UIWelcomeBack::Start() {
    ShowIfEarned();
}

} // namespace MyGame
