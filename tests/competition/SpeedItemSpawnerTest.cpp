#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "competition/CompetitionManager.h"
#include "competition/CompetitionPlayer.h"
#include "content/meshes/ArenaMeshes.h"
#include "content/templates/ArenaPieces.h"
#include "geometry/SpeedItem.h"
#include "geometry/SpeedItemKinds.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"
#include "support/RaceRig.h"

namespace {

using MyGame::SpeedItem;
using MyGame::SpeedItemKind;
using States = MyGame::CompetitionManager::States;

// A kind is a row and its art: a race given a table with a third kind springs items of that kind, draws
// them with the kind's own mesh and material, and a racer collecting one gains the kind's own value.
TEST(SpeedItemSpawnerTest, AThirdKindInTheTableIsSprungDrawnWithItsOwnArtAndWorthItsOwnValue) {
    std::vector<SpeedItemKind> rows = MyGame::ArenaPieces::DressedSpeedItemKinds().Rows();
    rows.front().chance -= 0.3f;
    auto material = std::make_shared<Platform::Material>();
    material->name = "SpeedTrial";
    rows.push_back({.name = "Trial",
                    .value = 0.5f,
                    .chance = 0.3f,
                    .colour = 0x40FF80,
                    .mesh = MyGame::ArenaMeshes::SpeedDiamond(),
                    .material = material});
    const MyGame::SpeedItemKinds kinds(rows);
    const SpeedItemKind& trial = kinds.Rows().back();

    Testing::RaceRig race;
    race.Race().SetSpeedItemKinds(&kinds);
    race.StepUntil(States::StartCollect, 6.0);
    race.Step();
    std::vector<SpeedItem*> seen;
    int trials = 0;
    SpeedItem* sample = nullptr;
    while (race.Race().State() == States::StartCollect) {
        for (SpeedItem* item : race.Race().SpeedItems()) {
            if (std::find(seen.begin(), seen.end(), item) != seen.end())
                continue;
            seen.push_back(item);
            ASSERT_NE(item->Kind(), nullptr);
            if (item->Kind() != &trial)
                continue;
            ++trials;
            sample = item;
            EXPECT_FLOAT_EQ(item->Value(), 0.5f);
            const Platform::GameObject& gem = item->GetTransform().Children().at(0)->GetGameObject();
            EXPECT_EQ(gem.GetComponent<Platform::MeshRenderer>()->Materials().at(0), material);
            EXPECT_EQ(gem.GetComponent<Platform::MeshFilter>()->GetMesh(), trial.mesh);
        }
        if (sample && trials >= 10)
            break;
        race.Step();
    }
    ASSERT_NE(sample, nullptr) << "no item of the third kind among " << seen.size();
    EXPECT_LT(trials, static_cast<int>(seen.size()));
    MyGame::CompetitionPlayer& you = race.You();
    const float before = you.Energy();
    race.Race().CollectSpeedItem(you, *sample);
    EXPECT_FLOAT_EQ(you.Energy(), before + 0.5f);
}

// The places kept beside the list are the items' world x and z to the bit at every frame of a stage: as
// batches spring, items grow and rise, racers collect them, and the frame the items lie in moves and
// turns (then each item's rise moves its x and z too).
TEST(SpeedItemSpawnerTest, TheKeptPlacesAreTheListedItemsPositionsAtEveryFrame) {
    Testing::RaceRig race;
    race.StepUntil(States::StartCollect, 6.0);
    std::size_t collected = 0;
    std::size_t listed = 0;
    int frame = 0;
    while (race.Race().State() == States::StartCollect) {
        race.Step();
        ++frame;
        const std::vector<SpeedItem*>& items = race.Race().SpeedItems();
        if (Platform::Transform* holder = items.empty() ? nullptr : items.front()->GetTransform().Parent()) {
            if (frame == 200)
                holder->SetPosition(holder->Position() + glm::vec3(0.25f, 0.0f, -0.5f));
            if (frame == 400)
                holder->SetRotation(glm::angleAxis(0.3f, glm::normalize(glm::vec3(1.0f, 0.5f, 0.0f))));
        }
        const std::vector<glm::vec2>& places = race.Race().SpeedItemPlaces();
        ASSERT_EQ(places.size(), items.size());
        if (items.size() < listed)
            collected += listed - items.size();
        listed = items.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const glm::vec3 at = items[i]->GetTransform().Position();
            ASSERT_EQ(std::memcmp(&places[i].x, &at.x, sizeof(float)), 0)
                << "item " << i << ", frame " << frame;
            ASSERT_EQ(std::memcmp(&places[i].y, &at.z, sizeof(float)), 0)
                << "item " << i << ", frame " << frame;
        }
    }
    EXPECT_GT(frame, 400);
    EXPECT_GT(collected, 0u);
    EXPECT_TRUE(race.Race().SpeedItemPlaces().empty());
}

} // namespace
