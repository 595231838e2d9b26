#pragma once

#include <cstdint>
#include <limits>

namespace MyGame {

// The player's progress record. Owned by the runner once loaded and changed in place by every part of
// the game that needs it; only DataManager reads and writes it to storage.
class PlayerData {
public:
    std::int32_t TrailLevel() const { return m_TrailLevel; }
    void SetTrailLevel(std::int32_t value) { m_TrailLevel = value; }
    std::int32_t SeletedTrailId() const { return m_SeletedTrailId; }
    void SetSeletedTrailId(std::int32_t value) { m_SeletedTrailId = value; }
    std::int32_t CharacterLevel() const { return m_CharacterLevel; }
    void SetCharacterLevel(std::int32_t value) { m_CharacterLevel = value; }
    std::int32_t SeletedCharacter() const { return m_SeletedCharacter; }
    void SetSeletedCharacter(std::int32_t value) { m_SeletedCharacter = value; }
    std::int64_t Money() const { return m_Money; }
    void SetMoney(std::int64_t value) { m_Money = value; }
    std::int32_t MapLevel() const { return m_MapLevel; }
    void SetMapLevel(std::int32_t value) { m_MapLevel = value; }
    float LevelDistance() const { return m_LevelDistance; }
    void SetLevelDistance(float value) { m_LevelDistance = value; }

    // Money arithmetic stays inside the 64-bit range: a sum that would pass either end stops there.
    static std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
        if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b)
            return std::numeric_limits<std::int64_t>::max();
        if (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b)
            return std::numeric_limits<std::int64_t>::min();
        return a + b;
    }
    void AddMoney(std::int64_t amount) { m_Money = SaturatingAdd(m_Money, amount); }

private:
    std::int32_t m_TrailLevel = 1;
    std::int32_t m_SeletedTrailId = 1;
    std::int32_t m_CharacterLevel = 1;
    std::int32_t m_SeletedCharacter = 1;
    std::int64_t m_Money = 0;
    std::int32_t m_MapLevel = 1;
    float m_LevelDistance = 0.0f;
};

} // namespace MyGame
