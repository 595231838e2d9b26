#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "competition/RaceResultsView.h"
#include "platform/base/ActionList.h"
#include "platform/base/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Coroutine.h"

namespace Platform {
class GameObject;
}

namespace MyGame {

class CompetitionPlayer;
class UICompetitionReward;
class UICompetitionTop3;
class UIRankList;

// The results screen after a race. The race calls, in this order: Reset (the screen wakes, still
// transparent), SetUpPlayers with the racers in rank order (places 1 to 3 to the podium, the rest to
// the rows), and 2 s later Show with the balance and the player's reward. From Show on:
//   0 - 0.5 s      the screen fades in
//   0.5 + 0.2k s   row k fades in (the player's row pops) for 0.5 s
//   1.5 - 2.0 s    the reward panel fades in, then counts from 0 to the reward until 2.4 s
//   2.3 - 2.8 s    the claim button fades in
// The claim button takes taps from Reset on, also while it is still transparent. The first claim sends
// eight "AddMoneyUI" pop-ups from the claim button to the money label, each rolling the label to the
// new balance as it sets off, and raises OnFinishAction 2 s later; further claims do nothing. The
// balance itself is the race's to change, when it hears OnFinishAction.
class UICompetitionResult : public RaceResultsView {
public:
    static constexpr std::string_view PopupEntity = "AddMoneyUI";
    static constexpr int PopupCount = 8;
    static constexpr int PopupSpread = 20;
    static constexpr float PopupGrowSeconds = 0.3f;
    static constexpr float PopupMaxDelay = 0.3f;
    static constexpr float PopupFlySeconds = 0.5f;
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float RankListDelay = 0.5f;
    static constexpr float RewardDelay = 1.0f;
    static constexpr float ClaimDelay = 0.8f;
    static constexpr float FinishDelay = 2.0f;

    UICompetitionResult();

    struct Parts {
        UICompetitionTop3* competitionTop3 = nullptr;
        UIRankList* rankList = nullptr;
        UICompetitionReward* competitionReward = nullptr;
        Platform::Text* moneyText = nullptr;
        Platform::CanvasGroup* claimGroup = nullptr;
    };
    void SetParts(const Parts& parts);
    UICompetitionTop3* CompetitionTop3() const { return m_CompetitionTop3.Get(); }
    UIRankList* RankList() const { return m_RankList.Get(); }
    UICompetitionReward* CompetitionReward() const { return m_CompetitionReward.Get(); }
    Platform::Text* MoneyText() const { return m_MoneyText.Get(); }
    Platform::CanvasGroup* ClaimGroup() const { return m_ClaimGroup.Get(); }
    // The screen's own group.
    Platform::CanvasGroup* Group() const;

    // The race's finish handler goes here.
    Platform::ActionList& OnFinishAction() override { return m_OnFinishAction; }

    void Reset() override;
    void SetUpPlayers(const std::vector<CompetitionPlayer*>& players) override;
    void Show(std::int64_t oldMoney, std::int64_t addMoney) override;
    // Bound to the claim button.
    void OnClaimTapped();

    bool IsClaimed() const { return isClaimed; }
    std::int64_t OldMoney() const { return m_OldMoney; }
    std::int64_t AddMoney() const { return m_AddMoney; }
    // The balance the money label rolls to: the two amounts added, held at the 64-bit limits.
    std::int64_t NewMoney() const;
    const std::vector<CompetitionPlayer*>& Players() const { return m_Players; }

protected:
    void Awake() override;

private:
    Platform::Coroutine ShowSequence(std::int64_t addMoney);
    Platform::Coroutine FinishAfterClaim();
    // One pop-up carrying this share of the reward.
    void SendPopup(glm::vec3 origin, std::int64_t amount);
    void FlyPopup(Platform::GameObject& popup);

    Platform::Ref<UICompetitionTop3> m_CompetitionTop3;
    Platform::Ref<UIRankList> m_RankList;
    Platform::Ref<UICompetitionReward> m_CompetitionReward;
    Platform::Ref<Platform::Text> m_MoneyText;
    Platform::Ref<Platform::CanvasGroup> m_ClaimGroup;
    mutable Platform::Ref<Platform::CanvasGroup> m_CanvasGroup;
    std::vector<CompetitionPlayer*> m_Players;
    bool isClaimed = false;
    std::int64_t m_OldMoney = 0;
    std::int64_t m_AddMoney = 0;
    Platform::ActionList m_OnFinishAction;
};

} // namespace MyGame
