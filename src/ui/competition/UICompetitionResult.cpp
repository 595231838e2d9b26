/*
 * Runs the results screen from its staged reveal to the claim. Reset hides the screen and rearms
 * the claim, SetUpPlayers fills in the ranking, and Show stores the two amounts that the claim
 * later reads, then starts the timed reveal. A claim splits the reward over pooled pop-ups that
 * grow, fly to the money label and return to the pool, while a separate timer invokes the finish
 * action.
 */
#include "ui/competition/UICompetitionResult.h"

#include <limits>

#include "competition/CompetitionPlayer.h"
#include "platform/ui/UITweens.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/TransformTweens.h"
#include "services/GameAudio.h"
#include "services/PoolManager.h"
#include "services/Utils.h"
#include "ui/competition/UICompetitionReward.h"
#include "ui/competition/UICompetitionTop3.h"
#include "ui/competition/UIRankList.h"
#include "ui/main/UIAddMoney.h"

namespace MyGame {

using Platform::TransformTweens;
using Platform::UITweens;

// A part may be null: its steps are then skipped, except that without a claim group the pop-ups
// start around the zero point.
void UICompetitionResult::SetParts(const Parts& parts) {
    m_CompetitionTop3 = Platform::Ref<UICompetitionTop3>(parts.competitionTop3);
    m_RankList = Platform::Ref<UIRankList>(parts.rankList);
    m_CompetitionReward = Platform::Ref<UICompetitionReward>(parts.competitionReward);
    m_MoneyText = Platform::Ref<Platform::Text>(parts.moneyText);
    m_ClaimGroup = Platform::Ref<Platform::CanvasGroup>(parts.claimGroup);
}

// Searches again on each call while no group is held, and keeps the one it finds.
Platform::CanvasGroup* UICompetitionResult::Group() const {
    if (!m_CanvasGroup)
        m_CanvasGroup =
            Platform::Ref<Platform::CanvasGroup>(GetGameObject().GetComponent<Platform::CanvasGroup>());
    return m_CanvasGroup.Get();
}

std::int64_t UICompetitionResult::NewMoney() const {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(m_OldMoney, m_AddMoney, &sum))
        return sum;
    // A sum overflows only when both amounts have the same sign, so the sign of the added one
    // tells which limit was passed.
    return m_AddMoney > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
}

void UICompetitionResult::Reset() {
    isClaimed = false;
    GetGameObject().SetActive(true);
    if (Platform::CanvasGroup* group = Group())
        group->SetAlpha(0.0f);
    if (UIRankList* list = m_RankList.Get())
        list->Reset();
    if (Platform::CanvasGroup* claim = m_ClaimGroup.Get()) {
        claim->SetAlpha(0.0f);
        claim->SetInteractable(true);
    }
}

void UICompetitionResult::SetUpPlayers(const std::vector<CompetitionPlayer*>& players) {
    m_Players = players;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const CompetitionPlayer* racer = players[i];
        // A missing racer leaves its rank unfilled: with a null at index 1, the racer at index 2
        // is still third.
        if (!racer)
            continue;
        const int rank = static_cast<int>(i) + 1;
        if (i < UICompetitionTop3::Places) {
            if (UICompetitionTop3* podium = m_CompetitionTop3.Get())
                podium->SetUpPlayer(rank, *racer);
        } else if (UIRankList* list = m_RankList.Get()) {
            list->SetUpPlayer(rank, *racer);
        }
    }
}

void UICompetitionResult::Show(std::int64_t oldMoney, std::int64_t addMoney) {
    m_OldMoney = oldMoney;
    m_AddMoney = addMoney;
    if (Platform::Text* money = m_MoneyText.Get())
        money->SetText(Utils::FormatGameNumberString(oldMoney));
    GameAudio::ResultsFanfare();
    StartCoroutine(ShowSequence(addMoney));
}

// Each wait starts when the one before has ended, so the claim group fades in after the sum of the
// three delays. The parts are looked up after the waits, as they may have gone in the meantime.
Platform::Coroutine UICompetitionResult::ShowSequence(std::int64_t addMoney) {
    if (Platform::CanvasGroup* group = Group())
        UITweens::Fade(*group, 1.0f, FadeSeconds);
    co_await Platform::WaitForSeconds{RankListDelay};
    if (UIRankList* list = m_RankList.Get())
        list->Show();
    co_await Platform::WaitForSeconds{RewardDelay};
    if (UICompetitionReward* reward = m_CompetitionReward.Get())
        reward->Show(addMoney);
    co_await Platform::WaitForSeconds{ClaimDelay};
    if (Platform::CanvasGroup* claim = m_ClaimGroup.Get())
        UITweens::Fade(*claim, 1.0f, FadeSeconds);
}

