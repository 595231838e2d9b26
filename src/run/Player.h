#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "progress/PlayerData.h"
#include "progress/TrailData.h"
#include "services/Singleton.h"

namespace MyGame {

class Character;
class Trail;

// The runner of the main mode: runs by itself along the current level's road wearing the selected
// character and trail, 50% faster while the player keeps tapping. It holds the loaded progress record,
// pays out the worn trail's income and buys trails.
class Player : public Singleton<Player> {
public:
    static constexpr std::string_view ClassName = "Player";

    PlayerData& GetPlayerData() const;
    void SetPlayerData(std::unique_ptr<PlayerData> data) { m_PlayerData = std::move(data); }
    bool HasPlayerData() const { return m_PlayerData != nullptr; }
    float Speed() const { return m_Speed; }
    float AdditionalSpeed() const { return m_AdditionalSpeed; }
    bool IsClicking() const { return m_IsClicking; }
    void SetIsClicking(bool value);
    Character* GetCharacter() const { return m_Character.Get(); }
    Trail* CurrentTrail() const { return m_CurrentTrail.Get(); }
    void SetSpeedLine(Platform::GameObject* speedLine) {
        m_SpeedLine = Platform::Ref<Platform::GameObject>(speedLine);
    }
    void SetOnLevelComplete(std::function<void()> callback) { m_OnLevelComplete = std::move(callback); }
    // Called once the runner wears a new character (the main HUD shows its avatar).
    void SetOnCharacterChanged(std::function<void()> callback) { m_OnCharacterChanged = std::move(callback); }
    bool DataLoaded() const { return m_DataLoaded; }
    void SetDataLoaded(bool loaded) { m_DataLoaded = loaded; }
    std::int64_t IncomeMoney() const;

    void Initialize();
    void Movement(float deltaSeconds);
    void ChangeCharacter(std::int32_t characterId);
    void SetUpTrail(std::int32_t trailId);
    void BuyTrail(const TrailData& trailData);
    void AddIncome(std::int64_t money);

private:
    void LevelComplete();

    std::unique_ptr<PlayerData> m_PlayerData;
    float m_Speed = 0.0f;
    float m_AdditionalSpeed = 0.0f;
    bool m_IsClicking = false;
    Platform::Ref<Character> m_Character;
    Platform::Ref<Platform::GameObject> m_SpeedLine;
    Platform::Ref<Trail> m_CurrentTrail;
    std::function<void()> m_OnLevelComplete;
    std::function<void()> m_OnCharacterChanged;
    bool m_DataLoaded = false;
};

} // namespace MyGame
