/*
 * Runs the bag panel from opening to purchase. Activating the panel leads to OnEnable, which
 * builds the items once, lays them out and refreshes them from the player's record; a slide then
 * brings the panel in. Item callbacks come back here, where a selection is written to the record
 * and shown on the items before the owner's action runs. A purchase goes the other way round: the
 * owner acts first, and the record is then read again to see what is owned.
 */
#include "ui/main/UIBagPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Error.h"
#include "platform/ui/UITweens.h"
#include "platform/world/Engine.h"
#include "platform/world/TransformTweens.h"
#include "progress/DBManager.h"
#include "run/CameraManager.h"
#include "run/Character.h"
#include "run/Player.h"
#include "services/GameAudio.h"
#include "ui/main/UIMain.h"

namespace MyGame {

void UIBagPanel::SetParts(const Parts& parts) {
    m_UIBagTabs = Platform::Ref<UIBagTabs>(parts.tabs);
    m_TitleText = Platform::Ref<Platform::Text>(parts.titleText);
    m_ScrollViewTrails = Platform::Ref<Platform::GameObject>(parts.scrollViewTrails);
    m_ScrollViewCharacters = Platform::Ref<Platform::GameObject>(parts.scrollViewCharacters);
    m_ContentTransformTrails = Platform::Ref<Platform::RectTransform>(parts.contentTrails);
    m_ContentTransformCharacters = Platform::Ref<Platform::RectTransform>(parts.contentCharacters);
    m_TrailItemPrefab = parts.trailItemPrefab;
    m_CharacterItemPrefab = parts.characterItemPrefab;
}

// Activation comes first, so the items are built and laid out by OnEnable before the slide begins.
// The panel is then put at its hidden height, so that each opening starts from below.
void UIBagPanel::Show() {
    GetGameObject().SetActive(true);
    if (Platform::RectTransform* rect = GetTransform().As<Platform::RectTransform>())
        rect->SetAnchoredPosition({0.0f, HiddenY});
    Slide(0.0f);
    CameraManager::Instance().CameraMoveUp(SlideSeconds);
}

// The panel stays active while it slides out; the completion set in Slide switches it off. The
// camera returns over the same 0.4 s.
void UIBagPanel::Hide() {
    Slide(HiddenY);
    CameraManager::Instance().ResetPos(SlideSeconds);
}

// Does nothing before the first opening, so it may be called at any time; OnEnable brings the
// states up to date later.
void UIBagPanel::UpdateTrailItems() {
    if (!m_Built)
        return;
    const PlayerData& record = Player::Instance().GetPlayerData();
    for (UITrailItem* item : m_TrailItems) {
        const std::int32_t id = item->GetTrailData()->Id;
        // The level is the highest trail owned: at level 3, trails 1 to 3 are unlocked and trail 4
        // is next.
        item->isUnlocked = record.TrailLevel() >= id;
        // Widened to 64 bits so that adding 1 cannot overflow at the largest level.
        item->isNext = static_cast<std::int64_t>(id) == static_cast<std::int64_t>(record.TrailLevel()) + 1;
        item->isSelected = id == record.SeletedTrailId();
        item->UpdateState();
    }
}

void UIBagPanel::UpdateCharacterItems() {
    if (!m_Built)
        return;
    const PlayerData& record = Player::Instance().GetPlayerData();
    for (UICharacterItem* item : m_CharacterItems) {
        const std::int32_t id = item->GetCharacter()->CharacterId();
        // Same rule as for trails, but characters have no "next" state.
        item->isUnlocked = record.CharacterLevel() >= id;
        item->isSelected = id == record.SeletedCharacter();
        item->UpdateState();
    }
}

void UIBagPanel::OnCloseTapped() {
    GameAudio::BagClose();
    Hide();
}

void UIBagPanel::OnEnable() {
    // Build also checks that both content transforms exist, so it must come before they are
    // dereferenced below.
    if (!m_Built)
        Build();
    // Laid out again at every opening, so the rows follow the screen's current shape.
    Arrange(*m_ContentTransformTrails);
    Arrange(*m_ContentTransformCharacters);
    UpdateTrailItems();
    UpdateCharacterItems();
}

void UIBagPanel::Build() {
    Platform::RectTransform* trailContent = m_ContentTransformTrails.Get();
    Platform::RectTransform* characterContent = m_ContentTransformCharacters.Get();
    // All four are checked before anything is created, so a panel with a part missing fails
    // without leaving items behind.
    if (!trailContent || !characterContent || !m_TrailItemPrefab || !m_CharacterItemPrefab)
        throw Platform::Error("Bag panel '" + Name() + "' needs both item lists and both item templates");
    m_Built = true;
    if (UIBagTabs* tabs = m_UIBagTabs.Get())
        tabs->SetOnTabSelectAction([this](std::int32_t index) { OnTabSelectAction(index); });

    Platform::Engine& engine = Platform::Engine::Current();
    const DBManager& db = DBManager::Instance();
    // Ids have to run from 1 to the count without a gap; a missing row is an error, not a skipped
    // item.
    for (std::int32_t id = 1; id <= db.TrailsCount(); ++id) {
        const TrailData* row = db.FindTrailData(id);
        if (!row)
            throw Platform::Error("The trail table has no trail " + std::to_string(id));
        Platform::GameObject& copy = engine.Instantiate(*m_TrailItemPrefab, trailContent);
        copy.SetName("TrailItem" + std::to_string(id));
        UITrailItem* item = copy.GetComponent<UITrailItem>();
        if (!item)
            throw Platform::Error("The trail item template '" + m_TrailItemPrefab->Name() +
                                  "' has no UITrailItem");
        item->SetUpWithData(*row);
        // The click sound belongs to the tap callback, not to OnTrailItemTapped, so a purchase
        // that selects its trail through that method does not play it.
        item->SetOnTapped([this](UITrailItem& tapped) {
            GameAudio::Button();
            OnTrailItemTapped(tapped);
        });
        item->SetOnBought([this](UITrailItem& bought) { OnTrailItemBought(bought); });
        m_TrailItems.push_back(item);
    }
    for (std::int32_t id = 1; id <= db.CharctersCount(); ++id) {
        const Platform::Prefab* prefab = db.FindCharacterPrefab(id);
        // The character is read from the prefab's template, so no character has to be instantiated
        // just to fill its item.
        const Character* character = prefab ? prefab->Template(engine).GetComponent<Character>() : nullptr;
        if (!character)
            throw Platform::Error("The catalogue has no character " + std::to_string(id));
        Platform::GameObject& copy = engine.Instantiate(*m_CharacterItemPrefab, characterContent);
        copy.SetName("CharacterItem" + std::to_string(id));
        UICharacterItem* item = copy.GetComponent<UICharacterItem>();
        if (!item)
            throw Platform::Error("The character item template '" + m_CharacterItemPrefab->Name() +
                                  "' has no UICharacterItem");
        item->SetUpWithCharacter(*character);
        item->SetOnTapped([this](UICharacterItem& tapped) {
            GameAudio::Button();
            OnCharacterItemTapped(tapped);
        });
        m_CharacterItems.push_back(item);
    }
}

void UIBagPanel::Slide(float toY) {
    Platform::RectTransform* rect = GetTransform().As<Platform::RectTransform>();
    if (!rect)
        return;
    // A slide still running would otherwise finish later and undo this one (a close's completion
    // deactivating a panel that has just been reopened).
    Platform::TransformTweens::StopAll(*rect);
    Platform::Tween slide = Platform::UITweens::AnchorMoveY(*rect, toY, SlideSeconds);
    // Height 0 is the open position, so any other target is a close, and the panel is deactivated
    // once it gets there. Deactivating it earlier would cut the slide short.
    if (toY != 0.0f) {
        Platform::GameObject* panel = &GetGameObject();
        slide.OnCompleted([panel] { panel->SetActive(false); });
    }
}

void UIBagPanel::OnTabSelectAction(std::int32_t index) {
    GameAudio::Button();
    // Index 0 shows the trails and 1 the characters. Any other index hides both lists and leaves
    // the title as it was.
    if (Platform::GameObject* trails = m_ScrollViewTrails.Get())
        trails->SetActive(index == 0);
    if (Platform::GameObject* characters = m_ScrollViewCharacters.Get())
        characters->SetActive(index == 1);
    if (Platform::Text* title = m_TitleText.Get()) {
        if (index == 0)
            title->SetText("TRAILS");
        else if (index == 1)
            title->SetText("CHARACTERS");
    }
}

void UIBagPanel::OnTrailItemTapped(UITrailItem& trailItem) {
    const TrailData& data = *trailItem.GetTrailData();
    Player::Instance().GetPlayerData().SetSeletedTrailId(data.Id);
    // Every item is cleared first and the tapped one set afterwards, so exactly one stays
    // selected, even when it was the selected one already.
    for (UITrailItem* item : m_TrailItems) {
        item->isSelected = false;
        item->UpdateState();
    }
    trailItem.isSelected = true;
    trailItem.UpdateState();
    // Called last, so the owner finds the record and the items already changed.
    if (m_OnSelectTrailAction)
        m_OnSelectTrailAction(data);
}

void UIBagPanel::OnTrailItemBought(UITrailItem& trailItem) {
    // The owner's action has to come first: the refresh after it reads the trail level again, and
    // only that tells whether the purchase went through. If the level did not rise, the trail
    // stays locked and the selection is left alone.
    if (m_OnBuyTrailAction)
        m_OnBuyTrailAction(*trailItem.GetTrailData());
    UpdateTrailItems();
    // Only a trail that is now owned is selected and worn.
    if (trailItem.isUnlocked)
        OnTrailItemTapped(trailItem);
    // Runs whether or not the trail was unlocked.
    UIMain::Instance().UpdateMoney(true);
}

// Works as for trails, except that the owner is given the id and not a data row.
void UIBagPanel::OnCharacterItemTapped(UICharacterItem& characterItem) {
    const std::int32_t id = characterItem.GetCharacter()->CharacterId();
    Player::Instance().GetPlayerData().SetSeletedCharacter(id);
    for (UICharacterItem* item : m_CharacterItems) {
        item->isSelected = false;
        item->UpdateState();
    }
    characterItem.isSelected = true;
    characterItem.UpdateState();
    if (m_OnSelectCharacterAction)
        m_OnSelectCharacterAction(id);
}

void UIBagPanel::Arrange(Platform::RectTransform& content) {
    const float width = content.Size().x;
    // A negative width is raised to 0 before the unsigned cast, and at least one column is kept,
    // since the column count divides the index below. A width of 400 gives floor(3.125) = 3
    // columns.
    const std::size_t columns =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(std::max(width, 0.0f) / CellSize.x)));
    const float used = static_cast<float>(columns) * CellSize.x;
    // Centre of the first column, with the leftover width split evenly on both sides: at width
    // 400, three columns use 384, so left is 8 + 64 = 72.
    const float left = 0.5f * (width - used) + 0.5f * CellSize.x;
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
        Platform::RectTransform* cell = content.GetChild(i)->As<Platform::RectTransform>();
        // A child that is skipped still counts in i, so its cell stays empty.
        if (!cell)
            continue;
        // Anchored to the top left corner with a centred pivot, so the position below is the
        // cell's centre and y grows more negative with each row. With three columns and left at
        // 72, child 4 falls in column 1, row 1, at (200, -180).
        cell->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        cell->SetPivot({0.5f, 0.5f});
        const auto column = static_cast<float>(i % columns);
        const auto row = static_cast<float>(i / columns);
        cell->SetAnchoredPosition({left + column * CellSize.x, -0.5f * CellSize.y - row * CellSize.y});
    }
}

} // namespace MyGame