void UICompetitionResult::OnClaimTapped() {
    if (isClaimed)
        return;
    // Set before anything is paid out, so a second tap does nothing even when there is no claim
    // group to disable.
    isClaimed = true;
    GameAudio::ClaimCoins();
    glm::vec3 origin(0.0f);
    if (Platform::CanvasGroup* claim = m_ClaimGroup.Get()) {
        claim->SetInteractable(false);
        // Taken in the canvas's frame, which every full-screen canvas shares with the pop-ups' own.
        origin = claim->GetTransform().Position();
    }
    // The reward shared out among the pop-ups, the remainder one coin each to the first ones.
    const std::int64_t share = m_AddMoney / PopupCount;
    // Keeps the shares adding up to the reward: were PopupCount 10, a reward of 23 would give
    // three pop-ups 3 and seven pop-ups 2.
    const std::int64_t remainder = m_AddMoney % PopupCount;
    for (int i = 0; i < PopupCount; ++i)
        SendPopup(origin, share + (i < remainder ? 1 : 0));
    StartCoroutine(FinishAfterClaim());
}

void UICompetitionResult::SendPopup(glm::vec3 origin, std::int64_t amount) {
    Platform::Random& random = Platform::Engine::Current().GetRandom();
    // The offsets are drawn in separate statements because the order of draws inside one call's
    // arguments would be unspecified.
    const float dx = static_cast<float>(random.Range(-PopupSpread, PopupSpread));
    const float dy = static_cast<float>(random.Range(-PopupSpread, PopupSpread));
    const glm::vec3 at = origin + glm::vec3(dx, dy, 0.0f);
    Platform::GameObject& popup = PoolManager::SpawnObject(PopupEntity, at);
    if (UIAddMoney* label = popup.GetComponent<UIAddMoney>())
        label->SetAmount(amount);
    Platform::Transform& transform = popup.GetTransform();
    transform.SetPosition(at);
    // A pooled copy may still have the full scale of its last use; zero keeps it unseen through
    // the delay and gives the growth its start.
    transform.SetLocalScale(glm::vec3(0.0f));
    const float delay = random.Range(0.0f, PopupMaxDelay);
    // The screen may be gone before the growth ends, so the callback holds a Ref and, finding it
    // empty, gives the pop-up back itself.
    Platform::Ref<UICompetitionResult> self(this);
    Platform::GameObject* flying = &popup;
    TransformTweens::Scale(transform, 1.0f, PopupGrowSeconds)
        .Eased(Platform::Ease::Type::OutBack)
        .Delayed(delay)
        .OnCompleted([self, flying] {
            if (UICompetitionResult* screen = self.Get())
                screen->FlyPopup(*flying);
            else
                PoolManager::ReleaseObject(*flying);
        });
}

// Takes over the duty to release the pop-up: at once without a money label, else when the flight
// completes.
void UICompetitionResult::FlyPopup(Platform::GameObject& popup) {
    Platform::Text* money = m_MoneyText.Get();
    if (!money) {
        PoolManager::ReleaseObject(popup);
        return;
    }
    Platform::GameObject* flying = &popup;
    TransformTweens::Move(popup.GetTransform(), money->GetTransform().Position(), PopupFlySeconds)
        .Eased(Platform::Ease::Type::InSine)
        .OnCompleted([flying] { PoolManager::ReleaseObject(*flying); });
    // Starts with the flight, not at its end. Every pop-up rolls the label over the same full
    // range, not by its own share, so whichever roll is last ends on the full total.
    Utils::ScoreRolling(*money, m_OldMoney, NewMoney());
}

// Waits a fixed time from the claim and doesn't check whether the pop-ups have landed.
Platform::Coroutine UICompetitionResult::FinishAfterClaim() {
    co_await Platform::WaitForSeconds{FinishDelay};
    m_OnFinishAction.Invoke();
}

UICompetitionResult::UICompetitionResult() {
    // Room for a whole field, so that the race's end copies its list without allocating (the screen
    // wakes only then).
    m_Players.reserve(CompetitionPlayer::LastRank);
}

// Fills the cached group early, so later calls needn't search for it.
void UICompetitionResult::Awake() {
    Group();
}

} // namespace MyGame
