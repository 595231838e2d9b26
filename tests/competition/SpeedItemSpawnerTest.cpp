#include <algorithm>
#include <memory>
#include <vector>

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

} // namespace
