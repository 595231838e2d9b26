/*
 * Builds the racers in two steps that share the race's racer list. SetUpPlayer must run first,
 * because it puts the player's racer at the head of the list and on place 0 of the circle;
 * SetUpOpponents then fills places 1 to 7 and names them. Both take a racer from MakeRacer, dress
 * it and set its speeds in Equip, and turn it to the centre in Stand. Racers are left at zero
 * scale until Entrance grows them, which a timer starts for each opponent.
 */
#include "competition/RaceField.h"

#include <algorithm>
#include <string>

#include "competition/CompetitionAI.h"
#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "competition/CompetitionPlayerController.h"
#include "competition/NamesConfig.h"
#include "geometry/GuideArrow.h"
#include "platform/base/Error.h"
#include "platform/base/Random.h"
#include "platform/tween/TweenEngine.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/Prefab.h"
#include "progress/DBManager.h"
#include "run/Character.h"
#include "run/CompetitionCameraManager.h"
#include "run/Player.h"
#include "run/Trail.h"
#include "services/PoolManager.h"
#include "services/Utils.h"

namespace MyGame {

namespace {

// Forwards a racer's event to one of the race's handlers while the race lives.
void Forward(CompetitionPlayerEvent& event, CompetitionManager& race,
             void (CompetitionManager::*handler)(CompetitionPlayer&)) {
    // The listener keeps a Ref to the race, so an event raised after the race is gone is dropped.
    event.AddListener([self = Platform::Ref<CompetitionManager>(&race), handler](CompetitionPlayer& player) {
        if (CompetitionManager* manager = self.Get())
            (manager->*handler)(player);
    });
}

// Turns a missing table row into an error, so callers can use the result unchecked; whose only
// completes the message.
const TrailData& FindTrail(const DBManager& db, std::int32_t trailId, const std::string& whose) {
    const TrailData* trailData = db.FindTrailData(trailId);
    if (!trailData)
        throw Platform::Error("The trail table has no trail " + std::to_string(trailId) + " for " + whose);
    return *trailData;
}

} // namespace

const std::array<RaceField::OpponentGroup, 3> RaceField::Groups{{
    {.offsetLow = -2, .offsetHigh = -2, .multiplierLow = 0.75f, .multiplierHigh = 1.5f},
    {.offsetLow = 1,
     .offsetHigh = 2,
     .belowLastTrail = true,
     .multiplierLow = 0.75f,
     .multiplierHigh = 1.25f},
    {.offsetLow = 0, .offsetHigh = 0, .multiplierLow = 0.75f, .multiplierHigh = 1.5f},
}};

// The number of random draws varies: the strong count is drawn only when the group takes part. The
// even group takes what is left of seven, from 3 (2 weak, 2 strong) to 6 (1 weak, none strong).
RaceField::FieldGroups RaceField::DrawGroups(Platform::Random& random, std::int32_t wins) {
    const float p = StrongGroupAbsence(wins);
    const float u = random.Value();
    FieldGroups groups;
    // The upper bound of the integer Range is exclusive, hence the + 1.
    groups.weak = random.Range(GroupLeast, GroupMost + 1);
    groups.strong = u < p ? 0 : random.Range(GroupLeast, GroupMost + 1);
    groups.even = OpponentCount - groups.weak - groups.strong;
    return groups;
}

float RaceField::StrongGroupAbsence(std::int32_t wins) {
    // No wins give 0.7, one win 0.5, two 0.3; three would give 0.1 and are held at 0.2.
    return std::clamp(StrongAbsenceFirst - StrongAbsencePerWin * static_cast<float>(wins), StrongAbsenceLeast,
                      StrongAbsenceFirst);
}

CompetitionPlayer& RaceField::MakeRacer(CompetitionManager& race, int place) const {
    if (!m_RacerPrefab || !m_RacerPrefab->IsValid())
        throw Platform::Error("CompetitionManager has no racer template: the competition scene must set one");
    Platform::GameObject& object =
        Platform::Engine::Current().Instantiate(*m_RacerPrefab, &race.GetTransform());
    // The place becomes a fraction of the circle, so place 2 of 8 passes 0.25 and no two racers
    // share a spot.
    object.GetTransform().SetPosition(Utils::GetCirclePathPoint(
        glm::vec3(0.0f), CircleRadius, static_cast<float>(place) / static_cast<float>(RacerCount)));
    CompetitionPlayer* racer = object.GetComponent<CompetitionPlayer>();
    if (!racer)
        throw Platform::Error("The racer template '" + m_RacerPrefab->Name() +
                              "' carries no CompetitionPlayer");
    // The end event is forwarded for every racer; rush and jump are forwarded for the player's
    // alone, in SetUpPlayer.
    Forward(racer->OnEndEvent(), race, &CompetitionManager::OnPlayerJumpEnd);
    return *racer;
}

void RaceField::Equip(CompetitionPlayer& racer, Character& character, const TrailData& trailData,
                      Trail* trail, float basis, float flySpeed) {
    racer.SetUpCharacter(character);
    racer.SetTrailData(&trailData);
    // The trail shows from the rush on.
    if (trail) {
        character.SetUpTrail(trail);
        character.SetTrailVisible(false);
    }
    // A basis of 50 walks at 5 and rushes at 7.5; a basis of 75 is held at 6 and rushes at 9. The
    // flying speed is passed in separately and not limited here.
    racer.SetCompetitionBaseSpeed(std::clamp(basis / BasisPerBaseSpeed, MinBaseSpeed, MaxBaseSpeed));
    racer.SetCompetitionRushSpeed(RushFactor * racer.CompetitionBaseSpeed());
    racer.SetCompetitionBaseFlySpeed(flySpeed);
}

void RaceField::Stand(CompetitionPlayer& racer, bool isPlayer) {
    Platform::Transform& transform = racer.GetTransform();
    // Aiming at the racer's own height keeps it upright. The position must already be set, as
    // MakeRacer does, or the facing would be wrong.
    transform.LookAt({0.0f, transform.Position().y, 0.0f});
    racer.SetIsPlayer(isPlayer);
    racer.PreparePodiumCamera();
}

RaceField::PlayerRacer RaceField::SetUpPlayer(CompetitionManager& race,
                                              std::vector<CompetitionPlayer*>& racers) const {
    const PlayerData& record = Player::Instance().GetPlayerData();
    const DBManager& db = DBManager::Instance();
    CompetitionPlayer& racer = MakeRacer(race, 0);
    Platform::GameObject& object = racer.GetGameObject();

    Character* character = db.InstantiateCharacter(record.SeletedCharacter());
    if (!character)
        throw Platform::Error("The catalogue has no character " + std::to_string(record.SeletedCharacter()) +
                              " for the player's racer");
    const TrailData& trailData = FindTrail(db, record.SeletedTrailId(), "the player's racer");
    Trail* trail = db.InstantiateTrail(record.SeletedTrailId());
    racer.SetPlayerName(std::string(PlayerName));
    // Walking uses the trail's plain speed, while flight has a floor: a trail speed of 5 still
    // flies at 8.
    Equip(racer, *character, trailData, trail, trailData.Speed,
          std::max(trailData.Speed, PlayerLeastFlySpeed));
    Forward(racer.OnRushEvent(), race, &CompetitionManager::OnPlayerRush);
    Forward(racer.OnJumpEvent(), race, &CompetitionManager::OnPlayerJump);

    PlayerRacer made;
    made.racer = &racer;
    // The controller's Awake throws unless a CompetitionPlayer sits on the same object, which
    // MakeRacer has already ensured.
    made.controller = &object.AddComponent<CompetitionPlayerController>();
    CompetitionCameraManager::Instance().SetUpPlayer(object.GetTransform());
    Stand(racer, true);
    racers.push_back(&racer);
    // Entrance grows the racer from this zero scale to 1; without that call it would stay
    // invisible.
    object.GetTransform().SetLocalScale(glm::vec3(0.0f));
    if (m_MarkPlayer)
        m_MarkPlayer(racer);

    // The arrow is optional: without a valid template guideArrow stays null, and users of the
    // result must allow for that. A template that lacks the component is an error.
    if (m_GuideArrowPrefab && m_GuideArrowPrefab->IsValid()) {
        Platform::GameObject& arrowObject =
            Platform::Engine::Current().Instantiate(*m_GuideArrowPrefab, &object.GetTransform());
        made.guideArrow = arrowObject.GetComponent<GuideArrow>();
        if (!made.guideArrow)
            throw Platform::Error("The guide arrow template '" + m_GuideArrowPrefab->Name() +
                                  "' carries no GuideArrow");
        arrowObject.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        made.guideArrow->SetTargetPos(GuideArrowTarget);
        made.guideArrow->Hide();
    }
    return made;
}

void RaceField::Entrance(CompetitionPlayer& racer) {
    Platform::Transform* transform = &racer.GetTransform();
    if (PoolManager::PoolExist(EntranceEffect))
        PoolManager::SpawnObject(EntranceEffect, transform->Position());
    // The tween's lambdas hold a bare transform pointer, so the transform has to outlive the
    // tween's last call to them.
    Platform::Engine::Current()
        .Tweens()
        .To<glm::vec3>([transform] { return transform->LocalScale(); },
                       [transform](glm::vec3 scale) { transform->SetLocalScale(scale); }, glm::vec3(1.0f),
                       EntranceGrowSeconds)
        .Delayed(EntranceDelay)
        .Targeting(transform);
}

void RaceField::SetUpOpponents(CompetitionManager& race, std::int32_t wins,
                               std::vector<CompetitionPlayer*>& racers,
                               std::vector<CompetitionAI*>& drivers) const {
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::Random& random = engine.GetRandom();
    const PlayerData& record = Player::Instance().GetPlayerData();
    const DBManager& db = DBManager::Instance();
    const std::int32_t t = record.SeletedTrailId();
    const std::int32_t n = db.TrailsCount();
    const FieldGroups groups = DrawGroups(random, wins);

    // Starts at 1 because place 0 belongs to the player's racer.
    for (int i = 1; i <= OpponentCount; ++i) {
        CompetitionPlayer& racer = MakeRacer(race, i);
        Character* character = db.InstantiateRandomCharacter(record.SeletedCharacter());
        if (!character)
            throw Platform::Error("The catalogue made no character for opponent " + std::to_string(i));
        // Groups fill in order: with 2 weak and 1 strong, opponents 1 and 2 are weak, 3 is strong
        // and 4 to 7 are even.
        const OpponentGroup& group = Groups[i <= groups.weak ? 0 : i <= groups.weak + groups.strong ? 1 : 2];
        const std::int32_t offset = group.offsetLow == group.offsetHigh
                                        ? group.offsetLow
                                        : random.Range(group.offsetLow, group.offsetHigh + 1);
        // With ten trails and the player on trail 5, weak opponents get trail 3, strong ones 6 or
        // 7 and even ones 5. On trail 1 the weak offset would give -1 and is raised to 1; on trail
        // 9 the strong ones are held at 9.
        const std::int32_t trailId =
            group.belowLastTrail ? std::min(n - 1, t + offset) : std::max(t + offset, 1);
        const TrailData& trailData = FindTrail(db, trailId, "opponent " + std::to_string(i));
        Trail* trail = db.InstantiateTrail(trailId);
        // The multiplier is drawn per opponent, so two on the same trail can still differ: a trail
        // speed of 40 in the weak group gives a basis between 30 and 60, used for walking and
        // flight alike.
        const float basis = trailData.Speed * random.Range(group.multiplierLow, group.multiplierHigh);
        Equip(racer, *character, trailData, trail, basis, basis);
        Stand(racer, false);
        drivers.push_back(&racer.GetGameObject().AddComponent<CompetitionAI>());
        racers.push_back(&racer);
        racer.GetTransform().SetLocalScale(glm::vec3(0.0f));
        // Opponent 3 starts its entrance after 0.3 s and, with the delay and growth, reaches full
        // size at about 0.65 s. The Ref lets the timer pass over a racer that is gone by then.
        engine.Timers().After(
            engine.TimeExact(), static_cast<float>(i) * EntranceStagger,
            [entering = Platform::Ref<CompetitionPlayer>(&racer)] {
                if (CompetitionPlayer* who = entering.Get())
                    Entrance(*who);
            },
            Platform::Ref<Platform::Object>(&race));
    }
    // Naming waits until the loop is done, because it counts the characters of each sex over the
    // whole list.
    NameOpponents(racers);
}

void RaceField::NameOpponents(const std::vector<CompetitionPlayer*>& racers) const {
    const NamesConfig fallback;
    const NamesConfig& names = m_NamesConfig ? *m_NamesConfig : fallback;
    int male = 0, female = 0;
    // Counting first lets each list be drawn in one call, which is what keeps names within a list
    // different. The draw fails if a sex has more opponents than its list has names.
    for (const CompetitionPlayer* racer : racers)
        if (!racer->IsPlayer())
            (racer->GetCharacter()->Male ? male : female) += 1;
    const std::vector<std::string> maleNames = names.GetNames(true, male);
    const std::vector<std::string> femaleNames = names.GetNames(false, female);
    std::size_t nextMale = 0, nextFemale = 0;
    // This pass applies the same tests as the count above, so neither index can run past its list;
    // changing one test means changing the other.
    for (CompetitionPlayer* racer : racers) {
        if (racer->IsPlayer())
            continue;
        racer->SetPlayerName(racer->GetCharacter()->Male ? maleNames[nextMale++] : femaleNames[nextFemale++]);
    }
}

} // namespace MyGame
