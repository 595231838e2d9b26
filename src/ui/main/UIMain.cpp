/*
 * Connects the main HUD's elements to the player's record, the game flow and the sounds. SetParts
 * stores the elements, Awake subscribes to those that are present, and taps then come back through
 * the handlers, which pass them on to the runner or the flow. The Update methods work in the other
 * direction: they read the record and redraw one element each, so the record has to change before
 * they are called. Elements are tested before use, and a partial layout skips the work for
 * whatever it lacks.
 */
#include "ui/main/UIMain.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"
#include "platform/world/GameObject.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Player.h"
#include "services/GameAudio.h"
#include "services/GameFlow.h"
#include "services/PoolManager.h"
#include "services/Utils.h"
#include "ui/main/UIAddMoney.h"
#include "ui/main/UIBackground.h"
#include "ui/main/UIBagButton.h"
#include "ui/main/UIBagPanel.h"
#include "ui/main/UIClickTips.h"
#include "ui/main/UICompetitionButton.h"
#include "ui/main/UILevelComplete.h"
#include "ui/main/UILevelProgress.h"
#include "ui/main/UISettingsPanel.h"
#include "ui/main/UITrailItem.h"

namespace MyGame {

namespace {

// The trail after the given level, or null when every trail is owned (or the level is at its limit).
const TrailData* TrailAfter(std::int32_t trailLevel) {
    // The next trail's id is the level plus one, so level 3 looks up trail 4. At INT32_MAX that
    // addition would overflow, which is undefined for a signed integer.
    if (trailLevel == INT32_MAX)
        return nullptr;
    return DBManager::Instance().FindTrailData(trailLevel + 1);
}

} // namespace

// A second call replaces all the references, and a part left null in it clears the earlier one.
void UIMain::SetParts(const Parts& parts) {
    m_Background = Platform::Ref<UIBackground>(parts.background);
    m_MoneyText = Platform::Ref<Platform::Text>(parts.moneyText);
    m_BagButton = Platform::Ref<UIBagButton>(parts.bagButton);
    m_CurrentTrailItem = Platform::Ref<UITrailItem>(parts.currentTrailItem);
    m_NextTrailItem = Platform::Ref<UITrailItem>(parts.nextTrailItem);
    m_CompetitonButton = Platform::Ref<UICompetitionButton>(parts.competitionButton);
    m_BagPanel = Platform::Ref<UIBagPanel>(parts.bagPanel);
    m_UILevelProgress = Platform::Ref<UILevelProgress>(parts.levelProgress);
    m_CanvasMain = Platform::Ref<Platform::CanvasGroup>(parts.canvasMain);
    m_UILevelComplete = Platform::Ref<UILevelComplete>(parts.levelComplete);
    m_ClickTips = Platform::Ref<UIClickTips>(parts.clickTips);
    m_SettingsPanel = Platform::Ref<UISettingsPanel>(parts.settingsPanel);
}

bool UIMain::CompetitionButtonShown() const {
    const UICompetitionButton* button = m_CompetitonButton.Get();
    return button && button->GetGameObject().ActiveInHierarchy();
}

bool UIMain::LevelCompleteShown() const {
    const UILevelComplete* screen = m_UILevelComplete.Get();
    return screen && screen->GetGameObject().ActiveInHierarchy();
}

bool UIMain::SettingsShown() const {
    const UISettingsPanel* panel = m_SettingsPanel.Get();
    return panel && panel->IsShown();
}

// A missing bar reads as 0, the same as a bar at the start of the level.
float UIMain::ShownProgress() const {
    const UILevelProgress* progress = m_UILevelProgress.Get();
    return progress ? progress->Progress() : 0.0f;
}

void UIMain::InitProgress() {
    UpdateProgressLevel();
    UpdateProgressAvatar();
    UpdatePlayerProgress();
}

void UIMain::UpdateMainTrailItems() {
    UpdateCurrentTrailItem();
    UpdateNextTrailItem();
    UpdateBagButtonNotification();
}

void UIMain::HideCompetitionButton() {
    if (UICompetitionButton* button = m_CompetitonButton.Get())
        button->Hide();
}

void UIMain::ShowCompetitionButton() {
    if (UICompetitionButton* button = m_CompetitonButton.Get())
        button->Show();
}

// The amount is only the pop-up's text. The balance is read from the record in UpdateMoney, so the
// caller must have credited the money there first.
void UIMain::AddMoney(std::int64_t money, glm::vec3 pos) {
    Platform::GameObject& popup = PoolManager::SpawnObject(PopupEntity, UnderLevelBar(pos));
    // A copy without a label is handed back from here, after the time the label's rise and release
    // delay would have taken.
    if (UIAddMoney* label = PopupLabel(popup))
        label->Show(money);
    else
        PoolManager::ReleaseObject(popup, UIAddMoney::RiseSeconds + UIAddMoney::ReleaseDelay);
    UpdateMoney(true);
    UpdateBagButtonNotification();
}

// Only y can change, and only downwards. Without a bar or a canvas there is nothing to measure
// against, and pos comes back as it was.
glm::vec3 UIMain::UnderLevelBar(glm::vec3 pos) const {
    const UILevelProgress* progress = m_UILevelProgress.Get();
    const Platform::RectTransform* bar =
        progress ? progress->GetTransform().As<Platform::RectTransform>() : nullptr;
    const Platform::Canvas* canvas = bar ? bar->GetCanvas() : nullptr;
    if (!canvas)
        return pos;
    // Canvas rectangles run from the lower left corner; the pop-ups' frame from the canvas's middle.
    float bottom = bar->CanvasRect().y;
    // The avatar may hang lower than the bar itself, so the lower of the two edges sets the limit.
    if (const Platform::Image* marker = progress->PlayerImage())
        bottom = std::min(bottom, marker->GetTransform().As<Platform::RectTransform>()->CanvasRect().y);
    // Subtracting half the canvas height moves the edge into the pop-ups' frame. With a canvas
    // 1920 high and an edge at 1680, the limit is 1680 - 960 - 100 = 620: a pop-up asked for at
    // 700 starts at 620, one at 500 stays there.
    pos.y = std::min(pos.y, bottom - 0.5f * canvas->Size().y - PopupClearance);
    return pos;
}

// Searches the remembered copies by address. The stored object pointer is only compared, never
// followed. A copy without a label is remembered with an empty reference, so its component is
// looked up again on each call.
UIAddMoney* UIMain::PopupLabel(Platform::GameObject& popup) {
    for (auto& [object, label] : m_PopupLabels)
        if (object == &popup) {
            // A copy made where a destroyed one was has a label of its own: look again.
            if (!label)
                label = Platform::Ref<UIAddMoney>(popup.GetComponent<UIAddMoney>());
            return label.Get();
        }
    UIAddMoney* label = popup.GetComponent<UIAddMoney>();
    m_PopupLabels.emplace_back(&popup, Platform::Ref<UIAddMoney>(label));
    return label;
}

// With roll the label counts from the last amount to the new balance, for example from 120 to 125;
// without it the balance appears at once.
void UIMain::UpdateMoney(bool roll) {
    const std::int64_t balance = Player::Instance().GetPlayerData().Money();
    if (Platform::Text* label = m_MoneyText.Get()) {
        if (roll)
            Utils::ScoreRolling(*label, m_OldMoneyNum, balance);
        else
            label->SetText(Utils::FormatGameNumberString(balance));
    }
    // Must follow the roll, which needs the old amount as its start; set earlier, start and end
    // would be equal. It is stored even without a label, so ShownMoney() stays current.
    m_OldMoneyNum = balance;
    // What can be bought depends on the balance, so the next trail's buy button and the bag's
    // items are refreshed with it.
    if (UITrailItem* next = m_NextTrailItem.Get())
        next->UpdateState();
    if (UIBagPanel* bag = m_BagPanel.Get())
        bag->UpdateTrailItems();
}

// The fraction is the distance on this level over the map's total length: 30 of 120 puts the
// marker a quarter of the way along. Without a current map the bar keeps its last value.
void UIMain::UpdatePlayerProgress() {
    UILevelProgress* progress = m_UILevelProgress.Get();
    const GameMap* map = MapManager::Instance().CurrentMap();
    if (progress && map)
        progress->SetProgress(Player::Instance().GetPlayerData().LevelDistance() / map->TotalLength());
}

void UIMain::UpdateProgressAvatar() {
    if (UILevelProgress* progress = m_UILevelProgress.Get())
        progress->SetUpCharacter(Player::Instance().GetCharacter());
}

void UIMain::UpdateProgressLevel() {
    if (UILevelProgress* progress = m_UILevelProgress.Get())
        progress->SetLevel(Player::Instance().GetPlayerData().MapLevel());
}

void UIMain::UpdateCurrentTrailItem() {
    UITrailItem* item = m_CurrentTrailItem.Get();
    if (!item)
        return;
    // If the catalogue has no row for the selected id, the item keeps its earlier row and only its
    // state is refreshed.
    if (const TrailData* trail =
            DBManager::Instance().FindTrailData(Player::Instance().GetPlayerData().SeletedTrailId()))
        item->SetUpWithData(*trail);
    item->UpdateState();
}

void UIMain::UpdateNextTrailItem() {
    UITrailItem* item = m_NextTrailItem.Get();
    if (!item)
        return;
    const TrailData* trail = TrailAfter(Player::Instance().GetPlayerData().TrailLevel());
    if (!trail) {
        item->GetGameObject().SetActive(false);
        return;
    }
    // Undoes an earlier hiding, in case the trail level has dropped and there is a next trail
    // again.
    item->GetGameObject().SetActive(true);
    // The row must be set first, because UpdateState makes its texts from it.
    item->SetUpWithData(*trail);
    item->UpdateState();
}

void UIMain::UpdateBagButtonNotification() {
    const PlayerData& record = Player::Instance().GetPlayerData();
    const TrailData* trail = TrailAfter(record.TrailLevel());
    UIBagButton* button = m_BagButton.Get();
    // A balance equal to the price already counts: for a price of 500 the point shows at 500 but
    // not at 499.
    if (trail && button)
        button->SetShowNotificationPoint(record.Money() >= trail->Price);
}

void UIMain::OnLevelComplete() {
    GameAudio::LevelComplete();
    if (Platform::CanvasGroup* group = m_CanvasMain.Get()) {
        // The faded HUD no longer takes taps: its buttons are not there for the player any more.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        Platform::UITweens::Fade(*group, 0.0f, FadeOutSeconds);
    }
    // The completion screen is shown straight away and does not wait for the HUD's fade to end.
    if (UILevelComplete* screen = m_UILevelComplete.Get())
        screen->Show();
}

void UIMain::OnBagButtonTapped() {
    GameAudio::BagOpen();
    if (UIBagPanel* bag = m_BagPanel.Get())
        bag->Show();
}

void UIMain::OnCompetitionButtonTapped() {
    GameAudio::Button();
    GameFlow::Current().StartCompetition();
}

void UIMain::OnSettingsButtonTapped() {
    GameAudio::Button();
    if (UISettingsPanel* panel = m_SettingsPanel.Get())
        panel->Show();
}

// Subscribes once, to the elements set by now; nothing here subscribes one that is set later. The
// handlers that capture this may be called only while this object lives.
void UIMain::Awake() {
    // Room for 32 copies without reallocating; the list still grows if the pool makes more.
    m_PopupLabels.reserve(32);
    if (UIBackground* background = m_Background.Get())
        background->OnTapAction = [this] { OnBackgroundTap(); };
    if (UIBagPanel* bag = m_BagPanel.Get()) {
        bag->SetOnSelectTrailAction([this](const TrailData& trail) { OnSelectTrailAction(trail); });
        bag->SetOnBuyTrailAction([this](const TrailData& trail) { OnBuyTrailAction(trail); });
        bag->SetOnSelectCharacterAction([this](std::int32_t id) { OnSelectCharacterAction(id); });
    }
    if (UILevelComplete* screen = m_UILevelComplete.Get())
        screen->SetOnNextAction([this] { OnNextLevelAction(); });
    if (UITrailItem* next = m_NextTrailItem.Get())
        next->SetOnBought([this](UITrailItem& item) { OnBuyMainTrailAction(item); });
    // The flow is looked up when the reset is confirmed, not now, and its result tells the panel
    // whether the reset happened.
    if (UISettingsPanel* settings = m_SettingsPanel.Get())
        settings->SetOnResetAction([] { return GameFlow::Current().ResetProgress(); });
}

void UIMain::Start() {
    m_ShowClickGuide = DataManager::Instance().ShowClickGuide();
    if (UIClickTips* tips = m_ClickTips.Get())
        tips->GetGameObject().SetActive(m_ShowClickGuide);
}

void UIMain::OnBackgroundTap() {
    // The flag is not cleared when the tips are hidden, so ShowingClickGuide() keeps giving the
    // answer read in Start.
    if (m_ShowClickGuide)
        if (UIClickTips* tips = m_ClickTips.Get())
            tips->GetGameObject().SetActive(false);
    GameAudio::Tap();
    GameFlow::Current().OnMainBgTapped();
}

void UIMain::OnSelectTrailAction(const TrailData& trailData) {
    // The runner comes first, since UpdateCurrentTrailItem reads the selected id back from the
    // record.
    Player::Instance().SetUpTrail(trailData.Id);
    UpdateCurrentTrailItem();
}

void UIMain::OnBuyTrailAction(const TrailData& trailData) {
    Player::Instance().BuyTrail(trailData);
    // The purchase is judged by its effect on the record: buying trail 4 at level 3 succeeded if
    // the level is now at least 4. If the level is still 3, no purchase sound is played.
    if (Player::Instance().GetPlayerData().TrailLevel() >= trailData.Id)
        GameAudio::Purchase();
    UpdateNextTrailItem();
}

void UIMain::OnSelectCharacterAction(std::int32_t characterId) {
    Player::Instance().ChangeCharacter(characterId);
}

void UIMain::OnNextLevelAction() {
    GameAudio::Button();
    GameFlow::Current().GotoNextLevel();
}

void UIMain::OnBuyMainTrailAction(UITrailItem& trailItem) {
    const TrailData* trail = trailItem.GetTrailData();
    if (!trail)
        return;
    // The row is the catalogue's own, so it outlives the item's move to the following trail. A trail
    // that the money did not cover is not worn.
    Player::Instance().BuyTrail(*trail);
    // The same test as in OnBuyTrailAction, but a trail bought from the HUD is also put on at
    // once.
    if (Player::Instance().GetPlayerData().TrailLevel() >= trail->Id) {
        GameAudio::Purchase();
        Player::Instance().SetUpTrail(trail->Id);
    }
    // Runs after a failed purchase too. After a successful one it moves this item to the following
    // trail, or hides it when there is none.
    UpdateMainTrailItems();
}

} // namespace MyGame
