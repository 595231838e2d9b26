#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace Platform {
class Prefab;
class Random;
} // namespace Platform

namespace MyGame {

class Character;
class CompetitionAI;
class CompetitionManager;
class CompetitionPlayer;
class CompetitionPlayerController;
class GuideArrow;
class NamesConfig;
class Trail;
class TrailData;

// Makes the race's field of eight racers on a circle round the arena's origin, each facing it. When the
// race is created: the player's racer, in the worn character and trail, with its steering, the camera's
// target and the guide arrow, hidden until the race prepares. When it prepares: the player's racer's
// entrance, then the seven opponents in their groups (weak, strong, even, the strong ones likelier the
// more often the worn trail has won), with trails and speeds around the player's trail, named from the
// names table and entering one after another. The racers go into the race's list, the opponents' drivers
// into its list of drivers, and every racer's events are forwarded to the race.
class RaceField {
public:
    static constexpr int RacerCount = 8;
    static constexpr int OpponentCount = RacerCount - 1;
    static constexpr float CircleRadius = 3.0f;
    static constexpr std::string_view PlayerName = "You";
    // Where the guide arrow points the player's racer from the arena: the way to the rush area.
    static constexpr glm::vec3 GuideArrowTarget{0.0f, 0.0f, 18.0f};

    // A racer's speeds from its speed basis V: walking V / BasisPerBaseSpeed within [MinBaseSpeed,
    // MaxBaseSpeed], rushing RushFactor times as fast; the player's racer flies at PlayerLeastFlySpeed at
    // least, an opponent at V.
    static constexpr float BasisPerBaseSpeed = 10.0f;
    static constexpr float MinBaseSpeed = 4.0f;
    static constexpr float MaxBaseSpeed = 6.0f;
    static constexpr float RushFactor = 1.5f;
    static constexpr float PlayerLeastFlySpeed = 8.0f;

    // An entrance: the effect at once, the racer growing from nothing over EntranceGrowSeconds after
    // EntranceDelay; opponent i enters i × EntranceStagger after the player's racer.
    static constexpr std::string_view EntranceEffect = "MysticExplosion";
    static constexpr float EntranceDelay = 0.1f;
    static constexpr float EntranceGrowSeconds = 0.25f;
    static constexpr float EntranceStagger = 0.1f;

    // The weak group and (when it takes part) the strong group have GroupLeast to GroupMost opponents;
    // the even group the rest. The strong group stays away with a chance falling from StrongAbsenceFirst
    // by StrongAbsencePerWin with each win of the worn trail, to StrongAbsenceLeast.
    static constexpr int GroupLeast = 1;
    static constexpr int GroupMost = 2;
    static constexpr float StrongAbsenceFirst = 0.7f;
    static constexpr float StrongAbsencePerWin = 0.2f;
    static constexpr float StrongAbsenceLeast = 0.2f;

    // How the seven opponents split into the weak, strong and even groups.
    struct FieldGroups {
        int weak = 0;
        int strong = 0;
        int even = 0;
    };

    // One group's trail and speed: the trail id lies the offset (drawn per opponent in [offsetLow,
    // offsetHigh] when the two differ) from the player's, capped one below the catalogue's last trail or
    // else at least trail 1; the speed basis is the trail's speed times a multiplier drawn in [low, high].
    struct OpponentGroup {
        std::int32_t offsetLow = 0;
        std::int32_t offsetHigh = 0;
        bool belowLastTrail = false;
        float multiplierLow = 0.0f;
        float multiplierHigh = 0.0f;
    };
    // The weak, the strong and the even group, in the order opponents are made.
    static const std::array<OpponentGroup, 3> Groups;

    // The groups of a field: one uniform draw, then the weak count, then the strong count if any.
    static FieldGroups DrawGroups(Platform::Random& random, std::int32_t wins);
    // Chance that no strong opponent takes part, after this many wins with the selected trail.
    static float StrongGroupAbsence(std::int32_t wins);

    void SetRacerPrefab(const Platform::Prefab* prefab) { m_RacerPrefab = prefab; }
    void SetGuideArrowPrefab(const Platform::Prefab* prefab) { m_GuideArrowPrefab = prefab; }
    void SetNamesConfig(std::shared_ptr<const NamesConfig> config) { m_NamesConfig = std::move(config); }
    void SetMarkPlayer(std::function<void(CompetitionPlayer&)> mark) { m_MarkPlayer = std::move(mark); }

    // What the player's racer comes with.
    struct PlayerRacer {
        CompetitionPlayer* racer = nullptr;
        CompetitionPlayerController* controller = nullptr;
        GuideArrow* guideArrow = nullptr;
    };
    // Makes the player's racer under the race's object, at zero size, and lists it first. A missing racer
    // template, or a catalogue without the worn character or trail, fails loudly.
    PlayerRacer SetUpPlayer(CompetitionManager& race, std::vector<CompetitionPlayer*>& racers) const;
    // A racer comes into view: the entrance effect where it stands, and it grows to full size.
    static void Entrance(CompetitionPlayer& racer);
    // The opponents, listed after the player's racer with their drivers in creation order, entering one by
    // one after it, and named.
    void SetUpOpponents(CompetitionManager& race, std::int32_t wins, std::vector<CompetitionPlayer*>& racers,
                        std::vector<CompetitionAI*>& drivers) const;

private:
    CompetitionPlayer& MakeRacer(CompetitionManager& race, int place) const;
    static void Equip(CompetitionPlayer& racer, Character& character, const TrailData& trailData,
                      Trail* trail, float basis, float flySpeed);
    static void Stand(CompetitionPlayer& racer, bool isPlayer);
    void NameOpponents(const std::vector<CompetitionPlayer*>& racers) const;

    const Platform::Prefab* m_RacerPrefab = nullptr;
    const Platform::Prefab* m_GuideArrowPrefab = nullptr;
    std::shared_ptr<const NamesConfig> m_NamesConfig;
    std::function<void(CompetitionPlayer&)> m_MarkPlayer;
};

} // namespace MyGame
