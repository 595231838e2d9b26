/*
 * Moves the runner along the level's path and keeps its character, trail, speed and progress
 * record in step. Initialize loads the record and dresses the runner from it; Movement then
 * advances the record's distance by the trail's speed plus the boost and places the runner there.
 * Changing the character also renews the trail, and the trail sets the base speed.
 */
#include "run/Player.h"

#include "platform/world/Engine.h"
#include "platform/world/Time.h"
#include "progress/DBManager.h"
#include "progress/DataManager.h"
#include "run/CameraManager.h"
#include "run/Character.h"
#include "run/GameMap.h"
#include "run/MapManager.h"
#include "run/Trail.h"

namespace MyGame {

PlayerData& Player::GetPlayerData() const {
    if (!m_PlayerData)
        throw Platform::Error("The runner has no progress record: it is loaded on entering the main mode");
    return *m_PlayerData;
}

// Only a change passes the early return, so repeated taps do not switch the speed line or the
// camera again. The boost is worked out from the speed at that moment: speed 6 gives 3, so 9 in
// all.
void Player::SetIsClicking(bool value) {
    if (value == m_IsClicking)
        return;
    m_IsClicking = value;
    m_AdditionalSpeed = value ? m_Speed * 0.5f : 0.0f;
    if (Platform::GameObject* speedLine = m_SpeedLine.Get())
        speedLine->SetActive(value);
    CameraManager::Instance().FocusOnPlayer(value);
}

// Without a trail or its table row the income is 0, so a caller needs no check of its own.
std::int64_t Player::IncomeMoney() const {
    const Trail* trail = m_CurrentTrail.Get();
    return trail && trail->GetTrailData() ? trail->GetTrailData()->Income : 0;
}

void Player::Initialize() {
    m_PlayerData = DataManager::Instance().LoadPlayerData();
    m_DataLoaded = true;
    // The record must be in place first, because this call goes on to SetUpTrail with the trail id
    // read from it.
    ChangeCharacter(m_PlayerData->SeletedCharacter());
}

void Player::Movement(float deltaSeconds) {
    // Both speeds are copied up front, so the step and the animator use the same values even if
    // the completion callback changes the trail.
    const float s = m_Speed;
    const float a = m_AdditionalSpeed;
    const GameMap* map = MapManager::Instance().CurrentMap();
    if (!map)
        throw Platform::Error("The runner has no level map to run on");
    const float length = map->TotalLength();
    PlayerData& record = GetPlayerData();
    record.SetLevelDistance(record.LevelDistance() + (s + a) * deltaSeconds);
    // The overshoot is cut off: on a road of 100, a distance of 99.9 plus a step of 0.18 gives
    // 100.08 and is stored as 100. A further call with the record still at the length completes
    // the level again.
    if (record.LevelDistance() >= length) {
        record.SetLevelDistance(length);
        LevelComplete();
    }
    // Read back from the record because the clamp or the completion callback may have changed it.
    const float distance = record.LevelDistance();
    Platform::Transform& transform = GetTransform();
    const auto [position, direction] = map->GetPointAndDirectionAtDistance(distance);
    transform.SetPosition(position);
    transform.LookAt(position + direction, glm::vec3(0, 1, 0));
    if (Character* character = m_Character.Get())
        character->SetMoveSpeed(s + a);
}

void Player::ChangeCharacter(std::int32_t characterId) {
    if (Character* worn = m_Character.Get())
        Platform::Engine::Current().Destroy(worn->GetGameObject());
    // Cleared before the new character is made, so if the throw below is reached GetCharacter
    // gives null and not the destroyed one.
    m_Character.Reset();
    // A record naming a character without a template falls back to the first one.
    Character* character = DBManager::Instance().InstantiateCharacter(characterId);
    if (!character && characterId != 1) {
        Platform::Debug::LogWarningf("Character {} has no template; wearing character 1", characterId);
        character = DBManager::Instance().InstantiateCharacter(1);
    }
    if (!character)
        throw Platform::Error("Character " + std::to_string(characterId) + " has no template");
    m_Character = Platform::Ref<Character>(character);
    Platform::Transform& transform = character->GetTransform();
    transform.SetParent(&GetTransform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    character->SetRunning(true);
    // This comes after m_Character is set, because SetUpTrail fixes the new trail to whichever
    // character is held there.
    SetUpTrail(GetPlayerData().SeletedTrailId());
    if (m_OnCharacterChanged)
        m_OnCharacterChanged();
}

void Player::SetUpTrail(std::int32_t trailId) {
    if (Trail* worn = m_CurrentTrail.Get())
        Platform::Engine::Current().Destroy(worn->GetGameObject());
    m_CurrentTrail.Reset();
    // An id that yields no trail leaves the runner without one but keeps m_Speed as it was, while
    // IncomeMoney drops to 0.
    Trail* trail = DBManager::Instance().InstantiateTrail(trailId);
    if (!trail)
        return;
    if (Character* character = m_Character.Get())
        character->SetUpTrail(trail);
    trail->UpdateSpeed(trail->GetTrailData()->Speed);
    m_CurrentTrail = Platform::Ref<Trail>(trail);
    m_Speed = trail->GetTrailData()->Speed;
}

void Player::BuyTrail(const TrailData& trailData) {
    // The table refuses such a price: buying would pay the player, or pass the 64-bit range.
    if (trailData.Price < 0)
        throw Platform::Error("Cannot buy trail " + std::to_string(trailData.Id) + ": its price " +
                              std::to_string(trailData.Price) + " is below zero");
    // Buying changes only the record; the worn trail and its speed stay until SetUpTrail is
    // called. With too little money nothing changes and the caller is not told.
    PlayerData& record = GetPlayerData();
    if (record.Money() < trailData.Price)
        return;
    // Money is at least the price, which is at least zero, so the difference lies between 0 and Money.
    record.SetMoney(record.Money() - trailData.Price);
    record.SetTrailLevel(trailData.Id);
    record.SetSeletedTrailId(trailData.Id);
}

void Player::AddIncome(std::int64_t money) {
    GetPlayerData().AddMoney(money);
}

void Player::LevelComplete() {
    Character* character = m_Character.Get();
    if (character) {
        character->SetTrailVisible(false);
        // The character turns about to face the camera; the tween ends untouched if it goes first.
        Platform::Transform* body = &character->GetTransform();
        // The lambdas hold plain pointers, so they rely on Targeting to tie the tween to the
        // body's life.
        Platform::Engine::Current()
            .Tweens()
            .Rotate([body] { return body->Rotation(); }, [body](glm::quat q) { body->SetRotation(q); },
                    glm::vec3(0.0f, 180.0f, 0.0f), 0.5f)
            .Targeting(body)
            .OnCompleted([character] { character->AfterJump(); });
        character->SetRunning(false);
    }
    // The callback does not wait for the turn to finish; AfterJump follows when the tween
    // completes.
    if (m_OnLevelComplete)
        m_OnLevelComplete();
}

} // namespace MyGame
