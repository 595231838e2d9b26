/*
 * Spawns one marker per racer under its own transform and slides the markers along a horizontal
 * strip in proportion to flight distance. SetUpPlayers fills the marker list that UpdatePositions
 * walks, and also picks out the player's racer and marker for the ranking. The scale has two
 * halves: the strip's width, taken from the parent in Awake, and the distance given to
 * SetMaxDistance.
 */
#include "ui/competition/UICompetitionMiniMap.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "competition/CompetitionPlayer.h"
#include "platform/base/Error.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Engine.h"
#include "platform/world/GameObject.h"
#include "ui/competition/UIPlayerPosition.h"

namespace MyGame {

void UICompetitionMiniMap::SetUpPlayers(const std::vector<CompetitionPlayer*>& players) {
    // Tested before anything is torn down, so a missing template leaves the earlier markers in
    // place.
    if (!m_PlayerPositionPrefab || !m_PlayerPositionPrefab->IsValid())
        throw Platform::Error("UICompetitionMiniMap '" + Name() + "' has no marker template");
    Platform::Engine& engine = Platform::Engine::Current();
    for (UIPlayerPosition* marker : m_PlayerPositions)
        engine.Destroy(marker->GetGameObject());
    m_Players.clear();
    m_PlayerPositions.clear();
    m_Player.Reset();
    m_PlayerPosition.Reset();
    m_Players.reserve(players.size());
    m_PlayerPositions.reserve(players.size());

    for (CompetitionPlayer* racer : players) {
        Platform::GameObject& copy = engine.Instantiate(*m_PlayerPositionPrefab, &GetTransform());
        UIPlayerPosition* marker = copy.GetComponent<UIPlayerPosition>();
        // Both parts are required here because UpdatePositions uses the RectTransform of each
        // marker without testing it again.
        if (!marker || !copy.GetTransform().As<Platform::RectTransform>())
            throw Platform::Error("The marker template '" + m_PlayerPositionPrefab->Name() +
                                  "' is not a user-interface element carrying UIPlayerPosition");
        marker->SetPlayer(racer);
        if (racer && racer->IsPlayer()) {
            m_Player = Platform::Ref<CompetitionPlayer>(racer);
            m_PlayerPosition = Platform::Ref<UIPlayerPosition>(marker);
        }
        // A null racer still gets an entry and a marker, which keeps both lists in step with the
        // input; UpdatePositions then passes over that marker.
        m_Players.emplace_back(racer);
        m_PlayerPositions.push_back(marker);
    }
    // Waits until the loop is done, so that all the markers are already siblings when the player's
    // is moved to the end.
    if (UIPlayerPosition* mine = m_PlayerPosition.Get())
        mine->GetTransform().SetAsLastSibling();
}

void UICompetitionMiniMap::SetMaxDistance(std::int32_t maxDistance) {
    m_MaxDistance = maxDistance;
    if (Platform::Text* text = m_MaxDistanceText.Get()) {
        std::array<char, 32> buffer{};
        // format_to_n adds no terminator, so the view's length comes from the returned end. The
        // longest 32-bit value with its "m" takes 12 characters, well within the buffer.
        const auto end = fmt::format_to_n(buffer.data(), buffer.size(), "{}m", maxDistance).out;
        text->SetText(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
    }
}

void UICompetitionMiniMap::UpdatePositions() {
    if (m_Players.empty())
        return;
    const CompetitionPlayer* player = m_Player.Get();
    const float playerDistance = player ? player->Distance() : 0.0f;
    std::int32_t rank = 1;
    for (UIPlayerPosition* marker : m_PlayerPositions) {
        const CompetitionPlayer* racer = marker->Player();
        if (!racer)
            continue;
        const float distance = racer->Distance();
        // With a strip 600 wide and a maximum of 200, a racer at 50 lands at 600 * 50 / 200 = 150.
        // The test also keeps a maximum of 0 out of the division.
        const float x = m_MaxDistance > 0 ? m_MaxX * distance / static_cast<float>(m_MaxDistance) : 0.0f;
        marker->GetTransform().As<Platform::RectTransform>()->SetAnchoredPosition({x, 0.0f});
        // The rank is 1 plus the racers ahead: with the player at 80 and others at 95, 80 and 60,
        // only the 95 counts and the rank is 2.
        if (racer != player && distance > playerDistance)
            ++rank;
    }
    if (UIPlayerPosition* mine = m_PlayerPosition.Get())
        mine->SetRank(rank);
}

// The width is read only here, so a later resize of the parent does not change the scale. Without
// a parent rectangle it stays 0 and the markers stay at x = 0.
void UICompetitionMiniMap::Awake() {
    const Platform::Transform* parent = GetTransform().Parent();
    if (const Platform::RectTransform* rect = parent ? parent->As<Platform::RectTransform>() : nullptr)
        m_MaxX = rect->Size().x;
}

} // namespace MyGame
